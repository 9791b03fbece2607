#include "services/voice/voice_routes.hpp"

#include <boost/json.hpp>

#include "services/net/http_routes.hpp"
#include "services/voice/local_voice_server.hpp"

namespace lv::services::voice {

namespace {

net::HttpServerReply VoiceRefusal(int status, const std::string& message) {
  boost::json::object body;
  body["message"] = message;
  return net::HttpServerReply{status, "application/json", boost::json::serialize(body), {}};
}

std::string VoiceText(const boost::json::object& object, std::string_view key) {
  const boost::json::value* value = object.if_contains(key);
  return value != nullptr && value->is_string() ? std::string(value->as_string()) : std::string();
}

}  // namespace

void AddVoiceRoutes(net::HttpRoutes& routes, const LocalVoiceServer& server) {
  routes.Add("POST", std::string(kVoiceLoginPath), [&server](const net::HttpServerRequest& request) {
    boost::system::error_code ec;
    const boost::json::value body = boost::json::parse(request.body, ec);
    if (ec || !body.is_object()) return VoiceRefusal(400, "The log-in's body is not a JSON object.");
    const std::string account = VoiceText(body.as_object(), "accountKey");
    const std::string token = VoiceText(body.as_object(), "token");
    if (account.empty() || token.empty()) return VoiceRefusal(400, "The log-in names no account or no token.");
    if (const std::optional<std::string> refusal = server.CheckToken(token, "login", account, "")) {
      return VoiceRefusal(403, *refusal);
    }
    return net::HttpServerReply{200, "application/json", "{}", {}};
  });
}

std::optional<std::string> RemoteVoiceLogin(const std::string& baseUrl, const std::string& accountKey,
                                            const std::string& token, const web::JsonCallOptions& options) {
  return RemoteVoiceLoginAt(web::JoinUrl(baseUrl, std::string(kVoiceLoginPath)), accountKey, token, options);
}

std::optional<std::string> RemoteVoiceLoginAt(const std::string& loginUrl, const std::string& accountKey,
                                              const std::string& token, const web::JsonCallOptions& options) {
  web::JsonCallRequest request;
  request.url = loginUrl;
  request.body = boost::json::serialize(boost::json::object{{"accountKey", accountKey}, {"token", token}});
  const web::HttpOutcome outcome = web::JsonCall(request, options);
  if (outcome.failure != web::HttpFailure::None) return "The voice server cannot be reached";
  if (outcome.status == 200) return std::nullopt;
  boost::system::error_code ec;
  const boost::json::value body = boost::json::parse(outcome.body, ec);
  if (!ec && body.is_object()) {
    const std::string message = VoiceText(body.as_object(), "message");
    if (!message.empty()) return message;
  }
  return "The voice server answered status " + std::to_string(outcome.status);
}

}  // namespace lv::services::voice
