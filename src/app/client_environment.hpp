#pragma once
// ClientEnvironment: the platform services the client runs on, handed to the composition root and
// the start-up by whoever assembles the process (the game-server backend, identity, cloud
// functions, the device's sign-in providers, crash reporting, device facts, reachability, remote configuration, the content host's
// address, analytics and voice chat with its settings). The client never names the world behind them. Every service must
// outlive the wired client.
#include <memory>
#include <string>

#include "services/voice/voice_settings.hpp"

namespace lv::services {
namespace analytics {
class AnalyticsService;
}
namespace crash {
class CrashReporter;
}
namespace device {
class DeviceInfo;
class Reachability;
}  // namespace device
namespace functions {
class FunctionsService;
}
namespace gameserver {
class GameServerApi;
}
namespace identity {
class IdentityService;
}
namespace remoteconfig {
class RemoteConfigService;
}
namespace social {
class DeviceAccountSignIn;
class PlatformIdSignIn;
class SocialNetworkSdk;
}  // namespace social
namespace voice {
class VoiceService;
}
namespace web {
class InProcessHost;
}
}  // namespace lv::services

namespace Lumaville {

struct ClientEnvironment {
  // Answers the game-server client's calls (the in-process server, or a transport).
  lv::services::gameserver::GameServerApi* gameServer = nullptr;
  lv::services::identity::IdentityService* identity = nullptr;
  // The device's sign-in providers; each may be null: that sign-in gives no account.
  lv::services::social::SocialNetworkSdk* socialNetwork = nullptr;
  lv::services::social::DeviceAccountSignIn* deviceAccount = nullptr;
  lv::services::social::PlatformIdSignIn* platformId = nullptr;
  // The web client id the device-account sign-in asks its id token for.
  std::string deviceAccountClientId;
  lv::services::functions::FunctionsService* functions = nullptr;
  std::shared_ptr<lv::services::crash::CrashReporter> crashReporter;  // may be null: nothing recorded
  lv::services::device::DeviceInfo* deviceInfo = nullptr;             // may be null: empty device facts
  std::shared_ptr<const lv::services::device::Reachability> reachability;
  lv::services::remoteconfig::RemoteConfigService* remoteConfig = nullptr;
  // The content host's root address without the closing "/" (the master data's download host).
  std::string contentUrl;
  // The content host when it runs in this process: the requests of its addresses (the content,
  // the remote-configuration document, the board media) are answered there without a connection.
  // Null: every request goes over the network.
  lv::services::web::InProcessHost* contentHost = nullptr;
  // A folder of local data files that stand in for the shipped ones of the same path (the board
  // records that name the content host's media); empty: the shipped files only.
  std::string localDataOverlay;
  // Where the remote-configuration document is served (an HTTP GET of
  // NetworkService::RemoteConfigUrl): host[:port] and scheme. An empty host keeps the game's own.
  std::string remoteConfigHost;
  std::string remoteConfigScheme = "https";
  lv::services::analytics::AnalyticsService* analytics = nullptr;  // may be null: events go to the log
  // The voice-chat service and its four settings (the key among them: never logged or shown).
  lv::services::voice::VoiceService* voice = nullptr;  // may be null: voice chat does not initialise
  lv::services::voice::VoiceOptions voiceSettings;
};

}  // namespace Lumaville
