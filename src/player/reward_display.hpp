#pragma once
// The display of a reward set: its notices in a fixed order (experience, stamina, items, currency
// gains) on the navigator and the level-up effects (events the avatar subscribes to). The wallet's
// new totals are the player state's to write (PlayerHub::TakeRewardWallet); the display hands them
// on once its notices have read the old amounts.
#include <functional>
#include <memory>
#include <string>

#include "base/event.hpp"
#include "player/reward_set_data.hpp"

namespace Lumaville {

class SlotList;

// What shows a reward set on screen: the reward notice panel of the UI, which the composition root
// sets. It opens with the set and runs onConfirm once, when it is confirmed or closed.
class IRewardDisplay {
 public:
  virtual ~IRewardDisplay() = default;
  virtual void ShowRewardPopup(const std::shared_ptr<RewardSetData>& set, std::function<void()> onConfirm,
                               bool isPurchaseTitle, bool isAdditive, bool showVfx) = 0;
};

class RewardSetDisplay {
 public:
  // The level-up effect of the player's level and the "levelUp" sound; of the career level.
  static lv::Event<>& OnBaseLevelUp();
  static lv::Event<>& OnJobLevelUp();

  // The reward notices in order (NavigatorState::ShowNotificationReward), the level-ups between
  // the stamina and the items, then the wallet's totals.
  static void ShowRewardFromData(const RewardSetData& set);
  // Gain notices for the currencies whose total rose against the player's wallet, then the totals
  // to the player state (PlayerHub::TakeRewardWallet), which merges them into the wallet.
  static void UpdateWallet(const RewardSetData& set);
  // The reward popup. With a display set: the display shows the set (it reads the wallet before the
  // set's totals go in), then the player state takes the totals and the base level-up is raised;
  // onConfirm runs when the popup is confirmed or closed. Without one it closes at once:
  // ShowRewardFromData runs, then onConfirm.
  static void ShowRewardPopup(const std::shared_ptr<RewardSetData>& set,
                              std::function<void()> onConfirm = {}, bool isPurchaseTitle = false,
                              bool isAdditive = false, bool showVfx = true);
  // The display of reward popups (none: they close at once). ResetDisplayForTests forgets it.
  static void SetDisplay(std::shared_ptr<IRewardDisplay> display);
  static bool HasDisplay();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
  static void ResetDisplayForTests() { SetDisplay(nullptr); }
  // Anything worth a popup: experience, a positive wallet change, or a gained item.
  static bool ShouldDisplayPopup(const RewardSetData& set);
  // Whether an item of the set went to the mailbox.
  static bool IsItemSendToMail(const RewardSetData& set, const std::string& itemId);
};

}  // namespace Lumaville
