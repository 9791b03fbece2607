#pragma once
// The voice server's log-in over HTTP: the world's handler (POST /voice/v1/login with
// {"accountKey": "...", "token": "..."}, the login token the device signed with the application's
// key) answers 200 {} when the server accepts it and 403 {"message": "..."} with its reason when
// not; and the device's side of that exchange. The token is a secret: nothing logs it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/web/json_call.hpp"

namespace lv::services::net {
class HttpRoutes;
class SocketExtension;
}

namespace lv::services::voice {

class LocalVoiceServer;
class VoiceChannelHub;
class VoiceChannelRelay;

inline constexpr std::string_view kVoiceLoginPath = "/voice/v1/login";

// The handler reads only the server's settings (it may run beside the frame loop).
void AddVoiceRoutes(net::HttpRoutes& routes, const LocalVoiceServer& server);

// Nothing when the world's voice server accepts the login, else why not (also when it cannot be
// reached). Blocks on the calling thread.
std::optional<std::string> RemoteVoiceLogin(const std::string& baseUrl, const std::string& accountKey,
                                            const std::string& token, const web::JsonCallOptions& options = {});
// The same against the log-in's own address (baseUrl + kVoiceLoginPath).
std::optional<std::string> RemoteVoiceLoginAt(const std::string& loginUrl, const std::string& accountKey,
                                              const std::string& token, const web::JsonCallOptions& options = {});

// The voice channels over the realtime socket. Frames "voice_join" {"account": {"issuer", "name",
// "domain", "display_name", "environment_id"}, "channel", "token"} (the connect token the device
// signed) answer {"members": [account...]}, the members already there; "voice_leave"
// {"account_key", "channel"} answers {}. A refusal is PermissionDenied with its reason. The others
// of the channel get the push {"push": "voice_member", "event": {"channel", "joined", "account"}}.
inline constexpr std::string_view kVoiceJoinOp = "voice_join";
inline constexpr std::string_view kVoiceLeaveOp = "voice_leave";
inline constexpr std::string_view kVoiceMemberPush = "voice_member";

// The world's side: the hub's operations as the realtime socket's (the hub must outlive it).
std::shared_ptr<net::SocketExtension> VoiceSocketExtension(VoiceChannelHub& hub);

// The device's side over its realtime socket: `call` sends a frame of the kind with the arguments'
// JSON text and gives the result's (throwing what the world answered); the world's pushes of
// kVoiceMemberPush reach the relay through OnPush (their event's JSON text).
class SocketVoiceRelay;
using SocketCall = std::function<std::string(std::string_view op, std::string args)>;
std::shared_ptr<SocketVoiceRelay> MakeSocketVoiceRelay(SocketCall call);
std::shared_ptr<VoiceChannelRelay> AsRelay(const std::shared_ptr<SocketVoiceRelay>& relay);
// A push's event; a bad one is logged and dropped.
void OnVoicePush(SocketVoiceRelay& relay, const std::string& eventJson);
// A realtime socket to the world opened (the first or a new one after a lost connection): the
// relay's reconnect listener hears it.
void OnVoiceSocketOpened(SocketVoiceRelay& relay);

}  // namespace lv::services::voice
