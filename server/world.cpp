#include "server/world.hpp"
#include "server/world_rules.hpp"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include <boost/json.hpp>

#include "engine/debug.hpp"
#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;

const boost::json::object& Call::PayloadObject() const {
  if (object == nullptr) throw Refusal(ReplyCode::BadRequest, "The payload is not a JSON object");
  return *object;
}

namespace {

// A payload is a JSON object, or empty for a request that sends none (the procedures that read
// members refuse an empty one through Call::PayloadObject). Anything else is refused before any
// procedure sees it.
std::optional<boost::json::object> ReadPayload(const std::string& payload) {
  if (payload.empty()) return std::nullopt;
  boost::system::error_code error;
  boost::json::value value = boost::json::parse(payload, error);
  if (error || !value.is_object()) throw Refusal(ReplyCode::BadRequest, "The payload is not a JSON object");
  return std::move(value.as_object());
}

}  // namespace

World::World(gs::LocalServer& server, WorldRules rules) : server_(server), rules_(std::move(rules)) {}

World::~World() {
  UninstallMatches();
  if (!installed_) return;
  server_.SetSignInHandler(nullptr);
  server_.SetUsernameRule(nullptr);
  for (const auto& [name, procedure] : procedures_) server_.UnregisterRpc(name);
}

void World::AddProcedure(const std::string& name, Procedure procedure) {
  if (!procedures_.emplace(name, std::move(procedure)).second) {
    throw std::logic_error("The procedure \"" + name + "\" is added twice");
  }
}

void World::AddMatchProcedure(const std::string& name, Procedure procedure) {
  AddProcedure(name, std::move(procedure));
  underMatchLock_[name] = true;
}

void World::AddAccountSetUp(AccountSetUp setUp) { setUps_.push_back(std::move(setUp)); }

void World::Install() {
  for (const auto& [name, procedure] : procedures_) {
    server_.RegisterRpc(name, [this, name = name](const gs::RpcContext& context, const std::string& payload) {
      return Answer(name, context, payload);
    });
  }
  server_.SetSignInHandler([this](const std::string& userId, bool) { SetUpAccount(userId); });
  InstallMatches();
  server_.SetUsernameRule(&UsernameRefusal);
  installed_ = true;
}

std::string World::Answer(const std::string& name, const gs::RpcContext& context, const std::string& payload) {
  auto it = procedures_.find(name);
  if (it == procedures_.end()) return ErrorReply(ReplyCode::NotFound, "No such procedure");
  if (context.userId.empty()) return ErrorReply(ReplyCode::Forbidden, "The call has no account");
  std::lock_guard lock(underMatchLock_.count(name) ? matchMutex_ : mutex_);
  try {
    const std::optional<boost::json::object> object = ReadPayload(payload);
    const Call call{context.userId, context.now, payload, *this, &context.session, object ? &*object : nullptr};
    return OkReply(it->second(call));
  } catch (const Refusal& refusal) {
    return ErrorReply(refusal.Code(), refusal.what());
  } catch (const gs::RpcError&) {
    throw;  // the call itself fails, as the procedure asked
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError("The procedure " + name + " failed: " + error.what());
    return ErrorReply(ReplyCode::Internal, "The request could not be carried out");
  }
}

void World::SetUpAccount(const std::string& userId) {
  std::lock_guard lock(mutex_);
  // The player record marks an account as set up: an account that has one is left as it is.
  if (PlayerRecords(server_).Find(userId)) return;
  const std::int64_t now = server_.Now();
  for (const AccountSetUp& setUp : setUps_) setUp(*this, userId, now);
}

std::vector<std::string> World::ProcedureNames() const {
  std::vector<std::string> names;
  names.reserve(procedures_.size());
  for (const auto& [name, procedure] : procedures_) names.push_back(name);
  return names;
}

}  // namespace Lumaville::Server
