/*
 * Runs the start-up checks as one coroutine, where each step reports itself, waits briefly and
 * then either goes on or hands the outcome to a callback. Start launches Initialize, which goes
 * through the device services, the configuration fetch, the server status and the version, in that
 * order, since the last two read what the fetch brought. PassCheck is the shared ending: it is
 * reached directly when the version is accepted, or later through the continuation given to the
 * version callback.
 */
#include "app/game_checker.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "app/remote_config_manager.hpp"
#include "base/culture.hpp"
#include "base/text.hpp"
#include "core/config.hpp"
#include "engine/debug.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::Task;

std::string GameChecker::StepName(eProcessStep step) {
  switch (step) {
    case eProcessStep::None: return "None";
    case eProcessStep::FetchFirebaseConfig1: return "FetchFirebaseConfig1";
    case eProcessStep::FetchFirebaseConfig2: return "FetchFirebaseConfig2";
    case eProcessStep::CheckServerStatus: return "CheckServerStatus";
    case eProcessStep::CheckGameVersion: return "CheckGameVersion";
    case eProcessStep::NextStepCheckPatch: return "NextStepCheckPatch";
  }
  // Reached only for a value outside the enumeration, which is reported as its number.
  return std::to_string(static_cast<int>(step));
}

GameChecker::GameChecker(Callbacks callbacks, std::string remoteConfigUrl)
    : remoteConfig(RemoteConfigManager::Instance()),
      callbacks_(std::move(callbacks)),
      remoteConfigUrl_(std::move(remoteConfigUrl)) {}

std::shared_ptr<GameChecker> GameChecker::Start(Callbacks callbacks, std::string remoteConfigUrl) {
  // The constructor is private, so make_shared cannot reach it and the object is made with new.
  std::shared_ptr<GameChecker> checker(new GameChecker(std::move(callbacks), std::move(remoteConfigUrl)));
  Initialize(checker).Forget();
  return checker;
}

// The report goes out before the wait, so the step's name can be shown ahead of its work. A full
// pass reports five steps and so waits 5 x 180 = 900 ms on top of the checks themselves.
Task<void> GameChecker::UpdateProcess(eProcessStep step) {
  if (!callbacks_.onUpdateProcessBar) co_return;
  callbacks_.onUpdateProcessBar(StepName(step));
  co_await lv::engine::Delay(kStepDelayMs);
}

// The shared pointer is taken by value so that it lives in the coroutine's frame. This keeps the
// checker and its callbacks alive across the waits.
Task<void> GameChecker::Initialize(std::shared_ptr<GameChecker> self) {
  co_await self->UpdateProcess(eProcessStep::FetchFirebaseConfig1);
  const auto dependencies = co_await self->remoteConfig.CheckAndFixDependenciesAsync();
  if (!dependencies.first) {
    // Set before the callback, so a handler that asks IsFinished already sees the run as over.
    self->finished_ = true;
    const std::string reason =
        "01:" + lv::services::remoteconfig::DependencyStatusName(dependencies.second);
    if (self->callbacks_.onFailedFetchRemoteConfig) self->callbacks_.onFailedFetchRemoteConfig(reason);
    co_return;
  }

  co_await self->UpdateProcess(eProcessStep::FetchFirebaseConfig2);
  const bool fetched = co_await self->remoteConfig.FetchDataAsync(self->remoteConfigUrl_);
  if (!fetched) {
    self->finished_ = true;
    if (self->callbacks_.onFailedFetchRemoteConfig) self->callbacks_.onFailedFetchRemoteConfig("02:FetchDataFailed");
    co_return;
  }

  co_await self->UpdateProcess(eProcessStep::CheckServerStatus);
  const std::pair<bool, std::string> status = self->CheckGRemoteConfigStatus();
  if (!status.first) {
    self->finished_ = true;
    if (self->callbacks_.onServerClose) self->callbacks_.onServerClose(status.second);
    co_return;
  }

  co_await self->UpdateProcess(eProcessStep::CheckGameVersion);
  if (self->CheckGameVersion()) {
    co_await PassCheck(self);
    co_return;
  }
  self->finished_ = true;
  if (self->callbacks_.onClientVersionLower) {
    // The continuation holds the checker weakly, as the run's own reference ends with this
    // coroutine. Whoever wants the player to go on past the version notice must keep the pointer
    // from Start, otherwise calling next does nothing.
    std::weak_ptr<GameChecker> weak = self;
    std::function<void()> next = [weak] {
      if (auto checker = weak.lock()) PassCheck(checker).Forget();
    };
    self->callbacks_.onClientVersionLower(Config::StoreUrl(), std::move(next));
  }
}

Task<void> GameChecker::PassCheck(std::shared_ptr<GameChecker> self) {
  co_await self->UpdateProcess(eProcessStep::NextStepCheckPatch);
  // On the route through next this flag was already true while the step above was waiting, so
  // IsFinished alone does not mean that onPassCheck has been called.
  self->finished_ = true;
  const std::string assetPath =
      self->remoteConfig.GetAssetVersion(Config::ApplicationVersion(), Config::ServerString());
  if (self->callbacks_.onPassCheck) self->callbacks_.onPassCheck(assetPath);
}

std::pair<bool, std::string> GameChecker::CheckGRemoteConfigStatus() const {
  const RemoteConfigServerStatus status = remoteConfig.GetStatus();
  const bool thai = LocalizationSystem::GetCurrentLanguage() == LocalizationSystem::Language::Thai;
  // Thai players get the Thai message and other languages the English one. There is no fallback
  // between the two: a missing message becomes empty text.
  const std::optional<std::string>& message = thai ? status.message_th : status.message_en;
  return {status.open, message.value_or("")};
}

bool GameChecker::CheckGameVersion() const {
  const std::string remote = remoteConfig.GetClientVersion(Config::GetBuildTarget());
  return CheckGameVersion(remote, Config::ApplicationVersion());
}

bool GameChecker::CheckGameVersion(std::string_view remote, std::string_view app) {
  Debug::Log("Remote Version : " + std::string(remote));
  const std::vector<std::string> remoteParts = lv::Split(remote, '.');
  if (remoteParts.size() < 3) {
    Debug::LogError("Remote Config Subversion Incorrect format [0.0.0]");
    return true;
  }
  Debug::Log("Game Version : " + std::string(app));
  const std::vector<std::string> appParts = lv::Split(app, '.');
  if (appParts.size() < 3) {
    Debug::LogError("Game Subversion Incorrect format [0.0.0]");
    return true;
  }
  // Parts are compared from the left and the first decisive one settles it. Remote 1.4.0 against
  // application 1.3.9 ties on 1, then 3 < 4 refuses it. Remote 1.2.9 against 1.3.0 is accepted at
  // the second part, so the 9 is not looked at. Equal versions run through to the final true.
  for (std::size_t i = 0; i < remoteParts.size(); ++i) {
    // A position the application's version lacks counts as not a whole number.
    if (i >= appParts.size()) continue;
    const std::optional<std::int32_t> r = lv::TryParseInt32(remoteParts[i]);
    const std::optional<std::int32_t> a = lv::TryParseInt32(appParts[i]);
    if (!r || !a) continue;
    if (i < 2 && *r < *a) return true;
    if (*a < *r) return false;
  }
  return true;
}

}  // namespace Lumaville
