/*
 * Draws a milestone track with its reward board from achievement data and sends the claims made on
 * it. A showing reads the steps and fills the bar, hands the board its steps, claim callback and
 * naming hook, and then runs the base showing. The stepped pages load masters and markers before
 * that pass and place their bar after it, because the naming hook is what advances currentIndex. A
 * claim goes from a cell through the callback into RunClaim, which waits for the manager's answer
 * and then looks the page up again.
 */
#include "event/pages/milestone_event.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "base/format.hpp"
#include "core/extensions.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "engine/debug.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "event/pages/milestone_track.hpp"
#include "localization/localization_system.hpp"
#include "net/network_api.hpp"
#include "player/player_data.hpp"
#include "quest/quest_manager.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville::Event {

namespace {
namespace milestone_claim {

// Shared by the answer callback and the coroutine waiting for it: done ends the wait, and success
// has a meaning only once done is set.
struct ClaimState {
  bool done = false;
  bool success = false;
};

}  // namespace milestone_claim
}  // namespace

MilestoneEvent::~MilestoneEvent() = default;

std::vector<MilestoneStep> MilestoneEvent::ReadSteps() const {
  return MilestoneSteps::Read(GetAchievementManager(), Category(), AchievementManager::eSortMode::Id);
}

// Runs before the board is built, because OnFinishSetupRewardItem reads milestoneValues by cell
// index. The strict comparison keeps the first of several steps with the same largest target, and
// a target of 0 never becomes the maximum.
void MilestoneEvent::SetupMilestoneProgress() {
  const std::vector<MilestoneStep> steps = ReadSteps();
  milestoneValues = MilestoneSteps::Targets(steps);
  // The largest target only grows over the page's life: a later showing measures against it too.
  for (const MilestoneStep& step : steps) {
    if (step.target > maxProgressValue) {
      maxProgressValue = step.target;
      maxAchievementMasterData = step.master;
    }
  }
  if (!maxAchievementMasterData) return;
  const double progress = AchievementProgress::GetOverallProgress(maxAchievementMasterData->questConditions);
  if (lv::engine::ui::Image* fill = milestoneRewardFillImage.Get()) fill->SetFillAmount(static_cast<float>(progress));
  // The cast drops the fraction: an overall progress of 0.25 towards 2000 shows 500/2000.
  SetProgressText(static_cast<std::int64_t>(progress * static_cast<double>(maxProgressValue)), maxProgressValue);
}

void MilestoneEvent::SetProgressText(std::int64_t value, std::int64_t maxValue) {
  if (lv::engine::ui::Text* text = milestoneRewardProgressText.Get()) text->SetText(lv::Format("{0}/{1}", value, maxValue));
}

void MilestoneEvent::OnFinishSetupRewardItem(RewardLoginItem* rewardItem, int index) {
  if (rewardItem == nullptr || index < 0 || static_cast<std::size_t>(index) >= milestoneValues.size()) return;
  rewardItem->SetItemName(LongExtension::ToShortCurrencyFormat(milestoneValues[static_cast<std::size_t>(index)]));
}

void MilestoneEvent::InitializeAchievementReward() {
  AchievementManager& manager = IsServer() ? AchievementManager::Server() : AchievementManager::Event();
  boardSteps_ = MilestoneSteps::Read(manager, Category(), AchievementManager::eSortMode::Id);
  std::vector<SubEventAchievementRewardPanel::Step> cells = MilestoneSteps::BoardSteps(manager, boardSteps_);
  SubEventAchievementRewardPanel& board = achievementRewardModule;
  board.selectedEventId = GetSectionEventType();
  // Both callbacks capture this Ref and look it up at each call, so a call that comes after the
  // page is gone does nothing or answers false.
  lv::engine::Ref<MilestoneEvent> self(this);
  board.SetRequestClaimRpc([self](eNetworkApi, ClaimPayload payload, OnClaimSuccess onSuccess) -> lv::engine::Task<bool> {
    // The request number the board suggests is not used: the page's manager sends its own claim.
    MilestoneEvent* page = self.Get();
    if (page == nullptr) return lv::engine::FromResult(false);
    return page->RequestClaimAchievement(std::move(payload), std::move(onSuccess));
  });
  // The loops below count achievementData, so the board gets its steps before the cells are
  // matched to them.
  board.InitializeSteps(std::move(cells), std::string());
  // One cell per step; cells of steps no longer listed are hidden.
  lv::engine::Transform* container = rewardContainer.Get();
  if (container == nullptr) container = transform();
  // Cells are only added here and are reused by later showings: after five steps, a showing with
  // three hides the fourth and fifth cell.
  while (board.rewardItems.size() < board.achievementData.size()) {
    board.rewardItems.emplace_back(
        RewardLoginItem::Make("Step" + std::to_string(board.rewardItems.size() + 1), container));
  }
  for (std::size_t i = 0; i < board.rewardItems.size(); ++i) {
    if (RewardLoginItem* cell = board.rewardItems[i].Get()) cell->gameObject()->SetActive(i < board.achievementData.size());
  }
  if (!board.panel) board.panel = container->gameObject();
  board.OnFinishInitRewardItem = [self](RewardLoginItem* cell, std::int32_t index) {
    if (MilestoneEvent* page = self.Get()) page->OnFinishSetupRewardItem(cell, index);
  };
  board.Display(0);
}

lv::engine::Task<void> MilestoneEvent::ShowEvent() {
  SetupMilestoneProgress();
  InitializeAchievementReward();
  co_await BaseSectionEvent::ShowEvent();
}

// Takes both page callbacks off the board before the base disposes the page, so the board no
// longer calls back into it.
void MilestoneEvent::Dispose() {
  achievementRewardModule.SetRequestClaimRpc(nullptr);
  achievementRewardModule.OnFinishInitRewardItem = nullptr;
  BaseSectionEvent::Dispose();
}

// Hands the static coroutine a Ref instead of this, since the page may be destroyed while the
// claim waits for its answer.
lv::engine::Task<bool> MilestoneEvent::RequestClaimAchievement(ClaimPayload payload, OnClaimSuccess onSuccess) {
  return RunClaim(lv::engine::Ref<MilestoneEvent>(this), std::move(payload), std::move(onSuccess));
}

lv::engine::Task<bool> MilestoneEvent::RunClaim(lv::engine::Ref<MilestoneEvent> self, ClaimPayload payload,
                                                OnClaimSuccess onSuccess) {
  MilestoneEvent* page = self.Get();
  if (page == nullptr) co_return false;
  AchievementManager& manager = page->GetAchievementManager();
  const std::string achievementId = payload.AchievementId;
  const AchievementManager::MasterPtr master = manager.GetData(achievementId);
  if (!master) {
    lv::engine::Debug::LogWarning("No achievement " + achievementId + " to claim on the milestone page");
    co_return false;
  }
  // Read before the wait, because the analytics event needs the category even if the page is gone
  // by then.
  const AchievementCategory category = page->Category();
  // Shared ownership lets the callback write its answer even if this coroutine's frame no longer
  // exists.
  auto state = std::make_shared<milestone_claim::ClaimState>();
  // On success the board's callback runs first, then the badge refresh; done is set last, so the
  // coroutine goes on only after both. A failed answer skips them and just ends the wait.
  std::function<void(bool)> onFinish = [state, self, onSuccess](bool success) {
    state->success = success;
    if (success) {
      if (onSuccess) onSuccess(PlayerData::PlayerInfo);
      if (MilestoneEvent* shown = self.Get()) shown->InvokeRefreshNotiPoint();
    }
    state->done = true;
  };
  manager.RequestSetStatus(master->id, QuestStatus::Rewarded, std::move(onFinish));
  const milestone_claim::ClaimState* waiting = state.get();
  co_await lv::engine::WaitUntil([waiting] { return waiting->done; });
  if (!state->success) co_return false;
  // If the page went away during the wait, only this hook is skipped: the event is still logged
  // and the claim still returns true.
  if (MilestoneEvent* shown = self.Get()) shown->OnClaimSucceeded(*master);
  FirebaseAnalyticsManager::LogEventEventAchievement(std::string(AchievementManager::CategoryName(category)), achievementId);
  co_return true;
}

// ---- the stepped track

std::vector<MilestoneStep> MilestoneStepEvent::AssignedSteps() const {
  return MilestoneSteps::Read(GetAchievementManager(), Category(), AchievementManager::eSortMode::Id);
}

// A missing marker counts as position 0 instead of being left out, so that the later positions
// keep their step indexes.
std::vector<double> MilestoneStepEvent::MarkerPositions() const {
  std::vector<double> positions;
  positions.reserve(milestonePoints.size());
  for (const auto& marker : milestonePoints) {
    const lv::engine::RectTransform* rect = marker.Get();
    positions.push_back(rect != nullptr ? rect->anchoredPosition().x : 0.0);
  }
  return positions;
}

void MilestoneStepEvent::SetMaxFillPosition() {
  const lv::engine::RectTransform* last = milestonePoints.empty() ? nullptr : milestonePoints.back().Get();
  maxFillPositionX = last != nullptr ? last->anchoredPosition().x : 0.0f;
}

void MilestoneStepEvent::AssignAchievementsData() {
  std::vector<AchievementManager::MasterPtr> masters;
  std::vector<AchievementManager::DataPtr> records;
  GetAchievementManager().GetActiveAchievementProgressByCategory(Category(), masters, records,
                                                                 AchievementManager::eSortMode::Id);
  achievementMasters = std::move(masters);
  achievementDatas = std::move(records);
}

// Labels the cell, then moves the reached run on. The run advances even when rewardItem is null,
// because the bar depends on currentIndex and not on the cell.
void MilestoneStepEvent::OnFinishSetupRewardItem(RewardLoginItem* rewardItem, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= achievementMasters.size() || !achievementMasters[static_cast<std::size_t>(index)]) {
    return;
  }
  AchievementMasterData& master = *achievementMasters[static_cast<std::size_t>(index)];
  const std::int64_t target = MilestoneSteps::TargetOf(master);
  const bool completed = GetAchievementManager().IsCompleted(master.questId);
  double progress = 0.0;
  bool fulfilled = false;
  // Only the first condition feeds the label; a step without one shows progress 0 and counts as
  // reached only when completed.
  if (!master.questConditions.empty() && master.questConditions.front()) {
    progress = master.questConditions.front()->Progress();
    fulfilled = master.questConditions.front()->IsFulFilled;
  }
  if (rewardItem != nullptr) {
    rewardItem->SetItemName(
        MilestoneTrack::StepLabel(LocalizationSystem::GetAchievementTitle(master.questId), completed, progress, target));
  }
  currentIndex = MilestoneTrack::AdvanceReached(currentIndex, index, completed || fulfilled);
  // currentIndex starts at -1, so no marker turns white before a step is reached. If it stands at
  // 1 after the advance, the cell of index 2 stops here and its marker keeps its colour.
  if (index > currentIndex) return;
  if (static_cast<std::size_t>(index) < milestonePoints.size()) {
    if (lv::engine::RectTransform* marker = milestonePoints[static_cast<std::size_t>(index)].Get()) {
      if (auto* image = marker->gameObject()->GetComponent<lv::engine::ui::Image>()) {
        image->SetColor(lv::engine::Color(1, 1, 1, 1));
      }
    }
  }
}

// Replaces the fill the base showing has set from the largest target's overall progress. Without
// steps or a fill value the bar keeps what it had.
void MilestoneStepEvent::SetProgressBar() {
  const std::vector<MilestoneStep> steps = AssignedSteps();
  const std::optional<double> fill = MilestoneTrack::PerStepFill(MarkerPositions(), MilestoneSteps::Progresses(steps),
                                                                 currentIndex, maxFillPositionX);
  if (!fill || steps.empty()) return;
  if (lv::engine::ui::Image* image = milestoneRewardFillImage.Get()) image->SetFillAmount(static_cast<float>(*fill));
}

void CumulativeMilestoneStepEvent::SetProgressBar() {
  const std::vector<MilestoneStep> steps = AssignedSteps();
  const std::optional<double> fill =
      MilestoneTrack::CumulativeFill(MilestoneSteps::Targets(steps), MarkerPositions(),
                                     MilestoneSteps::Progresses(steps), currentIndex, maxFillPositionX);
  if (!fill || steps.empty()) return;
  if (lv::engine::ui::Image* image = milestoneRewardFillImage.Get()) image->SetFillAmount(static_cast<float>(*fill));
}

// The answer of HasClaimable is not used here, only its count of leading completed steps. With
// three completed steps before the first open one the focus is index 3, the open step itself; once
// all are completed it equals the number of steps.
void MilestoneStepEvent::SetFocusClaimableStep() {
  if (!IsFocusScroll()) return;
  int focus = 0;
  MilestoneSteps::HasClaimable(ReadSteps(), &focus);
  focusClaimableIndex = focus;
  lv::engine::ui::ScrollRect* view = scroll.Get();
  if (view == nullptr) return;
  view->SetHorizontalNormalizedPosition(
      static_cast<float>(MilestoneTrack::FocusPosition(focusClaimableIndex, achievementMasters.size())));
}

// Static, so a badge can be asked for without a page; it reads the event manager whatever manager
// a page returns.
bool MilestoneStepEvent::HasClaimableAchievement(AchievementCategory category) {
  const std::vector<MilestoneStep> steps =
      MilestoneSteps::Read(AchievementManager::Event(), category, AchievementManager::eSortMode::Id);
  int focus = 0;
  return MilestoneSteps::HasClaimable(steps, &focus);
}

// The order matters: the masters give the marker count, the last marker gives the bar's full
// length, and the base showing builds the board whose labels advance currentIndex. SetProgressBar
// needs all of these. Markers are made only while there are none, so later showings reuse them.
lv::engine::Task<void> MilestoneStepEvent::ShowEvent() {
  AssignAchievementsData();
  // A template without its own markers gets one per step evenly along its bar.
  if (milestonePoints.empty() && markerLength > 0) MakeMarkers(achievementMasters.size(), markerLength);
  SetMaxFillPosition();
  co_await MilestoneEvent::ShowEvent();
  SetProgressBar();
  SetFocusClaimableStep();
}

void MilestoneStepEvent::MakeMarkers(std::size_t steps, float length) {
  lv::engine::Transform* at = milestoneRewardFillImage ? milestoneRewardFillImage->transform() : transform();
  milestonePoints.clear();
  for (std::size_t i = 0; i < steps; ++i) {
    lv::engine::GameObject* marker = EventPageTemplates::MakeObject("Marker" + std::to_string(i + 1), at);
    auto* image = marker->AddComponent<lv::engine::ui::Image>();
    image->SetColor(lv::engine::Color(0.5f, 0.5f, 0.5f, 1));
    auto* rect = marker->GetComponent<lv::engine::RectTransform>();
    // Counting from i + 1 puts the last marker at the full length: four steps on a bar of 800
    // stand at 200, 400, 600 and 800. With zero steps the loop, and so the division, never runs.
    rect->SetAnchoredPosition(lv::engine::Vector2(length * static_cast<float>(i + 1) / static_cast<float>(steps), 0));
    milestonePoints.emplace_back(rect);
  }
}

void Refill2412MilestoneEvent::OnFinishSetupRewardItem(RewardLoginItem* rewardItem, int index) {
  if (rewardItem == nullptr || index < 0 || static_cast<std::size_t>(index) >= milestoneValues.size()) return;
  rewardItem->SetItemName(LongExtension::ToCurrencyFormat(milestoneValues[static_cast<std::size_t>(index)]));
}

namespace milestone_page {

// The bar is a horizontally filled image, so that SetFillAmount can draw a fraction of it, and it
// starts empty. Markers, markerLength and scroll are not set here; while scroll is null, a stepped
// page updates its focus index but does not scroll.
void FillMilestonePage(MilestoneEvent* page) {
  lv::engine::Transform* at = page->transform();
  lv::engine::GameObject* bar = EventPageTemplates::MakeObject("Bar", at);
  auto* fill = bar->AddComponent<lv::engine::ui::Image>();
  fill->SetType(lv::engine::ui::Image::Type::Filled);
  fill->SetFillMethod(lv::engine::ui::Image::FillMethod::Horizontal);
  fill->SetFillAmount(0);
  page->milestoneRewardFillImage = fill;
  page->milestoneRewardProgressText = setting_page::MakeText("Progress", at);
  page->rewardContainer = EventPageTemplates::MakeObject("Rewards", at)->transform();
}

}  // namespace milestone_page

}  // namespace Lumaville::Event
