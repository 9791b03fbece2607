/*
 * Brings the preload content up to date in one chain of coroutines: catalog update, size query per
 * tag, player confirmation, then the downloads one after another. UpdateAssetCache stores the
 * callbacks and the manifest URL in members, and the later steps read them from there.
 * CheckDependencies hands on a CheckResult whose failure, tags and goOn decide whether
 * DownloadDependencies runs. The awaited operations are polled by UpdateStep, which turns their
 * status into overall progress and speed texts, and failed ones pass through CatchDownloadError to
 * become a result with a localization key. The ready flag is static and is set only in
 * DownloadDependencies, so a refused or failed update can be run again.
 */
#include "content/addressable_update_dependency_cache.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "base/culture.hpp"
#include "base/format.hpp"
#include "content/addressable_helper.hpp"
#include "content/preload_bundle.hpp"
#include "engine/debug.hpp"
#include "services/content/content_errors.hpp"
#include "services/content/http_transfer.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

namespace content = lv::services::content;
using lv::engine::Debug;
using Self = AddressableUpdateDependencyCache;

namespace {

// Keeps number texts the same on every device: with the player's own culture, 1.5 could come out
// with a decimal comma.
const lv::CultureInfo& Invariant() { return lv::CultureInfo::InvariantCulture(); }

content::ContentSystem& System() { return content::ContentSystem::Get(); }

// The message and the inner failure of an exception, as the failure log shows them.
std::pair<std::string, std::string> MessageAndInner(const std::exception_ptr& error) {
  if (!error) return {"", ""};
  try {
    // Rethrowing is how the concrete type behind an exception_ptr is reached. Only the
    // ContentException branch can fill the inner text; the others leave it empty.
    std::rethrow_exception(error);
  } catch (const content::ContentException& e) {
    return {e.Message(), e.InnerText()};
  } catch (const std::exception& e) {
    return {e.what(), ""};
  } catch (...) {
    return {"Unknown exception", ""};
  }
}

}  // namespace

Self::AddressableUpdateDependencyCache() {
  // Each pair is the step's share of the whole bar and the point where the step ends, so an end
  // must equal the previous end plus the share: 0.05, then 0.05 + 0.10 = 0.15, then 0.15 + 0.84 =
  // 0.99, then 1.0. Change a share and the ends after it must move too.
  stepPercentageDefine[eProcessStep::None] = {0.0f, 0.0f};
  stepPercentageDefine[eProcessStep::PreparingCatalog] = {0.05f, 0.05f};
  stepPercentageDefine[eProcessStep::CheckingUpdate] = {0.10f, 0.15f};
  stepPercentageDefine[eProcessStep::Downloading] = {0.84f, 0.99f};
  stepPercentageDefine[eProcessStep::Finishing] = {0.01f, 1.0f};
}

std::string Self::StepName(eProcessStep step) {
  switch (step) {
    case eProcessStep::None:
      return "None";
    case eProcessStep::PreparingCatalog:
      return "PreparingCatalog";
    case eProcessStep::CheckingUpdate:
      return "CheckingUpdate";
    case eProcessStep::Downloading:
      return "Downloading";
    case eProcessStep::Finishing:
      return "Finishing";
  }
  // Reached only by a value outside the enumerators, which is shown as its number.
  return std::to_string(static_cast<int>(step));
}

lv::engine::Task<Self::AddressableDownloadResult> Self::UpdateAssetCache(OnUpdateProgress onProgress,
                                                                         OnUpdateStep onStep,
                                                                         OnUpdateDownloadSpeed onSpeed,
                                                                         WaitForUserConfirmDownload waitForConfirm,
                                                                         std::string bundleSizeFileUrl) {
  // The flag is shared by every instance, so after one successful run another object returns here
  // too, without storing or calling any callback.
  if (isAddressableReady) {
    const AddressableDownloadResult ready{eDownloadResult::NoUpdate, ""};
    co_return ready;
  }
  onUpdateProgress = std::move(onProgress);
  onUpdateStep = std::move(onStep);
  onUpdateDownloadSpeed = std::move(onSpeed);
  waitForUserConfirmDownload = std::move(waitForConfirm);
  bundleSizeUrl = std::move(bundleSizeFileUrl);
  downloadSize = 0;

  auto update = System().UpdateCatalogs(true, true);
  std::vector<std::string> noTexts;
  co_await UpdateStep(eProcessStep::PreparingCatalog, update, 0.0f, 1.0f, noTexts);
  if (update.Status() == content::AsyncOperationStatus::Failed) {
    // Without the current catalog the content cannot be known up to date.
    const AddressableDownloadResult failure = CatchDownloadError(update.OperationException(), CatalogErrorKey);
    co_return failure;
  }

  CheckResult check = co_await CheckDependencies();
  // Must be tested before goOn: a failed check leaves goOn false, and would otherwise be reported
  // as a download the player refused.
  if (check.failure) co_return *check.failure;
  if (check.goOn) {
    // The tag list may be empty here. DownloadDependencies then downloads nothing, marks the
    // content ready and answers NoUpdate.
    AddressableDownloadResult result = co_await DownloadDependencies(check.tags);
    co_return result;
  }
  const AddressableDownloadResult refused{eDownloadResult::RejectDownload, ""};
  co_return refused;
}

// Follows one operation until it is done, mapping its own 0 to 1 progress into the slice from
// subPercentStart to subPercentMax of the step. The handle and the texts are taken by value, so
// the coroutine owns its copies while suspended. It returns nothing about success: the caller has
// to check the handle's status afterwards.
lv::engine::Task<void> Self::UpdateStep(eProcessStep step, content::OperationHandle operation, float subPercentStart,
                                        float subPercentMax, std::vector<std::string> textArgs) {
  currentStep = step;
  if (onUpdateStep) onUpdateStep(StepName(step));
  // Relies on the steps being numbered without gaps in running order, since the previous step's
  // end is where this one starts.
  const auto previous = static_cast<eProcessStep>(static_cast<int>(step) - 1);
  const float base = stepPercentageDefine[previous].second;
  const float share = stepPercentageDefine[step].first;
  // An unknown size (-1) or a size of 0 switches the speed readout off; progress is still
  // reported.
  const bool hasSize = downloadSize >= 1;
  const auto started = std::chrono::steady_clock::now();
  const float width = subPercentMax - subPercentStart;
  // An operation that is already done skips the loop, so it announces its step but reports no
  // progress.
  while (!operation.IsDone()) {
    const content::DownloadStatus status = operation.GetDownloadStatus();
    const float percent = status.Percent();
    // For the second of four tags, half downloaded: base 0.15, share 0.84, slice 0.25 to 0.5,
    // giving 0.15 + 0.84 * (0.25 + 0.5 * 0.25) = 0.465.
    Progress(base + share * (subPercentStart + percent * width));
    if (hasSize && step == eProcessStep::Downloading && percent < 0.99f && onUpdateDownloadSpeed) {
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      // Capped at the size from the manifest. The speed is an average since this operation began,
      // not a momentary rate: 5242880 bytes after 2 seconds show as "(2.5 MB/s)". The guard on
      // elapsed avoids a division by zero.
      const double bytes = static_cast<double>(std::min(downloadSize, status.downloadedBytes));
      const double speed = elapsed > 0 ? bytes / byteToMB / elapsed : 0.0;
      onUpdateDownloadSpeed(lv::Format(Invariant(), "({0:F1} MB/s)", speed), textArgs.size() > 0 ? textArgs[0] : "",
                            textArgs.size() > 1 ? textArgs[1] : "");
    }
    co_await lv::engine::Delay(DelayDownloadProgressDisplay);
  }
}

// The variant for a step without an operation to poll; with isMaxProgress the bar jumps to the end
// of the step, which is 1.0 for Finishing.
void Self::UpdateStep(eProcessStep step, bool isMaxProgress) {
  currentStep = step;
  if (onUpdateStep) onUpdateStep(StepName(step));
  if (isMaxProgress) Progress(stepPercentageDefine[step].second);
}

lv::engine::Task<Self::CheckResult> Self::CheckDependencies() {
  CheckResult check = co_await GetKeyToDownloadDependencies();
  if (check.failure) co_return check;
  // Nothing to download: the player is not asked and the manifest is not fetched.
  if (check.tags.empty()) {
    UpdateStep(eProcessStep::Finishing, true);
    check.goOn = true;
    co_return check;
  }
  const std::int64_t size = co_await GetBundleFileSize(check.tags, false);
  downloadSize = size;
  // A manifest that could not be read gives no size: say so rather than show an empty size.
  const std::string sizeText =
      size < 0 ? LocalizationSystem::GetText(UnknownDownloadSizeKey) : GetDownloadSizeText(size, false);
  check.goOn = true;
  // Without a confirm callback the download goes ahead unasked.
  if (waitForUserConfirmDownload) {
    const bool answer = co_await waitForUserConfirmDownload(sizeText);
    check.goOn = answer;
  }
  co_return check;
}

// Asks tag by tag and stops at the first size that fails, so a result with a failure may hold only
// some of the tags.
lv::engine::Task<Self::CheckResult> Self::GetKeyToDownloadDependencies() {
  CheckResult check;
  for (const std::string& tag : PreloadBundle::SubGroups) {
    auto size = System().GetDownloadSize(tag);
    std::vector<std::string> noTexts;
    co_await UpdateStep(eProcessStep::CheckingUpdate, size, 0.0f, 1.0f, noTexts);
    if (size.Status() != content::AsyncOperationStatus::Succeeded) {
      // A size that cannot be told is no "up to date".
      check.failure = CatchDownloadError(size.OperationException(), tag);
      size.Release();
      co_return check;
    }
    // The result is read before the handle is released, just as the exception is in the failure
    // branch above.
    const std::int64_t bytes = size.Result();
    size.Release();
    if (bytes < 1) {
      Debug::Log(tag + ": is up to date.");
    } else {
      Debug::Log(tag + " has update. Uncompressed load size : " +
                 lv::Format(Invariant(), "{0:0.0}", static_cast<double>(bytes) / byteToMB) + "MB");
      check.tags.push_back(tag);
    }
  }
  co_return check;
}

// Returns the sum in bytes, or -1 when the manifest cannot be fetched or parsed; 0 stays a real
// answer, meaning that no row matched.
lv::engine::Task<std::int64_t> Self::GetBundleFileSize(std::vector<std::string> downloadKeys, bool getAllBundle) {
  std::int64_t total = 0;
  Debug::Log(lv::Format(Invariant(), "GetBundleFileSize: {0}, list = {1}, getAllBundle = {2}",
                        content::RedactUrl(bundleSizeUrl), static_cast<int>(downloadKeys.size()), getAllBundle));
  // The manifest lies beside the bundles, on the content system's host.
  content::HttpRequestOptions options;
  // Current may give null, and the request then goes out with default options.
  if (const content::ContentSystem* system = content::ContentSystem::Current()) {
    options.inProcessHost = system->Settings().inProcessHost;
  }
  content::HttpResponse response = co_await content::HttpGetAsync(bundleSizeUrl, std::move(options));
  if (!response.ok) {
    Debug::LogError("Couldn't find downloaded size..");
    co_return -1;
  }
  std::vector<BundleKeyManifest> rows;
  try {
    rows = lv::json::Parse<std::vector<BundleKeyManifest>>(response.body);
  } catch (const std::exception& e) {
    Debug::LogError(lv::Format("Cannot GetBundleFileSize: {0} >> {1}", std::string(e.what()), std::string()));
    co_return -1;  // an unreadable manifest gives no size at all
  }
  if (getAllBundle) {
    for (const BundleKeyManifest& row : rows) total += row.size;
    co_return total;
  }
  for (const std::string& tag : downloadKeys) {
    const std::string groupName = AddressableHelper::TagNameToGroupName(tag);
    for (const BundleKeyManifest& row : rows) {
      // The match is exact and case-sensitive, and a group can have several rows, one per bundle,
      // which are added up. A tag without rows adds nothing.
      if (row.group == groupName) total += row.size;
    }
  }
  co_return total;
}

lv::engine::Task<Self::AddressableDownloadResult> Self::DownloadDependencies(std::vector<std::string> downloadKeys) {
  if (downloadKeys.empty()) {
    isAddressableReady = true;
    const AddressableDownloadResult nothing{eDownloadResult::NoUpdate, ""};
    co_return nothing;
  }
  const std::size_t n = downloadKeys.size();
  // Every tag gets an equal slice of the bar whatever its size: with four tags each has 0.25, and
  // the third runs from 0.5 to 0.75.
  const float each = 1.0f / static_cast<float>(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::string key = downloadKeys[i];
    auto handle = System().DownloadDependencies(key, false);
    std::vector<std::string> texts{key,
                                   lv::Format(Invariant(), "{0}/{1}", static_cast<int>(i + 1), static_cast<int>(n))};
    const float start = each * static_cast<float>(i);
    const float end = each * static_cast<float>(i + 1);
    co_await UpdateStep(eProcessStep::Downloading, handle, start, end, texts);
    if (!handle.Succeeded()) {
      // Taken before Release, because the exception is reached through the handle. The first
      // failing tag ends the update and leaves the ready flag unset.
      const std::exception_ptr error = handle.OperationException();
      handle.Release();
      const AddressableDownloadResult failure = CatchDownloadError(error, key);
      co_return failure;
    }
    handle.Release();
  }
  Debug::Log("All dependencies downloaded successfully. Releasing...");
  UpdateStep(eProcessStep::Finishing, true);
  isAddressableReady = true;
  const AddressableDownloadResult success{eDownloadResult::DownloadSuccess, ""};
  co_return success;
}

Self::AddressableDownloadResult Self::CatchDownloadError(const std::exception_ptr& exception,
                                                         std::string_view errorKey) {
  const std::string fullText = content::FullTextOf(exception);
  const auto [message, inner] = MessageAndInner(exception);
  Debug::LogError(lv::Format(
      "Failed to download dependencies: ({0})\n>> exception:: {1}\n>> message:: {2}\n>> innerException:: {3}",
      std::string(errorKey), fullText, message, inner));

  // Classification is by plain text search, so these strings must match the wording of the
  // transfer errors exactly. The first match wins, and a text that matches none, an empty one
  // included, becomes UncaughtError.
  auto has = [&fullText](std::string_view part) { return fullText.find(part) != std::string::npos; };
  // Content missing on the host: a host that forbids the path, or one that does not have it.
  if (has("ProtocolError : HTTP/1.1 403") || has("ProtocolError : HTTP/1.1 404")) {
    return {eDownloadResult::AssetNotExist, "addressable_failed_remote_path_mismatch"};
  }
  if (has("Cannot connect to destination host") || has("Cannot resolve destination host")) {
    return {eDownloadResult::InternetProblem, "addressable_failed_connection"};
  }
  if (has("Unable to write data")) return {eDownloadResult::NoDiskSpace, "addressable_failed_disk_space"};
  return {eDownloadResult::UncaughtError, "addressable_failed_uncaught"};
}

void Self::ClearDependencyCache() {
  // A copy, because the groups are appended to it; the shared SubGroups list is also the one the
  // update walks.
  std::vector<std::string> keys = PreloadBundle::SubGroups;
  keys.insert(keys.end(), PreloadBundle::Groups.begin(), PreloadBundle::Groups.end());
  Debug::Log(lv::Format(Invariant(), "ClearDependencyCacheAsync count: {0}", static_cast<int>(keys.size())));
  for (const std::string& key : keys) (void)System().ClearDependencyCache(key, true);
}

// Picks the largest unit that the size reaches and shows one decimal: 1023 gives "1023.0 B", 1024
// gives "1.0 KB", and 1572864 / 1048576 gives "1.5 MB". Negative sizes are treated like 0.
std::string Self::GetDownloadSizeText(std::int64_t bytes, bool showValueOfZero) {
  float value = static_cast<float>(bytes);
  std::string unit;
  if (value >= static_cast<float>(byteToGB)) {
    value = static_cast<float>(value / byteToGB);
    unit = "GB";
  } else if (bytes > 1048575) {
    value = static_cast<float>(value / byteToMB);
    unit = "MB";
  } else if (bytes > 1023) {
    value = static_cast<float>(value / byteToKB);
    unit = "KB";
  } else if (bytes < 1) {
    return showValueOfZero ? "0 KB" : "";
  } else {
    unit = "B";
  }
  return lv::Format(Invariant(), "{0:0.0}", value) + " " + unit;
}

}  // namespace Lumaville
