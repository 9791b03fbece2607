#pragma once
// TitleSceneManager: the title scene ("StartGame"). It brings the network facade up, restores the
// stored session or offers the sign-in (TitleSceneLoginPopup), has the terms accepted once, and
// when the game starts syncs the server time, brings the master data up to date, sets analytics up
// for the player and goes on to the main scene, or to character creation for a player without a
// name. Its popups go through the navigator's message popup with texts of the loaded tables. The
// widgets are kept as the texts and switches they show. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/title_popups.hpp"
#include "core/lifetime.hpp"
#include "engine/component.hpp"
#include "engine/tasks.hpp"
#include "net/response_error_type.hpp"
#include "net/sign_in_providers.hpp"
#include "ui/navigation/node.hpp"

namespace Lumaville {

class MasterdataChecker;

// The sign-in panel: the offered methods, the first press answering.
class TitleSceneLoginPopup : public lv::core::WithLifetime {
 public:
  using StatusSetter = std::function<void(const std::string& text)>;

  TitleSceneLoginPopup() = default;
  TitleSceneLoginPopup(const TitleSceneLoginPopup&) = delete;
  TitleSceneLoginPopup& operator=(const TitleSceneLoginPopup&) = delete;
  // A wait of the panel that outlives it ends without touching it.
  ~TitleSceneLoginPopup() { EndLifetime(); }

  // Shows the panel and waits for the first method pressed; None when the panel was closed first.
  lv::engine::Task<SignInMethod> ShowSignInPopup();
  // Replaces the button's listener with one answering the method; the first answer hides the panel.
  void SetSignInButton(TitleButton& button, SignInMethod method);
  // Chooses a method, writes "Signing in with <method>", signs in; false when it failed or the
  // panel was closed (abandoned() then tells).
  lv::engine::Task<bool> TrySignIn(StatusSetter setStatus);
  static lv::engine::Task<bool> SignIn(SignInMethod method);
  void HideSignInPopup() { signInOptionPopup = false; }
  bool abandoned() const { return abandoned_; }

  bool signInOptionPopup = false;
  TitleButton googleSignInButton, facebookSignInButton, appleSignInButton, guestSignInButton;

 private:
  std::optional<SignInMethod> answer_;
  bool abandoned_ = false;
};

class TitleSceneManager : public lv::engine::Behaviour, public lv::core::WithLifetime {
 public:
  TitleSceneManager() = default;
  TitleSceneManager(const TitleSceneManager&) = delete;
  TitleSceneManager& operator=(const TitleSceneManager&) = delete;
  ~TitleSceneManager() override { EndLifetime(); }
  // The scene goes (a restart, the next scene): the title's tasks and callbacks still under way
  // (the fade's, the database load of character creation) end without touching it.
  void OnDestroy() override { EndLifetime(); }

  static constexpr std::string_view BuildVersionFormat = "Build Version : ";
  static constexpr std::string_view kErrorTitleKey = "title_error_popup";

  // When the scene is created: the stored settings are applied.
  void CreateTitle();
  // The start: analytics, the buttons and popups wired, the version label, then the facade, the
  // restore and the terms (not awaited).
  void StartTitle();
  void SetupButton();
  void SetVersionText();
  lv::engine::Task<void> CheckNetworkAndTryRestoreAuthen();
  lv::engine::Task<bool> CheckNetworkService();
  lv::engine::Task<void> TryRestoreAuthentication();
  void RestoreAuthenErrorHandle(const ErrorResponse& error);
  // True for the identity-service errors after which the player signs in anew (logged, with the
  // auth-error popup shown).
  bool IsAuthenError(const ErrorResponse& error);
  // The identity-service codes after which the player signs in anew: the user is disabled or gone,
  // or its token is no longer accepted (UserDisabled, RequiresRecentLogin, UserNotFound,
  // InvalidUserToken, UserTokenExpired).
  static bool IsSignInAgainError(std::int32_t authError);
  void ShowPopupAuthError(std::int32_t authError);
  void ShowPopupGameUnavaliable(std::int32_t authError);
  // The login button: the sign-in, then the start of the game; the panel again after a failure.
  void LoginThenLoadMaingame();
  void CloseSignInPanel();
  // The start button, or right after a sign-in: time, master data, analytics, the next scene.
  void OnAuthenticationSuccess();
  lv::engine::Task<bool> RecheckServerRemoteConfig();
  void UpdateGameDataLabel(const std::string& percent);
  void ShowMasterdataInitializeFailed();
  static bool IsCharaterCompletelyCreate();
  void FadeGoTo(Node node);
  lv::engine::Task<void> DisplayUsername();
  void OpenHomeSettingPanel();
  void OpenLanguageSettingPanel();
  void RefreshLoinButtonAndStartGameButton();
  void OnSignOut();

  // What the title shows.
  TitleButton loginButton, startGameButton, closeSignInPanel, homeSettingButton, languageSettingButton;
  bool topLeftButtonGroup = true;
  std::string signinStatusLog;
  std::string masterdataStatus;
  bool masterdataStatusVisible = false;
  std::string versionText;
  TitleSceneLoginPopup titleSceneLoginPopup;
  TitleSettingPopup titleSettingPopup;
  TitleSceneLanguageSelectPopup languageSettingPopup;
  ServiceAgreementPopup serviceAgreementPopup;
  bool isAuthenticated = false;
  // The node the title went on to (set once the fade has begun).
  std::optional<Node> nextNode;
  // Before character creation: whether the game database loaded (unset while it loads).
  std::optional<bool> databaseLoaded;

 private:
  lv::engine::Task<void> LoginAndLoad();
  lv::engine::Task<void> StartGame();
  lv::engine::Task<void> GoToMainGame();
  lv::engine::Task<void> GoToCreateCharacter();

  std::shared_ptr<MasterdataChecker> masterdataChecker_;
};

}  // namespace Lumaville
