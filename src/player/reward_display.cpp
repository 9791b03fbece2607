#include "player/reward_display.hpp"

#include <utility>

#include "base/json/enum_names.hpp"
#include "core/extensions.hpp"
#include "core/time_utils.hpp"
#include "data/item_instance.hpp"
#include "engine/debug.hpp"
#include "player/wallet.hpp"
#include "ui/localization/localization_system.hpp"

namespace Lumaville {

namespace {

std::shared_ptr<IRewardDisplay>& Slot() {
  static std::shared_ptr<IRewardDisplay> slot;
  return slot;
}

RewardNotice AmountNotice(RewardNotice::Kind kind, std::string_view key, std::int64_t amount, std::string icon) {
  RewardNotice notice;
  notice.kind = kind;
  notice.text = LocalizationSystem::GetText(key) + " x " + std::to_string(amount);
  notice.icon = std::move(icon);
  return notice;
}

}  // namespace

void RewardSetDisplay::SetDisplay(std::shared_ptr<IRewardDisplay> display) { Slot() = std::move(display); }

IRewardDisplay& RewardSetDisplay::Display() {
  static IRewardDisplay none;
  auto& slot = Slot();
  return slot ? *slot : none;
}

bool RewardSetDisplay::IsItemSendToMail(const RewardSetData& set, const std::string& itemId) {
  if (!set.IsSendToMail) return false;
  return !set.FinalItems || !set.FinalItems->ContainsKey(itemId);
}

void RewardSetDisplay::ShowRewardFromData(const RewardSetData& set, Wallet& wallet) {
  IRewardDisplay& display = Display();
  if (set.BaseExp != 0) {
    display.ShowRewardNotice(AmountNotice(RewardNotice::Kind::BaseExp, "character_data_info_exp", set.BaseExp, "exp"));
  }
  if (set.JobExp != 0) {
    display.ShowRewardNotice(AmountNotice(RewardNotice::Kind::JobExp, "data_char_jobexp", set.JobExp, "jobexp"));
  }
  if (set.RewardStamina != 0) {
    display.ShowRewardNotice(
        AmountNotice(RewardNotice::Kind::Stamina, "character_data_info_sta", set.RewardStamina, "stamina"));
  }
  if (set.IsBaseLevelUp) display.PlayBaseLevelUp();
  if (set.IsJobLevelUp) display.PlayJobLevelUp();
  if (set.Items) {
    for (const auto& [itemId, instance] : *set.Items) {
      if (!instance || instance->amount < 0) continue;
      ItemInstance probe(itemId);
      if (!probe.RawItemData()) continue;
      RewardNotice notice;
      notice.kind = RewardNotice::Kind::Item;
      notice.icon = itemId;
      notice.value = instance->amount < 1 ? TimeUtils::GetDurationText(lv::TimeSpan::FromSeconds(instance->rentSeconds))
                                          : std::to_string(instance->amount);
      notice.toMailbox = IsItemSendToMail(set, itemId);
      notice.text = LocalizationSystem::GetText(itemId) + " x " + notice.value +
                    (notice.toMailbox ? LocalizationSystem::GetText("in_mailbox") : std::string());
      display.ShowRewardNotice(notice);
    }
  }
  UpdateWallet(set, wallet);
}

void RewardSetDisplay::UpdateWallet(const RewardSetData& set, Wallet& wallet) {
  if (!set.UpdatedWallet) return;
  const WalletData totals = Wallet::FromJson(*set.UpdatedWallet);
  for (const auto& [currency, total] : totals) {
    const std::int64_t old = wallet.GetWalletByCurrency(currency);
    if (old >= total) continue;
    RewardNotice notice;
    notice.kind = RewardNotice::Kind::Currency;
    notice.icon = Wallet::CurrencyName(currency);
    notice.text = LocalizationSystem::GetText(notice.icon) + " x " + LongExtension::ToCurrencyFormat(total - old);
    Display().ShowRewardNotice(notice);
  }
  wallet.MergeWallet(totals);
}

void RewardSetDisplay::ShowRewardPopup(const std::shared_ptr<RewardSetData>& set, Wallet& wallet,
                                       std::function<void()> onConfirm, bool isPurchaseTitle, bool isAdditive,
                                       bool showVfx) {
  if (!set) return;
  Wallet* target = &wallet;
  std::shared_ptr<RewardSetData> held = set;
  Display().OpenRewardPopup(set, isPurchaseTitle, isAdditive, showVfx,
                            [held, target, confirm = std::move(onConfirm)] {
                              ShowRewardFromData(*held, *target);
                              if (confirm) confirm();
                            });
}

bool RewardSetDisplay::ShouldDisplayPopup(const RewardSetData& set) {
  if (set.BaseExp != 0 || set.JobExp != 0) return true;
  if (set.WalletChangeSet) {
    for (const auto& member : *set.WalletChangeSet) {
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

}  // namespace Lumaville
