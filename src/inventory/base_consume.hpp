#pragma once
// BaseConsume: the use of an item from the bag. By the item and its kind it goes to the
// craft-unlock ticket ("craft_unlock"), a bag-capacity item ("bag_capacity_increase_item"), a gacha
// box ("gacha_box_v2"), a gift box ("gacha_gift_box", with a notice of its skill rewards first),
// food ("consume", with a warning when its skill's stack is already running) or an item with a
// local action (the wedding invitation card). Each handler sends its request under the clear
// overlay, applies the answer, tells the player and runs the finish callback last; an item no
// handler takes is logged and finishes at once. Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "data/item/item_function.hpp"
#include "protocol/item_enums.hpp"
#include "engine/tasks.hpp"
#include "net/gacha_response.hpp"
#include "net/shared_request_records.hpp"

namespace Lumaville {

struct RawItemData;
class BaseReward;

using ConsumeFinish = std::function<void()>;

// Whether the food's skill shares its stack with a skill running on the local player now, and
// that running skill's id: the effect engine's check, by the food's key in the consumables table.
bool HasStackEffect(const std::string& itemId, std::string& activeSkillId);

class UsableItem {
 public:
  using ItemAction = std::function<void(ConsumeFinish)>;
  // Fills the table anew: invitationCard -> ConsumeWeddingInvitations.
  void InitItemAction();
  // Runs the table's action of the kind; false when it has none.
  bool UseItem(Function::MainItemFunction mainItemFunction, ConsumeFinish onFinishConsume);
  // Married: the bag closes and the invitation panel opens. Otherwise an alert, whose close
  // finishes.
  static void ConsumeWeddingInvitations(ConsumeFinish onConsumeFinish);

 private:
  std::map<Function::MainItemFunction, ItemAction> defineItemAction;
};

class CraftUnlockConsume {
 public:
  struct CraftUnlockResponse : BaseRewardResponse {
    std::vector<std::string> itemIds;
  };
  static lv::engine::Task<void> ConsumeCraftUnlockItem(BaseGachaRequest request, ConsumeFinish callBack);
  // The toast of one unlocked recipe: "unlocked" <color=#CODE>name</color> "unlocked_craft".
  static std::string UnlockedText(const std::string& itemId);
};

class BagConsume {
 public:
  static lv::engine::Task<void> ConsumeBagItem(BagCapacityIncreaseRequest request, ConsumeFinish callBack);
};

class GachaConsume {
 public:
  using Chain = std::vector<std::function<void()>>;
  static lv::engine::Task<void> ConsumeGachaItem(BaseGachaRequest request, ConsumeFinish callBack);
  // The notice first when the box has a skill reward and a description; "cancel" only finishes.
  static void AskConfirmationBeforeConsumeGiftBoxItem(BaseGachaRequest request, ConsumeFinish callBack);
  static lv::engine::Task<void> ConsumeGiftBoxItem(BaseGachaRequest request, ConsumeFinish callBack, Chain chain);
  // The skill rewards of the box's gacha (its master functionId's value): none without a record.
  static std::vector<BaseReward> GetConsumeRewardSkills(const std::string& itemId);
  // The skill toasts of the rewards, in order ("noti_get_skill" of each shown skill).
  static std::vector<std::string> ConsumedRewardNotices(const std::vector<BaseReward>& skills);
  // The gacha id of the box: the value of its master function; "" without one.
  static std::string GachaIdOf(const std::string& itemId);
};

class FoodConsume {
 public:
  static constexpr const char* ConsumeNotifyEffectIdsException[] = {"effect033", "effect094", "effect095", "effect096",
                                                                     "effect097", "effect098", "effect099"};
  static lv::engine::Task<void> ConsumeFoodItem(BaseItemRequest request, ConsumeFinish callBack);
  // The toast after eating, or "" (no skill record, no skill, or an effect without toasts).
  static std::string SkillNotice(const std::string& itemId);
};

class BaseConsume {
 public:
  // Shows the overlay and hands the item to its handler; onConsumeFinish runs when the use ends.
  void ConsumeItem(const RawItemData& item, ItemSubtype subtype, ConsumeFinish onConsumeFinish, std::int32_t amount);
  // A kind without a request: the usable item's table, or the log line and the finish.
  void ConsumeEtc(Function::MainItemFunction mainItemFunction, ConsumeFinish onConsumeFinish);

  UsableItem usableItem;
};

LV_JSON_STRUCT(CraftUnlockConsume::CraftUnlockResponse, (BaseRewardResponse), (itemIds))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::CraftUnlockConsume::CraftUnlockResponse)
