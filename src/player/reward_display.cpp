/*
 * Presents a reward set in one of two ways: through the installed display, or as a run of
 * navigator notices when none is installed. Both ways pass the set to the player state last,
 * because gains are worked out from the wallet's old amounts. The installed display and the two
 * level-up events are process-wide state created on first use.
 */
#include "player/reward_display.hpp"

#include "core/slot_list.hpp"

#include <utility>

#include "base/json/enum_names.hpp"
#include "core/extensions.hpp"
#include "core/time_utils.hpp"
#include "data/item_instance.hpp"
#include "engine/debug.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

// A reward notice on the navigator. Its icon is the content system's (a reward view shows it);
// the navigator's notice carries the text.
void ShowNotice(std::string text) { NavigatorState::ShowNotificationReward(std::move(text), nullptr); }

std::shared_ptr<IRewardDisplay>& Display() {
  static std::shared_ptr<IRewardDisplay> display;
  return display;
}

void ShowAmountNotice(std::string_view key, std::int64_t amount) {
  ShowNotice(LocalizationSystem::GetText(key) + " x " + std::to_string(amount));
}

}  // namespace

lv::Event<>& RewardSetDisplay::OnBaseLevelUp() {
  static lv::Event<> event;
  return event;
}

lv::Event<>& RewardSetDisplay::OnJobLevelUp() {
  static lv::Event<> event;
  return event;
}

// With the mail flag set, an item counts as mailed unless FinalItems lists it; without a
// FinalItems map, each item of such a set counts as mailed.
bool RewardSetDisplay::IsItemSendToMail(const RewardSetData& set, const std::string& itemId) {
  if (!set.IsSendToMail) return false;
  return !set.FinalItems || !set.FinalItems->ContainsKey(itemId);
}

void RewardSetDisplay::ShowRewardFromData(const RewardSetData& set) {
  if (set.BaseExp != 0) ShowAmountNotice("character_data_info_exp", set.BaseExp);
  if (set.JobExp != 0) ShowAmountNotice("data_char_jobexp", set.JobExp);
  if (set.RewardStamina != 0) ShowAmountNotice("character_data_info_sta", set.RewardStamina);
  if (set.IsBaseLevelUp) OnBaseLevelUp().Invoke();
  if (set.IsJobLevelUp) OnJobLevelUp().Invoke();
  if (set.Items) {
    for (const auto& [itemId, instance] : *set.Items) {
      // Negative amounts are items taken from the player and get no notice. Zero passes, since a
      // rented item can arrive with amount 0.
      if (!instance || instance->amount < 0) continue;
      ItemInstance probe(itemId);
      // An id without item data is skipped, so no notice is shown for an item this client does not
      // know.
      if (!probe.RawItemData()) continue;
      // After the check above, below 1 means exactly 0: amount 0 with rentSeconds 3600 shows the
      // duration text of one hour, while amount 3 shows "3".
      const std::string value = instance->amount < 1
                                    ? TimeUtils::GetDurationText(lv::TimeSpan::FromSeconds(instance->rentSeconds))
                                    : std::to_string(instance->amount);
      const bool toMailbox = IsItemSendToMail(set, itemId);
      ShowNotice(LocalizationSystem::GetText(itemId) + " x " + value +
                 (toMailbox ? LocalizationSystem::GetText("in_mailbox") : std::string()));
    }
  }
  UpdateWallet(set);
}

void RewardSetDisplay::UpdateWallet(const RewardSetData& set) {
  if (!set.UpdatedWallet) return;
  const Wallet& wallet = PlayerHub::Wallet();
  const WalletData totals = Wallet::FromJson(*set.UpdatedWallet);
  for (const auto& [currency, total] : totals) {
    // The set holds new totals, not gains, so the gain is the difference: 100 held and a total of
    // 150 show 50, while a total of 80 shows nothing.
    const std::int64_t old = wallet.GetWalletByCurrency(currency);
    if (old >= total) continue;
    ShowNotice(LocalizationSystem::GetText(Wallet::CurrencyName(currency)) + " x " +
               LongExtension::ToCurrencyFormat(total - old));
  }
  // Must stay after the loop: once the totals are merged, old and new would be equal and no gain
  // would be shown.
  PlayerHub::TakeRewardWallet(set);
}

void RewardSetDisplay::ShowRewardPopup(const std::shared_ptr<RewardSetData>& set, std::function<void()> onConfirm,
                                       bool isPurchaseTitle, bool isAdditive, bool showVfx) {
  if (!set) return;
  // The local shared pointer keeps the display alive through the call, even if SetDisplay replaces
  // it meanwhile.
  if (const std::shared_ptr<IRewardDisplay> display = Display()) {
    display->ShowRewardPopup(set, std::move(onConfirm), isPurchaseTitle, isAdditive, showVfx);
    if (set->IsBaseLevelUp) OnBaseLevelUp().Invoke();
    PlayerHub::TakeRewardWallet(*set);
    return;
  }
  ShowRewardFromData(*set);
  if (onConfirm) onConfirm();
}

void RewardSetDisplay::SetDisplay(std::shared_ptr<IRewardDisplay> display) { Display() = std::move(display); }

bool RewardSetDisplay::HasDisplay() { return Display() != nullptr; }

bool RewardSetDisplay::ShouldDisplayPopup(const RewardSetData& set) {
  if (set.BaseExp != 0 || set.JobExp != 0) return true;
  if (set.WalletChangeSet) {
    for (const auto& member : *set.WalletChangeSet) {
      // A JSON number is held as one of three kinds, so the kind is tested before each accessor.
      // Zero, negative and non-numeric members do not count as a gain.
      const auto& value = member.value();
      if ((value.is_int64() && value.as_int64() > 0) || (value.is_uint64() && value.as_uint64() > 0) ||
          (value.is_double() && value.as_double() > 0)) {
        return true;
      }
    }
  }
  if (set.Items) {
    for (const auto& [itemId, instance] : *set.Items) {
      if (instance && instance->amount > 0) return true;
    }
  }
  return false;
}

// Registers the display slot with its install hint, a check for whether it is filled and an action
// that empties it.
void RewardSetDisplay::AddSlots(SlotList& list) {
  list.Add("`RewardSetDisplay` display of the reward popups", "player",
           "`RewardSetDisplay::SetDisplay(std::make_shared<RewardNotifyDisplay>());` (the reward notice)", &HasDisplay,
           [] { SetDisplay(nullptr); });
}

}  // namespace Lumaville
