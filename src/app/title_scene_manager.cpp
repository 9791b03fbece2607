/*
 * Carries the player from the title screen to the main game or to character creation. StartTitle
 * wires the buttons and tries to restore the saved session, which leads to the start button, the
 * login button or an alert. A login or a press on start leads to StartGame, which syncs the server
 * time, runs the master-data check and picks the next scene; the fade then starts that scene's
 * loading. The steps are coroutines that can outlast the scene, so a lifetime token is checked
 * after a wait before members are touched. isAuthenticated decides which button returns when the
 * settings panel closes.
 */
#include "app/title_scene_manager.hpp"
#include "ui_state/navigator_state.hpp"

#include <utility>

#include "app/main_scene/main_game_controller.hpp"
#include "app/setting_manager.hpp"
#include "base/format.hpp"
#include "core/config.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "data/game_database.hpp"
#include "data/masterdata_checker.hpp"
#include "engine/application.hpp"
#include "engine/debug.hpp"
#include "net/realtime/network_service.hpp"
#include "services/identity/auth_error.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

namespace {

using lv::engine::Task;
using Analytics = FirebaseAnalyticsManager;
using lv::services::identity::AuthError;

}  // namespace

// Codes for which the saved sign-in is of no more use and the player has to sign in anew. Other
// codes give false, so RestoreAuthenErrorHandle leaves the session alone and offers a restart
// instead.
bool TitleSceneManager::IsSignInAgainError(std::int32_t code) {
  switch (static_cast<AuthError>(code)) {
    case AuthError::UserDisabled:
    case AuthError::RequiresRecentLogin:
    case AuthError::UserNotFound:
    case AuthError::InvalidUserToken:
    case AuthError::UserTokenExpired:
      return true;
    default:
      return false;
  }
}

namespace {

std::string AuthErrorKey(std::int32_t code) { return lv::services::identity::AuthErrorName(static_cast<AuthError>(code)); }

void LogInitialize(std::string_view value) { Analytics::LogEvent(Analytics::Name(Analytics::EventType::Initialize), value); }

}  // namespace

// ---- TitleSceneLoginPopup

Task<SignInMethod> TitleSceneLoginPopup::ShowSignInPopup() {
  // The old answer is cleared first, since the popup is shown again after a failed sign-in and
  // that answer would otherwise end the wait at once.
  answer_.reset();
  abandoned_ = false;
  signInOptionPopup = true;
  SetSignInButton(guestSignInButton, SignInMethod::Guest);
  SetSignInButton(facebookSignInButton, SignInMethod::Facebook);
  SetSignInButton(googleSignInButton, SignInMethod::Google);
  appleSignInButton.visible = false;
  const lv::core::LifetimeToken alive = AliveToken();
  // The wait ends in three ways: the scene has gone, a method was chosen, or the panel closed
  // without a choice. The flag is tested first because the members may no longer exist once it is
  // false. The pointer to alive holds because the suspended coroutine keeps its locals.
  co_await lv::engine::WaitUntil(
      [this, flag = &alive] { return !*flag || answer_.has_value() || !signInOptionPopup; });
  if (!alive) co_return SignInMethod::None;  // the panel went with its scene
  // Closed without a choice. abandoned_ lets the caller tell this from a sign-in that failed, as
  // both give false from TrySignIn.
  if (!answer_) {
    abandoned_ = true;
    co_return SignInMethod::None;
  }
  co_return *answer_;
}

void TitleSceneLoginPopup::SetSignInButton(TitleButton& button, SignInMethod method) {
  button.visible = true;
  button.onClick = [this, method] {
    if (answer_ || !signInOptionPopup) return;  // the first press wins
    // Stored before the panel closes, so that a closed panel without an answer means the player
    // gave up.
    answer_ = method;
    HideSignInPopup();
  };
}

Task<bool> TitleSceneLoginPopup::TrySignIn(StatusSetter setStatus) {
  const lv::core::LifetimeToken alive = AliveToken();
  const SignInMethod method = co_await ShowSignInPopup();
  // alive is tested first, as abandoned_ is a member and must not be read after the popup has
  // gone.
  if (!alive || abandoned_) co_return false;
  if (setStatus) setStatus(lv::Format("Signing in with {0}", SignInMethodName(method)));
  const bool signedIn = co_await SignIn(method);
  co_return signedIn;
}

Task<bool> TitleSceneLoginPopup::SignIn(SignInMethod method) {
  bool signedIn = false;
  switch (method) {
    case SignInMethod::Facebook: signedIn = co_await NetworkService::SignInWithFacbook(); break;
    case SignInMethod::Google: signedIn = co_await NetworkService::SignInWithGoogle(); break;
    case SignInMethod::Guest: signedIn = co_await NetworkService::SignInWithGuest(); break;
    default: break;
  }
  co_return signedIn;
}

// ---- TitleSceneManager

void TitleSceneManager::CreateTitle() { SettingManager::Instance().Initialize(); }

void TitleSceneManager::StartTitle() {
  LogInitialize(Analytics::Name(Analytics::EventCountType::StartScene));
  titleSettingPopup.SetComponent([this] { RefreshLoinButtonAndStartGameButton(); }, [this] { OnSignOut(); });
  // Hides the login and start buttons, so it must run before the restore, which may show one of
  // them; the other order could hide it again.
  SetupButton();
  SetVersionText();
  CheckNetworkAndTryRestoreAuthen().Forget();
}

void TitleSceneManager::SetupButton() {
  loginButton.onClick = [this] { LoginThenLoadMaingame(); };
  closeSignInPanel.onClick = [this] { CloseSignInPanel(); };
  homeSettingButton.onClick = [this] { OpenHomeSettingPanel(); };
  languageSettingButton.onClick = [this] { OpenLanguageSettingPanel(); };
  startGameButton.onClick = [this] { OnAuthenticationSuccess(); };
  titleSettingPopup.SetupButton();
  serviceAgreementPopup.SetButton();
  languageSettingPopup.Initialize(true);
  // The welcome line is built from a localized format, so a switch fetches it anew;
  // DisplayUsername leaves the line as it is when there is no account.
  languageSettingPopup.AddOnSwitchLanguage([this] { DisplayUsername().Forget(); });
  loginButton.visible = false;
  startGameButton.visible = false;
}

void TitleSceneManager::SetVersionText() { versionText = std::string(BuildVersionFormat) + Config::ApplicationVersion(); }

Task<void> TitleSceneManager::CheckNetworkAndTryRestoreAuthen() {
  const lv::core::LifetimeToken alive = AliveToken();
  const bool ready = co_await CheckNetworkService();
  if (!alive) co_return;
  // Without a connection the task ends with the login and start buttons still hidden and the terms
  // not asked.
  if (!ready) {
    lv::engine::Debug::LogError("AllRemoteConfigAsync not Ready");
    co_return;
  }
  co_await TryRestoreAuthentication();
  if (!alive) co_return;
  serviceAgreementPopup.TryShow();
}

// The game-server client is the composition root's, set up once at start-up (WireClient).
Task<bool> TitleSceneManager::CheckNetworkService() {
  const bool online = co_await NetworkService::EnsureInternetConnection();
  co_return online;
}

Task<void> TitleSceneManager::TryRestoreAuthentication() {
  signinStatusLog = LocalizationSystem::GetText("loading");
  const lv::core::LifetimeToken alive = AliveToken();
  const NetworkService::RestoreResult restored = co_await NetworkService::RestoreSession();
  if (!alive) co_return;
  isAuthenticated = restored.first;
  signinStatusLog.clear();
  if (isAuthenticated) {
    startGameButton.visible = true;
    DisplayUsername().Forget();
  } else {
    RestoreAuthenErrorHandle(restored.second);
  }
}

// Sorts a failed restore into three cases. No error, or no current user, means there was nothing
// to restore: the login button shows. A code from IsSignInAgainError clears the session and also
// shows the login button. Anything else keeps the session and offers a restart through an alert.
void TitleSceneManager::RestoreAuthenErrorHandle(const ErrorResponse& error) {
  if (error.ErrorType == ResponseErrorType::None || error.ErrorType == ResponseErrorType::FirebaseCurrentUserNotFound) {
    loginButton.visible = true;
    return;
  }
  if (IsAuthenError(error)) {
    NetworkService::LogoutAllLinked();
    NetworkService::FirebaseSignOutAndCleanLocalSave();
    loginButton.visible = true;
    return;
  }
  ShowPopupGameUnavaliable(error.AuthError);
}

// More than a test: on a match it also logs the error's name, sends the analytics event and shows
// the alert, so one failure should pass through it once.
bool TitleSceneManager::IsAuthenError(const ErrorResponse& error) {
  if (!IsSignInAgainError(error.AuthError)) return false;
  const std::string name = AuthErrorKey(error.AuthError);
  lv::engine::Debug::LogWarning("The saved session was refused by the identity service: " + name);
  LogInitialize(name);
  ShowPopupAuthError(error.AuthError);
  return true;
}

void TitleSceneManager::ShowPopupAuthError(std::int32_t authError) {
  UIAlertPopupData popup;
  popup.title = LocalizationSystem::GetText(kErrorTitleKey);
  popup.message = LocalizationSystem::GetText(AuthErrorKey(authError));
  popup.canClose = true;
  NavigatorState::ShowAlertPopup(std::move(popup));
}

void TitleSceneManager::ShowPopupGameUnavaliable(std::int32_t authError) {
  UIAlertPopupData popup;
  popup.title = LocalizationSystem::GetText(kErrorTitleKey);
  // A code of 0 carries no identity error, so the reason reads as server unavailable; another code
  // is shown through the message kept under its own name.
  popup.message = authError != 0 ? LocalizationSystem::GetTextFormat("autherror", LocalizationSystem::GetText(AuthErrorKey(authError)))
                                 : LocalizationSystem::GetTextFormat("auth_failed_reason",
                                                                     LocalizationSystem::GetText("server_unavailable"));
  popup.confirm = LocalizationSystem::GetText("game_setting_return_to_title");
  popup.canClose = false;
  popup.OnConfirm = [] {
    if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->RestartGame();
  };
  NavigatorState::ShowAlertPopup(std::move(popup));
}

void TitleSceneManager::LoginThenLoadMaingame() { LoginAndLoad().Forget(); }

Task<void> TitleSceneManager::LoginAndLoad() {
  LogInitialize(Analytics::Name(Analytics::EventCountType::SignIn));
  loginButton.visible = false;
  const lv::core::LifetimeToken alive = AliveToken();
  // The setter holds its own copy of the token: if it is called after the scene has gone, it drops
  // the text.
  TitleSceneLoginPopup::StatusSetter setStatus = [this, alive](const std::string& text) {
    if (alive) signinStatusLog = text;
  };
  const bool signedIn = co_await titleSceneLoginPopup.TrySignIn(std::move(setStatus));
  if (!alive) co_return;  // the scene went during the sign-in
  if (titleSceneLoginPopup.abandoned()) co_return;  // the panel was closed: the login button is back
  isAuthenticated = signedIn;
  signinStatusLog.clear();
  if (signedIn) {
    DisplayUsername().Forget();
    OnAuthenticationSuccess();
  } else {
    // A failed sign-in starts the whole round again, so the choice of methods reappears; closing
    // the panel is the player's way out.
    LoginThenLoadMaingame();
  }
}

void TitleSceneManager::CloseSignInPanel() {
  titleSceneLoginPopup.HideSignInPopup();
  loginButton.visible = true;
}

void TitleSceneManager::OnAuthenticationSuccess() { StartGame().Forget(); }

Task<void> TitleSceneManager::StartGame() {
  topLeftButtonGroup = false;
  startGameButton.visible = false;
  const lv::core::LifetimeToken alive = AliveToken();
  co_await RecheckServerRemoteConfig();
  if (!alive) co_return;
  co_await lv::engine::NextFrame();
  if (!alive) co_return;
  // The checker's answers land in a block of their own: the checker may answer after this task
  // and the scene have gone.
  struct Answers {
    bool succeeded = false;
    bool failed = false;
  };
  const auto answers = std::make_shared<Answers>();
  masterdataChecker_ = MasterdataChecker::Create([answers] { answers->succeeded = true; },
                                                 [this, alive, answers] {
                                                   // Set whether or not the scene lives, since the
                                                   // lambda shares ownership of the block; only the
                                                   // alert needs the scene and is guarded.
                                                   answers->failed = true;
                                                   if (alive) ShowMasterdataInitializeFailed();
                                                 },
                                                 [this, alive](const std::string& percent) {
                                                   if (alive) UpdateGameDataLabel(percent);
                                                 });
  const Answers* answered = answers.get();
  const lv::core::LifetimeToken* flag = &alive;
  co_await lv::engine::WaitUntil([answered, flag] { return !*flag || answered->succeeded || answered->failed; });
  // On failure the task ends here, with the alert already shown by the failure callback; its
  // button quits the application.
  if (!alive || !answers->succeeded) co_return;
  masterdataStatusVisible = false;
  co_await NetworkService::SetUpAnalytic();
  if (!alive) co_return;
  if (IsCharaterCompletelyCreate()) {
    LogInitialize(Analytics::Name(Analytics::EventCountType::GotoMaingame));
    FadeGoTo(Node::MainGame);
  } else {
    LogInitialize(Analytics::Name(Analytics::EventCountType::CreateCharacter));
    FadeGoTo(Node::CreateCharacter);
  }
}

// Syncs the server time alone and gives true once that call returns; StartGame waits for it but
// does not read the result.
Task<bool> TitleSceneManager::RecheckServerRemoteConfig() {
  co_await NetworkService::SyncServerTime();
  co_return true;
}

void TitleSceneManager::UpdateGameDataLabel(const std::string& percent) {
  masterdataStatusVisible = true;
  masterdataStatus = LocalizationSystem::GetText("masterdata_initializing") + " " + percent + "%";
}

void TitleSceneManager::ShowMasterdataInitializeFailed() {
  UIAlertPopupData popup;
  popup.title = LocalizationSystem::GetText(kErrorTitleKey);
  popup.message = LocalizationSystem::GetText("masterdata_download_failed");
  popup.confirm = LocalizationSystem::GetText("ok");
  popup.canClose = false;
  popup.OnConfirm = [] { lv::engine::Application::Quit(); };
  NavigatorState::ShowAlertPopup(std::move(popup));
}

// An account without a display name counts as unfinished and goes to character creation, just like
// no account at all. The account is tested first, so the name is asked for only when there is one.
bool TitleSceneManager::IsCharaterCompletelyCreate() {
  return NetworkService::HasMainPlayerAccount() && !NetworkService::GetMainPlayerDisplayName().empty();
}

void TitleSceneManager::FadeGoTo(Node node) {
  SceneNavigator* navigator = SceneNavigator::Instance();
  // Other nodes are ignored, as only these two have a loading step here; nextNode keeps its value
  // then, and also when the navigator is missing.
  if (navigator == nullptr || (node != Node::MainGame && node != Node::CreateCharacter)) return;
  nextNode = node;
  // The fade ends frames later: the scene may have gone by then (a restart).
  if (node == Node::MainGame) {
    navigator->FadeIn([this, alive = AliveToken()] {
      if (alive) GoToMainGame().Forget();
    });
  } else {
    navigator->FadeIn([this, alive = AliveToken()] {
      if (alive) GoToCreateCharacter().Forget();
    });
  }
}

Task<void> TitleSceneManager::GoToMainGame() {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) co_return;
  MainGameController::BeginLoading();
  navigator->ShowLoading(&MainGameController::OnUpdateLoadingPercent);
  const lv::core::LifetimeToken alive = AliveToken();
  co_await lv::engine::NextFrame();
  if (!alive) co_return;  // a restart took the title away: the new title goes on from there
  navigator = SceneNavigator::Instance();
  if (navigator == nullptr) co_return;
  navigator->GoTo(Node::MainGame);
}

Task<void> TitleSceneManager::GoToCreateCharacter() {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) co_return;
  navigator->ShowLoading();
  const lv::core::LifetimeToken alive = AliveToken();
  // The database is loaded here before the scene opens; GoToMainGame makes no such call and moves
  // on after one frame.
  const bool loaded = co_await GameDatabase::Instance().LoadAllGameData();
  if (!alive) {
    // A restart took the title away while the database loaded: the new title goes on from there.
    lv::engine::Debug::Log("The title scene went while the game database loaded for character creation");
    co_return;
  }
  databaseLoaded = loaded;
  if (!loaded) {
    // The loading screen stays: the game cannot go on without its database.
    lv::engine::Debug::LogError("The game database did not load: character creation cannot open");
    co_return;
  }
  navigator = SceneNavigator::Instance();
  if (navigator == nullptr) co_return;
  navigator->GoTo(Node::CreateCharacter);
}

Task<void> TitleSceneManager::DisplayUsername() {
  const lv::core::LifetimeToken alive = AliveToken();
  const lv::core::LifetimeToken* flag = &alive;
  // Callers do not await this task, so it may start before the service is ready; the wait holds
  // back the read of the account until then.
  co_await lv::engine::WaitUntil([flag] { return !*flag || NetworkService::IsReady(); });
  if (!alive || !NetworkService::HasMainPlayerAccount()) co_return;
  signinStatusLog = LocalizationSystem::GetTextFormat("welcome_user", NetworkService::GetMainPlayerUserName());
}

void TitleSceneManager::OpenHomeSettingPanel() {
  titleSettingPopup.ShowAndSetSignOutButton(isAuthenticated);
  // Both are hidden while the panel is open; closing it runs RefreshLoinButtonAndStartGameButton,
  // which shows exactly one of them again.
  loginButton.visible = false;
  startGameButton.visible = false;
}

void TitleSceneManager::OpenLanguageSettingPanel() { languageSettingPopup.Open(); }

void TitleSceneManager::RefreshLoinButtonAndStartGameButton() {
  loginButton.visible = !isAuthenticated;
  startGameButton.visible = isAuthenticated;
}

void TitleSceneManager::OnSignOut() {
  // Cleared before the panel closes, because closing runs the refresh, which reads it: false shows
  // the login button and hides the start button.
  isAuthenticated = false;
  signinStatusLog.clear();
  titleSettingPopup.CloseHomeSettingPanel();
}

}  // namespace Lumaville
