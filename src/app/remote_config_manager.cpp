/*
 * Keeps one parsed production block in memory and answers version and status questions from it.
 * FetchDataAsync empties the block first and fills it only after a request without an error and a
 * readable document, so a getter called before a fetch or after a failed one falls back to its
 * default. The getters do not wait for a fetch, so callers await it first.
 */
#include "app/remote_config_manager.hpp"

#include <exception>
#include <memory>
#include <stdexcept>

#include "core/web_request.hpp"
#include "engine/debug.hpp"
#include "net/network_environment.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::Task;

RemoteConfigManager& RemoteConfigManager::Instance() {
  static RemoteConfigManager instance;
  return instance;
}

Task<std::pair<bool, RemoteConfigManager::DependencyStatus>> RemoteConfigManager::CheckAndFixDependenciesAsync() {
  DependencyStatus status = DependencyStatus::Available;
  if (dependencyService_ != nullptr) status = co_await dependencyService_->CheckAndFixDependenciesAsync();
  co_return std::pair<bool, DependencyStatus>(status == DependencyStatus::Available, status);
}

Task<bool> RemoteConfigManager::FetchDataAsync(std::string url) {
  configData_.reset();
  lastFetchUnanswered_ = false;
  std::unique_ptr<WebRequest> request = WebRequest::Get(std::move(url));
  request->timeout = fetchTimeoutSeconds_;
  request->SendWebRequest();
  // The fetch goes on in the first frame that finds the answer in (the request's done flag, read
  // once a frame), so the start-up never waits out an interval after the answer came.
  const WebRequest* sent = request.get();
  // The lambda holds a plain pointer, which stays valid because the request belongs to this
  // coroutine until it ends.
  co_await lv::engine::WaitUntil([sent] { return sent->isDone(); });
  const std::string error = request->error();
  if (!error.empty()) {
    // Only a connection error counts as no answer. The flag is set before the error is reported,
    // and any other error leaves it false.
    lastFetchUnanswered_ = request->result() == WebRequestResult::ConnectionError;
    NetworkEnvironment::ReportException(std::make_exception_ptr(std::runtime_error(error)));
    Debug::LogError(error);
    co_return false;
  }
  try {
    const auto document = lv::json::Parse<RemoteConfigStorageBase>(request->text());
    // A document without a production block parses without an exception, so nothing is logged, yet
    // the fetch still returns false.
    if (document.Data && document.Data->production) configData_ = document.Data->production;
  } catch (const std::exception& failure) {
    Debug::LogError(std::string("The remote configuration cannot be read: ") + failure.what());
  }
  co_return configData_.has_value();
}

RemoteConfigServerStatus RemoteConfigManager::GetStatus() const {
  return configData_ ? configData_->status : RemoteConfigServerStatus{};
}

std::string RemoteConfigManager::GetClientVersion(const std::string& platform) const {
  const std::string* value = configData_ ? configData_->version.Find(platform) : nullptr;
  return value ? *value : std::string(DefaultClientVersion);
}

std::string RemoteConfigManager::GetAssetVersion(const std::string& appVersion, const std::string& prefix) const {
  const std::string* value = configData_ ? configData_->asset.Find(appVersion) : nullptr;
  if (value == nullptr) {
    Debug::LogError("NO asset sub dir defined for " + appVersion + " -> using default value: " +
                    std::string(DefaultAssetVersion));
  }
  // With prefix "p" and version "2.0" without an entry, the result is "p/2.0/1".
  return prefix + "/" + appVersion + "/" + (value ? *value : std::string(DefaultAssetVersion));
}

RemoteConfigManager::MasterdataVersion RemoteConfigManager::GetMasterdataVersion(const std::string& appVersion,
                                                                                 const std::string& prefix) const {
  MasterdataVersion version;
  version.hash = FindMasterdataVersion(appVersion);
  // Tests whether an entry exists, not its content: an empty string in the document counts as a
  // hash and is not logged.
  if (!version.hash) {
    Debug::LogError("NO masterdata version defined for " + appVersion + "!");
  }
  version.path = prefix + "/" + appVersion + "/" + version.hash.value_or("");
  return version;
}

std::optional<std::string> RemoteConfigManager::FindMasterdataVersion(const std::string& appVersion) const {
  const std::string* value = configData_ ? configData_->masterdata.Find(appVersion) : nullptr;
  if (value == nullptr) return std::nullopt;
  return *value;
}

// The address and the timeout go back to their initial values too, so a caller that changed them
// has to set them again.
void RemoteConfigManager::Reset() {
  configData_.reset();
  documentUrl_.clear();
  dependencyService_ = nullptr;
  fetchTimeoutSeconds_ = kDefaultFetchTimeoutSeconds;
  lastFetchUnanswered_ = false;
}

}  // namespace Lumaville
