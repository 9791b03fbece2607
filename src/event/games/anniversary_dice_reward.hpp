#pragma once
// AnniversaryDiceReward: the dice board page (sections 2 and 49). The board is a loop of reward
// nodes with a character on one of them; a roll costs the variant's price and the world decides the
// value, the new position and the reward of the landing node. The page plays the dice, walks the
// character node by node for the value, refreshes the landing node's reward and opens the reward
// popup. DiceButton, DiceNodeController, DiceNode, DiceCharacter and RewardPopup are its parts.
// Main thread.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_reward.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "event/framework/base_section_event.hpp"
#include "event/games/dice_event_component.hpp"
#include "player/reward_set_data.hpp"

namespace lv::engine {
class Camera;
class GameObject;
class RectTransform;
class Transform;
namespace ui {
class Button;
class Image;
class RawImage;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {
class MiniRewardItem;
}

namespace Lumaville::Event {

// The popup of a node's rewards.
class RewardPopup : public lv::engine::Behaviour {
 public:
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  std::vector<lv::engine::Ref<MiniRewardItem>> rewardItems;  // the free items
  std::vector<lv::engine::Ref<MiniRewardItem>> currentShowRewardItems;

  void Initialize();
  void ShowRewards(lv::engine::RectTransform* nodeRect, std::vector<BaseReward> rewards);
  void Close();
  bool IsOpen() const;
};

class DiceNode : public lv::engine::Behaviour {
 public:
  DiceNodeType NodeType = DiceNodeType::Nomal;
  lv::engine::Ref<lv::engine::ui::Image> nodeImage;
  lv::engine::Ref<lv::engine::ui::Image> itemImage;
  lv::engine::Ref<lv::engine::ui::Button> button;
  int index = 0;

  void Initialize(std::optional<BaseReward> reward,
                  std::function<void(lv::engine::RectTransform*, std::vector<BaseReward>)> showRewardPopup);
  void RefreshReward(std::optional<BaseReward> reward);
  const std::optional<BaseReward>& Reward() const { return reward; }

 private:
  std::optional<BaseReward> reward;
  std::function<void(lv::engine::RectTransform*, std::vector<BaseReward>)> showRewardPopup;
};

class DiceNodeController : public lv::engine::Behaviour {
 public:
  lv::engine::Ref<lv::engine::Transform> diceNodeContainer;
  lv::engine::Ref<RewardPopup> rewardPopup;
  std::map<int, lv::engine::Ref<DiceNode>> diceNodes;  // by position, from 1

  void Initialize(DicePanelData* data);
  void RefreshRewardNode();
  DiceNode* NodeAt(int position) const;
  void Dispose();

 private:
  DicePanelData* dicePanelData = nullptr;
};

class DiceCharacter : public lv::engine::Behaviour {
 public:
  lv::engine::Ref<lv::engine::RectTransform> characterRect;

  void Initialize(DicePanelData* data, DiceNodeController* controller);
  lv::engine::Task<void> CharacterJumpAsync(int value);
  // Advances (when isSetCount) and turns towards the next position; the node's raised position, or
  // the origin when there is no node there.
  lv::engine::Vector2 SetCharacterDirectionToNextNode(bool isSetCount);
  void SetCharacterDirection(lv::engine::Vector2 target);

 private:
  lv::engine::Vector2 RaisedPosition(int position) const;
  DicePanelData* dicePanelData = nullptr;
  DiceNodeController* diceNodeController = nullptr;
};

class DiceButton : public lv::engine::Behaviour {
 public:
  struct ClaimRequest {
    std::string rewardId;
    std::string boardId;
  };
  struct RewardResponse {
    std::int32_t Value = 0;
    PlayerInfo playerInfo;
    std::shared_ptr<::Lumaville::RewardSetData> RewardSetData;
  };

  lv::engine::Ref<lv::engine::ui::Text> costText;
  lv::engine::Ref<lv::engine::ui::Button> rollDiceButton;
  lv::engine::Ref<lv::engine::ui::Text> diceButtonText;
  lv::engine::Ref<lv::engine::ui::RawImage> diceRawImage;
  lv::engine::Ref<lv::engine::GameObject> diceObject;
  lv::engine::Ref<lv::engine::GameObject> sampleDiceObject;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> diceAnims;  // one per face: diceAnims[v - 1] shows v
  lv::engine::Ref<lv::engine::GameObject> vfxObject;

  void Initialize(std::string rewardId, std::string boardId, std::function<void(int)> onDice);
  void RefreshButton();
  void RollDice();
  lv::engine::Task<void> ShowRollDiceAnimation(int value);
  void ShowReward(std::function<void()> onConfirm);
  void Dispose();

  int RequestsSent() const { return requestsSent; }
  lv::engine::GameObject* CurrentAnimObject() const { return currentAnimObject.Get(); }

 private:
  static lv::engine::Task<void> RunRoll(lv::engine::Ref<DiceButton> self);
  std::string rewardId_;
  std::string boardId_;
  std::function<void(int)> onDice_;
  std::shared_ptr<RewardSetData> reward_;
  lv::engine::Ref<lv::engine::GameObject> currentAnimObject;
  bool initialized = false;
  int requestsSent = 0;
};

class AnniversaryDiceReward : public BaseSectionEvent {
 public:
  lv::engine::Ref<lv::engine::Transform> nodeContainer;
  lv::engine::Ref<DiceButton> diceButton;
  lv::engine::Ref<DiceNodeController> diceNodeController;
  lv::engine::Ref<DiceCharacter> diceCharacter;

  lv::engine::Task<void> SetData(SectionEventType sectionEventType, std::optional<EventData> eventData,
                                 RefreshCallback refreshEventMenuNotiPoint,
                                 lv::engine::Ref<ItemDisplayPanel> itemDisplayPanel) override;
  std::vector<std::any> DisplayObjects() const override;
  TooltipType GetTooltipType() const override;
  lv::engine::Task<void> ShowEvent() override;
  void Dispose() override;

  DicePanelData* PanelData() const { return dicePanelData.get(); }
  // Whether this page's variant is the current one (the page shown last; a disposed page is none).
  bool IsCurrentDicePage() const { return isCurrentDicePage; }
  // The page's own variant: each dice page keeps the one its section chose.
  DiceEventComponent* Variant() const { return variant.get(); }

  // The sample pages' templates: the treasure hunt (section 49, 12 nodes) and the anniversary
  // board (section 2, 12 nodes).
  static void RegisterTemplates();

 private:
  static lv::engine::Task<void> InitailizeAsync(lv::engine::Ref<AnniversaryDiceReward> self);
  static lv::engine::Task<void> OnDice(lv::engine::Ref<AnniversaryDiceReward> self, int value);
  void MakeCurrentVariant();
  std::unique_ptr<DicePanelData> dicePanelData;
  std::unique_ptr<DiceEventComponent> variant;
  bool isCurrentDicePage = false;
};

LV_JSON_STRUCT(DiceButton::ClaimRequest, (), (rewardId, boardId))
LV_JSON_STRUCT(DiceButton::RewardResponse, (), (Value, playerInfo, RewardSetData))
LV_JSON_RENAME(DiceButton::RewardResponse, {"Value", "value"}, {"RewardSetData", "rewardSet"})

}  // namespace Lumaville::Event
