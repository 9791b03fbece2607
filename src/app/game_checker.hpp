#pragma once
// GameChecker: the splash's start-up checks in five reported steps: the device services, the fetch
// of the remote configuration, the server status, the client version and the hand-over of the
// content path. It shows nothing; every outcome goes to one of its callbacks, and the first failing
// check ends the run.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/tasks.hpp"

namespace Lumaville {

class RemoteConfigManager;

class GameChecker : public std::enable_shared_from_this<GameChecker> {
 public:
  enum class eProcessStep {
    None = 0,
    FetchFirebaseConfig1 = 1,
    FetchFirebaseConfig2 = 2,
    CheckServerStatus = 3,
    CheckGameVersion = 4,
    NextStepCheckPatch = 5,
  };
  static std::string StepName(eProcessStep step);

  static constexpr std::int64_t kStepDelayMs = 180;

  using OnUpdateProcessBar = std::function<void(const std::string& stepName)>;
  using OnPassCheck = std::function<void(const std::string& assetPath)>;
  using OnServerClose = std::function<void(const std::string& message)>;
  using OnClientVersionLower = std::function<void(const std::string& storePage, std::function<void()> next)>;
  using OnFailedFetchRemoteConfig = std::function<void(const std::string& reason)>;

  struct Callbacks {
    OnUpdateProcessBar onUpdateProcessBar;  // none: the steps neither report nor wait
    OnPassCheck onPassCheck;
    OnServerClose onServerClose;
    OnClientVersionLower onClientVersionLower;
    OnFailedFetchRemoteConfig onFailedFetchRemoteConfig;
  };

  // Makes the checker and starts its checks at once (main thread); the checker keeps itself alive
  // until its run ends. remoteConfigUrl is the document's address.
  static std::shared_ptr<GameChecker> Start(Callbacks callbacks, std::string remoteConfigUrl);

  // The version rule: true when the application (appVersion) may run against the remote minimum.
  // Versions of fewer than three parts pass (logged); a part that is not a whole number (also one
  // beyond 32 bits) is skipped.
  static bool CheckGameVersion(std::string_view remote, std::string_view app);
  // The same for the remote minimum of this platform and the application's own version.
  bool CheckGameVersion() const;

  bool IsFinished() const { return finished_; }

 private:
  GameChecker(Callbacks callbacks, std::string remoteConfigUrl);
  static lv::engine::Task<void> Initialize(std::shared_ptr<GameChecker> self);
  static lv::engine::Task<void> PassCheck(std::shared_ptr<GameChecker> self);
  lv::engine::Task<void> UpdateProcess(eProcessStep step);
  // The status's open flag and the message in the player's language.
  std::pair<bool, std::string> CheckGRemoteConfigStatus() const;

  RemoteConfigManager& remoteConfig;
  Callbacks callbacks_;
  std::string remoteConfigUrl_;
  bool finished_ = false;
};

}  // namespace Lumaville
