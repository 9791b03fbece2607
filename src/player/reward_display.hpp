#pragma once
// The display of a reward set: its notices in a fixed order (experience, stamina, items, currency
// gains) on the navigator, the level-up effects (events the avatar subscribes to), and the wallet's
// new totals.
#include <functional>
#include <memory>
#include <string>

#include "base/event.hpp"
#include "player/reward_set_data.hpp"

namespace Lumaville {

class Wallet;

class RewardSetDisplay {
 public:
  // The level-up effect of the player's level and the "levelUp" sound; of the career level.
  static lv::Event<>& OnBaseLevelUp();
  static lv::Event<>& OnJobLevelUp();

  // The reward notices in order (NavigatorState::ShowNotificationReward), the level-ups between
  // the stamina and the items, then the wallet's totals.
  static void ShowRewardFromData(const RewardSetData& set, Wallet& wallet);
  // Gain notices for the currencies whose total rose, then the totals into the wallet: merged into
  // its amounts, so currencies the answer does not name keep theirs.
  static void UpdateWallet(const RewardSetData& set, Wallet& wallet);
  // The reward popup: there is no reward panel in the client, so it closes at once:
  // ShowRewardFromData runs, then onConfirm.
  static void ShowRewardPopup(const std::shared_ptr<RewardSetData>& set, Wallet& wallet,
                              std::function<void()> onConfirm = {}, bool isPurchaseTitle = false,
                              bool isAdditive = false, bool showVfx = true);
  // Anything worth a popup: experience, a positive wallet change, or a gained item.
  static bool ShouldDisplayPopup(const RewardSetData& set);
  // Whether an item of the set went to the mailbox.
  static bool IsItemSendToMail(const RewardSetData& set, const std::string& itemId);
};

}  // namespace Lumaville
