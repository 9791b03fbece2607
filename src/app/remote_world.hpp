#pragma once
// RemoteWorld: the services of a world process reached over the network, as a client fills its
// environment from them: the game server over HTTP and WebSocket, and the network forms of the
// identity, cloud functions and remote configuration; the content host's address and the device
// account's client id come from the world's discovery endpoint.
#include <filesystem>
#include <memory>
#include <string>

#include "services/voice/voice_settings.hpp"
#include "services/world_services.hpp"

namespace lv::services {
namespace functions {
class NetworkFunctionsService;
}
namespace identity {
class NetworkIdentityService;
class ProviderTokenIssuer;
}  // namespace identity
namespace net {
class RemoteGameServer;
}
namespace remoteconfig {
class NetworkRemoteConfig;
}
namespace voice {
class SocketVoiceRelay;
}
}  // namespace lv::services

namespace Lumaville {

struct RemoteWorldSettings {
  std::string url;  // "http://127.0.0.1:PORT"
  // Where this device keeps its signed-in user (the identity's refresh token: owner-only).
  std::filesystem::path deviceFolder;
  // The key the device's sign-in providers sign with, the world's own (a secret); empty: a key of
  // this run, which the world does not accept (only the anonymous sign-in works).
  std::string providerKey;
  // The voice service's settings of this device (its key signs the log-in).
  lv::services::voice::VoiceOptions voice;
};

class RemoteWorld {
 public:
  // Asks the world for its content host's address; std::runtime_error when it cannot be reached or
  // does not answer as a world.
  explicit RemoteWorld(RemoteWorldSettings settings);
  ~RemoteWorld();
  RemoteWorld(const RemoteWorld&) = delete;
  RemoteWorld& operator=(const RemoteWorld&) = delete;

  lv::services::WorldServices Services();
  const std::string& Url() const { return settings_.url; }
  const std::string& ContentUrl() const { return contentUrl_; }

 private:
  RemoteWorldSettings settings_;
  std::string contentUrl_;
  std::string deviceAccountClientId_;
  std::unique_ptr<lv::services::net::RemoteGameServer> gameServer_;
  std::unique_ptr<lv::services::identity::NetworkIdentityService> identity_;
  std::unique_ptr<lv::services::functions::NetworkFunctionsService> functions_;
  std::unique_ptr<lv::services::remoteconfig::NetworkRemoteConfig> remoteConfig_;
  std::shared_ptr<lv::services::identity::ProviderTokenIssuer> providerTokens_;
  std::shared_ptr<lv::services::voice::SocketVoiceRelay> voiceChannels_;
};

}  // namespace Lumaville
