/*
 * Drives the splash from the first logo to the start scene. StartSplash awaits the logos and the
 * language choice, then hands over to GameChecker, whose callbacks either show an alert or call
 * PrepareCheckPatch. That sets the address rewriting and starts PerformAllDownload, which ends in
 * GoToStartScene or a failure alert. Failures that got no answer loop back: the checks start over
 * from the beginning after a delay, with retryingChecks_ marking the wait. CreateSplash has to run
 * before StartSplash, because the language step reads the first-run flag it sets.
 */
#include "app/splash_scene_manager.hpp"

#include "app/game_checker.hpp"
#include "app/remote_config_manager.hpp"
#include "app/setting_manager.hpp"
#include "base/format.hpp"
#include "content/addressable_helper.hpp"
#include "core/config.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "engine/application.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "net/shared_request_records.hpp"
#include "player/local_save_manager.hpp"
#include "services/content/content_system.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

using Cache = AddressableUpdateDependencyCache;
using Analytics = FirebaseAnalyticsManager;

namespace {

// The member name of an update result, as the analytics event carries it.
std::string_view ResultName(Cache::eDownloadResult result) {
  // There is no default case; a value outside the enumerators falls through to the return below
  // and is reported as UncaughtError.
  switch (result) {
    case Cache::eDownloadResult::NoUpdate: return "NoUpdate";
    case Cache::eDownloadResult::DownloadSuccess: return "DownloadSuccess";
    case Cache::eDownloadResult::RejectDownload: return "RejectDownload";
    case Cache::eDownloadResult::AssetNotExist: return "AssetNotExist";
    case Cache::eDownloadResult::InternetProblem: return "InternetProblem";
    case Cache::eDownloadResult::NoDiskSpace: return "NoDiskSpace";
    case Cache::eDownloadResult::UncaughtError: return "UncaughtError";
  }
  return "UncaughtError";
}

}  // namespace

void SplashSceneManager::CreateSplash() {
  LocalSaveManager& store = LocalSaveManager::Instance();
  // The store is opened before the settings are read below, and only if nobody has opened it yet.
  if (!store.IsInitialized()) store.Initialize();
  isFirstTimeInstall = SettingManager::Instance().PreInitialize();
}

lv::engine::Task<void> SplashSceneManager::StartSplash(std::string remoteConfigUrl) {
  lv::engine::Debug::SetLogEnabled(false);
  co_await InitSplashScreen();
  InitializeFirebaseAnalytic();
  // The pre-load texts have to be there before the checker starts, since its step labels and
  // alerts are looked up in them.
  co_await InitializeLanguageSetting();
  StartGameChecker(std::move(remoteConfigUrl));
}

lv::engine::Task<void> SplashSceneManager::InitSplashScreen() {
  downloadSpeedLabel.clear();
  // The logos show one after another, so three logos hold the splash for 3 x 2000 ms = 6 seconds.
  // A null entry is skipped without costing any time.
  for (lv::engine::GameObject* logo : logoObjects) {
    if (logo == nullptr) continue;
    logo->SetActive(true);
    co_await lv::engine::Delay(DelayTime);
    logo->SetActive(false);
  }
  versionText = std::string(BuildVersionFormat) + Config::ApplicationVersion();
}

void SplashSceneManager::InitializeFirebaseAnalytic() {
  Analytics::Initialize();
  Analytics::LogEvent(Analytics::EventType::Initialize, Analytics::EventCountType::SplashScene);
}

lv::engine::Task<void> SplashSceneManager::InitializeLanguageSetting() {
  // Loaded on every start, not only the first, because the later alerts and labels need these
  // texts too.
  preLocalizedDict = LocalizationSystem::GetPreLoadLocalizedDict();
  if (!isFirstTimeInstall) co_return;
  bool reload = false;
  languagePopup.Initialize(false, preLocalizedDict);
  // The listener only notes that the language changed; the texts are loaded again once the popup
  // has closed, so several switches cost one reload.
  languagePopup.AddOnSwitchLanguage([&reload] { reload = true; });
  languagePopup.Open();
  co_await lv::engine::Delay(1000);
  // Polling begins a second after Open and ends at the first check that finds the popup inactive.
  co_await lv::engine::WaitUntil([this] { return !languagePopup.IsActive(); });
  if (reload) preLocalizedDict = LocalizationSystem::GetPreLoadLocalizedDict();
}

void SplashSceneManager::StartGameChecker(std::string remoteConfigUrl) {
  // The checker keeps itself alive until its checks end, which may be after the scene went.
  const lv::core::LifetimeToken alive = AliveToken();
  // Kept for RunChecksAgain, and copied here because the parameter is moved away at the end of
  // this method.
  remoteConfigUrl_ = remoteConfigUrl;
  GameChecker::Callbacks callbacks;
  // Each callback tests the token before it touches a member, as the scene may be gone when the
  // checker calls.
  callbacks.onUpdateProcessBar = [this, alive](const std::string& step) {
    if (alive) UpdateProgressStepLabel(step);
  };
  callbacks.onPassCheck = [this, alive](const std::string& assetPath) {
    if (alive) PrepareCheckPatch(assetPath);
  };
  callbacks.onServerClose = [this, alive](const std::string& message) {
    if (alive) ShowAlertServerDown(message);
  };
  callbacks.onClientVersionLower = [this, alive](const std::string& storePage, std::function<void()> next) {
    if (alive) ShowAlertClientNeedsUpdate(storePage, std::move(next));
  };
  callbacks.onFailedFetchRemoteConfig = [this, alive](const std::string& reason) {
    if (alive) ShowAlertFailedFetchRemoteConfig(reason);
  };
  checker_ = GameChecker::Start(std::move(callbacks), std::move(remoteConfigUrl));
}

void SplashSceneManager::PrepareCheckPatch(const std::string& assetPath) {
  if (retryingChecks_) {
    // The server answers again: the failure's alert goes and the start-up goes on.
    retryingChecks_ = false;
    alertPopup.HidePopup();
  }
  // A repeated check comes through here as well, so each pass builds a new request and installs a
  // new override in place of the last one.
  request_ = std::make_shared<AddressableUpdateRequest>(assetPath);
  const std::string manifest = request_->GetBundleSizeRemotePath();
  if (auto* system = lv::services::content::ContentSystem::Current()) {
    // The override holds the request: it stays valid while the content system keeps the override.
    std::shared_ptr<const AddressableUpdateRequest> request = request_;
    system->SetUrlTransform([request](const std::string& url) {
      std::string rewritten = url;
      request->SetRequestPrepareAddressableUrl(rewritten);
      return rewritten;
    });
  }
  // The task is not awaited and outlives this method, which is why PerformAllDownload takes the
  // address by value.
  PerformAllDownload(manifest).Forget();
}

void SplashSceneManager::ShowAlertServerDown(const std::string& message) {
  retryingChecks_ = false;
  UIAlertPopupData alert;
  // The message may be a text key or finished text. Looking up finished text would show it in
  // brackets, for example "[Back at 10]", so only a known key is translated.
  alert.message = LocalizationSystem::HasPreLoadKey(preLocalizedDict, message) ? PreText(message) : message;
  alert.confirm = PreText("ok");
  alert.canClose = false;
  alert.OnConfirm = [] { lv::engine::Application::Quit(); };
  alertPopup.SetData(std::move(alert));
}

// The continuation is left unnamed and is never called: the alert cannot be closed, and its one
// button leads to the store and out of the game.
void SplashSceneManager::ShowAlertClientNeedsUpdate(const std::string& storePage, std::function<void()> /*next*/) {
  retryingChecks_ = false;
  UIAlertPopupData alert;
  alert.title = PreText("new_version_available_title");
  alert.message = PreText("new_version_available");
  alert.confirm = PreText("go_to_store");
  alert.canClose = false;
  alert.OnConfirm = [this, storePage] { RedirectToStore(storePage).Forget(); };
  alertPopup.SetData(std::move(alert));
}

// The address is taken by value, so it stays valid across the delay even if the alert that held it
// is replaced.
lv::engine::Task<void> SplashSceneManager::RedirectToStore(std::string storePage) {
  lv::engine::Debug::Log("Redirect to " + storePage);
  lv::engine::Application::OpenURL(storePage);
  co_await lv::engine::Delay(kStoreRedirectDelayMs);
  lv::engine::Application::Quit();
}

void SplashSceneManager::ShowAlertFailedFetchRemoteConfig(const std::string& reason) {
  UIAlertPopupData alert;
  alert.message = PreText("remoteconfig_fetch_failed");
  // The reason becomes part of the message, so a repeated check that fails for another reason
  // counts as a different alert in ShowFailure.
  if (!reason.empty()) alert.message += "\n(" + reason + ")";
  alert.canClose = false;
  ShowFailure(std::move(alert));
  // Only a fetch without any answer is tried again. This comes after ShowFailure, which clears the
  // retry flag that RetryChecksLater sets.
  if (RemoteConfigManager::Instance().LastFetchUnanswered()) RetryChecksLater();
}

// The comparison has to come before the flag is cleared. On a first failure the flag is false and
// the alert is set; 3 seconds later the same title and message find the flag true and the popup
// showing, so nothing is redrawn.
void SplashSceneManager::ShowFailure(UIAlertPopupData alert) {
  // A check run again that fails as before leaves the alert up as it is.
  const bool same = retryingChecks_ && alertPopup.IsShowing() && alertPopup.alertPopupData().title == alert.title &&
                    alertPopup.alertPopupData().message == alert.message;
  retryingChecks_ = false;
  if (!same) alertPopup.SetData(std::move(alert));
}

void SplashSceneManager::RetryChecksLater() {
  retryingChecks_ = true;
  RunChecksAgain(AliveToken(), LifetimeCancellation()).Forget();
}

lv::engine::Task<void> SplashSceneManager::RunChecksAgain(lv::core::LifetimeToken alive,
                                                          lv::engine::CancellationToken cancellation) {
  // The token and the cancellation are held by the coroutine itself, so the check after the delay
  // reads nothing from a manager that may be gone.
  co_await lv::engine::Delay(kRetryChecksDelayMs, true, cancellation);
  if (!alive) co_return;
  lv::engine::Debug::Log("[SplashSceneManager] The game server gave no answer; checking again");
  StartGameChecker(remoteConfigUrl_);
}

// Ends the lifetime that the checker's callbacks and a waiting retry test before they act.
void SplashSceneManager::OnDestroy() { EndLifetime(); }

std::string SplashSceneManager::PreText(std::string_view key) const {
  return LocalizationSystem::GetPreText(preLocalizedDict, key);
}

void SplashSceneManager::EnsurePreLoadTexts() {
  // An empty table means not loaded; texts already there, perhaps in a newly chosen language, are
  // kept.
  if (preLocalizedDict.empty()) preLocalizedDict = LocalizationSystem::GetPreLoadLocalizedDict();
}

lv::engine::Task<void> SplashSceneManager::PerformAllDownload(std::string bundleSizeUrl) {
  EnsurePreLoadTexts();
  loadingPanelVisible = true;
  co_await AddressableHelper::Init();
  progressVisible = true;
  // These callbacks are locals of the coroutine and so live until the awaited update has finished.
  Cache::OnUpdateProgress onProgress = [this](float value) { UpdateProgressBar(value); };
  Cache::OnUpdateStep onStep = [this](const std::string& step) { UpdateProgressStepLabel(step); };
  Cache::OnUpdateDownloadSpeed onSpeed = [this](const std::string& speed, const std::string& tag,
                                                const std::string& progression) {
    UpdateDownloadSpeed(speed, tag, progression);
  };
  Cache::WaitForUserConfirmDownload onConfirm = [this](std::string sizeText) {
    return AskConfirmDownloadPatch(std::move(sizeText));
  };
  const Cache::AddressableDownloadResult result =
      co_await addressableUpdateDependencyCache.UpdateAssetCache(onProgress, onStep, onSpeed, onConfirm, bundleSizeUrl);
  updateResult = result;
  Analytics::LogEvent(Analytics::Name(Analytics::EventType::Initialize), ResultName(result.result));
  // NoUpdate counts as success, because the cached content is already current. Every other result,
  // a refused download included, shows the failure alert.
  if (result.result == eDownloadResult::NoUpdate || result.result == eDownloadResult::DownloadSuccess) {
    GoToStartScene().Forget();
  } else {
    ShowAlertAddressableInitializeFailed(result.result, result.errorMessage);
  }
}

lv::engine::Task<bool> SplashSceneManager::AskConfirmDownloadPatch(std::string sizeText) {
  if (sizeText.empty()) co_return true;
  // The old answer is cleared before the question appears; otherwise a repeated update would take
  // the previous choice at once.
  answer_ = 0;
  UIAlertPopupData question;
  question.message = LocalizationSystem::GetPreTextFormat(preLocalizedDict, "download_confirm_size", sizeText);
  question.confirm = PreText("ok");
  question.cancel = PreText("cancel");
  question.canClose = false;
  question.playSfxOnSelectChoice = false;
  question.OnConfirm = [this] { answer_ = 1; };
  question.OnCancel = [this] { answer_ = 2; };
  alertPopup.SetData(std::move(question));
  // The question cannot be closed, so the wait ends only when one of the two buttons sets the
  // answer.
  co_await lv::engine::WaitUntil([this] { return answer_ != 0; });
  alertPopup.HidePopup();
  co_await lv::engine::DelayFrame(3);
  if (answer_ == 1) co_return true;

  UIAlertPopupData refusal;
  refusal.message = PreText("cannot_process_without_download_patch");
  refusal.canClose = false;
  alertPopup.SetData(std::move(refusal));
  co_await lv::engine::DelayFrame(3);
  co_return false;
}

void SplashSceneManager::UpdateProgressStepLabel(std::string_view key) { stepLabel = PreText(key); }

void SplashSceneManager::UpdateProgressStepLabel(std::string_view key, std::string_view value) {
  stepLabel = LocalizationSystem::GetPreTextFormat(preLocalizedDict, key, std::string(value));
}

void SplashSceneManager::UpdateProgressBar(float value) {
  // The cast drops the fraction instead of rounding: 0.256 shows as "25%", and "100%" appears only
  // once the value reaches 1.
  progressText = lv::Format("{0}%", static_cast<int>(value * 100));
  progressSlide = value;
}

void SplashSceneManager::UpdateDownloadSpeed(const std::string& speedText, const std::string& tag,
                                             const std::string& progression) {
  // The text receives tag, progression and speed in that order, which differs from the parameters.
  // The tag is itself a text key and is translated first.
  downloadSpeedLabel = LocalizationSystem::GetPreTextFormat(preLocalizedDict, LocalizeKeyDownloadSpeed, PreText(tag),
                                                            progression, speedText);
}

void SplashSceneManager::ShowAlertAddressableInitializeFailed(eDownloadResult result, const std::string& errorKey) {
  UIAlertPopupData failure;
  failure.title = PreText("addressable_initialization_failed");
  failure.message = PreText("addressable_initialization_failed");
  if (!errorKey.empty()) failure.message += "\n" + PreText(errorKey);
  failure.canClose = false;
  ShowFailure(std::move(failure));
  // Only a connection problem repeats the checks; after a result such as NoDiskSpace the alert
  // simply stays.
  if (result == eDownloadResult::InternetProblem) RetryChecksLater();
}

lv::engine::Task<void> SplashSceneManager::GoToStartScene() {
  // After this PreText finds nothing, so no splash text may be set from here on.
  preLocalizedDict.clear();
  // The rewriting is removed before the load, so the start scene's own requests use their
  // addresses unchanged.
  ResetAddressableNetworkRequest();
  co_await AddressableHelper::LoadSceneAsync(std::string(StartSceneName));
}

void SplashSceneManager::ResetAddressableNetworkRequest() {
  if (auto* system = lv::services::content::ContentSystem::Current()) system->SetUrlTransform(nullptr);
}

}  // namespace Lumaville
