#pragma once
// RemoteConfigManager: the remote-configuration document of this run. The splash fetches it over
// HTTP once per pass; the start-up checks read the server status, the lowest client version and
// the content path, the master-data check reads the master-data version and its hash.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/remote_config_records.hpp"
#include "engine/tasks.hpp"
#include "services/remoteconfig/remote_config.hpp"

namespace Lumaville {

class RemoteConfigManager {
 public:
  using DependencyStatus = lv::services::remoteconfig::DependencyStatus;

  static constexpr std::string_view DefaultClientVersion = "1.0.0";
  static constexpr std::string_view DefaultAssetVersion = "1";
  // The longest a fetch waits for its answer (a stalled request fails the fetch).
  static constexpr int kDefaultFetchTimeoutSeconds = 20;

  static RemoteConfigManager& Instance();

  // The device services' check and repair (the platform's service); without a service the check
  // reports the services available.
  void SetDependencyService(lv::services::remoteconfig::RemoteConfigService* service) { dependencyService_ = service; }
  void SetFetchTimeoutSeconds(int seconds) { fetchTimeoutSeconds_ = seconds; }
  // The document's address on the game server's HTTP proxy (a setting of the client's build).
  void SetDocumentUrl(std::string url) { documentUrl_ = std::move(url); }
  const std::string& DocumentUrl() const { return documentUrl_; }

  // (ok, status): ok exactly when the services are available.
  lv::engine::Task<std::pair<bool, DependencyStatus>> CheckAndFixDependenciesAsync();
  // GETs the document at url and keeps its production block; true when the request succeeded and
  // the block was read. The held block is dropped when the fetch starts. The manager outlives it.
  lv::engine::Task<bool> FetchDataAsync(std::string url);
  // True when the last fetch failed without an answer (the host refused, could not be reached or
  // timed out); false after an answer, also a refusal or an unreadable one.
  bool LastFetchUnanswered() const { return lastFetchUnanswered_; }

  // The getters read the block of the last successful fetch (defaults without one).
  RemoteConfigServerStatus GetStatus() const;
  // version[platform], or DefaultClientVersion.
  std::string GetClientVersion(const std::string& platform) const;
  // prefix/appVersion/asset[appVersion] (DefaultAssetVersion without an entry, logged).
  std::string GetAssetVersion(const std::string& appVersion, const std::string& prefix) const;
  struct MasterdataVersion {
    std::string path;                 // prefix/appVersion/value ("" without an entry)
    std::optional<std::string> hash;  // the value itself; absent without an entry (logged)
  };
  MasterdataVersion GetMasterdataVersion(const std::string& appVersion, const std::string& prefix) const;
  // masterdata[appVersion] without the log line (the master-data check's lookup).
  std::optional<std::string> FindMasterdataVersion(const std::string& appVersion) const;

  const std::optional<RemoteConfigVersionData>& configData() const { return configData_; }
  // Drops the held block and the service (tests and the client's unwiring).
  void Reset();

 private:
  std::optional<RemoteConfigVersionData> configData_;
  lv::services::remoteconfig::RemoteConfigService* dependencyService_ = nullptr;
  int fetchTimeoutSeconds_ = kDefaultFetchTimeoutSeconds;
  bool lastFetchUnanswered_ = false;
  std::string documentUrl_;
};

}  // namespace Lumaville
