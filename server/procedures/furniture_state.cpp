// The state furniture keeps in a segment match (the pub's radio station, ...): one value per key,
// saved (request 21) and loaded (request 22) by the players in the match. A persisted value is the
// world's (the server's own object "FurnitureState"/<key>) and outlives the match; any other lives
// with the match that holds it.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "server/match_requests.hpp"
#include "server/procedures/features.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {

constexpr std::int64_t kSaveCode = 21;
constexpr std::int64_t kLoadCode = 22;
constexpr const char* kStateCollection = "FurnitureState";

// A stored value: {key, value, owner, persist}.
using StateRecord = json::object;

class FurnitureStates {
 public:
  std::optional<StateRecord> Find(const MatchCall& call, const std::string& key) const {
    if (auto match = inMatch_.find(call.match.MatchId()); match != inMatch_.end()) {
      if (auto held = match->second.find(key); held != match->second.end()) return held->second;
    }
    const auto stored = call.world.Server().AdminReadStorage({{kStateCollection, key, ""}});
    if (stored.empty()) return std::nullopt;
    boost::system::error_code error;
    json::value parsed = json::parse(stored.front().Value, error);
    if (error || !parsed.is_object()) return std::nullopt;
    return std::move(parsed.as_object());
  }

  void Store(const MatchCall& call, const std::string& key, StateRecord record, bool persist) {
    if (persist) {
      std::vector<gs::StorageObjectWrite> writes(1);
      writes[0].Collection = kStateCollection;
      writes[0].Key = key;
      writes[0].Value = json::serialize(record);
      writes[0].PermissionRead = 0;
      writes[0].PermissionWrite = 0;
      call.world.Server().AdminWriteStorage("", writes);
      // The world's value is the one read from now on.
      if (auto match = inMatch_.find(call.match.MatchId()); match != inMatch_.end()) match->second.erase(key);
      return;
    }
    inMatch_[call.match.MatchId()][key] = std::move(record);
  }

 private:
  std::map<std::string, std::map<std::string, StateRecord>> inMatch_;  // match id -> key -> record
};

// The request's key; an error (type 3) when it has none.
std::string KeyOf(const MatchCall& call) {
  const json::value* key = call.payload.is_object() ? call.payload.get_object().if_contains("key") : nullptr;
  if (key == nullptr || !key->is_string() || key->get_string().empty()) {
    throw MatchRequestError("The furniture state request " + std::to_string(call.code) + " names no key");
  }
  return std::string(key->get_string());
}

bool BoolMember(const json::object& payload, std::string_view name) {
  const json::value* member = payload.if_contains(name);
  if (member == nullptr || member->is_null()) return false;
  if (!member->is_bool()) throw Refusal(ReplyCode::BadRequest, "\"" + std::string(name) + "\" is not true or false");
  return member->get_bool();
}

// 21 {key, value, owner, nx, persist}: stores the value under the key, owned by the sender. With
// nx it is stored only while the key is free or held by the sender. Answers {key, value} with the
// value only when it was stored.
json::value Save(FurnitureStates& states, const MatchCall& call) {
  const std::string key = KeyOf(call);
  const json::object& payload = call.PayloadObject();
  const json::value* value = payload.if_contains("value");
  if (value == nullptr || value->is_null()) throw Refusal(ReplyCode::BadRequest, "The request has no value");
  // The owner is the sender: a request cannot hold a key for another player.
  const std::string owner = PayloadText(payload, "owner");
  if (!owner.empty() && owner != call.sender.UserId) {
    throw Refusal(ReplyCode::Forbidden, "A value is owned by the player who saves it");
  }
  const bool nx = BoolMember(payload, "nx");
  const bool persist = BoolMember(payload, "persist");
  if (nx) {
    if (std::optional<StateRecord> held = states.Find(call, key)) {
      const json::value* holder = held->if_contains("owner");
      if (holder == nullptr || !holder->is_string() || holder->get_string() != call.sender.UserId) {
        return json::object{{"key", key}};
      }
    }
  }
  StateRecord record{{"key", key}, {"value", *value}, {"owner", call.sender.UserId}, {"persist", persist}};
  states.Store(call, key, std::move(record), persist);
  return json::object{{"key", key}, {"value", *value}};
}

// 22 {key}: the stored record, or none.
json::value Load(const FurnitureStates& states, const MatchCall& call) {
  const std::string key = KeyOf(call);
  std::optional<StateRecord> held = states.Find(call, key);
  if (!held) return nullptr;
  return std::move(*held);
}

}  // namespace

void AddFurnitureStateFeature(World& world) {
  auto states = std::make_shared<FurnitureStates>();
  world.AddMatchRequest(kSaveCode, [states](const MatchCall& call) { return Save(*states, call); });
  world.AddMatchRequest(kLoadCode, [states](const MatchCall& call) { return Load(*states, call); });
}

}  // namespace Lumaville::Server
