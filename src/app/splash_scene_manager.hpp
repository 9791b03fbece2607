#pragma once
// SplashSceneManager: the splash scene's behaviour. Here its content-update part: it initialises
// the content system, runs the content update with the progress bar, step label and download
// readout, asks the player to confirm the download size in the alert popup, and then
// goes on to the start scene or shows the content failure that cannot be closed. The widgets are
// kept as the texts and values they show.
#include <optional>
#include <string>
#include <string_view>

#include "content/addressable_update_dependency_cache.hpp"
#include "engine/component.hpp"
#include "engine/tasks.hpp"
#include "ui/state/navigator_state.hpp"
#include "ui/state/alert_popup_state.hpp"

namespace Lumaville {

class SplashSceneManager : public lv::engine::Behaviour {
 public:
  using eDownloadResult = AddressableUpdateDependencyCache::eDownloadResult;

  static constexpr std::string_view LocalizeKeyDownloadSpeed = "downloaded_total_and_speed";
  static constexpr std::string_view StartSceneName = "StartGame";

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
  // Loads the start scene.
  lv::engine::Task<void> GoToStartScene();
  // Removes the content system's rewriting of download addresses.
  void ResetAddressableNetworkRequest();

  // What the splash shows: its alerts in the navigator's one alert popup.
  AlertPopupState& alertPopup = NavigatorState::AlertPopup();
  bool loadingPanelVisible = false;
  bool progressVisible = false;
  float progressSlide = 0;
  std::string progressText;
  std::string stepLabel;
  std::string downloadSpeedLabel;
  AddressableUpdateDependencyCache addressableUpdateDependencyCache;
  // The outcome of the last update.
  std::optional<AddressableUpdateDependencyCache::AddressableDownloadResult> updateResult;

 private:
  int answer_ = 0;  // 0 none yet, 1 confirmed, 2 cancelled
};

}  // namespace Lumaville
