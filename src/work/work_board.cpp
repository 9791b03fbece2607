/*
 * Drives the work board panel through four states: picking jobs, confirming them, working through
 * them on a timer, and claiming the reward. TransitionToState enters each state, and the chosen
 * job ids travel in currentSelectedWorkIds until the finished ones replace them for the claim.
 * While work runs, a shared WorkingData holds the server's actions, the index of the running job
 * and the ids done so far. The network steps are coroutines that outlive the call that started
 * them, so they hold a LifetimePtr and fetch the board again after a wait before touching it. Work
 * already under way on the server is resumed when the panel opens, not started again.
 */
#include "work/work_board.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "ui/panels/panel_template.hpp"
#include "work/board/work_board_view.hpp"
#include "work/board/working_graphic.hpp"
#include "core/config.hpp"
#include "core/main_game_message.hpp"
#include "core/time_utils.hpp"
#include "data/career_master_data_container.hpp"
#include "data/game_database.hpp"
#include "data/work_master_data_container.hpp"
#include "engine/application.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/ui/button.hpp"
#include "base/json/enum_names.hpp"
#include "engine/rect_transform.hpp"
#include "localization/localization_system.hpp"
#include "mail/mobile_schedule_notification.hpp"
#include "net/realtime/network_service.hpp"
#include "net/shared_request_records.hpp"
#include "player/game_data.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "player/setting_store.hpp"
#include "player/stamina.hpp"
#include "player/wallet.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"
#include "work/effect_manager.hpp"
#include "work/effect_value.hpp"
#include "work/skill_and_effect.hpp"
#include "town/working_button_doors.hpp"
#include "work/work_town.hpp"
#include "world/characters/main_character_control.hpp"

namespace Lumaville {

namespace {

using lv::engine::Task;

// Joins the ids with commas for the log lines: "a" and "b" give "a,b", and an empty list gives an
// empty string.
std::string JoinWorkIds(const std::vector<std::string>& ids) {
  std::string joined;
  for (const std::string& id : ids) joined += (joined.empty() ? "" : ",") + id;
  return joined;
}

// Reads the amount held at the moment of the call; the claim subtracts it from the server's new
// total to find the gain.
std::int64_t WorkWalletAmount(CurrencyType currency) { return PlayerHub::Wallet().GetWalletByCurrency(currency); }

}  // namespace

const char* WorkStateName(WorkState state) {
  switch (state) {
    case WorkState::SelectWork: return "SelectWork";
    case WorkState::ConfirmWork: return "ConfirmWork";
    case WorkState::Working: return "Working";
    case WorkState::ClaimReward: return "ClaimReward";
  }
  // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
  // when a new state is left out.
  return "SelectWork";
}

// Sums the jobs one after the other, so an id listed twice counts twice and an id without a record
// adds nothing. Stamina passes through the player's effects job by job before it is added; times
// and rewards are the plain record values. Jobs of 30 and 60 seconds give a TotalTimeRequire of
// 90.
TotalWorkData TotalWorkData::Of(const std::vector<std::string>& workIds) {
  TotalWorkData total;
  const WorkMasterDataContainer& jobs = WorkTown::Database().WorkMasterDataContainer();
  for (const std::string& id : workIds) {
    const WorkBoardWorkData* job = jobs.GetWorkBoardWorkDataById(id);
    if (job == nullptr) continue;
    total.TotalStaminaRequire += EffectValue::GetFinalStaminaConsumeByWork(job->stamina);
    total.TotalTimeRequire += job->timeSec;
    total.TotalMint += job->coin;
    total.TotalMoon += job->diamond;
    total.TotalExp += job->baseExp;
    total.TotalJobExp += job->jobExp;
    total.RewardDatas.insert(total.RewardDatas.end(), job->itemRewards.begin(), job->itemRewards.end());
  }
  return total;
}

// Resumes or starts work. It takes the data as a shared_ptr by value, so the object stays alive
// across the waits even if the board drops it meanwhile.
Task<bool> WorkingData::TryStartWorkingAndSetWorkIdsAsync(std::shared_ptr<WorkingData> self, std::vector<std::string> workIds) {
  // Actions already present mean the server has work running: their ids replace the ones passed in
  // and no start request is sent. This is how a reopened board, which has no selection, learns its
  // jobs.
  if (self->CurrentWorkingActions) {
    self->WorkIds.clear();
    for (const WorkBoardAction& action : *self->CurrentWorkingActions) self->WorkIds.push_back(action.WorkboardId);
    co_return true;
  }
  // Copied before the move below, because the ids are still needed for the failure log and for the
  // slots.
  self->WorkIds = workIds;
  WorkboardActionIds payload;
  payload.workboardIds = std::move(workIds);
  BaseRewardResponse answer =
      co_await NetworkService::SendAndReceiveRpcAsync<BaseRewardResponse>(eNetworkApi::RpcWorkBoardStart, std::move(payload));
  // The start counts only if the answer carries the workboard actions; their finish times drive
  // the timer, so without them there is nothing to run.
  if (answer.playerInfo.IsEmpty() || !answer.playerInfo.Activity || !answer.playerInfo.Activity->WorkboardActions) {
    lv::engine::Debug::LogWarning("[WorkBoard] The work did not start: " + JoinWorkIds(self->WorkIds));
    co_return false;
  }
  // Must be read before the next line moves playerInfo away.
  self->CurrentWorkingActions = answer.playerInfo.Activity->WorkboardActions;
  PlayerData::UpdatePlayerInfoData(std::move(answer.playerInfo), answer.rewardSet);
  co_await GameData::SaveOnlinePlayedTime(false);
  co_return true;
}

// Also updates the progress: it rebuilds CompletedWorkIds and leaves CurrentProcessWorkIndex on
// the first unfinished job. With finish times 10:00 and 10:05 and now at 10:02, the first id is
// completed, the index is 1 and the result is false. The scan stops there, so the actions have to
// be in working order. Absent actions count as complete.
bool WorkingData::IsAllWorkComplete(const lv::DateTimeOffset& now) {
  CompletedWorkIds.clear();
  if (!CurrentWorkingActions) return true;
  const auto& actions = *CurrentWorkingActions;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    CurrentProcessWorkIndex = static_cast<std::int32_t>(i);
    if (!TimeUtils::IsTimePassed(actions[i].FinishTime, now)) return false;
    CompletedWorkIds.push_back(actions[i].WorkboardId);
  }
  return true;
}

namespace {

// The board's sheet on the 1920 x 1080 canvas: all of it but a margin.
constexpr lv::engine::Vector2 kWorkBoardSize{1872, 1032};

}  // namespace

// Constructor and destructor stand here, where WorkingGraphic is a complete type; unique_ptr needs
// that to delete it.
WorkBoard::WorkBoard() : workingGraphic(std::make_unique<WorkingGraphic>()) {}
WorkBoard::~WorkBoard() = default;

void WorkBoard::RegisterTemplate() {
  // The builder works in a fixed order: the closable template creates the board component and its
  // sheet, the sheet gets its size, and the view is then laid out inside it.
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::WorkBoard), [] {
    lv::engine::GameObject* root = BuildClosablePanelTemplate<WorkBoard>(Node::WorkBoard);
    WorkBoard* board = root->GetComponent<WorkBoard>();
    // The board covers the screen, as the other screens of the HUD's buttons do: nothing of the
    // HUD under it shows beside its sheet.
    if (lv::engine::RectTransform* sheet = board->popup) sheet->SetSizeDelta(kWorkBoardSize);
    WorkBoardView::Build(*board, board->popup);
    return root;
  });
}

// Asked anew at each use and not kept on the board, so the answer follows the player's skills if
// they are refreshed during work.
bool WorkBoard::HasWorkAutoBot() {
  return LocalSkillAndEffect::HasEffectValue(SkillAndEffect::RawEffectValueType::WorkAutobot);
}

// setUp marks a board between WhenOpen and WhenClose, so a board that exists but has not been set
// up is passed over. A minimised board still counts.
WorkBoard* WorkBoard::Current() {
  for (WorkBoard* board : lv::engine::Object::FindObjectsOfType<WorkBoard>(false)) {
    if (board->setUp) return board;
  }
  return nullptr;
}

// Null covers both a missing door and a door without its button, so callers need a single check.
WorkingButtonDoors* WorkBoard::HudWorkingButton() const {
  WorkingButtonDoors* button = WorkTown::Door<WorkingButtonDoors>();
  return button != nullptr && button->HasButton() ? button : nullptr;
}

void WorkBoard::WhenOpen() {
  // Work without the auto-worker sets this message until it ends. Opening again in that time must
  // not set the board up a second time or restart its state.
  if (MainGameMessageState::CurrentMessage() == MainGameMessage::Working) return;
  NavigationNode::WhenOpenSilent();
  setUp = true;
  if (WorkingButtonDoors* button = HudWorkingButton()) {
    const auto self = AliveSelf(this);
    // The button may call back after the board is gone, so the listener holds a lifetime handle
    // and not the bare pointer.
    button->AddListener([self] {
      if (WorkBoard* board = self.Get()) board->ShowPanel();
    });
    if (button->IsShown()) button->Hide();
  }
  const auto& activity = PlayerData::Activities();
  // Actions in the player's activity mean unfinished or unclaimed work, so the board goes straight
  // to Working; the empty selection is then filled from those actions.
  TransitionToState(activity && activity->WorkboardActions ? WorkState::Working : WorkState::SelectWork);
}

void WorkBoard::TransitionToState(WorkState state) {
  // Set before the branches run, because the click handlers compare it to refuse calls that belong
  // to another state.
  currentWorkState = state;
  lv::engine::Debug::Log(std::string("[WorkBoard] state ") + WorkStateName(state));
  switch (state) {
    case WorkState::SelectWork: {
      const auto self = AliveSelf(this);
      workCareerButtons.Setup([self](const std::string& careerId) {
        if (WorkBoard* board = self.Get()) board->shownCareerId = careerId;
      });
      workCareerButtons.CreateAndInitSubButton();
      workSlotPanel.Initialize([self] {
        if (WorkBoard* board = self.Get()) board->OnChanged.Invoke();
      });
      OnChanged.Invoke();
      break;
    }
    case WorkState::ConfirmWork:
      totalWorkData = TotalWorkData::Of(currentSelectedWorkIds);
      OnChanged.Invoke();
      break;
    case WorkState::Working:
      // The task runs detached and this call returns at once. The ids are passed by value, so
      // later changes to the selection don't reach it.
      InitializeWorking(AliveSelf(this), currentSelectedWorkIds).Forget();
      break;
    case WorkState::ClaimReward:
      InitializeClaim(AliveSelf(this), currentSelectedWorkIds).Forget();
      break;
  }
}

// ---- select

std::vector<std::string> WorkBoard::CareerIds() {
  std::vector<std::string> ids;
  const CareerMasterDataContainer& careers = WorkTown::Database().CareerMasterDataContainer();
  for (const std::string& careerId : PlayerData::LevelAndExp.GetUnlockCareerIds()) {
    const CareerSkillData* career = careers.GetCareerSkillDataByCareerId(careerId);
    // Unlocked careers without a record, or above the highest available tier, are left out; the
    // others keep their order.
    if (career != nullptr && career->tier <= CareerMasterDataContainer::MaxTierAvailable) ids.push_back(careerId);
  }
  return ids;
}

// Returns pointers to the database's own records, not copies. A career without a job list gives an
// empty result.
std::vector<const WorkBoardWorkData*> WorkBoard::JobsOf(const std::string& careerId) {
  std::vector<const WorkBoardWorkData*> jobs;
  const auto* list = WorkTown::Database().WorkMasterDataContainer().GetWorkBoardWorkDataByCareer(careerId);
  if (list == nullptr) return jobs;
  for (const WorkBoardWorkData* job : *list) {
    // The tutorial's job belongs to its guide, which shows it itself.
    if (job->id == "wod_0000") continue;
    jobs.push_back(job);
  }
  return jobs;
}

// True only when a slot took the job. A refusal by the slot panel tells the player; a click in
// another state is ignored silently.
bool WorkBoard::OnClickCard(const std::string& workId) {
  if (currentWorkState != WorkState::SelectWork) return false;
  if (workSlotPanel.OnClickCreateWorkSlot(workId)) return true;
  NavigatorState::ShowNotification(LocalizationSystem::GetText("cant_add_card"), true, true);
  return false;
}

// Adds up the current selection at each call. An empty selection needs 0 stamina and so passes
// here; OnConfirmWork is what turns it away.
bool WorkBoard::IsConfirmInteractable() const {
  const TotalWorkData total = TotalWorkData::Of(workSlotPanel.SelectedWorkIds());
  return PlayerHub::Stamina().CurrentStaminaAmount >= total.TotalStaminaRequire;
}

void WorkBoard::OnConfirmWork() {
  if (currentWorkState != WorkState::SelectWork) return;
  std::vector<std::string> ids = workSlotPanel.SelectedWorkIds();
  if (ids.empty()) return;
  // From here the confirm, working and claim steps use this copy and no longer ask the slot panel.
  currentSelectedWorkIds = std::move(ids);
  workCareerButtons.SavePassedCareerIds();
  TransitionToState(WorkState::ConfirmWork);
}

Task<bool> WorkBoard::RentWorkSlotOf(lv::core::LifetimePtr<WorkBoard> self) {
  const std::int64_t cost = Config::WorkboardRentCost();
  WalletData price;
  price[CurrencyType::currency02] = cost;
  // Checked before the request, so a wallet that is too small sends nothing to the server.
  if (!PlayerHub::Wallet().IsEnoughWallet(price, true)) co_return false;
  BaseRewardResponse answer = co_await NetworkService::SendAndReceiveRpcAsync<BaseRewardResponse>(eNetworkApi::RpcWorkboardRent);
  // Without a reward set the rent counts as failed, and player data and wallet stay as they were.
  if (!answer.rewardSet) co_return false;
  PlayerData::UpdatePlayerInfoDataPartial(std::move(answer.playerInfo));
  RewardSetDisplay::UpdateWallet(*answer.rewardSet);
  // The rent skill's end, read by the slots, comes with the merged skill log.
  WorkTown::Effects().Refresh();
  // Player data, wallet and effects are updated above even if the board closed during the request;
  // only the redraw needs the board. The slots are refreshed last because they read the renewed
  // effects.
  if (WorkBoard* board = self.Get()) {
    board->workSlotPanel.RefreshDropSlot();
    board->OnChanged.Invoke();
  }
  co_return true;
}

void WorkBoard::OnRefillStamina() {
  if (SceneNavigator* navigator = WorkTown::Navigator()) navigator->GoTo(Node::Bag);
}

// ---- confirm

void WorkBoard::OnConfirm() {
  if (currentWorkState != WorkState::ConfirmWork) return;
  // A rented slot can run out while the confirm page is open, so its end is tested again at the
  // moment of starting.
  if (workSlotPanel.IsRentSlotExpired(TimeUtils::Now())) {
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("rent_work_expired"));
    return;
  }
  // Uses the total worked out on entering ConfirmWork, the same one the page was drawn from.
  if (!PlayerHub::Stamina().CheckCanConsumeStamina(totalWorkData.TotalStaminaRequire, true)) return;
  // Scheduled before the server has agreed to start; InitializeWorking cancels it if the start
  // fails.
  if (SettingStore::Data().workingFinish) {
    // The work notice (1003) when the work is due; it replaces an earlier one.
    MobileScheduleNotification::Instance().SendOneTimeNotification(
        static_cast<std::int32_t>(totalWorkData.TotalTimeRequire), ScheduleNotificationType::Work);
  }
  TransitionToState(WorkState::Working);
}

// ---- working

Task<void> WorkBoard::InitializeWorking(lv::core::LifetimePtr<WorkBoard> self, std::vector<std::string> workIds) {
  WorkBoard* board = self.Get();
  if (board == nullptr) co_return;
  // Each run gets fresh data, so nothing of an earlier run's progress is carried over. The local
  // shared_ptr keeps it usable after the wait.
  board->workingData = std::make_shared<WorkingData>();
  std::shared_ptr<WorkingData> data = board->workingData;
  if (const auto& activity = PlayerData::Activities()) data->CurrentWorkingActions = activity->WorkboardActions;
  const bool started = co_await WorkingData::TryStartWorkingAndSetWorkIdsAsync(data, std::move(workIds));
  // The board may have been destroyed during the request, so the pointer from before the wait must
  // not be used.
  board = self.Get();
  if (board == nullptr) co_return;
  if (!started) {
    // The request layer's popup told why; nothing runs, nothing is locked.
    MobileScheduleNotification::Instance().CancelNotification(ScheduleNotificationType::Work);
    SceneNavigator::CloseCurrentNode();
    co_return;
  }
  const bool autoWorking = HasWorkAutoBot();
  // Only work without the auto-worker sets the Working message, which makes WhenOpen return early;
  // EndWorkingLook takes it back.
  if (!autoWorking) {
    MainGameMessageState::SendMainGameMessage(MainGameMessage::Working);
  } else if (WorkingButtonDoors* button = board->HudWorkingButton()) {
    button->Hide();
  }
  board->workingGraphic->Setup();
  if (data->IsAllWorkComplete(TimeUtils::Now())) {
    // The check leaves the index on the last job. Moving it past the end makes BuildWorkingSlots
    // mark them all complete: with 3 jobs the index becomes 3, and slots 0 to 2 lie below it.
    data->CurrentProcessWorkIndex = static_cast<std::int32_t>(data->WorkIds.size());
    board->BuildWorkingSlots();
    board->OnChanged.Invoke();
    co_await AbandonOrCompleteWork(self);
    co_return;
  }
  // The slots have to exist first, as ExecuteCurrentCard writes into them by index, and
  // isWorkFinish must be false or it starts no timer.
  board->BuildWorkingSlots();
  board->SetHideOrShowEnable(true);
  board->isWorkFinish = false;
  board->ExecuteCurrentCard();
}

// Rebuilds slots and completed ids from CurrentProcessWorkIndex alone. With 3 jobs and index 1 the
// slots become Complete, Processing, Waiting. Finished jobs show a zero duration, the others their
// full job time, or zero if the job has no record.
void WorkBoard::BuildWorkingSlots() {
  WorkingData& data = *workingData;
  const WorkMasterDataContainer& jobs = WorkTown::Database().WorkMasterDataContainer();
  data.CompletedWorkIds.clear();
  slotStatuses.assign(data.WorkIds.size(), WorkSlotStatus::Waiting);
  slotTimes.assign(data.WorkIds.size(), std::string());
  for (std::size_t i = 0; i < data.WorkIds.size(); ++i) {
    const WorkBoardWorkData* job = jobs.GetWorkBoardWorkDataById(data.WorkIds[i]);
    const auto index = static_cast<std::int32_t>(i);
    if (index < data.CurrentProcessWorkIndex) {
      data.CompletedWorkIds.push_back(data.WorkIds[i]);
      slotStatuses[i] = WorkSlotStatus::Complete;
      slotTimes[i] = TimeUtils::GetDurationText(lv::TimeSpan());
    } else {
      slotStatuses[i] = index == data.CurrentProcessWorkIndex ? WorkSlotStatus::Processing : WorkSlotStatus::Waiting;
      slotTimes[i] = TimeUtils::GetDurationText(lv::TimeSpan::FromSeconds(job ? job->timeSec : 0));
    }
  }
}

void WorkBoard::ExecuteCurrentCard() {
  WorkingData& data = *workingData;
  // The index equals the number of jobs once all are done, so a call after the end does nothing.
  if (data.CurrentProcessWorkIndex < 0 || data.CurrentProcessWorkIndex >= static_cast<std::int32_t>(data.WorkIds.size())) return;
  // Ids and actions are matched by position, so the index must lie inside both lists.
  if (!data.CurrentWorkingActions ||
      data.CurrentProcessWorkIndex >= static_cast<std::int32_t>(data.CurrentWorkingActions->size())) {
    return;
  }
  const auto index = static_cast<std::size_t>(data.CurrentProcessWorkIndex);
  const WorkMasterDataContainer& jobs = WorkTown::Database().WorkMasterDataContainer();
  data.CurrentWorkingData = jobs.GetWorkBoardWorkDataById(data.WorkIds[index]);
  // The player's character in the world loops the job's work and shows it to the others; an
  // auto-worker's character is left as it is.
  if (!HasWorkAutoBot()) {
    if (const WorkAnimationData* work = jobs.GetWorkAnimationData(data.WorkIds[index])) {
      MainCharacterControl::PlayerLoopWorkAnimationAndSendMessage(*work);
    }
  }
  workingGraphic->Show(data.WorkIds[index], HasWorkAutoBot());
  slotStatuses[index] = WorkSlotStatus::Processing;
  data.CurrentWorkingAction = (*data.CurrentWorkingActions)[index];
  // The server's finish time is the deadline, not the job's length counted from now, so a resumed
  // or reshown job keeps its true remaining time.
  data.Endtime = data.CurrentWorkingAction->FinishTime;
  OnChanged.Invoke();
  // Stopping first leaves one timer loop at most, also when ShowPanel runs this again for the same
  // job. Finished or abandoned work gets no new timer.
  if (!isWorkFinish) {
    StopTimer();
    RunTimer(AliveSelf(this), timerGeneration).Forget();
  }
}

// Ticks once a second for one job. The loop ends when the board is gone, the work is finished, or
// its generation no longer matches the board's because a newer timer took over.
Task<void> WorkBoard::RunTimer(lv::core::LifetimePtr<WorkBoard> self, std::uint64_t generation) {
  const bool shortUnits = !TimeUtils::IsThai();
  while (true) {
    WorkBoard* board = self.Get();
    if (board == nullptr || board->timerGeneration != generation || board->isWorkFinish) co_return;
    WorkingData& data = *board->workingData;
    // Taken from the clock at each tick, so late ticks don't add up.
    const lv::TimeSpan remaining = data.Endtime - TimeUtils::Now();
    const auto index = static_cast<std::size_t>(data.CurrentProcessWorkIndex);
    // With 3 jobs, index 2 is the last, as 2 + 1 reaches 3.
    const bool last = index + 1 >= data.WorkIds.size();
    if (index < board->slotTimes.size()) board->slotTimes[index] = TimeUtils::GetDurationSecText(remaining, shortUnits);
    if (remaining.TotalSeconds() <= 0) {
      // Set only for the last job; if it were set earlier, ExecuteCurrentCard would start no timer
      // for the next one.
      if (last) board->isWorkFinish = true;
      data.CompletedWorkIds.push_back(data.WorkIds[index]);
      board->slotTimes[index] = TimeUtils::GetDurationText(lv::TimeSpan());
      board->slotStatuses[index] = WorkSlotStatus::Complete;
      board->OnChanged.Invoke();
      // The next job gets its own loop, so this one ends. A next job that is already due completes
      // on its first pass, without waiting a second.
      board->ExecuteNextCard();
      co_return;
    }
    // In the last 3 seconds of the last job, hiding and ending are switched off, so the player
    // can't begin to abandon work that is about to complete.
    if (remaining.TotalSeconds() < 3 && last) board->SetHideOrShowEnable(false);
    board->OnChanged.Invoke();
    co_await lv::engine::Delay(std::chrono::milliseconds(1000), false, board->LifetimeCancellation());
  }
}

void WorkBoard::ExecuteNextCard() {
  WorkingData& data = *workingData;
  if (data.CurrentProcessWorkIndex + 1 >= static_cast<std::int32_t>(data.WorkIds.size())) {
    // One past the end means that no job is running.
    data.CurrentProcessWorkIndex = static_cast<std::int32_t>(data.WorkIds.size());
    AbandonOrCompleteWork(AliveSelf(this)).Forget();
    return;
  }
  ++data.CurrentProcessWorkIndex;
  ExecuteCurrentCard();
}

// Mirrors the branch taken in InitializeWorking. Sending Panel clears the Working message;
// otherwise WhenOpen would keep returning early. The notice is cancelled too, since the work may
// have ended before it was due.
void WorkBoard::EndWorkingLook() {
  if (HasWorkAutoBot()) {
    if (WorkingButtonDoors* button = HudWorkingButton()) button->SetOnEndAutoWorking();
  } else {
    MainCharacterControl::EndWorkAnimationAndSendMessage();
    MainGameMessageState::SendMainGameMessage(MainGameMessage::Panel);
  }
  MobileScheduleNotification::Instance().CancelNotification(ScheduleNotificationType::Work);
}

// The common end for finished, resumed and abandoned work; the completed ids alone decide what
// follows. Abandoning during the second of 3 jobs leaves one id, so that one job is claimed. With
// no id, the work is closed without a claim.
Task<void> WorkBoard::AbandonOrCompleteWork(lv::core::LifetimePtr<WorkBoard> self) {
  WorkBoard* board = self.Get();
  if (board == nullptr) co_return;
  co_await lv::engine::Delay(std::chrono::milliseconds(kEndingDelayMs), false, board->LifetimeCancellation());
  board = self.Get();
  if (board == nullptr) co_return;
  board->EndWorkingLook();
  board->StopTimer();
  board->SetHideOrShowEnable(false);
  if (board->workingData->CompletedWorkIds.empty()) {
    co_await HandleEmptyCompleteWork(self);
    co_return;
  }
  board->workingGraphic->Dispose();
  // Replaces the chosen ids with the finished ones, because the claim sends their number as its
  // finish count.
  board->currentSelectedWorkIds = board->workingData->CompletedWorkIds;
  if (WorkingButtonDoors* button = board->HudWorkingButton()) button->Hide();
  board->TransitionToState(WorkState::ClaimReward);
}

Task<void> WorkBoard::HandleEmptyCompleteWork(lv::core::LifetimePtr<WorkBoard> self) {
  WorkboardFinishRequest request;
  // Zero finished jobs still has to be reported, to end the work on the server.
  request.FinishCount = 0;
  BaseRewardResponse answer =
      co_await NetworkService::SendAndReceiveRpcAsync<BaseRewardResponse>(eNetworkApi::RpcWorkBoardFinish, std::move(request));
  if (!answer.rewardSet) {
    PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
    co_return;
  }
  // Applied before the board is looked up, so the answer isn't lost if the panel has gone.
  PlayerData::UpdatePlayerInfoData(std::move(answer.playerInfo), answer.rewardSet);
  if (WorkBoard* board = self.Get()) {
    board->workingGraphic->Dispose();
    SceneNavigator::CloseCurrentNode();
  }
}

void WorkBoard::OnClickEndWorking() {
  if (currentWorkState != WorkState::Working || !isEnable) return;
  SceneNavigator* navigator = WorkTown::Navigator();
  if (navigator == nullptr) return;
  const auto self = AliveSelf(this);
  navigator->ShowConfirmationPopup(
      LocalizationSystem::GetText("end_working_confirm"), LocalizationSystem::GetText("end_working_confirm_desc"),
      LocalizationSystem::GetText("ok"), LocalizationSystem::GetText("cancel"),
      [self] {
        // The popup can stay open while the work runs out; AbandonWork therefore checks state and
        // isWorkFinish again.
        if (WorkBoard* board = self.Get()) board->AbandonWork();
      },
      nullptr);
}

void WorkBoard::AbandonWork() {
  if (currentWorkState != WorkState::Working || isWorkFinish) return;
  // Set first, so a second call, or the timer reaching the end, can't start the ending twice.
  isWorkFinish = true;
  StopTimer();
  AbandonOrCompleteWork(AliveSelf(this)).Forget();
}

void WorkBoard::HidePanel() {
  if (currentWorkState != WorkState::Working) return;
  // With the auto-worker the panel really closes and the HUD button takes over the display.
  if (HasWorkAutoBot()) {
    if (WorkingButtonDoors* button = HudWorkingButton()) button->SetupOnStartAutoWorking();
    SceneNavigator::CloseCurrentNode();
    return;
  }
  // Without it the node stays open and only the sheet is switched off, so the timer keeps running
  // and ShowPanel can bring the sheet back.
  minimised = true;
  if (popup != nullptr) popup->gameObject()->SetActive(false);
  if (WorkingButtonDoors* button = HudWorkingButton()) button->Show();
  OnChanged.Invoke();
}

void WorkBoard::ShowPanel() {
  if (!minimised) return;
  minimised = false;
  if (popup != nullptr) popup->gameObject()->SetActive(true);
  if (WorkingButtonDoors* button = HudWorkingButton()) button->Hide();
  // Shows the current job again and restarts its timer; the deadline comes from the action, so no
  // time is lost or gained.
  ExecuteCurrentCard();
  OnChanged.Invoke();
}

void WorkBoard::SetHideOrShowEnable(bool enable) {
  if (enable == isEnable) return;
  isEnable = enable;
  if (closeButton != nullptr) closeButton->SetInteractable(enable);
  if (WorkingButtonDoors* button = HudWorkingButton()) button->SetInteractable(enable);
}

void WorkBoard::OnClickLeave() {
  // The leaving flag lets one countdown run, however often the button is pressed.
  if (currentWorkState != WorkState::Working || leaving) return;
  leaving = true;
  timeCount = kLeaveCountdown;
  LeaveStep(AliveSelf(this)).Forget();
}

Task<void> WorkBoard::LeaveStep(lv::core::LifetimePtr<WorkBoard> self) {
  while (true) {
    WorkBoard* board = self.Get();
    if (board == nullptr) co_return;
    // Repeated at each step, because showing the panel again during the countdown starts a new
    // timer.
    board->StopTimer();
    const std::int32_t shown = board->timeCount;
    lv::engine::Debug::Log("[WorkBoard] leaving in " + std::to_string(shown));
    board->OnChanged.Invoke();
    co_await lv::engine::Delay(std::chrono::milliseconds(1000), true);
    board = self.Get();
    if (board == nullptr) co_return;
    --board->timeCount;
    // Compares the number that was on show during the wait, so 1 also stays for its full second: a
    // count of 3 shows 3, 2, 1 and takes about three seconds.
    if (shown == 1) break;
  }
  // Awaited before quitting, so the save is finished first. If the board disappears during the
  // countdown, neither happens.
  co_await GameData::SaveOnlinePlayedTime(false);
  lv::engine::Application::Quit();
}

// ---- claim

bool WorkBoard::HasWorkReward(const RewardSetData& rewardSet) {
  if (rewardSet.BaseExp != 0 || rewardSet.JobExp != 0) return true;
  if (rewardSet.Items && !rewardSet.Items->empty()) return true;
  // A currency counts only when it is a number of at least 1; an entry of 0 or 0.5 is no reward.
  if (rewardSet.UpdatedWallet) {
    for (const auto& [currency, amount] : *rewardSet.UpdatedWallet) {
      if (amount.is_number() && amount.to_number<double>() >= 1) return true;
    }
  }
  return false;
}

Task<void> WorkBoard::InitializeClaim(lv::core::LifetimePtr<WorkBoard> self, std::vector<std::string> workIds) {
  WorkboardFinishRequest request;
  // The server is told how many jobs were finished, not which ones; the ids serve the log lines
  // here.
  request.FinishCount = static_cast<std::int32_t>(workIds.size());
  BaseRewardResponse answer =
      co_await NetworkService::SendAndReceiveRpcAsync<BaseRewardResponse>(eNetworkApi::RpcWorkBoardFinish, std::move(request));
  if (!answer.rewardSet) {
    lv::engine::Debug::LogError("ClaimWorkReward : reward null : (workId:" + JoinWorkIds(workIds) + ")");
    if (self.Get() != nullptr) SceneNavigator::CloseCurrentNode();
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetTextFormat("error_contact_dev", "reward : null"));
    co_return;
  }
  std::shared_ptr<RewardSetData> rewardSet = answer.rewardSet;
  // Merged before the board is checked, so the reward reaches the player's data even when the
  // panel has closed.
  PlayerData::UpdatePlayerInfoData(std::move(answer.playerInfo), rewardSet);
  WorkBoard* board = self.Get();
  if (board == nullptr) co_return;
  // An empty reward is reported, but the claim still goes on: this state can't be closed with the
  // close button, so OnClaim must be able to end it.
  if (!HasWorkReward(*rewardSet)) {
    lv::engine::Debug::LogError("ClaimWorkReward : reward empty : (workId:" + JoinWorkIds(workIds) + ")");
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetTextFormat("error_contact_dev", "reward : empty"));
  }
  board->claimRewardSet = rewardSet;
  board->claimLines.clear();
  if (rewardSet->BaseExp != 0) board->claimLines.push_back("exp " + std::to_string(rewardSet->BaseExp));
  if (rewardSet->JobExp != 0) board->claimLines.push_back("jobexp " + std::to_string(rewardSet->JobExp));
  if (rewardSet->UpdatedWallet) {
    for (const auto& [name, amount] : *rewardSet->UpdatedWallet) {
      const std::optional<CurrencyType> currency = lv::TryParseEnum<CurrencyType>(std::string_view(name));
      // Names that match no known currency and values that aren't numbers get no line.
      if (!currency || !amount.is_number()) continue;
      const auto total = static_cast<std::int64_t>(amount.to_number<double>());
      // The set carries new totals, so the line shows the difference: a total of 150 with 120 held
      // gives 30. Zero or negative differences are left out.
      const std::int64_t gain = total - WorkWalletAmount(*currency);
      if (gain > 0) board->claimLines.push_back(std::string(name) + " " + std::to_string(gain));
    }
  }
  if (rewardSet->Items) {
    for (const auto& [itemId, item] : *rewardSet->Items) board->claimLines.push_back(itemId + " " + std::to_string(item ? item->amount : 0));
  }
  board->OnChanged.Invoke();
}

void WorkBoard::OnClaim() {
  if (currentWorkState != WorkState::ClaimReward || !claimRewardSet) return;
  std::shared_ptr<RewardSetData> rewardSet = claimRewardSet;
  // Cleared before anything else happens, so a second click finds nothing to claim; the local
  // pointer keeps the set for the popup.
  claimRewardSet.reset();
  SceneNavigator::CloseCurrentNode();
  RewardSetDisplay::ShowRewardPopup(rewardSet, {}, true, false, false);
}

// ---- closing

void WorkBoard::WhenClose() {
  // False when WhenOpen returned early; then there is nothing to undo here.
  if (setUp) {
    workCareerButtons.SavePassedCareerIds();
    if (HasWorkAutoBot()) {
      StopTimer();
    } else if (WorkingButtonDoors* button = HudWorkingButton()) {
      button->RemoveListener();
    }
  }
  setUp = false;
  NavigationNode::WhenClose();
}

void WorkBoard::TriggerOnClose() {
  // The reward has to be taken through OnClaim, so the close button does nothing in this state.
  if (currentWorkState == WorkState::ClaimReward) return;
  SceneNavigator::CloseCurrentNode();
}

void WorkBoard::OnDestroy() {
  // Ended work has already disposed the graphic once, so Dispose must bear a second call.
  workingGraphic->Dispose();
  EndLifetime();
}

}  // namespace Lumaville
