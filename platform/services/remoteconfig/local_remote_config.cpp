#include "services/remoteconfig/local_remote_config.hpp"

#include <algorithm>
#include <boost/json.hpp>

#include "base/json/document.hpp"
#include "base/json/error.hpp"
#include "engine/file_io.hpp"
#include "engine/tasks/awaiters.hpp"

namespace lv::services::remoteconfig {

namespace {

engine::Task<void> Latency(int frames) {
  if (frames > 0) co_await engine::DelayFrame(frames);
}

}  // namespace

LocalRemoteConfig::LocalRemoteConfig() : source_(std::string("{}")) {}

int LocalRemoteConfig::Frames() const {
  std::lock_guard lock(mutex_);
  return latencyFrames_;
}

engine::Task<DependencyStatus> LocalRemoteConfig::CheckAndFixDependenciesAsync() {
  return CheckTask(this, Frames());
}

engine::Task<DependencyStatus> LocalRemoteConfig::CheckTask(LocalRemoteConfig* self, int frames) {
  co_await Latency(frames);
  co_return self->CheckNow();
}

DependencyStatus LocalRemoteConfig::CheckNow() {
  std::lock_guard lock(mutex_);
  dependenciesReady_ = dependencyStatus_ == DependencyStatus::Available;
  return dependencyStatus_;
}

engine::Task<void> LocalRemoteConfig::FetchAsync() { return FetchTask(this, Frames(), false); }

engine::Task<void> LocalRemoteConfig::FetchAndActivateAsync() {
  return FetchTask(this, Frames(), true);
}

engine::Task<void> LocalRemoteConfig::FetchTask(LocalRemoteConfig* self, int frames,
                                                bool activate) {
  co_await Latency(frames);
  self->FetchNow();
  if (activate) self->Activate();
}

void LocalRemoteConfig::FetchNow() {
  boost::json::object document = ReadSource(true);
  std::lock_guard lock(mutex_);
  fetched_ = std::move(document);
}

boost::json::object LocalRemoteConfig::ServeDocument() { return ReadSource(false); }

boost::json::object LocalRemoteConfig::ReadSource(bool checkDependencies) {
  std::variant<std::string, std::filesystem::path> source;
  {
    std::lock_guard lock(mutex_);
    ++fetchCount_;
    if (checkDependencies && !dependenciesReady_) throw RemoteConfigException(std::string(kNotChecked));
    if (fetchFailure_ && fetchFailureTimes_ != 0) {
      std::string message = *fetchFailure_;
      if (fetchFailureTimes_ > 0 && --fetchFailureTimes_ == 0) fetchFailure_.reset();
      throw RemoteConfigException(message);
    }
    source = source_;
  }
  std::string text;
  if (auto* path = std::get_if<std::filesystem::path>(&source)) {
    try {
      text = engine::File::ReadAllText(*path);
    } catch (const std::exception& e) {
      throw RemoteConfigException(std::string("The remote configuration could not be read: ") +
                                  e.what());
    }
  } else {
    text = std::get<std::string>(source);
  }
  boost::json::value document;
  try {
    document = json::ParseValue(text);
  } catch (const json::JsonError& e) {
    throw RemoteConfigException(std::string("The remote configuration is not valid JSON: ") +
                                e.what());
  }
  if (!document.is_object())
    throw RemoteConfigException("The remote configuration is not a JSON object.");
  return std::move(document.as_object());
}

bool LocalRemoteConfig::Activate() {
  std::lock_guard lock(mutex_);
  if (!fetched_) return false;
  active_ = std::move(*fetched_);
  fetched_.reset();
  return true;
}

void LocalRemoteConfig::SetDefaults(boost::json::object defaults) {
  std::lock_guard lock(mutex_);
  defaults_ = std::move(defaults);
}

std::optional<boost::json::value> LocalRemoteConfig::GetValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  if (auto* v = active_.if_contains(key)) return *v;
  if (auto* v = defaults_.if_contains(key)) return *v;
  return std::nullopt;
}

std::vector<std::string> LocalRemoteConfig::Keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> keys;
  for (const auto& member : active_) keys.emplace_back(member.key());
  for (const auto& member : defaults_) {
    if (!active_.contains(member.key())) keys.emplace_back(member.key());
  }
  return keys;
}

boost::json::object LocalRemoteConfig::ActiveDocument() const {
  std::lock_guard lock(mutex_);
  return active_;
}

void LocalRemoteConfig::SetDocumentText(std::string text) {
  std::lock_guard lock(mutex_);
  source_ = std::move(text);
}

void LocalRemoteConfig::SetDocumentFile(std::filesystem::path path) {
  std::lock_guard lock(mutex_);
  source_ = std::move(path);
}

void LocalRemoteConfig::SetDependencyStatus(DependencyStatus status) {
  std::lock_guard lock(mutex_);
  dependencyStatus_ = status;
}

void LocalRemoteConfig::FailFetch(std::string message, int times) {
  std::lock_guard lock(mutex_);
  fetchFailure_ = std::move(message);
  fetchFailureTimes_ = times;
}

void LocalRemoteConfig::ClearFaults() {
  std::lock_guard lock(mutex_);
  fetchFailure_.reset();
  fetchFailureTimes_ = 0;
  dependencyStatus_ = DependencyStatus::Available;
}

void LocalRemoteConfig::SetLatencyFrames(int frames) {
  std::lock_guard lock(mutex_);
  latencyFrames_ = std::max(frames, 0);
}

int LocalRemoteConfig::FetchCount() const {
  std::lock_guard lock(mutex_);
  return fetchCount_;
}

}  // namespace lv::services::remoteconfig
