#pragma once
// AddressableUpdateDependencyCache: the content update of the start-up. It updates the catalogs,
// asks for each of the 26 preload tags how much is still to download, sums the tags' bundles in
// the bundle-size manifest on the content host, asks the player to confirm that size, downloads
// tag by tag with progress and speed readouts, and reports one of seven results.
//
// Unlike a plain reading of the update's steps, a failed catalog update or size request is a
// failure shown to the player (never "up to date" with content missing), and a manifest that
// cannot be read gives an explicit unknown-size text instead of an empty one.
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/json.hpp"
#include "engine/tasks.hpp"
#include "services/content/content_system.hpp"

namespace Lumaville {

class AddressableUpdateDependencyCache {
 public:
  enum class eProcessStep { None = 0, PreparingCatalog = 1, CheckingUpdate = 2, Downloading = 3, Finishing = 4 };
  enum class eDownloadResult {
    NoUpdate = 0,
    DownloadSuccess = 1,
    RejectDownload = 2,
    AssetNotExist = 3,
    InternetProblem = 4,
    NoDiskSpace = 5,
    UncaughtError = 6,
  };
  struct AddressableDownloadResult {
    eDownloadResult result = eDownloadResult::NoUpdate;
    std::string errorMessage;  // a localization key for a failure, "" otherwise
    bool operator==(const AddressableDownloadResult&) const = default;
  };
  // One row of the bundle-size manifest.
  struct BundleKeyManifest {
    std::string group;
    std::string bundle;
    std::int64_t size = 0;
  };

  using OnUpdateProgress = std::function<void(float value)>;
  using OnUpdateStep = std::function<void(const std::string& stepName)>;
  using OnUpdateDownloadSpeed =
      std::function<void(const std::string& speedText, const std::string& tag, const std::string& counter)>;
  using WaitForUserConfirmDownload = std::function<lv::engine::Task<bool>(std::string sizeText)>;

  static constexpr double byteToKB = 1024.0;
  static constexpr double byteToMB = 1048576.0;
  static constexpr double byteToGB = 1073741824.0;
  static constexpr int DelayDownloadProgressDisplay = 100;  // milliseconds
  static constexpr std::string_view RemoveString = "g_";
  // The text shown instead of a size when the manifest cannot be read.
  static constexpr std::string_view UnknownDownloadSizeKey = "download_size_unknown";
  // The key a failed catalog update is reported under.
  static constexpr std::string_view CatalogErrorKey = "catalog";

  AddressableUpdateDependencyCache();

  // The whole update; returns (NoUpdate, "") at once once the content is ready in this process.
  lv::engine::Task<AddressableDownloadResult> UpdateAssetCache(OnUpdateProgress onUpdateProgress,
                                                               OnUpdateStep onUpdateStep,
                                                               OnUpdateDownloadSpeed onUpdateDownloadSpeed,
                                                               WaitForUserConfirmDownload waitForUserConfirmDownload,
                                                               std::string bundleSizeFileUrl);

  // Clears the cached bundles of the 26 tags and the 12 groups (started, not awaited).
  static void ClearDependencyCache();
  // "1.5 MB", "1023.0 B"; "0 KB" (showValueOfZero) or "" below one byte.
  static std::string GetDownloadSizeText(std::int64_t bytes, bool showValueOfZero);
  // The result of a failed step: the failure logged, then classified by its full text.
  static AddressableDownloadResult CatchDownloadError(const std::exception_ptr& exception, std::string_view errorKey);
  static bool IsAddressableReady() { return isAddressableReady; }
  static std::string StepName(eProcessStep step);
  static void ResetForTests() { isAddressableReady = false; }

  std::map<eProcessStep, std::pair<float, float>> stepPercentageDefine;  // share, end of the step
  OnUpdateProgress onUpdateProgress;
  OnUpdateDownloadSpeed onUpdateDownloadSpeed;
  OnUpdateStep onUpdateStep;
  WaitForUserConfirmDownload waitForUserConfirmDownload;
  eProcessStep currentStep = eProcessStep::None;
  std::int64_t downloadSize = 0;
  std::string bundleSizeUrl;

 private:
  struct CheckResult {
    bool goOn = false;
    std::vector<std::string> tags;
    std::optional<AddressableDownloadResult> failure;
  };

  lv::engine::Task<void> UpdateStep(eProcessStep step, lv::services::content::OperationHandle operation,
                                    float subPercentStart, float subPercentMax, std::vector<std::string> textArgs);
  void UpdateStep(eProcessStep step, bool isMaxProgress);
  lv::engine::Task<CheckResult> CheckDependencies();
  lv::engine::Task<CheckResult> GetKeyToDownloadDependencies();
  lv::engine::Task<std::int64_t> GetBundleFileSize(std::vector<std::string> downloadKeys, bool getAllBundle);
  lv::engine::Task<AddressableDownloadResult> DownloadDependencies(std::vector<std::string> downloadKeys);
  void Progress(float value) const {
    if (onUpdateProgress) onUpdateProgress(value);
  }

  static inline bool isAddressableReady = false;
};

LV_JSON_STRUCT(AddressableUpdateDependencyCache::BundleKeyManifest, (), (group, bundle, size))

}  // namespace Lumaville
