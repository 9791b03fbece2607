#pragma once
// The voice server's log-in over HTTP: the world's handler (POST /voice/v1/login with
// {"accountKey": "...", "token": "..."}, the login token the device signed with the application's
// key) answers 200 {} when the server accepts it and 403 {"message": "..."} with its reason when
// not; and the device's side of that exchange. The token is a secret: nothing logs it.
#include <optional>
#include <string>
#include <string_view>

#include "services/web/json_call.hpp"

namespace lv::services::net {
class HttpRoutes;
}

namespace lv::services::voice {

class LocalVoiceServer;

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

}  // namespace lv::services::voice
