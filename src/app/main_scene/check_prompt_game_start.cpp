/*
 * Runs the start-up prompts one after another from a table in which each row names its successor.
 * Initialize fills the table and runs the first row; a step then calls NextPrompt itself, or gives
 * the callback from NextOnce to a screen or task that calls it later. Steps that finish at once
 * nest inside one another on the same call stack, while steps that wait are tasks watched by
 * Detach. currentPrompt_ is the shared state that tells a late or repeated callback whether its
 * step is still the one to move on from.
 */
#include "app/main_scene/check_prompt_game_start.hpp"

#include <any>
#include <exception>
#include <string>
#include <utility>

#include "app/hud/ui_main_game.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "app/main_scene/resume_handle.hpp"
#include "base/exception_text.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "data/reward_data_container.hpp"
#include "dialog/tutorial_controller.hpp"
#include "engine/debug.hpp"
#include "event/daily_tarot.hpp"
#include "event/login_reward.hpp"
#include "mail/notice_banner_panel.hpp"
#include "minigame/selfie_area.hpp"
#include "player/activity_records.hpp"
#include "player/player_data.hpp"
#include "player/player_data_updater.hpp"
#include "social/community/friend_suggestion.hpp"
#include "ui/navigation/image_fader.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::Task;

std::string_view PromptStateName(ePromptState state) {
  switch (state) {
    case ePromptState::Unknown: return "Unknown";
    case ePromptState::ResetPlayerTime: return "ResetPlayerTime";
    case ePromptState::Notice: return "Notice";
    case ePromptState::DailyTarot: return "DailyTarot";
    case ePromptState::FriendSuggestion: return "FriendSuggestion";
    case ePromptState::ShowMainUi: return "ShowMainUi";
    case ePromptState::LoginReward: return "LoginReward";
    case ePromptState::SendPlayGame: return "SendPlayGame";
    case ePromptState::CheckWork: return "CheckWork";
    case ePromptState::SetFirstSelfieSpot: return "SetFirstSelfieSpot";
    case ePromptState::TutorialUiCheck: return "TutorialUiCheck";
    case ePromptState::TutorialCostumeGuideCheck: return "TutorialCostumeGuideCheck";
    case ePromptState::TutorialBuildGuideCheck: return "TutorialBuildGuideCheck";
    case ePromptState::TutorialWorkGuideCheck: return "TutorialWorkGuideCheck";
    case ePromptState::TutorialMallTravelGuideCheck: return "TutorialMallTravelGuideCheck";
    case ePromptState::TutorialQuestGuideCheck: return "TutorialQuestGuideCheck";
    case ePromptState::TutorialFishingGuideCheck: return "TutorialFishingGuideCheck";
    case ePromptState::NoticeOnline: return "NoticeOnline";
    case ePromptState::End: return "End";
  }
  // Reached only by a value outside the enumerators, such as 19 cast to ePromptState; the switch
  // has no default, so compilers can warn when a new enumerator lacks a name.
  return "Unknown";
}

// One list for the whole process, shared by successive chains. A step that a resume runs again is
// added again, so the list may hold repeats.
std::vector<ePromptState>& CheckPromptGameStart::StartedSteps() {
  static std::vector<ePromptState> steps;
  return steps;
}

std::shared_ptr<CheckPromptGameStart> CheckPromptGameStart::Create(MainGameController* mainGameController) {
  // Uses new because the constructor is private and std::make_shared could not reach it.
  return std::shared_ptr<CheckPromptGameStart>(new CheckPromptGameStart(mainGameController));
}

// Each state may have one row only: NextPrompt takes the first match, and NextOnce and Detach know
// a step by its state alone.
void CheckPromptGameStart::Add(ePromptState state, std::function<void()> process, ePromptState next) {
  promptStates_.push_back(PromptCallbackData{state, std::move(process), next});
  order_.push_back(state);
}

void CheckPromptGameStart::Initialize() {
  using S = ePromptState;
  std::weak_ptr<CheckPromptGameStart> weak = weak_from_this();
  // Each process holds the chain weakly: the table is the chain's own.
  auto bind = [weak](void (CheckPromptGameStart::*step)()) {
    return [weak, step] {
      if (auto self = weak.lock()) (self.get()->*step)();
    };
  };
  // For steps that wait: the task receives a strong pointer, so the chain lives at least as long
  // as the pending step, and Detach watches it for exceptions.
  auto task = [weak](Task<void> (*step)(std::shared_ptr<CheckPromptGameStart>), S state) {
    return [weak, step, state] {
      if (auto self = weak.lock()) self->Detach(step(self), state);
    };
  };
  auto uncovered = [weak](void (CheckPromptGameStart::*step)(), S state) {
    return [weak, step, state] {
      if (auto self = weak.lock()) self->Detach(AfterLoading(self, step), state);
    };
  };
  // The key is kept as a view, so it must refer to text that outlives the table. The task gets a
  // std::string of its own because it is still running after this call returns.
  auto guide = [weak](std::string_view key, S state) {
    return [weak, key, state] {
      if (auto self = weak.lock()) self->Detach(CheckGuideTutorial(self, std::string(key)), state);
    };
  };
  // The third argument sets the order, not the enum's numbers: ShowMainUi (5) leads to
  // TutorialUiCheck (10), which leads back to LoginReward (6). The row added first is the one that
  // starts the chain.
  Add(S::ResetPlayerTime, bind(&CheckPromptGameStart::CheckPlayerResetTimer), S::Notice);
  Add(S::Notice, uncovered(&CheckPromptGameStart::DisplayNoticePanel, S::Notice), S::DailyTarot);
  Add(S::DailyTarot, uncovered(&CheckPromptGameStart::CheckDailyTarot, S::DailyTarot), S::FriendSuggestion);
  Add(S::FriendSuggestion, bind(&CheckPromptGameStart::CheckFriendSuggestion), S::ShowMainUi);
  Add(S::ShowMainUi, task(&CheckPromptGameStart::ShowMainUi, S::ShowMainUi), S::TutorialUiCheck);
  Add(S::TutorialUiCheck, task(&CheckPromptGameStart::CheckPlayerStatusTutorial, S::TutorialUiCheck), S::LoginReward);
  Add(S::LoginReward, bind(&CheckPromptGameStart::CheckLoginReward), S::SendPlayGame);
  Add(S::SendPlayGame, bind(&CheckPromptGameStart::SendPlayGameMessage), S::TutorialCostumeGuideCheck);
  Add(S::TutorialCostumeGuideCheck, guide(TutorialKey::Costume_Guide, S::TutorialCostumeGuideCheck),
      S::TutorialBuildGuideCheck);
  Add(S::TutorialBuildGuideCheck, guide(TutorialKey::Build_Guide, S::TutorialBuildGuideCheck),
      S::TutorialMallTravelGuideCheck);
  Add(S::TutorialMallTravelGuideCheck, guide(TutorialKey::Mall_Travel_Guide, S::TutorialMallTravelGuideCheck),
      S::CheckWork);
  Add(S::CheckWork, bind(&CheckPromptGameStart::CheckWorkingState), S::SetFirstSelfieSpot);
  Add(S::SetFirstSelfieSpot, task(&CheckPromptGameStart::SetFirstSelfieSpotState, S::SetFirstSelfieSpot),
      S::NoticeOnline);
  Add(S::NoticeOnline, bind(&CheckPromptGameStart::NoticeOnlineGame), S::End);

  // Holds the chain while the first steps run, since the table holds it only weakly. The copy in
  // the resume callback then keeps it alive after the caller lets go of its own pointer.
  std::shared_ptr<CheckPromptGameStart> self = shared_from_this();
  currentPrompt_ = promptStates_.front();
  // Returns when a step has to wait or the chain stops, which may be several steps further on.
  Run(currentPrompt_);
  // The chain may stand at a later step already; a chain that ended at once registers nothing.
  if (!ended_) {
    ResumeHandle::ProcessCurrentMaingamePrompt() = [self](bool isResume) { self->ProcessCurrentPrompt(isResume); };
  }
}

void CheckPromptGameStart::Run(const PromptCallbackData& prompt) {
  // Recorded before the process is called, so a step that fails or has no process is listed too.
  StartedSteps().push_back(prompt.CurrentState);
  // The process is copied because prompt refers to currentPrompt_: a step that hands on at once
  // overwrites that record, and would destroy the function while it is still running.
  std::function<void()> process = prompt.Process;
  if (!process) {
    NextPrompt();
    return;
  }
  std::exception_ptr error;
  try {
    process();
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    Debug::LogError("[CheckPromptGameStart] The prompt " + std::string(PromptStateName(prompt.CurrentState)) +
                    " failed: " + lv::DescribeException(error, "unknown error") + "; the prompts go on");
    if (currentPrompt_.CurrentState == prompt.CurrentState) NextPrompt();
  }
}

void CheckPromptGameStart::Detach(Task<void> step, ePromptState state) {
  // A static coroutine with parameters, not a capturing lambda: parameters are moved into the
  // coroutine's frame, while a lambda's captures would be gone once the lambda object was.
  struct Watch {
    static Task<void> Run(Task<void> step, std::weak_ptr<CheckPromptGameStart> weak, ePromptState state) {
      std::exception_ptr error;
      try {
        co_await std::move(step);
      } catch (...) {
        error = std::current_exception();
      }
      // A step that ends normally is not moved on from here; handing on is the step's own job, at
      // once or through its callback.
      if (!error) co_return;
      Debug::LogError("[CheckPromptGameStart] The prompt " + std::string(PromptStateName(state)) +
                      " failed: " + lv::DescribeException(error, "unknown error") + "; the prompts go on");
      auto self = weak.lock();
      // A step may fail after it has already handed on. The chain then stands at a later state,
      // and moving again would skip that later step.
      if (self && self->currentPrompt_.CurrentState == state) self->NextPrompt();
    }
  };
  Watch::Run(std::move(step), weak_from_this(), state).Forget();
}

// The state is taken when the callback is made, so it must be made while the asking step is
// current. If the tarot's callback runs twice, the first call moves the chain to FriendSuggestion,
// and the second finds that DailyTarot is no longer current and does nothing. This also covers a
// step that a resume started a second time.
std::function<void()> CheckPromptGameStart::NextOnce() {
  std::shared_ptr<CheckPromptGameStart> self = shared_from_this();
  const ePromptState state = currentPrompt_.CurrentState;
  return [self, state] {
    if (self->currentPrompt_.CurrentState == state) self->NextPrompt();
  };
}

void CheckPromptGameStart::NextPrompt() {
  // A restart ends the chain of the scene it leaves.
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  // The controller pointer is only compared, not followed, so the test holds even when the
  // controller has been destroyed. Late callbacks from a scene that was left end here.
  if ((navigator != nullptr && navigator->IsRestarting()) || MainGameController::Instance() != mainGameController_) {
    return;
  }
  const ePromptState next = currentPrompt_.NextState;
  for (const PromptCallbackData& prompt : promptStates_) {
    if (prompt.CurrentState != next) continue;
    // Must be set before Run: the step reads currentPrompt_ through NextOnce, and may itself
    // advance it before Run returns.
    currentPrompt_ = prompt;
    Run(currentPrompt_);
    return;
  }
  // A successor without a row stops the chain where it stands: the end is not announced and the
  // resume callback stays registered.
  if (next != ePromptState::End) {
    Debug::LogError("End check prompt. Couldn't find " + std::string(PromptStateName(next)));
    return;
  }
  // Set before anything else, because Initialize may still be on the call stack when every step
  // finished at once, and it reads this flag to decide whether to register the resume callback.
  ended_ = true;
  ResumeHandle::ProcessCurrentMaingamePrompt() = nullptr;
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::EventType::Initialize,
                                     FirebaseAnalyticsManager::EventCountType::EndPromptGameStart);
  MainGameController::SetPromptsEnded();
}

void CheckPromptGameStart::ProcessCurrentPrompt(bool isResume) {
  isResume_ = isResume;
  // The record is empty until Initialize has run. The value of isResume is stored even when no
  // step is run again.
  if (currentPrompt_.IsEmpty() || currentPrompt_.CurrentState == ePromptState::Notice) return;
  Run(currentPrompt_);
}

// ---- the steps

namespace {

// Neither the navigator's loading screen (the main scene's, from the title on) nor the network's
// loading is up.
bool LoadingGone() {
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  NavigatorCanvas* canvas = navigator != nullptr ? navigator->GetNavigatorCanvas() : nullptr;
  const ImageFader* fader = canvas != nullptr ? canvas->SceneFader() : nullptr;
  // A missing navigator, canvas, fader or loading object counts as no loading screen, so the wait
  // in AfterLoading does not hang on a part that was never made.
  const bool screen = fader != nullptr && fader->loadingObject != nullptr && fader->loadingObject->IsShow();
  return !screen && !NavigatorState::IsLoadingShown();
}

}  // namespace

Task<void> CheckPromptGameStart::AfterLoading(std::shared_ptr<CheckPromptGameStart> self,
                                              void (CheckPromptGameStart::*step)()) {
  co_await lv::engine::WaitUntil(&LoadingGone);
  // The strong self keeps the chain alive over the wait, but not the controller, hence the test.
  // Returning here also hands nothing on, so the chain goes no further.
  if (MainGameController::Instance() != self->mainGameController_) co_return;
  (self.get()->*step)();
}

void CheckPromptGameStart::CheckPlayerResetTimer() {
  Data::ResetRewardUpdater updater;
  updater.Update(PlayerData::PlayerInfo, Data::TrimUpdatePlayerData{});
  NextPrompt();
}

void CheckPromptGameStart::DisplayNoticePanel() {
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  if (navigator == nullptr) {
    NextPrompt();
    return;
  }
  // std::any gives a value back only under the exact type it was stored as, so the callback is
  // stored explicitly as NoticeBannerPanel::Action.
  OpenNodeParameters parameters{std::any(NoticeBannerPanel::Action(NextOnce()))};
  navigator->GoTo(Node::NoticeBanner, std::move(parameters));
}

void CheckPromptGameStart::CheckDailyTarot() {
  const auto& counts = PlayerData::RewardCount();
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  // One counted draw is enough to pass the step over. A count of 0, or no counts at all, opens the
  // tarot.
  if ((counts && counts->DrawTarot > 0) || navigator == nullptr) {
    NextPrompt();
    return;
  }
  std::function<void()> next = NextOnce();
  navigator->GoToNode(Node::DailyTarot, [next](NavigationNode* node) {
    // The cast gives null both for a missing node and for one of another type. Either way there is
    // no panel whose closing could move the chain, so it is moved by hand.
    if (auto* tarot = dynamic_cast<DailyTarot*>(node)) {
      tarot->OnPanelClose.Add(next);
      return;
    }
    Debug::LogError("[CheckPromptGameStart] The daily tarot did not open; the prompts go on");
    next();
  });
}

void CheckPromptGameStart::CheckFriendSuggestion() {
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  // Level 9 passes the step over and level 10 is the first to see it, provided the display is not
  // skipped and there is a navigator.
  if (PlayerData::LevelAndExp.Level() < kFriendSuggestionReleaseLevel || FriendSuggestion::IsSkippedDisplay() ||
      navigator == nullptr) {
    NextPrompt();
    return;
  }
  std::function<void()> next = NextOnce();
  navigator->GoTo<FriendSuggestion>(Node::FriendSuggestion, std::function<void(FriendSuggestion*)>([next](FriendSuggestion* root) {
      if (root != nullptr) {
      // Assigned, not added, so running the step again replaces the earlier callback.
      FriendSuggestion::OnClosePanel() = next;
      return;
    }
    Debug::LogError("[CheckPromptGameStart] The friend suggestion did not open; the prompts go on");
    next();
  }));
}

Task<void> CheckPromptGameStart::ShowMainUi(std::shared_ptr<CheckPromptGameStart> self) {
  // PauseHandle::CloseSocket tests this flag, so a pause before this point leaves the socket
  // connected.
  if (self->mainGameController_ != nullptr) self->mainGameController_->SetInitialized(true);
  co_await lv::engine::NextFrame();
  // The HUD is looked up after the frame has passed, not before, so no pointer is carried across
  // the wait.
  if (UiMainGame* hud = UiMainGame::Current()) hud->OpenUiMainGame();
  // A resume during the wait starts this step a second time; the test lets only the first of the
  // two runs hand on.
  if (self->currentPrompt_.CurrentState == ePromptState::ShowMainUi) self->NextPrompt();
}

Task<void> CheckPromptGameStart::CheckPlayerStatusTutorial(std::shared_ptr<CheckPromptGameStart> self) {
  std::function<void()> next = self->NextOnce();
  UiMainGame* hud = UiMainGame::Current();
  TutorialFocus* focus = hud ? hud->gameObject()->GetComponent<TutorialFocus>() : nullptr;
  const bool started =
      co_await TutorialController::CallTutorialMessage(std::string(TutorialKey::Player_Status), focus, next);
  // When the tutorial started, the chain waits for it to call next. When it did not, next is
  // called here; a call from both sides would still advance only one step.
  if (!started) next();
}

Task<void> CheckPromptGameStart::CheckGuideTutorial(std::shared_ptr<CheckPromptGameStart> self, std::string key) {
  std::function<void()> next = self->NextOnce();
  const bool started = co_await TutorialController::CallTutorialGuide(key, next);
  if (!started) next();
}

void CheckPromptGameStart::CheckLoginReward() {
  const auto& activities = PlayerData::Activities();
  const auto progress = activities ? activities->GetRewardProgress(RewardDataContainer::BoardIdDaily) : nullptr;
  // Missing activities or progress count as not claimed, so the claim is then requested.
  if (progress && progress->Claimed > 0) {
    NextPrompt();
    return;
  }
  Detach(ClaimLoginReward(shared_from_this()), ePromptState::LoginReward);
}

Task<void> CheckPromptGameStart::ClaimLoginReward(std::shared_ptr<CheckPromptGameStart> self) {
  // Made before the wait, so it stays tied to the login reward even if the chain has moved on by
  // the time the answer arrives.
  std::function<void()> next = self->NextOnce();
  const bool claimed = co_await LoginReward::RequestClaimDailyReward();
  // A failed claim does not hold the game up: the next start offers the reward again.
  if (!claimed) Debug::LogWarning("[CheckPromptGameStart] The daily login reward was not claimed; the prompts go on");
  next();
}

void CheckPromptGameStart::SendPlayGameMessage() {
  MainGameController::SendMainGameMessage(MainGameMessage::Playing);
  NextPrompt();
}

// Opens the work board for a working player but, unlike the banner, tarot and friend steps, does
// not wait for it to close.
void CheckPromptGameStart::CheckWorkingState() {
  if (PlayerActivityInfo::IsWorking()) {
    if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->GoTo(Node::WorkBoard);
  }
  NextPrompt();
}

Task<void> CheckPromptGameStart::SetFirstSelfieSpotState(std::shared_ptr<CheckPromptGameStart> self) {
  std::function<void()> next = self->NextOnce();
  co_await SelfieArea::RefreshSelfieArea();
  next();
}

void CheckPromptGameStart::NoticeOnlineGame() {
  // The online notice goes out through the world chat, which the main scene has no module for:
  // the step has nothing to post and hands on.
  NextPrompt();
}

}  // namespace Lumaville
