/*
 * Fills the login reward boards, wires their claims and keeps their badges current. InitializeData
 * asks RewardManager for the board's entries, last claimed index and claimable ids and stores them
 * in the panel. Display then calls PrepareRewardData, which hands those fields to LayOutCells, so
 * InitializeData has to run first. A tapped cell goes through requestClaimCallback with the
 * payload from GetPayload, and the success step refreshes the badges. Claims finish
 * asynchronously, so their callbacks check a lifetime token before they touch the panel.
 */
#include "event/login/base_login_reward_sub_panel.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/exception_text.hpp"
#include "base/format.hpp"
#include "core/time_utils.hpp"
#include "data/event_data_container.hpp"
#include "data/game_database.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/text.hpp"
#include "event/event_town.hpp"
#include "event/login/reward_manager.hpp"
#include "localization/localization_system.hpp"
#include "mail/noti_point_controller.hpp"
#include "net/network_api.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville {

// These strings must match the kind names RewardManager stores in its claimable list, because
// UpdateNotiPoint removes a kind by this text. A value outside the enum gives an empty string.
const char* LoginRewardTypeName(eLoginRewardType type) {
  switch (type) {
    case eLoginRewardType::Weekly: return "Weekly";
    case eLoginRewardType::Monthly: return "Monthly";
    case eLoginRewardType::Online: return "Online";
    case eLoginRewardType::Event: return "Event";
  }
  return "";
}

// ---- CommonLoginRewardSubPanel

ClaimPayload CommonLoginRewardSubPanel::GetPayload(const std::string& rewardId) const {
  ClaimPayload payload;
  const RewardDataContainer::RewardSheet sheet = EventTown::Database().RewardDataContainer().GetRewardSheet(boardId());
  // boardId() is virtual, so this one body serves every board. The request carries the id of the
  // sheet that was found, and AchievementId stays empty for a login claim.
  payload.LoginPayload = ClaimDailyRewardRequest{rewardId, sheet.id};
  return payload;
}

void CommonLoginRewardSubPanel::SetBadge(bool on) {
  if (NotiPoint* dot = notiPoint.Get()) dot->SetNotiStatus(on);
}

void CommonLoginRewardSubPanel::UpdateNotiPoint() {
  SetBadge(false);
  RewardManager& manager = RewardManager::Instance();
  // The kind has to leave the list before the list is read. With Weekly and Online listed, a
  // weekly claim leaves Online, so the category badge stays on although this tab's dot goes off.
  manager.RemoveClaimableType(LoginRewardTypeName(LoginType()));
  EventTown::NotiPoints().SetStatusByCategory(GetNotiCategory(), !manager.GetClaimableRewardTypeList().empty(), true);
}

void CommonLoginRewardSubPanel::Display(std::uint32_t tabId) {
  // Cells are prepared before the base class displays them. Event boards ask for this on every
  // display, since one panel can be pointed at another event between displays.
  if (!isInitialized || ReInitialRewardWhenDisplay()) PrepareRewardData(tabId);
  isInitialized = true;
  BaseLoginRewardSubPanel::Display(tabId);
}

void CommonLoginRewardSubPanel::SetDayLabel(const RewardDataContainer::RewardEntry& entry, RewardLoginItem* cell) {
  // A missing cell, or an entry without a positive time, keeps whatever name the cell already has.
  if (cell == nullptr || entry.time < 1) return;
  cell->SetItemName(TimeUtils::GetDurationText(lv::TimeSpan::FromSeconds(entry.time), false));
}

void CommonLoginRewardSubPanel::LayOutCells(eNetworkApi rpc, OnClaimSuccess onSuccess) {
  std::vector<BaseReward> shown;
  shown.reserve(rewards.size());
  // Exactly one reward is pushed per entry, a default one for an empty entry, so that cell index
  // and entry index stay equal. lastClaimedIndex and the keys of claimingIdDict rely on that. Only
  // an entry's first reward is shown.
  for (const RewardDataContainer::RewardEntry& entry : rewards) {
    if (entry.rewards.empty()) {
      lv::engine::Debug::LogWarning("The reward entry " + entry.rewardId + " has no reward to show");
      shown.emplace_back();
    } else {
      shown.push_back(entry.rewards.front());
    }
  }
  const lv::core::LifetimeToken alive = AliveToken();
  ClaimRequest claim = [this, alive, rpc, onSuccess](std::string rewardId) -> lv::engine::Task<bool> {
    // The token is tested first because requestClaimCallback is itself a member of the panel. A
    // dead panel or an unset callback yields a finished task with false.
    if (!alive || !requestClaimCallback) return lv::engine::FromResult(false);
    return requestClaimCallback(rpc, GetPayload(rewardId), onSuccess);
  };
  InitializeRewards(shown, std::move(claim), lastClaimedIndex, claimingIdDict, false);
}

// ---- the screen's boards

bool WeeklyLoginRewardPanel::InitializeData() {
  // The check overwrites all three fields that LayOutCells reads later. The result drives only
  // this tab's dot, not the category badge.
  const bool result = RewardManager::Instance().CheckWeeklyReward(lastClaimedIndex, claimingIdDict, rewards);
  SetBadge(result);
  return result;
}

void WeeklyLoginRewardPanel::PrepareRewardData(std::uint32_t) {
  const lv::core::LifetimeToken alive = AliveToken();
  LayOutCells(eNetworkApi::RpcWeeklyLogin, [this, alive](const PlayerInfo&) {
    if (alive) UpdateNotiPoint();
  });
}

bool MonthlyLoginRewardPanel::InitializeData() {
  const bool result = RewardManager::Instance().CheckMonthlyReward(lastClaimedIndex, claimingIdDict, rewards);
  SetBadge(result);
  return result;
}

std::string MonthlyLoginRewardPanel::PageNumberText(std::int32_t pageNumber, bool english) {
  if (!english) return std::to_string(pageNumber);
  // The number's last digit, with 11, 12 and 13 themselves as the exceptions (so 111 is "111st").
  const std::int32_t last = pageNumber % 10;
  const char* suffix = "th";
  if (last == 1 && pageNumber != 11) suffix = "st";
  else if (last == 2 && pageNumber != 12) suffix = "nd";
  else if (last == 3 && pageNumber != 13) suffix = "rd";
  return lv::Format("{0}{1}", pageNumber, suffix);
}

void MonthlyLoginRewardPanel::PrepareRewardData(std::uint32_t) {
  if (auto* label = subtitleLabel.Get()) {
    std::int32_t minIndex = 0;
    std::int32_t maxIndex = 0;
    // The manager's page index starts at 0, hence the + 1. The two range values are required by
    // the call but not used here.
    const std::int32_t page = RewardManager::Instance().GetShowingMonthlyBoardIndex(minIndex, maxIndex) + 1;
    const bool english = LocalizationSystem::GetCurrentLanguage() == LocalizationSystem::Language::English;
    label->SetText(LocalizationSystem::GetTextFormat("monthly_reward_count_format", PageNumberText(page, english)));
  }
  const lv::core::LifetimeToken alive = AliveToken();
  LayOutCells(eNetworkApi::RpcMonthlyLogin, [this, alive](const PlayerInfo&) {
    if (alive) UpdateNotiPoint();
  });
}

bool OnlineLoginRewardPanel::InitializeData() {
  const bool result = RewardManager::Instance().CheckOnlineReward(lastClaimedIndex, claimingIdDict, rewards);
  SetBadge(result);
  return result;
}

void OnlineLoginRewardPanel::PrepareRewardData(std::uint32_t) {
  // The label callback captures a copy of the entries and not the panel, so it stays valid
  // whatever happens to either. It is set before LayOutCells so that it is in place when the cells
  // are built.
  const std::vector<RewardDataContainer::RewardEntry> entries = rewards;
  OnFinishInitRewardItem = [entries](RewardLoginItem* cell, std::int32_t index) {
    if (index >= 0 && index < static_cast<std::int32_t>(entries.size())) {
      SetDayLabel(entries[static_cast<std::size_t>(index)], cell);
    }
  };
  const lv::core::LifetimeToken alive = AliveToken();
  LayOutCells(eNetworkApi::RpcOnlineLogin, [this, alive](const PlayerInfo& info) {
    if (!alive) return;
    // One claim can leave other online entries claimable. In that case the check has already kept
    // the kind listed and the badge on, and UpdateNotiPoint must not remove them.
    if (!RewardManager::Instance().CheckOnlineReward(true, &info)) UpdateNotiPoint();
  });
}

// Depends on selectedEventId, so SetCategoryEventId comes first: tab 30007 gives 30007 % 10000,
// event 7.
std::string EventLoginRewardPanel::boardId() const { return RewardDataContainer::EventBoardId(selectedEventId); }

bool EventLoginRewardPanel::InitializeData() {
  const bool result = RewardManager::Instance().CheckEventReward(selectedEventId, lastClaimedIndex, claimingIdDict, rewards);
  SetBadge(result);
  if (auto* text = timeText.Get()) {
    const std::optional<EventData> data = EventTown::Database().EventDataContainer().GetEventData(selectedEventId);
    // An event without data clears the text, so no time left from a previously selected event
    // remains.
    text->SetText(data ? data->GetEventTimeLeftText() : std::string());
  }
  return result;
}

void EventLoginRewardPanel::PrepareRewardData(std::uint32_t) {
  if (auto* label = subtitleLabel.Get()) {
    label->SetText(LocalizationSystem::GetText(lv::Format("reward_subtitle_{0}", lv::EnumToString(selectedEventId))));
  }
  // Unlike the other boards, the claim call is looked up per event.
  const eNetworkApi rpc = EventTown::Database().RewardDataContainer().GetClaimingRewardRpc(selectedEventId);
  const lv::core::LifetimeToken alive = AliveToken();
  LayOutCells(rpc, [this, alive](const PlayerInfo&) {
    if (!alive) return;
    // Called for its outputs: the three fields are refreshed because the next display lays the
    // cells out from them again.
    RewardManager::Instance().CheckEventReward(selectedEventId, lastClaimedIndex, claimingIdDict, rewards);
    UpdateNotiPoint();
  });
}

}  // namespace Lumaville
