#pragma once
// BaseReward: one reward or price entry as the server and the master data write it: a class name,
// a key (an item id, a currency name, or a text naming another kind of reward) and an amount. Its
// kind (RewardType) is always worked out from the key, never from the class name.
//
// What needs more than master data and texts lives with what it needs: the amount text in
// player/reward_amount_text.hpp (the percent kinds read the player's level), the icon and the
// reward notice in content/reward_view.hpp (sprites).
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "base/json/json.hpp"

namespace Lumaville {

struct RawItemData;

class BaseReward {
 public:
  // Scale of the percent kinds: a BaseXpPercent or JobXpPercent amount is in millionths of a level.
  static constexpr float ValueMultiplierMicro = 0.000001f;

  BaseReward() = default;
  BaseReward(std::string rewardClass, std::string itemId, std::int64_t amount)
      : rewardClass(std::move(rewardClass)), itemId(std::move(itemId)), amount(amount) {}

  // The class name as the data gives it ("item", "currency", "exp" ...). Compared by IsEqual.
  std::string rewardClass;
  // The key.
  std::string itemId;
  // Count, currency amount, exp or points; millionths of a level for the percent kinds.
  std::int64_t amount = 0;
  // Whether the reward may show its detail; the reward popup sets it. Not in the JSON.
  bool canSeeDetail = true;

  // The kind: the cached one when determined, else the kind of itemId, cached. A key that cannot
  // be classified caches 0, so it is classified (and logged) again at the next read.
  std::uint32_t RewardClassType() const;
  // The item record of exactly itemId from the game database's item container; none when the key
  // is not a known item.
  std::shared_ptr<const ::Lumaville::RawItemData> RawItemData() const;

  // The localized display name: the item name of an Item, the exp texts of the four exp kinds, the
  // skill title of a Skill with a skill id, else the text whose key is itemId.
  std::string GetItemName() const;
  // The id to show details for: the skill id of a Skill reward when one is found, else itemId.
  std::string GetItemIdByType() const;
  // Equal class names, keys and amounts; the mailbox flag, the kind cache and canSeeDetail are not
  // compared.
  bool IsEqual(const BaseReward& baseReward) const;

  void SetItemSendToMail(bool isItemSendToMail) { isItemSendToMail_ = isItemSendToMail; }
  // Whether the reward went to the mailbox instead of the bag. Not in the JSON.
  bool IsItemSendToMail() const { return isItemSendToMail_; }

  // The notice of a claimed skill ("noti_get_skill" filled with the skill's title), sent to the
  // chat's system channel and stackable. Only when the cached kind is Skill: it does not classify.
  void ShowClaimSkillNoti() const;

  friend bool operator==(const BaseReward& a, const BaseReward& b) { return a.IsEqual(b); }

 private:
  bool isItemSendToMail_ = false;
  // The cached kind; 0 while not determined.
  mutable std::uint32_t rewardClassType_ = 0;
};
LV_JSON_STRUCT(BaseReward, (), (rewardClass, itemId, amount))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::BaseReward)
