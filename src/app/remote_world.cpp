/*
 * Builds the client's set of network services for one world address. The constructor first asks
 * the discovery endpoint and throws before any service exists if the reply is unusable; then it
 * creates the services and ties the voice relay to the game server's socket in both directions.
 * Services hands out access to these members, and the destructor takes the socket handlers off
 * again.
 */
#include "app/remote_world.hpp"

#include <stdexcept>

#include <boost/json.hpp>

#include "services/functions/functions_routes.hpp"
#include "services/identity/network_identity_service.hpp"
#include "services/identity/provider_tokens.hpp"
#include "services/net/remote_game_server.hpp"
#include "services/remoteconfig/remote_config_routes.hpp"
#include "services/voice/voice_routes.hpp"
#include "services/web/json_call.hpp"

namespace Lumaville {

namespace {

// The world's discovery endpoint (LocalWorld::kDiscoveryPath).
constexpr const char* kRemoteWorldDiscoveryPath = "/world/v1/services";

// A missing key and a value that is not a string both give an empty string, so callers need a
// single test for either.
std::string RemoteWorldText(const boost::json::object& object, std::string_view key) {
  const boost::json::value* value = object.if_contains(key);
  return value != nullptr && value->is_string() ? std::string(value->as_string()) : std::string();
}

}  // namespace

RemoteWorld::RemoteWorld(RemoteWorldSettings settings) : settings_(std::move(settings)) {
  lv::services::web::JsonCallRequest request;
  request.method = "GET";
  request.url = lv::services::web::JoinUrl(settings_.url, kRemoteWorldDiscoveryPath);
  const lv::services::web::HttpOutcome outcome = lv::services::web::JsonCall(request);
  if (outcome.failure != lv::services::web::HttpFailure::None) {
    throw std::runtime_error("the world at " + settings_.url + " cannot be reached (" + outcome.Detail() + ")");
  }
  // With an error code the parser reports malformed text instead of throwing, so it ends in the
  // same exception as a wrong status.
  boost::system::error_code ec;
  const boost::json::value body = boost::json::parse(outcome.body, ec);
  // The order matters: as_object is reached only once the body is known to be an object. An empty
  // contentUrl is refused, while a missing deviceAccountClientId is accepted and stays empty.
  if (outcome.status != 200 || ec || !body.is_object() || RemoteWorldText(body.as_object(), "contentUrl").empty()) {
    throw std::runtime_error("the server at " + settings_.url + " does not answer as a world (status " +
                             std::to_string(outcome.status) + ")");
  }
  contentUrl_ = RemoteWorldText(body.as_object(), "contentUrl");
  deviceAccountClientId_ = RemoteWorldText(body.as_object(), "deviceAccountClientId");

  lv::services::net::RemoteServerOptions serverOptions;
  serverOptions.baseUrl = settings_.url;
  gameServer_ = std::make_unique<lv::services::net::RemoteGameServer>(serverOptions);
  lv::services::identity::NetworkIdentitySettings identitySettings;
  identitySettings.baseUrl = settings_.url;
  if (!settings_.deviceFolder.empty()) identitySettings.stateFile = settings_.deviceFolder / "identity" / "session.json";
  identity_ = std::make_unique<lv::services::identity::NetworkIdentityService>(identitySettings);
  // The token is asked for through this pointer each time the lambda runs, not copied here. The
  // pointer stays valid because functions_ is declared after identity_ and so is destroyed first.
  lv::services::identity::NetworkIdentityService* identity = identity_.get();
  functions_ = std::make_unique<lv::services::functions::NetworkFunctionsService>(
      settings_.url, [identity] { return identity->IdToken(); });
  remoteConfig_ = std::make_unique<lv::services::remoteconfig::NetworkRemoteConfig>(settings_.url);
  providerTokens_ = std::make_shared<lv::services::identity::ProviderTokenIssuer>(settings_.providerKey);
  // The voice channels go over the realtime socket the client holds.
  lv::services::net::RemoteGameServer* server = gameServer_.get();
  voiceChannels_ = lv::services::voice::MakeSocketVoiceRelay(
      [server](std::string_view op, std::string args) { return server->CallOnSocket(op, std::move(args)); });
  // The handlers hold weak pointers so that they do not keep the relay alive; an event that comes
  // after it is gone is dropped.
  gameServer_->SetPushHandler(std::string(lv::services::voice::kVoiceMemberPush),
                              [relay = std::weak_ptr<lv::services::voice::SocketVoiceRelay>(voiceChannels_)](
                                  const std::string& event) {
                                if (const auto live = relay.lock()) lv::services::voice::OnVoicePush(*live, event);
                              });
  // A new socket after a lost one: the device's channels are joined on it again.
  gameServer_->SetSocketOpenedHandler(
      [relay = std::weak_ptr<lv::services::voice::SocketVoiceRelay>(voiceChannels_)] {
        if (const auto live = relay.lock()) lv::services::voice::OnVoiceSocketOpened(*live);
      });
}

// Runs only after a complete construction, so gameServer_ is set. The handlers are removed while
// all members still exist.
RemoteWorld::~RemoteWorld() {
  gameServer_->SetPushHandler(std::string(lv::services::voice::kVoiceMemberPush), nullptr);
  gameServer_->SetSocketOpenedHandler(nullptr);
}

// The game server, identity, functions and configuration go out as plain pointers, so this object
// must outlive their users.
lv::services::WorldServices RemoteWorld::Services() {
  lv::services::WorldServices services;
  services.gameServer = gameServer_.get();
  services.identity = identity_.get();
  services.functions = functions_.get();
  services.remoteConfig = remoteConfig_.get();
  services.providerTokens = providerTokens_;
  services.deviceAccountClientId = deviceAccountClientId_;
  services.voiceLoginUrl = lv::services::web::JoinUrl(settings_.url, std::string(lv::services::voice::kVoiceLoginPath));
  services.voiceChannels = lv::services::voice::AsRelay(voiceChannels_);
  services.voiceSettings = settings_.voice;
  services.contentUrl = contentUrl_;
  return services;
}

}  // namespace Lumaville
