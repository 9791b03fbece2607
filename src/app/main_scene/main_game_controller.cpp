/*
 * Runs the main scene's start-up as one chain of coroutines and keeps its progress in a
 * process-wide state that static functions read. Start clears that state and launches Initialize,
 * which goes through RunStartup to RunSteps; RunSteps walks the steps in order, publishing a
 * fraction before each group of work and giving the frame a chance to draw. Since the scene object
 * can be gone after any wait, self is tested again before it is used. A stop or an exception ends
 * in RunStartup, which records the outcome false; success leaves it unset until the prompts report
 * their end. Engine notices and the restart event reach the state controller made in step 0.
 */
#include "app/main_scene/main_game_controller.hpp"

#include "event/login/reward_manager.hpp"
#include "store/iap_purchases.hpp"
#include "store/premium/first_step_store.hpp"
#include "ui_state/navigator_state.hpp"
#include "mail/server_notification_receiver.hpp"

#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "app/main_scene/check_prompt_game_start.hpp"
#include "app/main_scene/handle_on_pause.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "app/main_scene/state_controller.hpp"
#include "avatar/build/avatar_skin_load_controller.hpp"
#include "base/culture.hpp"
#include "base/exception_text.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/restart_event.hpp"
#include "core/time_utils.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/game_database.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "net/realtime/network_service.hpp"
#include "player/game_data.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_set_data.hpp"
#include "social/chat/profanity_checker.hpp"
#include "social/chat/voice_chat_manager.hpp"
#include "social/community/friend_suggestion.hpp"
#include "localization/localization_data_container.hpp"
#include "localization/localization_system.hpp"
#include "localization/text_target.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "work/effect_manager.hpp"
#include "work/skill_and_effect.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::Ref;
using lv::engine::Task;
using Step = MainGameController::eProcessStep;
using Analytics = FirebaseAnalyticsManager;

namespace {

// One instance serves the whole process and outlives each controller, so an outcome or a fraction
// stays readable after its scene is gone. The controller pointer does not own: OnDestroy has to
// clear it. The outcome has three readings: unset, stopped (false) and prompts ended (true).
struct ControllerState {
  MainGameController* instance = nullptr;
  std::atomic<float> percent{0.0f};
  std::optional<bool> outcome;
  // The voice-chat login's outcome, once it has ended (nothing waits for it).
  std::optional<bool> voiceChatLoggedIn;
  // The loading label's percentage as last written, with the fraction and culture it was written
  // for: the label asks every frame, and the fraction moves only between steps.
  std::mutex labelMutex;
  // Empty until the first label is written; an empty optional differs from every fraction, so the
  // first call always formats the number.
  std::optional<float> labelFraction;
  std::string labelCulture;
  std::string labelNumber;
  LocalizationDataContainer::KeptText labelText;
};

// The state is built on the first call, so the static functions work before any controller exists.
ControllerState& MainGameControllerState() {
  static ControllerState state;
  return state;
}

// Step 1: an exception of the voice chat's initialisation is logged and the start-up goes on.
Task<void> PrepareVoiceConnection() {
  std::exception_ptr error;
  try {
    co_await VoiceChat::VoiceChatManager::Initialize();
  } catch (...) {
    error = std::current_exception();
  }
  if (error) Debug::Log("[MainGameController] Voice chat did not initialise: " + lv::DescribeException(error, "unknown error"));
}

// Step 6, not awaited: the voice-chat login records its outcome.
Task<void> LoginVoiceChatServer(std::string userName) {
  // The name is taken by value because nobody awaits this task: the copy lives in the coroutine's
  // own frame and stays valid whatever happens to the caller or to the player's data meanwhile.
  std::exception_ptr error;
  try {
    co_await VoiceChat::VoiceChatManager::LoginServer(userName);
  } catch (...) {
    error = std::current_exception();
  }
  // Written to the process-wide state and not to a controller, so a login that ends after the
  // scene was destroyed touches no dead object.
  MainGameControllerState().voiceChatLoggedIn = !error;
  if (error) Debug::Log("[MainGameController] The voice-chat login failed: " + lv::DescribeException(error, "unknown error"));
}

// All three parts must be absent: a response that carries nothing but a reward set already counts
// as non-empty.
bool IsEmptyResponse(const CommonResponse& response) {
  return response.PlayerInfo.IsEmpty() && !response.RewardSetData && !response.ClubInfo;
}

}  // namespace

// There is no default case, so a compiler can warn when a new step lacks a name. A number without
// an enumerator, such as 5, falls through to "Unknown".
std::string_view MainGameController::StepName(eProcessStep step) {
  switch (step) {
    case Step::None: return "None";
    case Step::PrepareVoiceConnection: return "PrepareVoiceConnection";
    case Step::DatabaseInit: return "DatabaseInit";
    case Step::LoadPlayerData: return "LoadPlayerData";
    case Step::InitializeServiceEtc: return "InitializeServiceEtc";
    case Step::SetupVoiceChat: return "SetupVoiceChat";
    case Step::InitializeModulesAndManagers_1: return "InitializeModulesAndManagers_1";
    case Step::InitializeModulesAndManagers_2: return "InitializeModulesAndManagers_2";
    case Step::InitializeModulesAndManagers_3: return "InitializeModulesAndManagers_3";
    case Step::InitializeModulesAndManagers_4: return "InitializeModulesAndManagers_4";
    case Step::InitializeModulesAndManagers_5: return "InitializeModulesAndManagers_5";
    case Step::InitializeModulesAndManagers_6: return "InitializeModulesAndManagers_6";
    case Step::InitializeModulesAndManagers_7: return "InitializeModulesAndManagers_7";
    case Step::SyncData: return "SyncData";
    case Step::Finishing: return "Finishing";
  }
  return "Unknown";
}

MainGameController* MainGameController::Instance() { return MainGameControllerState().instance; }

float MainGameController::initializePercent() { return MainGameControllerState().percent.load(); }

// The fraction is stored before the wait, so the next frame can already draw it: step 3 gives 3 /
// 15 = 0.2. The step is recorded only on a controller that Instance() finds, which is why RunSteps
// sets step_ itself at step 0. The scene may end during the frame, so callers must check their
// controller again afterwards.
Task<void> MainGameController::SetInitializePercent(eProcessStep step) {
  MainGameControllerState().percent.store(static_cast<float>(step) / static_cast<float>(kStepCount));
  if (MainGameController* controller = Instance()) controller->step_ = step;
  co_await lv::engine::NextFrame();
}

// Moves the fraction within a step and leaves step_ alone. Step 2 at half way gives 2 / 15 + 0.5 /
// 15, about 0.167, shown as 17%; a subPercent of 1 lands exactly on the next number's fraction, so
// values above 1 would run into the following step.
Task<void> MainGameController::SetInitializePercent(eProcessStep currentStep, float subPercent) {
  const float steps = static_cast<float>(kStepCount);
  MainGameControllerState().percent.store(static_cast<float>(currentStep) / steps + subPercent / steps);
  co_await lv::engine::NextFrame();
}

// The number is cast without a check, so the caller has to pass the value of an eProcessStep.
Task<void> MainGameController::ReportDatabaseProgress(int currentStep, float subPercent) {
  co_await SetInitializePercent(static_cast<eProcessStep>(currentStep), subPercent);
}

// The fraction is read once into a local, so the number formatted and the fraction remembered for
// it agree even if a step stores a new one meanwhile. At step 7 the fraction 7 / 15 becomes "47",
// and the label ends in " 47%".
std::string MainGameController::LoadingLabelText() {
  ControllerState& state = MainGameControllerState();
  const float fraction = initializePercent();
  const lv::CultureInfo& culture = lv::CultureInfo::Current();
  std::string text;
  {
    const std::lock_guard lock(state.labelMutex);
    // The culture is part of the key because the same fraction can be written differently in
    // another one. Comparing floats exactly is enough here: an unchanged fraction is the very same
    // stored value.
    if (state.labelFraction != fraction || state.labelCulture != culture.Name()) {
      state.labelNumber = lv::FormatNumber(static_cast<double>(fraction) * 100.0, "N0", culture);
      state.labelFraction = fraction;
      state.labelCulture = culture.Name();
    }
    // The label is drawn each frame: its text is looked up again only when the tables change.
    const std::string& loading =
        LocalizationDataContainer::Instance().GetLocalizedTextKept(LocalizationType::Default, kLoadingKey, state.labelText);
    // The two extra characters are the space and the percent sign. The kept strings are copied
    // while the lock is held, since another call could rewrite them; the sign needs no lock.
    text.reserve(loading.size() + state.labelNumber.size() + 2);
    text += loading;
    text += ' ';
    text += state.labelNumber;
  }
  text += '%';
  return text;
}

void MainGameController::OnUpdateLoadingPercent(ITextTarget* label) {
  if (label != nullptr) label->SetText(LoadingLabelText());
}

void MainGameController::BeginLoading() { MainGameControllerState().percent.store(0.0f); }

void MainGameController::SendMainGameMessage(MainGameMessage message) {
  if (MainGameController* controller = Instance()) controller->moduleController_.ReceiveMessage(message);
}

std::optional<bool> MainGameController::StartupOutcome() { return MainGameControllerState().outcome; }

// The steps themselves never record success; this call alone turns the outcome to true.
void MainGameController::SetPromptsEnded() { MainGameControllerState().outcome = true; }

// Null until step 0 has made the state controller, so callers have to test the result.
HandleOnPause* MainGameController::GetHandleOnPause() const {
  return stateController_ ? &stateController_->GetHandleOnPause() : nullptr;
}

// Besides its own state this clears what the prompts and the state controller keep statically. The
// label's kept number can stay, because it is compared with the fraction and culture on each use.
void MainGameController::ResetForTests() {
  MainGameControllerState().instance = nullptr;
  MainGameControllerState().percent.store(0.0f);
  MainGameControllerState().outcome.reset();
  ResumeHandle::ProcessCurrentMaingamePrompt() = nullptr;
  CheckPromptGameStart::StartedSteps().clear();
  FriendSuggestion::OnClosePanel() = nullptr;
  StateController::ResetForTests();
}

// ---- the scene object

MainGameController::MainGameController() = default;
// Defined here and not in the header, where StateController is only declared: destroying the
// unique_ptr needs the complete type.
MainGameController::~MainGameController() = default;

// The old outcome and fraction are cleared before the steps begin, so nobody takes an earlier
// scene's result for this one. The module controller is initialised first because the steps use
// it. The task is not awaited; RunStartup catches what the steps throw.
void MainGameController::Start() {
  MainGameControllerState().outcome.reset();
  // A load before this scene (character creation's database) leaves its fraction behind.
  MainGameControllerState().percent.store(0.0f);
  moduleController_.Initialize();
  Initialize().Forget();
}

void MainGameController::OnDestroy() {
  // The registered handler holds a raw pointer to this controller, so it must be removed before
  // the object goes. Zero means that step 14 was never reached and nothing is registered.
  if (restartHandler_ != 0) RestartEvent::Remove(restartHandler_);
  restartHandler_ = 0;
  // A newer scene's controller may already have taken the place; clearing without this test would
  // remove the running one and its prompts.
  if (MainGameControllerState().instance == this) {
    MainGameControllerState().instance = nullptr;
    // The prompts of this scene end with it.
    ResumeHandle::ProcessCurrentMaingamePrompt() = nullptr;
  }
}

// Before step 0 has made the state controller a notice is dropped, not kept for later; the same
// holds for focus and quit below.
void MainGameController::OnApplicationPause(bool paused) {
  if (stateController_) stateController_->OnPauseNotice(paused);
}

void MainGameController::OnApplicationFocus(bool focused) {
  if (stateController_) stateController_->OnFocusNotice(focused);
}

void MainGameController::OnApplicationQuit() {
  if (stateController_) stateController_->OnQuitNotice();
}

// ---- the start-up

Task<void> MainGameController::Initialize() { co_await RunStartup(Ref<MainGameController>(this)); }

// Static with a Ref instead of a plain member, so that the coroutine can find out after a wait
// that its controller is gone.
Task<void> MainGameController::RunStartup(Ref<MainGameController> self) {
  Analytics::LogEvent(Analytics::EventType::Initialize, Analytics::EventCountType::MaingameScene);
  std::exception_ptr error;
  bool completed = false;
  try {
    completed = co_await RunSteps(self);
  } catch (...) {
    error = std::current_exception();
  }
  // With the scene gone there is no popup and no outcome: the outcome is shared by the process,
  // and a following scene may already have reset it for its own start.
  if (!self) co_return;
  if (error) {
    Debug::LogError("[MainGameController] The start-up failed at step " + std::string(StepName(self->step_)) + ": " +
                    lv::DescribeException(error, "unknown error"));
    self->ShowStartFailedPopup();
  }
  // Covers an exception, a database that did not load and an account about to be deleted. After a
  // complete run the outcome stays unset, as the prompts are still to come.
  if (!completed) MainGameControllerState().outcome = false;
}

// Keep the self test after each co_await when adding a step. Returning false stops the start-up
// quietly, so the place that does it must have informed the player; an exception instead leads to
// RunStartup's restart popup.
Task<bool> MainGameController::RunSteps(Ref<MainGameController> self) {
  // 0: the state controller and the main-thread dispatcher.
  co_await SetInitializePercent(Step::None);
  if (!self) co_return false;
  // The call above ran before this controller was published, so it could not record the step here.
  self->step_ = Step::None;
  TimeUtils::SetCultureFormatAfterLanguage();
  (void)::Orvenic::Hollowmere::Avatar::AvatarSkinLoadController::Instance();
  // Made before the instance is published, so code that finds this controller through Instance()
  // also finds its state controller.
  self->stateController_ = std::make_unique<StateController>(self.Get());
  MainGameControllerState().instance = self.Get();
  co_await self->moduleController_.CreateMainThreadExecutor(self->gameObject());
  if (!self) co_return false;

  // 1: voice chat's initialisation.
  co_await SetInitializePercent(Step::PrepareVoiceConnection);
  if (!self) co_return false;
  co_await PrepareVoiceConnection();
  if (!self) co_return false;

  // 2: the game database (it shows its own restart popup when it fails).
  co_await SetInitializePercent(Step::DatabaseInit);
  if (!self) co_return false;
  const bool databaseLoaded = co_await GameDatabase::Instance().LoadAllGameData();
  if (!self) co_return false;
  if (!databaseLoaded) {
    Debug::LogError("[MainGameController] The game database did not load: the start-up stops");
    co_return false;
  }

  // 3: the player and the account check.
  co_await SetInitializePercent(Step::LoadPlayerData);
  if (!self) co_return false;
  const bool playerLoaded = co_await PlayerHub::Init();
  if (!self) co_return false;
  (void)playerLoaded;
  // Both this and the account check read the player's data, so they have to follow
  // PlayerHub::Init.
  Analytics::UpdateSendStatus(PlayerData::IsDeveloper());
  if (!self->CheckIfAccountValid()) co_return false;

  // 4: the services: the word filter, then the server notifications' receiver (it takes the
  // facade's notification relay, then the effect engine).
  co_await SetInitializePercent(Step::InitializeServiceEtc);
  if (!self) co_return false;
  ProfanityChecker::Initialize();
  ServerNotificationReceiver::Initialize();
  EffectManager::Instance().Init();  // the skills' expiry schedule

  // 6: the voice-chat login, not awaited; it records its outcome.
  co_await SetInitializePercent(Step::SetupVoiceChat);
  if (!self) co_return false;
  // Cleared before the launch, so that unset means "still running" and an earlier start's result
  // is not mistaken for this one.
  MainGameControllerState().voiceChatLoggedIn.reset();
  LoginVoiceChatServer(PlayerData::Name).Forget();

  // 7 to 13: the HUD, then the modules in their order.
  co_await SetInitializePercent(Step::InitializeModulesAndManagers_1);
  if (!self) co_return false;
  co_await self->moduleController_.CreateMainGameUi(self->gameObject());
  if (!self) co_return false;
  co_await self->moduleController_.InitializeAllMainModule(self.Get());
  if (!self) co_return false;

  // 14: the game start on the server; the restart's clean-up.
  co_await SetInitializePercent(Step::SyncData);
  if (!self) co_return false;
  co_await SyncInitialGameData();
  if (!self) co_return false;
  // The handler compares the raw pointer with Instance() before following it, so it does nothing
  // once another controller, or none, is current.
  MainGameController* controller = self.Get();
  self->restartHandler_ = RestartEvent::Add([controller] {
    if (Instance() == controller && controller->stateController_) controller->stateController_->OnRestartGame();
  });

  // 15: the start-up prompts.
  co_await SetInitializePercent(Step::Finishing);
  if (!self) co_return false;
  Analytics::LogEvent(Analytics::EventType::Initialize, Analytics::EventCountType::CheckPromptGameStart);
  CheckPromptGameStart::Create(self.Get())->Initialize();
  // True says that the steps are done, not that the prompts have ended.
  co_return true;
}

// False stops the start-up even when no navigator exists to show the popup. Confirming and closing
// run the same restart, so neither lets the player go on with this account.
bool MainGameController::CheckIfAccountValid() {
  if (PlayerData::IsAccountValid()) return true;
  UIAlertPopupData data;
  data.title = LocalizationSystem::GetText(kPendingDeletionKey);
  const std::string when = TimeUtils::GetDateTimeTextFull(PlayerData::PlayerInfo.ToBeDeleteAt, false, true, false, " ");
  data.message = LocalizationSystem::GetTextFormat(kPendingDeletionDescKey, PlayerData::Name, when);
  data.confirm = LocalizationSystem::GetText("ok");
  // The navigator is looked up when the button is pressed, not captured, because it may have
  // changed or gone while the popup was open.
  const auto restart = [] {
    if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->RestartGame();
  };
  data.OnConfirm = restart;
  data.OnClose = restart;
  if (SceneNavigator::GetExitInstance() != nullptr) NavigatorState::ShowAlertPopup(std::move(data));
  return false;
}

void MainGameController::ShowStartFailedPopup() {
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  if (navigator == nullptr) return;
  UIAlertPopupData data;
  data.title = LocalizationSystem::GetText(SceneNavigator::kErrorTitleKey);
  data.message = LocalizationSystem::GetText(kStartFailedKey);
  data.confirm = LocalizationSystem::GetText("ok");
  // With closing off and no OnClose set, the restart hangs on the "ok" button alone.
  data.canClose = false;
  data.OnConfirm = [] {
    if (SceneNavigator* restarter = SceneNavigator::GetExitInstance()) restarter->RestartGame();
  };
  NavigatorState::ShowAlertPopup(std::move(data));
}

// The order matters: the server's answer is merged first, because the skills and the reward
// manager after it start from the merged state. An empty answer leaves the state as it was, and
// the later steps still run.
Task<void> MainGameController::SyncInitialGameData() {
  const auto& club = PlayerData::ClubInfo();
  // A player without a club sends an empty id. Both ids are copies, handed over to the request.
  std::string clubId = club ? club->ClubUid : std::string();
  std::string marryId = PlayerData::PlayerInfo.Marry.MarryUid;
  CommonResponse answer = co_await NetworkService::TriggerGameStart(std::move(clubId), std::move(marryId));
  if (!IsEmptyResponse(answer)) {
    PlayerData::UpdatePlayerInfoData(std::move(answer.PlayerInfo), answer.RewardSetData);
  }
  // The skills of the synced record on the player's character, in full.
  LocalSkillAndEffect::InitSelf(std::nullopt, true);
  // The login boards' claimable kinds, the reward badge and the online timer from the merged state.
  RewardManager::Instance().Init();
  // The first-step chain is built afresh for this start; a store product paid for before the game
  // last stopped, not redeemed yet, is redeemed now.
  Store::FirstStepStorePanel::Reset();
  // Awaited, so the start-up goes on only once this has ended, and an exception from it is
  // reported as a failure of step SyncData.
  co_await IapPurchases::RedeemUnfinished();
}

// Each part is awaited before the next, so the socket closes only after the leave and the save
// have ended; an exception in one skips the rest. Without a controller or a match the first part
// is left out and the other two still run.
Task<void> MainGameController::ForceLeaveAndDisconnect() {
  MainGameController* controller = Instance();
  MainGameMatchManager* match = controller != nullptr ? controller->moduleController_.GetMainGameMatchManager() : nullptr;
  if (match != nullptr) co_await match->MatchPlayerManager().OnMainCharacterLeaveMatch();
  co_await GameData::SaveOnlinePlayedTime(false);
  co_await NetworkService::DisconnectSocket();
}

}  // namespace Lumaville
