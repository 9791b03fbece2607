#pragma once
// WorldServices: the services of one world as a client reaches them, whether the world runs in
// this process (LocalWorld fills it with its own services) or in a world process reached over the
// network (the network forms fill it). What belongs to one device (its facts, crash reports,
// reachability, sign-in providers, voice client) is not here: each client builds its own beside it.
// Every service must outlive the clients wired to it.
#include <memory>
#include <string>

#include "services/voice/voice_settings.hpp"

namespace lv::services {
namespace functions {
class FunctionsService;
}
namespace gameserver {
class GameServerApi;
}
namespace identity {
class IdentityService;
class ProviderTokenIssuer;
}  // namespace identity
namespace remoteconfig {
class RemoteConfigService;
}
namespace voice {
class LocalVoiceServer;
class VoiceChannelRelay;
}
namespace web {
class InProcessHost;
}

struct WorldServices {
  // The game server (its realtime socket too, when it also serves the realtime API).
  gameserver::GameServerApi* gameServer = nullptr;
  identity::IdentityService* identity = nullptr;
  functions::FunctionsService* functions = nullptr;
  remoteconfig::RemoteConfigService* remoteConfig = nullptr;
  // The issuer whose tokens the world's identity service accepts: the device's sign-in providers
  // sign with it. Null: the device's providers sign with a key of their own (their sign-ins fail).
  std::shared_ptr<identity::ProviderTokenIssuer> providerTokens;
  // The web client id the device-account sign-in asks its id token for.
  std::string deviceAccountClientId;
  // The world's voice server in this process (the device's voice client connects to it), or, for
  // a world elsewhere, the address of its voice log-in; neither: no voice server can be reached.
  voice::LocalVoiceServer* voiceServer = nullptr;
  std::string voiceLoginUrl;
  // For a world elsewhere: its voice channels, which the device's voice channels mirror.
  std::shared_ptr<voice::VoiceChannelRelay> voiceChannels;
  voice::VoiceOptions voiceSettings;
  // The content host's root address without the closing "/".
  std::string contentUrl;
  // The content host when the world runs in this process: it answers the requests of its addresses
  // (the content, the remote-configuration document, the board media) without a connection. Null
  // for a world elsewhere: they go over the network.
  web::InProcessHost* contentHost = nullptr;
  // A folder of local data files standing in for the shipped ones (the board records naming the
  // content host's media); empty: none.
  std::string localDataOverlay;
};

}  // namespace lv::services
