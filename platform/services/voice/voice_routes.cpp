/*
 * Carries voice channels over a socket and the voice log-in over HTTP, with both ends of each kept
 * together. On the world's side, VoiceExtension turns socket calls into Join and Leave on the hub
 * and the hub's events into JSON pushes. On the device's side, SocketVoiceRelay makes those calls
 * through its SocketCall, and OnVoicePush decodes the pushes for its listener. The log-in route
 * answers what RemoteVoiceLoginAt sends. The JSON helpers read missing fields as empty text, so
 * the checks come after the reading.
 */
#include "services/voice/voice_routes.hpp"

#include <boost/json.hpp>

#include <mutex>

#include "engine/debug.hpp"
#include "services/gameserver/errors.hpp"
#include "services/net/http_routes.hpp"
#include "services/voice/local_voice_server.hpp"
#include "services/voice/voice_channels.hpp"

namespace lv::services::voice {

namespace {

// RemoteVoiceLoginAt looks for this "message" key and hands its text to its caller, so the two
// must keep the same name.
net::HttpServerReply VoiceRefusal(int status, const std::string& message) {
  boost::json::object body;
  body["message"] = message;
  return net::HttpServerReply{status, "application/json", boost::json::serialize(body), {}};
}

// An absent key and a value of another type, such as a number, both give "", so a caller's check
// for empty text covers all three cases.
std::string VoiceText(const boost::json::object& object, std::string_view key) {
  const boost::json::value* value = object.if_contains(key);
  return value != nullptr && value->is_string() ? std::string(value->as_string()) : std::string();
}

// Both ends write accounts with this and read them with AccountOf, so the keys of the two must
// match.
boost::json::object AccountJson(const AccountId& account) {
  return boost::json::object{{"issuer", account.issuer},
                             {"name", account.name},
                             {"domain", account.domain},
                             {"display_name", account.displayName},
                             {"environment_id", account.environmentId}};
}

// Takes a pointer so that the result of if_contains can be passed on directly; null gives a blank
// account. {"name": "ann", "domain": 7} gives the name "ann" and an empty domain.
AccountId AccountOf(const boost::json::value* json) {
  AccountId account;
  if (json == nullptr || !json->is_object()) return account;
  const boost::json::object& o = json->as_object();
  account.issuer = VoiceText(o, "issuer");
  account.name = VoiceText(o, "name");
  account.domain = VoiceText(o, "domain");
  account.displayName = VoiceText(o, "display_name");
  account.environmentId = VoiceText(o, "environment_id");
  return account;
}

boost::json::object VoiceArgs(std::string_view text) {
  boost::system::error_code ec;
  boost::json::value value = boost::json::parse(text, ec);
  if (ec || !value.is_object()) {
    throw gameserver::ApiResponseException(gameserver::GrpcCode::InvalidArgument, "The arguments are not a JSON object");
  }
  return std::move(value.as_object());
}

// Keeps a reference to the hub, which therefore has to outlive the extension and the sockets that
// use it.
class VoiceExtension final : public net::SocketExtension {
 public:
  explicit VoiceExtension(VoiceChannelHub& hub) : hub_(hub) {}
  void Opened(const std::string& sessionId, const std::string& userId, Push push) override {
    // The hub's push takes an event and the socket's takes text; this lambda owns the socket's
    // push and translates. It can run on whichever thread changed the channel, with no lock of the
    // hub held.
    hub_.Open(sessionId, userId, [push = std::move(push)](const VoiceMemberEvent& event) {
      boost::json::object body{{"channel", event.channel}, {"joined", event.joined}, {"account", AccountJson(event.account)}};
      push(boost::json::serialize(boost::json::object{{"push", kVoiceMemberPush}, {"event", std::move(body)}}));
    });
  }
  bool Serves(std::string_view op) const override { return op == kVoiceJoinOp || op == kVoiceLeaveOp; }
  std::string Call(const std::string& sessionId, std::string_view op, std::string_view args) override {
    // Unreadable arguments fail here as InvalidArgument, before the hub is asked; what the hub
    // refuses becomes PermissionDenied below.
    const boost::json::object a = VoiceArgs(args);
    try {
      if (op == kVoiceJoinOp) {
        const std::vector<AccountId> members =
            hub_.Join(sessionId, AccountOf(a.if_contains("account")), VoiceText(a, "channel"), VoiceText(a, "token"));
        boost::json::array list;
        for (const AccountId& member : members) list.push_back(AccountJson(member));
        return boost::json::serialize(boost::json::object{{"members", std::move(list)}});
      }
      // Whatever is not a join is handled as a leave, so Call relies on being given only
      // operations that Serves accepts. A third operation would need its own branch here.
      hub_.Leave(sessionId, VoiceText(a, "account_key"), VoiceText(a, "channel"));
      return "{}";
    } catch (const VoiceError& e) {
      throw gameserver::ApiResponseException(gameserver::GrpcCode::PermissionDenied, e.what());
    }
  }
  void Closed(const std::string& sessionId) override { hub_.Close(sessionId); }

 private:
  VoiceChannelHub& hub_;
};

}  // namespace

class SocketVoiceRelay final : public VoiceChannelRelay {
 public:
  explicit SocketVoiceRelay(SocketCall call) : call_(std::move(call)) {}
  std::vector<AccountId> Join(const AccountId& account, const std::string& channel, const std::string& token) override {
    const std::string answer = Call(kVoiceJoinOp, boost::json::object{{"account", AccountJson(account)},
                                                                      {"channel", channel},
                                                                      {"token", token}});
    std::vector<AccountId> members;
    boost::system::error_code ec;
    const boost::json::value body = boost::json::parse(answer, ec);
    if (ec || !body.is_object()) throw VoiceError("The world's answer to a channel join is not readable");
    // An answer that is not an object fails the join, but an object without a "members" array,
    // such as {}, counts as joined with nobody listed.
    if (const boost::json::value* list = body.as_object().if_contains("members"); list != nullptr && list->is_array()) {
      for (const boost::json::value& member : list->as_array()) members.push_back(AccountOf(&member));
    }
    return members;
  }
  void Leave(const std::string& accountKey, const std::string& channel) override {
    // The answer's content is not read; the leave has failed only if the call throws.
    Call(kVoiceLeaveOp, boost::json::object{{"account_key", accountKey}, {"channel", channel}});
  }
  void SetListener(std::function<void(const VoiceMemberEvent&)> listener) override {
    std::lock_guard lock(m_);
    listener_ = std::move(listener);
  }
  void SetReconnectListener(std::function<void()> listener) override {
    std::lock_guard lock(m_);
    reconnect_ = std::move(listener);
  }
  void Reconnected() {
    std::function<void()> listener;
    {
      std::lock_guard lock(m_);
      // The listener is copied under the lock and called outside it, so it may itself set a new
      // listener without locking m_ twice. One that is replaced at that moment may still be called
      // once more.
      listener = reconnect_;
    }
    if (listener) listener();
  }
  void Push(const VoiceMemberEvent& event) {
    std::function<void(const VoiceMemberEvent&)> listener;
    {
      std::lock_guard lock(m_);
      listener = listener_;
    }
    if (listener) listener(event);
  }

 private:
  std::string Call(std::string_view op, const boost::json::object& args) {
    try {
      return call_(op, boost::json::serialize(args));
    } catch (const std::exception& e) {
      throw VoiceError(e.what());
    }
  }

  SocketCall call_;
  std::mutex m_;
  std::function<void(const VoiceMemberEvent&)> listener_;
  std::function<void()> reconnect_;
};

std::shared_ptr<net::SocketExtension> VoiceSocketExtension(VoiceChannelHub& hub) {
  return std::make_shared<VoiceExtension>(hub);
}

std::shared_ptr<SocketVoiceRelay> MakeSocketVoiceRelay(SocketCall call) {
  return std::make_shared<SocketVoiceRelay>(std::move(call));
}

// SocketVoiceRelay is defined in this file, and the conversion to its base needs that definition.
// The result shares ownership with the argument.
std::shared_ptr<VoiceChannelRelay> AsRelay(const std::shared_ptr<SocketVoiceRelay>& relay) { return relay; }

// Expects the inner "event" object that VoiceExtension builds, not the envelope with "push" around
// it.
void OnVoicePush(SocketVoiceRelay& relay, const std::string& eventJson) {
  boost::system::error_code ec;
  const boost::json::value body = boost::json::parse(eventJson, ec);
  if (ec || !body.is_object()) {
    lv::engine::Debug::LogWarning("A voice channel's member report of the world is not readable");
    return;
  }
  const boost::json::object& o = body.as_object();
  VoiceMemberEvent event;
  event.channel = VoiceText(o, "channel");
  const boost::json::value* joined = o.if_contains("joined");
  // A missing "joined", or one that is not a boolean, reads as false, which is a leave.
  event.joined = joined != nullptr && joined->is_bool() && joined->as_bool();
  event.account = AccountOf(o.if_contains("account"));
  // Only the channel and the account's name are required; the other account fields may be empty
  // and still reach the listener.
  if (event.channel.empty() || event.account.name.empty()) {
    lv::engine::Debug::LogWarning("A voice channel's member report of the world names no channel or no member");
    return;
  }
  relay.Push(event);
}

void OnVoiceSocketOpened(SocketVoiceRelay& relay) { relay.Reconnected(); }

// The handler keeps a reference to the server, which must outlive the routes.
void AddVoiceRoutes(net::HttpRoutes& routes, const LocalVoiceServer& server) {
  routes.Add("POST", std::string(kVoiceLoginPath), [&server](const net::HttpServerRequest& request) {
    boost::system::error_code ec;
    const boost::json::value body = boost::json::parse(request.body, ec);
    if (ec || !body.is_object()) return VoiceRefusal(400, "The log-in's body is not a JSON object.");
    const std::string account = VoiceText(body.as_object(), "accountKey");
    const std::string token = VoiceText(body.as_object(), "token");
    if (account.empty() || token.empty()) return VoiceRefusal(400, "The log-in names no account or no token.");
    // Checked for "login" with no channel, where the hub's Join passes "join" and the channel. A
    // refusal answers 403 with the server's own text, while a body that lacks a field has already
    // been answered with 400.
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

// Returns nothing on success, else a text that says why not. A 403 with {"message": "x"} gives
// "x"; a 502 with an HTML page gives "The voice server answered status 502".
std::optional<std::string> RemoteVoiceLoginAt(const std::string& loginUrl, const std::string& accountKey,
                                              const std::string& token, const web::JsonCallOptions& options) {
  web::JsonCallRequest request;
  request.url = loginUrl;
  request.body = boost::json::serialize(boost::json::object{{"accountKey", accountKey}, {"token", token}});
  const web::HttpOutcome outcome = web::JsonCall(request, options);
  if (outcome.failure != web::HttpFailure::None) return "The voice server cannot be reached";
  // Exactly 200 counts as success; a 204 would be reported as a failure with its status.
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
