#pragma once
// SplashSceneManager: the splash scene's behaviour. Created, it opens the local save store and
// reads the stored settings; started, it shows the logos and the build version, starts analytics,
// lets a first-time player choose the language and runs the start-up checks (GameChecker), whose
// stopping outcomes it shows in the alert popup. Past the checks it runs the content update with the
// progress bar, step label and download readout, asks the player to confirm the download size, and
// then goes on to the start scene or shows the content failure that cannot be closed. While the
// game server gives no answer at all (its world is down), the checks run again with the alert up,
// and the splash goes on by itself once it answers. Every text
// is a pre-load text: the tables arrive with the download. The widgets are kept as the texts and
// values they show.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/addressable_update_dependency_cache.hpp"
#include "core/lifetime.hpp"
#include "engine/component.hpp"
#include "engine/tasks.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "localization/localization_system.hpp"
#include "app/title_popups.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class AddressableUpdateRequest;
class GameChecker;

class SplashSceneManager : public lv::engine::Behaviour, public lv::core::WithLifetime {
 public:
  using eDownloadResult = AddressableUpdateDependencyCache::eDownloadResult;

  static constexpr std::string_view LocalizeKeyDownloadSpeed = "downloaded_total_and_speed";
  static constexpr std::string_view StartSceneName = "StartGame";
  // How long each logo stays up (milliseconds).
  static constexpr std::int64_t DelayTime = 2000;
  static constexpr std::string_view BuildVersionFormat = "Build Version : ";
  // How long a check that got no answer waits before it runs again (milliseconds).
  static constexpr std::int64_t kRetryChecksDelayMs = 3000;

  // When the scene is created: the local save store opens and the settings are read; the first run
  // after install is the one without stored settings.
  void CreateSplash();
  // The start of the scene: logos, version label, analytics, the first-run language choice, then
  // the checks against the document at remoteConfigUrl (not awaited). Main thread.
  lv::engine::Task<void> StartSplash(std::string remoteConfigUrl);
  lv::engine::Task<void> InitSplashScreen();
  void InitializeFirebaseAnalytic();
  lv::engine::Task<void> InitializeLanguageSetting();
  void StartGameChecker(std::string remoteConfigUrl);
  // Starts the content update for the asset path the checks handed over: the download addresses
  // are rewritten below the content storage's "/Asset/" + assetPath.
  void PrepareCheckPatch(const std::string& assetPath);

  void ShowAlertServerDown(const std::string& message);
  void ShowAlertClientNeedsUpdate(const std::string& storePage, std::function<void()> next);
  void ShowAlertFailedFetchRemoteConfig(const std::string& reason);

  // Runs the content update with the manifest at bundleSizeUrl and its outcome (the splash starts
  // it without awaiting).
  lv::engine::Task<void> PerformAllDownload(std::string bundleSizeUrl);
  // True at once for an empty size text; otherwise the player's answer in the alert popup.
  lv::engine::Task<bool> AskConfirmDownloadPatch(std::string sizeText);
  void UpdateProgressStepLabel(std::string_view key);
  void UpdateProgressStepLabel(std::string_view key, std::string_view value);
  // "{0}%" of the value cut to a whole number; the slider takes the value.
  void UpdateProgressBar(float value);
  void UpdateDownloadSpeed(const std::string& speedText, const std::string& tag, const std::string& progression);
  void ShowAlertAddressableInitializeFailed(eDownloadResult result, const std::string& errorKey);
  // True while a failed check waits to run again.
  bool RetryingChecks() const { return retryingChecks_; }
  void OnDestroy() override;
  // Loads the start scene.
  lv::engine::Task<void> GoToStartScene();
  // Removes the content system's rewriting of download addresses.
  void ResetAddressableNetworkRequest();

  // The pre-load text of key ("[key]" when missing).
  std::string PreText(std::string_view key) const;

  // What the splash shows: its alerts in the navigator's one alert popup.
  AlertPopupState& alertPopup = NavigatorState::AlertPopup();
  bool loadingPanelVisible = false;
  bool progressVisible = false;
  float progressSlide = 0;
  std::string progressText;
  std::string stepLabel;
  std::string downloadSpeedLabel;
  std::string versionText;
  std::vector<lv::engine::GameObject*> logoObjects;
  TitleSceneLanguageSelectPopup languagePopup;
  LocalizationSystem::PreLoadTexts preLocalizedDict;
  bool isFirstTimeInstall = false;
  // The stopping alerts that leave the game: the update alert's wait before it quits.
  static constexpr std::int64_t kStoreRedirectDelayMs = 1000;
  AddressableUpdateDependencyCache addressableUpdateDependencyCache;
  // The outcome of the last update.
  std::optional<AddressableUpdateDependencyCache::AddressableDownloadResult> updateResult;

 private:
  lv::engine::Task<void> RedirectToStore(std::string storePage);
  // The pre-load texts when none were loaded yet (the content update run on its own).
  void EnsurePreLoadTexts();
  // Shows a stopping failure's alert.
  void ShowFailure(UIAlertPopupData alert);
  // The checks again after kRetryChecksDelayMs, the failure's alert up meanwhile.
  void RetryChecksLater();
  lv::engine::Task<void> RunChecksAgain(lv::core::LifetimeToken alive, lv::engine::CancellationToken cancellation);

  int answer_ = 0;  // 0 none yet, 1 confirmed, 2 cancelled
  std::shared_ptr<GameChecker> checker_;
  std::shared_ptr<AddressableUpdateRequest> request_;
  std::string remoteConfigUrl_;
  bool retryingChecks_ = false;
};

}  // namespace Lumaville
