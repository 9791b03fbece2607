#include "app/splash_scene_manager.hpp"

#include "base/format.hpp"
#include "content/addressable_helper.hpp"
#include "engine/debug.hpp"
#include "services/content/content_system.hpp"
#include "ui/localization/localization_system.hpp"

namespace Lumaville {

using Cache = AddressableUpdateDependencyCache;

lv::engine::Task<void> SplashSceneManager::PerformAllDownload(std::string bundleSizeUrl) {
  loadingPanelVisible = true;
  co_await AddressableHelper::Init();
  progressVisible = true;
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
  if (result.result == eDownloadResult::NoUpdate || result.result == eDownloadResult::DownloadSuccess) {
    GoToStartScene().Forget();
  } else {
    ShowAlertAddressableInitializeFailed(result.result, result.errorMessage);
  }
}

lv::engine::Task<bool> SplashSceneManager::AskConfirmDownloadPatch(std::string sizeText) {
  if (sizeText.empty()) co_return true;
  answer_ = 0;
  UIAlertPopupData question;
  question.message = LocalizationSystem::GetTextFormat("download_confirm_size", sizeText);
  question.confirm = LocalizationSystem::GetText("ok");
  question.cancel = LocalizationSystem::GetText("cancel");
  question.canClose = false;
  question.playSfxOnSelectChoice = false;
  question.OnConfirm = [this] { answer_ = 1; };
  question.OnCancel = [this] { answer_ = 2; };
  alertPopup.SetData(std::move(question));
  co_await lv::engine::WaitUntil([this] { return answer_ != 0; });
  alertPopup.HidePopup();
  co_await lv::engine::DelayFrame(3);
  if (answer_ == 1) co_return true;

  UIAlertPopupData refusal;
  refusal.message = LocalizationSystem::GetText("cannot_process_without_download_patch");
  refusal.canClose = false;
  alertPopup.SetData(std::move(refusal));
  co_await lv::engine::DelayFrame(3);
  co_return false;
}

void SplashSceneManager::UpdateProgressStepLabel(std::string_view key) { stepLabel = LocalizationSystem::GetText(key); }

void SplashSceneManager::UpdateProgressStepLabel(std::string_view key, std::string_view value) {
  stepLabel = LocalizationSystem::GetTextFormat(key, std::string(value));
}

void SplashSceneManager::UpdateProgressBar(float value) {
  progressText = lv::Format("{0}%", static_cast<int>(value * 100));
  progressSlide = value;
}

void SplashSceneManager::UpdateDownloadSpeed(const std::string& speedText, const std::string& tag,
                                             const std::string& progression) {
  downloadSpeedLabel = LocalizationSystem::GetTextFormat(LocalizeKeyDownloadSpeed, LocalizationSystem::GetText(tag),
                                                         progression, speedText);
}

void SplashSceneManager::ShowAlertAddressableInitializeFailed(eDownloadResult /*result*/, const std::string& errorKey) {
  UIAlertPopupData failure;
  failure.title = LocalizationSystem::GetText("addressable_initialization_failed");
  failure.message = LocalizationSystem::GetText("addressable_initialization_failed");
  if (!errorKey.empty()) failure.message += "\n" + LocalizationSystem::GetText(errorKey);
  failure.canClose = false;
  alertPopup.SetData(std::move(failure));
}

lv::engine::Task<void> SplashSceneManager::GoToStartScene() {
  ResetAddressableNetworkRequest();
  co_await AddressableHelper::LoadSceneAsync(std::string(StartSceneName));
}

void SplashSceneManager::ResetAddressableNetworkRequest() {
  if (auto* system = lv::services::content::ContentSystem::Current()) system->SetUrlTransform(nullptr);
}

}  // namespace Lumaville
