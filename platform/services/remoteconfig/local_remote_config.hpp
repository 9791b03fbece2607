#pragma once
// LocalRemoteConfig: remote configuration in process, fetched from a JSON text or a file (the
// embedded world's remote_config.json), with the check and the fetch failing on demand for tests.
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "services/remoteconfig/remote_config.hpp"

namespace lv::services::remoteconfig {

// A fetch fails with RemoteConfigException when the dependency check has not yet given Available,
// when the file cannot be read, or when the document is not a JSON object (comments and trailing
// commas are allowed). With no latency set, tasks have finished when the call returns. Safe from
// any thread.
class LocalRemoteConfig final : public RemoteConfigService {
 public:
  LocalRemoteConfig();  // the source is the empty document "{}"

  engine::Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
  engine::Task<void> FetchAsync() override;
  bool Activate() override;
  engine::Task<void> FetchAndActivateAsync() override;
  void SetDefaults(boost::json::object defaults) override;
  std::optional<boost::json::value> GetValue(std::string_view key) const override;
  std::vector<std::string> Keys() const override;
  boost::json::object ActiveDocument() const override;

  // ---- the source of the next fetches
  void SetDocumentText(std::string text);
  void SetDocumentFile(std::filesystem::path path);

  // ---- faults
  // What the dependency checks give from now on (Available at first).
  void SetDependencyStatus(DependencyStatus status);
  // The next `times` fetches fail with the message (times < 0: every fetch until cleared).
  void FailFetch(std::string message, int times = 1);
  void ClearFaults();
  // Tasks complete this many frames after the call (0: at once). Needs the task scheduler.
  void SetLatencyFrames(int frames);

  int FetchCount() const;  // fetches attempted

  // The document for a device that fetches it over the network (the device checks its own
  // services): the fetch's faults apply and it counts as a fetch; nothing here changes. Throws
  // RemoteConfigException. Safe from any thread.
  boost::json::object ServeDocument();

  static constexpr std::string_view kNotChecked =
      "The device services were not checked: call CheckAndFixDependenciesAsync before fetching.";

 private:
  DependencyStatus CheckNow();
  void FetchNow();
  boost::json::object ReadSource(bool checkDependencies);
  static engine::Task<DependencyStatus> CheckTask(LocalRemoteConfig* self, int frames);
  static engine::Task<void> FetchTask(LocalRemoteConfig* self, int frames, bool activate);
  int Frames() const;

  mutable std::mutex mutex_;
  std::variant<std::string, std::filesystem::path> source_;
  DependencyStatus dependencyStatus_ = DependencyStatus::Available;
  bool dependenciesReady_ = false;
  std::optional<std::string> fetchFailure_;
  int fetchFailureTimes_ = 0;
  int latencyFrames_ = 0;
  int fetchCount_ = 0;
  std::optional<boost::json::object> fetched_;
  boost::json::object active_;
  boost::json::object defaults_;
};

}  // namespace lv::services::remoteconfig
