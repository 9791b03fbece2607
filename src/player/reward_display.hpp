#pragma once
// The display of a reward set: its notices in a fixed order (experience, stamina, level-ups,
// items, currency gains), the wallet's new totals and the reward popup. The widgets live above
// this folder; they come in through IRewardDisplay, which the UI installs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "player/reward_set_data.hpp"

namespace Lumaville {

class Wallet;

// One reward notice: its text and the icon key ("exp", "jobexp", "stamina", a currency name or an
// item id).
struct RewardNotice {
  enum class Kind : std::int32_t { BaseExp, JobExp, Stamina, Item, Currency };
  Kind kind = Kind::BaseExp;
  std::string text;
  std::string icon;
  // Items: the value text and whether the item went to the mailbox.
  std::string value;
  bool toMailbox = false;
};

class IRewardDisplay {
 public:
  virtual ~IRewardDisplay() = default;
  virtual void ShowRewardNotice(const RewardNotice& /*notice*/) {}
  // The level-up effect of the player's level and the "levelUp" sound.
  virtual void PlayBaseLevelUp() {}
  virtual void PlayJobLevelUp() {}
  // Opens the reward popup with the set; the display calls onClosed when the player closes it.
  virtual void OpenRewardPopup(const std::shared_ptr<RewardSetData>& /*set*/, bool /*isPurchaseTitle*/,
                               bool /*isAdditive*/, bool /*showVfx*/, std::function<void()> onClosed) {
    if (onClosed) onClosed();
  }
};

class RewardSetDisplay {
 public:
  // Null restores the default (shows nothing; a popup closes at once).
  static void SetDisplay(std::shared_ptr<IRewardDisplay> display);
  static IRewardDisplay& Display();

  // The notices in order, then the wallet's totals.
  static void ShowRewardFromData(const RewardSetData& set, Wallet& wallet);
  // Gain notices for the currencies whose total rose, then the totals into the wallet: merged into
  // its amounts, so currencies the answer does not name keep theirs.
  static void UpdateWallet(const RewardSetData& set, Wallet& wallet);
  // Opens the popup; ShowRewardFromData runs when it closes, then onConfirm.
  static void ShowRewardPopup(const std::shared_ptr<RewardSetData>& set, Wallet& wallet,
                              std::function<void()> onConfirm = {}, bool isPurchaseTitle = false,
                              bool isAdditive = false, bool showVfx = true);
  // Anything worth a popup: experience, a positive wallet change, or a gained item.
  static bool ShouldDisplayPopup(const RewardSetData& set);
  // Whether an item of the set went to the mailbox.
  static bool IsItemSendToMail(const RewardSetData& set, const std::string& itemId);
};

}  // namespace Lumaville
