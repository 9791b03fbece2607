// The state furniture keeps in a segment match (the pub's radio station, the using state of a
// furniture slot, ...): one value per key, saved (request 21) and loaded (request 22) by the players
// in the match. A persisted value is the world's (the server's own object "FurnitureState"/<key>)
// and outlives the match; any other lives with the match that holds it, and goes with its owner
// when the owner leaves the match, so that no stale hold blocks a slot. A save with the value null
// releases the match's value (with nx only its owner may). A slot's using state ("UsingState_" +
// furniture id + "_" + slot) that nobody holds loads as {key, value: false}.
//
// Resting (requests 302 and 303): a player who holds a slot's using state in the match, granted by a
// save with nx (the slot was free or already the player's), rests on it; a 302 (the client's ping
// every 10 s) adds "player"."restStaminaPerPing" of the server configuration (1 when it gives none)
// to the player's stamina, up to its capacity, at most once per ping interval (a ping sooner
// answers the stamina unchanged); 303 ends the stay. A player who holds no granted slot gets
// nothing.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "protocol/furniture_state_records.hpp"
#include "protocol/op_code_const.hpp"
#include "protocol/server_config_records.hpp"
#include "protocol/storage_documents.hpp"
#include "server/match_requests.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {

constexpr const char* kStateCollection = "FurnitureState";
constexpr std::string_view kUsingStatePrefix = "UsingState_";
// The longest key (in bytes, a storage key's bound) and the largest value (its JSON text) a save
// keeps: a slot's using state, a station's frequency.
constexpr std::size_t kKeyLimit = 128;
constexpr std::size_t kValueLimit = 1024;
// The resting ping's interval: a ping counts once per interval, less a second for the clock's
// whole seconds (a ping sent 10 s after the last may read as 9 s later).
constexpr std::int64_t kRestPingIntervalSeconds = 10;
constexpr std::int64_t kRestPingToleranceSeconds = 1;

// A stored value: {key, value, owner, persist}. A persisted one is its holder's: it goes when the
// holder leaves the match it was saved in, when the holder saves null, and (a slot's using state)
// at the world's start, when no one is in a match.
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

  // `granted`: the save held the key with nx, so the world gave the sender a free slot.
  void Store(const MatchCall& call, const std::string& key, StateRecord record, bool persist, bool granted) {
    if (auto match = grants_.find(call.match.MatchId()); match != grants_.end()) match->second.erase(key);
    if (persist) {
      std::vector<gs::StorageObjectWrite> writes(1);
      writes[0].Collection = kStateCollection;
      writes[0].Key = key;
      writes[0].Value = json::serialize(record);
      writes[0].PermissionRead = 0;
      writes[0].PermissionWrite = 0;
      call.world.Server().AdminWriteStorage("", writes);
      persistedIn_[call.match.MatchId()][key] = call.sender.UserId;
      // The world's value is the one read from now on.
      if (auto match = inMatch_.find(call.match.MatchId()); match != inMatch_.end()) match->second.erase(key);
      return;
    }
    if (granted) grants_[call.match.MatchId()][key] = call.sender.UserId;
    inMatch_[call.match.MatchId()][key] = std::move(record);
  }

  void Release(const MatchCall& call, const std::string& key) {
    if (auto match = grants_.find(call.match.MatchId()); match != grants_.end()) match->second.erase(key);
    if (auto match = inMatch_.find(call.match.MatchId()); match != inMatch_.end()) match->second.erase(key);
    // A persisted value is its holder's to release.
    ReleasePersisted(call.world.Server(), key, call.sender.UserId);
  }

  // Removes the persisted value of the key when the player holds it.
  static void ReleasePersisted(gs::LocalServer& server, const std::string& key, const std::string& userId) {
    const auto stored = server.AdminReadStorage({{kStateCollection, key, ""}});
    if (stored.empty()) return;
    boost::system::error_code error;
    const json::value parsed = json::parse(stored.front().Value, error);
    const json::value* owner = !error && parsed.is_object() ? parsed.get_object().if_contains("owner") : nullptr;
    if (owner == nullptr || !owner->is_string() || owner->get_string() != userId) return;
    server.AdminDeleteStorage({{kStateCollection, key, ""}});
  }

  // The world's release rule at its start: no one is in a match yet, so no persisted hold of a
  // slot's using state is anyone's.
  static void ReleaseEveryHold(gs::LocalServer& server) {
    std::vector<gs::StorageObjectId> holds;
    std::string cursor;
    do {
      const gs::StorageObjectList page = server.AdminListStorage(kStateCollection, "", 100, cursor);
      for (const gs::StorageObject& object : page.Objects) {
        if (object.Key.starts_with(kUsingStatePrefix)) holds.push_back({kStateCollection, object.Key, "", ""});
      }
      cursor = page.Cursor;
    } while (!cursor.empty());
    if (!holds.empty()) server.AdminDeleteStorage(holds);
  }

  // Whether the player holds a slot's using state in the match that the world granted it.
  bool HoldsSlot(const std::string& matchId, const std::string& userId) const {
    const auto match = inMatch_.find(matchId);
    const auto grants = grants_.find(matchId);
    if (match == inMatch_.end() || grants == grants_.end()) return false;
    for (const auto& [key, record] : match->second) {
      const auto grant = grants->second.find(key);
      if (grant == grants->second.end() || grant->second != userId) continue;
      const json::value* owner = record.if_contains("owner");
      const json::value* value = record.if_contains("value");
      if (key.starts_with(kUsingStatePrefix) && owner && owner->is_string() && owner->get_string() == userId &&
          value && value->is_bool() && value->get_bool()) {
        return true;
      }
    }
    return false;
  }

  // The values the player holds in the match go with the player.
  void Leave(gs::LocalServer& server, const std::string& matchId, const std::string& userId) {
    if (auto grants = grants_.find(matchId); grants != grants_.end()) {
      std::erase_if(grants->second, [&userId](const auto& entry) { return entry.second == userId; });
      if (grants->second.empty()) grants_.erase(grants);
    }
    // What the player persisted in the match is released with it.
    if (auto persisted = persistedIn_.find(matchId); persisted != persistedIn_.end()) {
      for (auto it = persisted->second.begin(); it != persisted->second.end();) {
        if (it->second != userId) {
          ++it;
          continue;
        }
        ReleasePersisted(server, it->first, userId);
        it = persisted->second.erase(it);
      }
      if (persisted->second.empty()) persistedIn_.erase(persisted);
    }
    auto match = inMatch_.find(matchId);
    if (match == inMatch_.end()) return;
    std::erase_if(match->second, [&userId](const auto& entry) {
      const json::value* owner = entry.second.if_contains("owner");
      return owner != nullptr && owner->is_string() && owner->get_string() == userId;
    });
    if (match->second.empty()) inMatch_.erase(match);
  }

  // Whether a ping of the player at `now` counts: once per interval, over every match (leaving
  // and joining again starts no new interval).
  bool TakeRestPing(const std::string& userId, std::int64_t now) {
    auto [next, fresh] = nextRestPing_.try_emplace(userId, now);
    if (!fresh && now < next->second) return false;
    next->second = fresh ? now + kRestPingIntervalSeconds - kRestPingToleranceSeconds
                         : std::max(next->second + kRestPingIntervalSeconds,
                                    now + kRestPingIntervalSeconds - kRestPingToleranceSeconds);
    return true;
  }

 private:
  std::map<std::string, std::map<std::string, StateRecord>> inMatch_;  // match id -> key -> record
  std::map<std::string, std::map<std::string, std::string>> grants_;   // match id -> key -> holder granted with nx
  std::map<std::string, std::int64_t> nextRestPing_;                   // user id -> when a ping counts again
  std::map<std::string, std::map<std::string, std::string>> persistedIn_;  // match id -> key -> holder
};

// The request's key; an error (type 3) when it has none.
std::string KeyOf(const MatchCall& call) {
  const json::value* key = call.payload.is_object() ? call.payload.get_object().if_contains("key") : nullptr;
  if (key == nullptr || !key->is_string() || key->get_string().empty()) {
    throw MatchRequestError("The furniture state request " + std::to_string(call.code) + " names no key");
  }
  if (key->get_string().size() > kKeyLimit) throw Refusal(ReplyCode::BadRequest, "The key is longer than a key may be");
  return std::string(key->get_string());
}

// 21 {key, value, owner, nx, persist}: stores the value (its JSON text at most kValueLimit bytes)
// under the key (at most kKeyLimit bytes), owned by the sender. With
// nx it is stored only while the key is free or held by the sender. Answers {key, value} with the
// value only when it was stored. A value of null releases the key: {key, value: null} when it was
// released, {key} when another player holds it under nx.
json::value Save(FurnitureStates& states, const MatchCall& call) {
  const std::string key = KeyOf(call);
  const json::object& payload = call.PayloadObject();
  // The value is any JSON, and null means a release: read as it was sent.
  const json::value* value = payload.if_contains("value");
  if (value == nullptr) throw Refusal(ReplyCode::BadRequest, "The request has no value");
  if (json::serialize(*value).size() > kValueLimit) {
    throw Refusal(ReplyCode::BadRequest, "The value is larger than a value may be");
  }
  const FurnitureStateSaveRequest request = PayloadAs<FurnitureStateSaveRequest>(call);
  // The owner is the sender: a request cannot hold a key for another player.
  if (!request.owner.empty() && request.owner != call.sender.UserId) {
    throw Refusal(ReplyCode::Forbidden, "A value is owned by the player who saves it");
  }
  const bool nx = request.nx;
  const bool persist = request.persist;
  if (nx) {
    if (std::optional<StateRecord> held = states.Find(call, key)) {
      const json::value* holder = held->if_contains("owner");
      if (holder == nullptr || !holder->is_string() || holder->get_string() != call.sender.UserId) {
        return json::object{{"key", key}};
      }
    }
  }
  if (value->is_null()) {
    states.Release(call, key);
    return json::object{{"key", key}, {"value", nullptr}};
  }
  StateRecord record{{"key", key}, {"value", *value}, {"owner", call.sender.UserId}, {"persist", persist}};
  states.Store(call, key, std::move(record), persist, nx);
  return json::object{{"key", key}, {"value", *value}};
}

// 22 {key}: the stored record; for a slot's using state nobody holds {key, value: false}; else none.
json::value Load(const FurnitureStates& states, const MatchCall& call) {
  const std::string key = KeyOf(call);
  std::optional<StateRecord> held = states.Find(call, key);
  if (!held) {
    if (key.starts_with(kUsingStatePrefix)) return json::object{{"key", key}, {"value", false}};
    return nullptr;
  }
  return std::move(*held);
}

std::int64_t RestStaminaPerPing(lv::services::gameserver::LocalServer& server) {
  return ConfigTable<PlayerServerConfigs>(server, StorageDocuments::kServerConfigs).player.restStaminaPerPing.value_or(1);
}

// 302 {}: the resting stamina of one ping, while the sender holds a granted slot, once per
// interval; {stamina} answers.
json::value RestPing(FurnitureStates& states, const MatchCall& call) {
  if (!states.HoldsSlot(call.match.MatchId(), call.sender.UserId)) {
    throw Refusal(ReplyCode::Forbidden, "The player rests on no furniture");
  }
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.sender.UserId);
  const bool counts = states.TakeRestPing(call.sender.UserId, call.world.Server().Now());
  json::object stamina = info.contains("stamina") && info.at("stamina").is_object() ? info.at("stamina").as_object()
                                                                                     : json::object{};
  const std::int64_t capacity = IntMember(stamina, "capacity");
  const std::int64_t current = IntMember(stamina, "stamina");
  const std::int64_t added = !counts ? 0 : std::clamp<std::int64_t>(RestStaminaPerPing(call.world.Server()), 0, std::max<std::int64_t>(0, capacity - current));
  if (added > 0) {
    stamina["stamina"] = current + added;
    info["stamina"] = stamina;
    records.Write(call.sender.UserId, info);
  }
  return json::object{{"stamina", stamina}};
}

// 303 {}: the stay ends; nothing is kept for it.
json::value RestEnd(const MatchCall& call) {
  static_cast<void>(call);
  return json::object{};
}

}  // namespace

void AddFurnitureStateFeature(World& world) {
  auto states = std::make_shared<FurnitureStates>();
  FurnitureStates::ReleaseEveryHold(world.Server());
  world.AddMatchRequest(Code(OpCodeConst::OpCodeFurnitureStateSave), [states](const MatchCall& call) { return Save(*states, call); });
  world.AddMatchRequest(Code(OpCodeConst::OpCodeFurnitureStateLoad), [states](const MatchCall& call) { return Load(*states, call); });
  world.AddMatchRequest(Code(OpCodeConst::opCodeFurnitureRecover), [states](const MatchCall& call) { return RestPing(*states, call); });
  world.AddMatchRequest(Code(OpCodeConst::opCodeFurnitureRecoverCancelState), RestEnd);
  world.AddMatchLeaveListener(
      [states, &world](const std::string& matchId, const std::string& userId) {
        states->Leave(world.Server(), matchId, userId);
      });
}

}  // namespace Lumaville::Server
