// The ring bell of a player's room: a visitor rings it once a period ("social_ring_visit_player")
// and compliments one room a period ("social_ring_compliment_player"). Each raises the room
// owner's visit or compliment points and adds an entry to the room's log, the system object
// "ZoneActivities"/<owner id> {"psn", "ringLogs"}. The owner claims the room's fame steps
// ("player_ring_reward_player") as its compliment points reach them. Every refusal leaves the
// records as they were.
#include <algorithm>
#include <optional>
#include <string>

#include <boost/json.hpp>

#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {

constexpr const char* kZoneActivities = "ZoneActivities";
// The log types as the client numbers them.
constexpr std::int32_t kVisitLog = 1;
constexpr std::int32_t kComplimentLog = 2;
// The entries a house's log keeps (the oldest go first).
constexpr std::size_t kLogLimit = 50;
// The points one compliment gives.
constexpr std::int64_t kComplimentPoints = 1;

// "social"."<key>" of the server configuration; 0 when it names none.
std::int64_t SocialConfig(gs::LocalServer& server, std::string_view key) {
  const json::object config = SystemObject(server, "Configs", "ServerConfigs");
  const json::value* social = config.if_contains("social");
  return social && social->is_object() ? IntMember(social->as_object(), key) : 0;
}

std::int64_t LevelOf(json::object& info) { return IntMember(ObjectMember(info, "baseLevel"), "level"); }

double NumberOf(const json::object& object, std::string_view key) {
  const json::value* member = object.if_contains(key);
  if (member && member->is_double()) return member->as_double();
  return static_cast<double>(IntMember(object, key));
}

// The room's activity record as stored; {} when it has none.
json::object ActivityOf(gs::LocalServer& server, const std::string& targetId) {
  const auto objects = server.AdminReadStorage({{kZoneActivities, targetId, "", ""}});
  if (objects.empty()) return json::object();
  json::error_code error;
  json::value parsed = json::parse(objects.front().Value, error);
  return !error && parsed.is_object() ? std::move(parsed.as_object()) : json::object();
}

void AppendLog(gs::LocalServer& server, const std::string& targetId, std::int32_t type, const std::string& userId,
               const std::string& username, std::int64_t now) {
  json::object activity = ActivityOf(server, targetId);
  json::value& logsValue = activity["ringLogs"];
  if (!logsValue.is_array()) logsValue = json::array();
  json::array& logs = logsValue.as_array();
  logs.emplace_back(json::object{{"type", type}, {"userId", userId}, {"username", username}, {"at", IsoTime(now)}});
  while (logs.size() > kLogLimit) logs.erase(logs.begin());
  gs::StorageObjectWrite write;
  write.Collection = kZoneActivities;
  write.Key = targetId;
  write.Value = json::serialize(activity);
  write.PermissionRead = gs::kStoragePublicRead;
  write.PermissionWrite = gs::kStorageNoWrite;
  server.AdminWriteStorage("", {write});
}

struct RoomCall {
  std::string targetId;
  json::object visitor;
  json::object owner;
};

// The payload's room: another player's, the caller's level at least the configured minimum.
RoomCall ReadRoomCall(const Call& call, PlayerRecords& records, std::string_view minLevelKey) {
  RoomCall room;
  room.targetId = RequiredPayloadText(call.PayloadObject(), "targetId");
  if (room.targetId == call.userId) throw Refusal(ReplyCode::Forbidden, "The room is the caller's own");
  std::optional<json::object> owner = records.Find(room.targetId);
  if (!owner) throw Refusal(ReplyCode::NotFound, "No such player");
  room.owner = std::move(*owner);
  room.visitor = records.Read(call.userId);
  ApplyDailyReset(room.visitor, call.now);
  if (LevelOf(room.visitor) < SocialConfig(call.world.Server(), minLevelKey)) {
    throw Refusal(ReplyCode::Forbidden, "The caller's level is too low");
  }
  return room;
}

std::string UsernameOf(const Call& call) { return call.world.Server().AdminGetAccount(call.userId)->User.Username; }

// "social_ring_visit_player" {targetId}: once a period per room (rewardCount.lastVisitUids).
json::value VisitPlayer(const Call& call) {
  PlayerRecords records(call.world.Server());
  RoomCall room = ReadRoomCall(call, records, "ringVisitMinLevel");
  json::object& counts = ObjectMember(room.visitor, "rewardCount");
  json::value& visitedValue = counts["lastVisitUids"];
  if (!visitedValue.is_array()) visitedValue = json::array();
  json::array& visited = visitedValue.as_array();
  if (std::find(visited.begin(), visited.end(), json::value(room.targetId)) != visited.end()) {
    throw Refusal(ReplyCode::AlreadyDone, "The bell was rung this period");
  }
  visited.emplace_back(room.targetId);
  json::object& profile = ObjectMember(room.owner, "profile");
  profile["visitPoint"] = NumberOf(profile, "visitPoint") + 1;
  records.Write(room.targetId, room.owner);
  records.Write(call.userId, room.visitor);
  AppendLog(call.world.Server(), room.targetId, kVisitLog, call.userId, UsernameOf(call), call.now);
  return json::object{{"playerInfo", std::move(room.visitor)}, {"rewardSet", json::object()}};
}

// "social_ring_compliment_player" {targetId}: one room a period (rewardCount.complimentPlayer).
json::value ComplimentPlayer(const Call& call) {
  PlayerRecords records(call.world.Server());
  RoomCall room = ReadRoomCall(call, records, "ringComplimentMinLevel");
  json::object& counts = ObjectMember(room.visitor, "rewardCount");
  if (IntMember(counts, "complimentPlayer") >= 1) throw Refusal(ReplyCode::LimitReached, "A room was complimented this period");
  counts["complimentPlayer"] = IntMember(counts, "complimentPlayer") + 1;
  json::object& profile = ObjectMember(room.owner, "profile");
  profile["complimentPoint"] = NumberOf(profile, "complimentPoint") + static_cast<double>(kComplimentPoints);
  records.Write(room.targetId, room.owner);
  records.Write(call.userId, room.visitor);
  AppendLog(call.world.Server(), room.targetId, kComplimentLog, call.userId, UsernameOf(call), call.now);
  return json::object{{"playerInfo", std::move(room.visitor)}, {"rewardSet", json::object()}};
}

// A member of a fame table of "Static"/"RingABells", read in either spelling ("PlayerFame" as the
// shipped data spells it, "playerFame" as the client's records name it).
json::array FameSteps(gs::LocalServer& server, std::string_view name, std::string_view camelName) {
  const json::object fame = SystemObject(server, "Static", "RingABells");
  for (std::string_view key : {name, camelName}) {
    const json::value* steps = fame.if_contains(key);
    if (steps && steps->is_array()) return steps->as_array();
  }
  return json::array();
}

const json::value* EitherMember(const json::object& object, std::string_view name, std::string_view camelName) {
  const json::value* value = object.if_contains(name);
  return value ? value : object.if_contains(camelName);
}

// "player_ring_reward_player" {RewardId, GroupId}: the fame step of the caller's own room named by
// RewardId (the first step has none), the next unclaimed one (rewardCount.complimentPlayerRank
// counts the claimed steps) and reached by the room's compliment points. Pays its rewards and
// counts it as claimed. Answers {playerInfo, rewardSet}.
json::value ClaimPlayerRingReward(const Call& call) {
  const json::object payload = call.PayloadObject();
  const std::string rewardId = PayloadText(payload, "RewardId");
  const json::array steps = FameSteps(call.world.Server(), "PlayerFame", "playerFame");
  std::size_t index = steps.size();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (!steps[i].is_object()) continue;
    const json::value* id = EitherMember(steps[i].as_object(), "RewardId", "rewardId");
    if ((id && id->is_string() ? std::string(id->as_string()) : std::string()) == rewardId) {
      index = i;
      break;
    }
  }
  if (index == steps.size()) throw Refusal(ReplyCode::NotFound, "No fame step " + rewardId);
  const json::object& step = steps[index].as_object();

  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  const std::int64_t claimed = IntMember(ObjectMember(info, "rewardCount"), "complimentPlayerRank");
  if (static_cast<std::int64_t>(index) < claimed) throw Refusal(ReplyCode::AlreadyDone, "The fame step is claimed");
  if (static_cast<std::int64_t>(index) > claimed) throw Refusal(ReplyCode::Forbidden, "An earlier fame step is unclaimed");
  const json::value* point = EitherMember(step, "Point", "point");
  const double needed = point && point->is_number() ? point->to_number<double>() : 0;
  if (NumberOf(ObjectMember(info, "profile"), "complimentPoint") < needed) {
    throw Refusal(ReplyCode::Forbidden, "Too few compliment points for the fame step");
  }
  ObjectMember(info, "rewardCount")["complimentPlayerRank"] = claimed + 1;
  json::object wallet = records.Wallet(call.userId);
  const json::value* rewards = EitherMember(step, "Rewards", "rewards");
  json::object rewardSet = GiveRewards(info, wallet, rewards && rewards->is_array() ? rewards->as_array() : json::array());
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  return json::object{{"playerInfo", std::move(info)}, {"rewardSet", std::move(rewardSet)}};
}

}  // namespace

void AddRingBellFeature(World& world) {
  world.AddProcedure("player_ring_reward_player", &ClaimPlayerRingReward);
  world.AddProcedure("social_ring_visit_player", &VisitPlayer);
  world.AddProcedure("social_ring_compliment_player", &ComplimentPlayer);
}

}  // namespace Lumaville::Server
