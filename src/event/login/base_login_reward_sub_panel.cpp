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
#include "event/login/reward_manager.hpp"
#include "localization/localization_system.hpp"
#include "mail/noti_point_controller.hpp"
#include "net/network_api.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville {

const char* LoginRewardTypeName(eLoginRewardType type) {
  switch (type) {
    case eLoginRewardType::Weekly: return "Weekly";
    case eLoginRewardType::Monthly: return "Monthly";
    case eLoginRewardType::Online: return "Online";
    case eLoginRewardType::Event: return "Event";
  }
  return "";
}

// ---- BaseLoginRewardSubPanel

std::string BaseLoginRewardSubPanel::GetRewardItemNumberText(std::int32_t index) const {
  return LocalizationSystem::GetTextFormat(RewardItemLocalizeKey(), index + 1);
}

void BaseLoginRewardSubPanel::Display(std::uint32_t) {
  if (auto* p = panel.Get()) p->SetActive(true);
}

void BaseLoginRewardSubPanel::Hide() {
  if (auto* p = panel.Get()) p->SetActive(false);
}

eRewardClaimState BaseLoginRewardSubPanel::CheckClaimStatusByIndex(std::int32_t lastClaimedIndex, std::int32_t index,
                                                                   const std::vector<std::int32_t>& claimableIndices) {
  if (lastClaimedIndex >= 0 && index <= lastClaimedIndex) return eRewardClaimState::alreadyClaimed;
  if (!claimableIndices.empty() && index == claimableIndices.front()) return eRewardClaimState::canClaim;
  return eRewardClaimState::cannotClaim;
}

void BaseLoginRewardSubPanel::InitializeRewards(const std::vector<BaseReward>& rewards, ClaimRequest claimRequest,
                                                std::int32_t lastClaimedIndex,
                                                const std::map<std::int32_t, std::string>& receivingIndexDict,
                                                bool setNotiIfClaimable) {
  std::vector<std::int32_t> claimable;
  for (const auto& [index, key] : receivingIndexDict) claimable.push_back(index);
  *claiming_ = false;
  SetRewardDisplay(rewards, lastClaimedIndex, claimable, setNotiIfClaimable);
  SetRewardActionOnClaimed(std::move(claimRequest), claimable, receivingIndexDict);
}

void BaseLoginRewardSubPanel::SetRewardDisplay(const std::vector<BaseReward>& rewards, std::int32_t lastClaimedIndex,
                                               const std::vector<std::int32_t>& claimableIndices, bool setNotiIfClaimable) {
  const std::size_t count = std::min(rewardItems.size(), rewards.size());
  for (std::size_t i = 0; i < count; ++i) {
    RewardLoginItem* cell = rewardItems[i].Get();
    if (cell == nullptr) continue;
    const std::int32_t index = static_cast<std::int32_t>(i);
    std::function<void()> onFinish;
    if (OnFinishInitRewardItem) {
      const CellAction action = OnFinishInitRewardItem;
      lv::engine::Ref<RewardLoginItem> ref(cell);
      onFinish = [action, ref, index] {
        if (RewardLoginItem* c = ref.Get()) action(c, index);
      };
    }
    cell->SetOnClick(nullptr);
    cell->gameObject()->SetActive(true);
    try {
      cell->Init(std::make_shared<const BaseReward>(rewards[i]), GetRewardItemNumberText(index), onFinish);
    } catch (const std::exception& e) {
      // A cell whose picture cannot load still shows its state and takes its claim.
      lv::engine::Debug::LogWarning("The reward cell " + std::to_string(index) + " did not load its reward: " + e.what());
    }
    cell->SetClaimStatus(CheckClaimStatusByIndex(lastClaimedIndex, index, claimableIndices), false, setNotiIfClaimable);
  }
  // A board has cells for its longest run: those past this run's rewards stand empty, hidden.
  for (std::size_t i = count; i < rewardItems.size(); ++i) {
    if (RewardLoginItem* cell = rewardItems[i].Get()) cell->gameObject()->SetActive(false);
  }
}

void BaseLoginRewardSubPanel::SetRewardActionOnClaimed(ClaimRequest claimRequest,
                                                       const std::vector<std::int32_t>& claimableIndices,
                                                       const std::map<std::int32_t, std::string>& receivingIndexDict) {
  for (std::size_t j = 0; j < claimableIndices.size(); ++j) {
    const std::int32_t index = claimableIndices[j];
    if (index < 0 || index >= RewardCount()) continue;
    RewardLoginItem* cell = rewardItems[static_cast<std::size_t>(index)].Get();
    if (cell == nullptr) continue;
    lv::engine::Ref<RewardLoginItem> self(cell);
    lv::engine::Ref<RewardLoginItem> next;
    if (j + 1 < claimableIndices.size() && claimableIndices[j + 1] < RewardCount()) {
      next = rewardItems[static_cast<std::size_t>(claimableIndices[j + 1])];
    }
    const std::string key = receivingIndexDict.at(index);
    const lv::core::LifetimeToken alive = AliveToken();
    std::shared_ptr<bool> claiming = claiming_;
    cell->SetOnClick([alive, claimRequest, key, self, next, claiming] {
      // One claim at a time: a second tap while the first is asked starts nothing.
      if (!alive || *claiming) return;
      *claiming = true;
      ClaimCell(alive, claimRequest, key, self, next, claiming).Forget();
    });
    // Only the offered cell takes taps; the later ones wait for their turn.
    if (cell->itemButton) cell->itemButton->SetInteractable(cell->ClaimStatus() == eRewardClaimState::canClaim);
  }
}

lv::engine::Task<void> BaseLoginRewardSubPanel::ClaimCell(lv::core::LifetimeToken alive, ClaimRequest claimRequest,
                                                          std::string key, lv::engine::Ref<RewardLoginItem> cell,
                                                          lv::engine::Ref<RewardLoginItem> next, std::shared_ptr<bool> claiming) {
  bool paid = false;
  std::exception_ptr error;
  try {
    paid = co_await claimRequest(key);
  } catch (...) {
    error = std::current_exception();
  }
  *claiming = false;
  if (!alive) co_return;
  if (error) lv::engine::Debug::LogError("Cannot claim reward " + key + ": " + lv::DescribeException(error));
  if (paid) {
    if (RewardLoginItem* c = cell.Get()) {
      c->SetOnClick(nullptr);
      c->SetClaimStatus(eRewardClaimState::alreadyClaimed, true, false);
    }
    if (RewardLoginItem* n = next.Get()) n->SetClaimStatus(eRewardClaimState::canClaim, false, false);
  }
}

// ---- CommonLoginRewardSubPanel

ClaimPayload CommonLoginRewardSubPanel::GetPayload(const std::string& rewardId) const {
  ClaimPayload payload;
  const RewardDataContainer::RewardSheet sheet = GameDatabase::Instance().RewardDataContainer().GetRewardSheet(boardId());
  payload.LoginPayload = ClaimDailyRewardRequest{rewardId, sheet.id};
  return payload;
}

void CommonLoginRewardSubPanel::SetBadge(bool on) {
  if (NotiPoint* dot = notiPoint.Get()) dot->SetNotiStatus(on);
}

void CommonLoginRewardSubPanel::UpdateNotiPoint() {
  SetBadge(false);
  RewardManager& manager = RewardManager::Instance();
  manager.RemoveClaimableType(LoginRewardTypeName(LoginType()));
  NotiPointController::Instance().SetStatusByCategory(GetNotiCategory(), !manager.GetClaimableRewardTypeList().empty(), true);
}

void CommonLoginRewardSubPanel::Display(std::uint32_t tabId) {
  if (!isInitialized || ReInitialRewardWhenDisplay()) PrepareRewardData(tabId);
  isInitialized = true;
  BaseLoginRewardSubPanel::Display(tabId);
}

void CommonLoginRewardSubPanel::SetDayLabel(const RewardDataContainer::RewardEntry& entry, RewardLoginItem* cell) {
  if (cell == nullptr || entry.time < 1) return;
  cell->SetItemName(TimeUtils::GetDurationText(lv::TimeSpan::FromSeconds(entry.time), false));
}

void CommonLoginRewardSubPanel::LayOutCells(eNetworkApi rpc, OnClaimSuccess onSuccess) {
  std::vector<BaseReward> shown;
  shown.reserve(rewards.size());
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
    if (!alive || !requestClaimCallback) return lv::engine::FromResult(false);
    return requestClaimCallback(rpc, GetPayload(rewardId), onSuccess);
  };
  InitializeRewards(shown, std::move(claim), lastClaimedIndex, claimingIdDict, false);
}

// ---- the screen's boards

bool WeeklyLoginRewardPanel::InitializeData() {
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
  const std::vector<RewardDataContainer::RewardEntry> entries = rewards;
  OnFinishInitRewardItem = [entries](RewardLoginItem* cell, std::int32_t index) {
    if (index >= 0 && index < static_cast<std::int32_t>(entries.size())) {
      SetDayLabel(entries[static_cast<std::size_t>(index)], cell);
    }
  };
  const lv::core::LifetimeToken alive = AliveToken();
  LayOutCells(eNetworkApi::RpcOnlineLogin, [this, alive](const PlayerInfo& info) {
    if (!alive) return;
    if (!RewardManager::Instance().CheckOnlineReward(true, &info)) UpdateNotiPoint();
  });
}

std::string EventLoginRewardPanel::boardId() const { return RewardDataContainer::EventBoardId(selectedEventId); }

bool EventLoginRewardPanel::InitializeData() {
  const bool result = RewardManager::Instance().CheckEventReward(selectedEventId, lastClaimedIndex, claimingIdDict, rewards);
  SetBadge(result);
  if (auto* text = timeText.Get()) {
    const std::optional<EventData> data = GameDatabase::Instance().EventDataContainer().GetEventData(selectedEventId);
    text->SetText(data ? data->GetEventTimeLeftText() : std::string());
  }
  return result;
}

void EventLoginRewardPanel::PrepareRewardData(std::uint32_t) {
  if (auto* label = subtitleLabel.Get()) {
    label->SetText(LocalizationSystem::GetText(lv::Format("reward_subtitle_{0}", lv::EnumToString(selectedEventId))));
  }
  const eNetworkApi rpc = GameDatabase::Instance().RewardDataContainer().GetClaimingRewardRpc(selectedEventId);
  const lv::core::LifetimeToken alive = AliveToken();
  LayOutCells(rpc, [this, alive](const PlayerInfo&) {
    if (!alive) return;
    RewardManager::Instance().CheckEventReward(selectedEventId, lastClaimedIndex, claimingIdDict, rewards);
    UpdateNotiPoint();
  });
}

}  // namespace Lumaville
