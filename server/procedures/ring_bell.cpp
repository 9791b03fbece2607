// The ring bell of a house: a player's room, a club's house or a couple's marital house. A visitor
// rings a house's bell once a period ("social_ring_visit_player|club|marry") and compliments one
// house of each kind a period ("social_ring_compliment_player|club|marry"). Each raises the house's
// visit or compliment points and adds an entry to the house's log, the system object
// "ZoneActivities"/<house id> {"psn", "ringLogs"}. The owner (a member, for a club or a couple)
// claims the house's fame steps ("player_ring_reward_player|club|marry") as its compliment points
// reach them. A room's points are in its owner's profile; a club's in "ClubMetadata"/<id>:ClubInfo
// and a couple's in "MarryMetadata"/<id>:MarryInfo, each under "profile". Every refusal leaves the
// records as they were.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json.hpp>

#include "protocol/master_tables.hpp"
#include "protocol/ring_bell_records.hpp"
#include "protocol/server_config_records.hpp"
#include "protocol/storage_documents.hpp"
#include "server/club_memberships.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/procedures/work_rules.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/local_server_admin_calls.hpp"
#include "services/gameserver/local_server_groups.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {

constexpr const char* kZoneActivities = StorageDocuments::kZoneActivities;
// The log types of a house's log entries.
constexpr std::int32_t kVisitLog = RingBellLogTypes::kVisit;
constexpr std::int32_t kComplimentLog = RingBellLogTypes::kCompliment;
// The entries a house's log keeps (the oldest go first).
constexpr std::size_t kLogLimit = 50;
// The points one compliment gives.
constexpr std::int64_t kComplimentPoints = 1;

// The social section of the server configuration ("Configs"/"ServerConfigs").
::Lumaville::SocialConfig SocialSection(gs::LocalServer& server) {
  return ConfigTable<PlayerServerConfigs>(server, StorageDocuments::kServerConfigs).social;
}

std::int64_t LevelOf(json::object& info) { return IntMember(ObjectMember(info, "baseLevel"), "level"); }

double NumberOf(const json::object& object, std::string_view key) {
  const json::value* member = object.if_contains(key);
  if (member && member->is_double()) return member->as_double();
  return static_cast<double>(IntMember(object, key));
}

// The room's activity record as stored; {} when it has none.
json::object ActivityOf(gs::LocalServer& server, const std::string& targetId) {
  return SystemObject(server, kZoneActivities, targetId);
}

void AppendLog(gs::LocalServer& server, const std::string& targetId, std::int32_t type, const std::string& userId,
               const std::string& username, std::int64_t now) {
  json::object activity = ActivityOf(server, targetId);
  json::array& logs = ArrayMember(activity, "ringLogs");
  logs.emplace_back(json::object{{"type", type}, {"userId", userId}, {"username", username}, {"at", IsoTime(now)}});
  while (logs.size() > kLogLimit) logs.erase(logs.begin());
  WriteSystemObject(server, kZoneActivities, targetId, activity);
}

// One kind of house: its requests, the caller's counters and its fame table.
struct HouseKind {
  ProcedureId visitProcedure;
  ProcedureId complimentProcedure;
  ProcedureId rewardProcedure;
  const char* complimentCounter;  // rewardCount member: the houses of the kind complimented this period
  const char* rankCounter;        // rewardCount member: the fame steps claimed
  std::vector<RingBell::FameStepRecord> RingBell::FameTablesRecord::*fameTable;  // its steps in "Static"/"RingABells"
  const char* infoCollection;     // where a club's or couple's record is kept; "" for a room
  const char* infoTag;
};

constexpr HouseKind kRoom{ProcedureId::RpcVisitPlayer,
                          ProcedureId::RpcComplimentPlayer,
                          ProcedureId::RpcRingRewardPlayer,
                          "complimentPlayer",
                          "complimentPlayerRank",
                          &RingBell::FameTablesRecord::PlayerFame,
                          "",
                          ""};
constexpr HouseKind kClub{ProcedureId::RpcVisitClub,
                          ProcedureId::RpcComplimentClub,
                          ProcedureId::RpcRingRewardClub,
                          "complimentClub",
                          "complimentClubRank",
                          &RingBell::FameTablesRecord::ClubFame,
                          StorageDocuments::kClubMetadata,
                          StorageDocuments::kClubInfoTag};
constexpr HouseKind kMarry{ProcedureId::RpcVisitMarry,
                           ProcedureId::RpcComplimentMarry,
                           ProcedureId::RpcRingRewardMarry,
                           "complimentMarry",
                           "complimentMarryRank",
                           &RingBell::FameTablesRecord::CoupleFame,
                           StorageDocuments::kMarryMetadata,
                           StorageDocuments::kMarryInfoTag};

// A house's record with its points: the owner's player record for a room, the club's or couple's
// record otherwise.
class House {
 public:
  House(const Call& call, const HouseKind& kind, std::string targetId)
      : call_(call), kind_(kind), records_(call.world.Server()), targetId_(std::move(targetId)) {}

  // False when there is no such house: a club's or a couple's is that of a group of its kind.
  bool Read() {
    if (IsRoom()) {
      std::optional<json::object> owner = records_.Find(targetId_);
      if (!owner) return false;
      record_ = std::move(*owner);
      return true;
    }
    const std::optional<gs::Group> group = gs::AdminGetGroup(call_.world.Server(), targetId_);
    if (!group || !(IsClub() ? IsClubGroup(*group) : IsCoupleGroup(*group))) return false;
    const auto objects = call_.world.Server().AdminReadStorage({{kind_.infoCollection, InfoKey(), "", ""}});
    if (objects.empty()) return false;
    json::error_code error;
    json::value parsed = json::parse(objects.front().Value, error);
    if (error || !parsed.is_object()) return false;
    record_ = std::move(parsed.as_object());
    return true;
  }
  // The caller's own house: the own room, or a club or couple the caller is a member of.
  bool IsCallersOwn() const {
    if (IsRoom()) return targetId_ == call_.userId;
    return CallersGroup(call_, targetId_).has_value();
  }
  double Points(std::string_view member) { return NumberOf(ObjectMember(record_, "profile"), member); }
  void AddPoints(std::string_view member, double points) {
    ObjectMember(record_, "profile")[member] = Points(member) + points;
  }
  void Write() {
    if (IsRoom()) {
      records_.Write(targetId_, record_);
      return;
    }
    WriteSystemObject(call_.world.Server(), kind_.infoCollection, InfoKey(), record_);
    if (std::string_view(kind_.infoCollection) == StorageDocuments::kMarryMetadata) {
      WriteCoupleFameRecord(call_.world.Server(), targetId_, static_cast<std::int64_t>(Points("complimentPoint")));
    }
  }
  PlayerRecords& Records() { return records_; }
  const std::string& TargetId() const { return targetId_; }

 private:
  bool IsRoom() const { return kind_.infoCollection[0] == '\0'; }
  bool IsClub() const { return std::string_view(kind_.infoCollection) == StorageDocuments::kClubMetadata; }
  std::string InfoKey() const { return targetId_ + kind_.infoTag; }

  const Call& call_;
  const HouseKind& kind_;
  PlayerRecords records_;
  std::string targetId_;
  json::object record_;
};

struct VisitCall {
  House house;
  json::object visitor;
};

// The payload's house: another's, the caller's level at least the configured minimum.
// A minimum level of the social section.
using SocialMinLevel = std::int32_t Lumaville::SocialConfig::*;

VisitCall ReadVisitCall(const Call& call, const RingBell::RingBellRequest& request, const HouseKind& kind,
                        SocialMinLevel minLevel) {
  const std::string targetId = Required(request.targetId, "targetId");
  VisitCall visit{House(call, kind, targetId), json::object()};
  if (!visit.house.Read()) throw Refusal(ReplyCode::NotFound, "No such house");
  if (visit.house.IsCallersOwn()) throw Refusal(ReplyCode::Forbidden, "The house is the caller's own");
  visit.visitor = visit.house.Records().Read(call.userId);
  ApplyDailyReset(visit.visitor, call.now);
  if (LevelOf(visit.visitor) < SocialSection(call.world.Server()).*minLevel) {
    throw Refusal(ReplyCode::Forbidden, "The caller's level is too low");
  }
  return visit;
}

std::string UsernameOf(const Call& call) { return call.world.Server().AdminGetAccount(call.userId)->User.Username; }

// The bell: once a period per house (rewardCount.lastVisitUids).
CommonResponseRecord Visit(const Call& call, const RingBell::RingBellRequest& request, const HouseKind& kind) {
  VisitCall visit = ReadVisitCall(call, request, kind, &::Lumaville::SocialConfig::ringVisitMinLevel);
  const std::string& targetId = visit.house.TargetId();
  json::object& counts = ObjectMember(visit.visitor, "rewardCount");
  json::array& visited = ArrayMember(counts, "lastVisitUids");
  if (std::find(visited.begin(), visited.end(), json::value(targetId)) != visited.end()) {
    throw Refusal(ReplyCode::AlreadyDone, "The bell was rung this period");
  }
  visited.emplace_back(targetId);
  visit.house.AddPoints("visitPoint", 1);
  visit.house.Write();
  visit.house.Records().Write(call.userId, visit.visitor);
  AppendLog(call.world.Server(), targetId, kVisitLog, call.userId, UsernameOf(call), call.now);
  return CommonResponseRecord{std::move(visit.visitor), RewardSetRecord()};
}

// The compliment: one house of the kind a period (its rewardCount counter).
CommonResponseRecord Compliment(const Call& call, const RingBell::RingBellRequest& request, const HouseKind& kind) {
  VisitCall visit = ReadVisitCall(call, request, kind, &::Lumaville::SocialConfig::ringComplimentMinLevel);
  json::object& counts = ObjectMember(visit.visitor, "rewardCount");
  const std::int64_t given = IntMember(counts, kind.complimentCounter);
  if (given >= 1) throw Refusal(ReplyCode::LimitReached, "A house of this kind was complimented this period");
  counts[kind.complimentCounter] = given + 1;
  visit.house.AddPoints("complimentPoint", static_cast<double>(kComplimentPoints));
  visit.house.Write();
  visit.house.Records().Write(call.userId, visit.visitor);
  AppendLog(call.world.Server(), visit.house.TargetId(), kComplimentLog, call.userId, UsernameOf(call), call.now);
  return CommonResponseRecord{std::move(visit.visitor), RewardSetRecord()};
}

// "Static"/"RingABells" as its record, its members and those of its steps and rewards read in
// either letter case ("PlayerFame" as the shipped data spells it, "playerFame" as the client's
// records name it).
RingBell::FameTablesRecord FameTables(gs::LocalServer& server) {
  json::object tables = SystemObject(server, StorageDocuments::kStatic, MasterTables::kRingABells);
  SpellMembersAs<RingBell::FameTablesRecord>(tables);
  for (auto& table : tables) {
    if (!table.value().is_array()) continue;
    for (json::value& step : table.value().as_array()) {
      if (!step.is_object()) continue;
      SpellMembersAs<RingBell::FameStepRecord>(step.as_object());
      json::value* rewards = step.as_object().if_contains("Rewards");
      if (rewards == nullptr || !rewards->is_array()) continue;
      for (json::value& reward : rewards->as_array()) {
        if (reward.is_object()) SpellMembersAs<RewardRecord>(reward.as_object());
      }
    }
  }
  try {
    return lv::json::Read<RingBell::FameTablesRecord>(json::value(std::move(tables)), lv::json::ReadOptions{});
  } catch (const lv::json::JsonError& error) {
    throw std::runtime_error(std::string("The master table RingABells does not fit: ") + error.what());
  }
}

// The fame claim {RewardId, GroupId}: the step named by RewardId (the first step has none) of the
// caller's own house (the own room; the club or couple GroupId names, which the caller belongs
// to), the next unclaimed one (the caller's rank counter counts the claimed steps) and reached by
// the house's compliment points. Pays its rewards and counts it as claimed. Answers {playerInfo,
// rewardSet}.
CommonResponseRecord ClaimRingReward(const Call& call, const RingBell::RingRewardRequest& request,
                                     const HouseKind& kind) {
  const std::string& rewardId = request.RewardId;
  const RingBell::FameTablesRecord tables = FameTables(call.world.Server());
  const std::vector<RingBell::FameStepRecord>& steps = tables.*kind.fameTable;
  const auto found = std::find_if(steps.begin(), steps.end(),
                                  [&](const RingBell::FameStepRecord& step) { return step.RewardId == rewardId; });
  if (found == steps.end()) throw Refusal(ReplyCode::NotFound, "No fame step " + rewardId);
  const std::size_t index = static_cast<std::size_t>(found - steps.begin());
  const RingBell::FameStepRecord& step = *found;

  const bool isRoom = kind.infoCollection[0] == '\0';
  House house(call, kind, isRoom ? call.userId : Required(request.GroupId, "GroupId"));
  if (!house.Read()) throw Refusal(ReplyCode::NotFound, "No such house");
  if (!house.IsCallersOwn()) throw Refusal(ReplyCode::Forbidden, "The house is not the caller's");
  PlayerRecords& records = house.Records();
  json::object info = records.Read(call.userId);
  const std::int64_t claimed = IntMember(ObjectMember(info, "rewardCount"), kind.rankCounter);
  if (static_cast<std::int64_t>(index) < claimed) throw Refusal(ReplyCode::AlreadyDone, "The fame step is claimed");
  if (static_cast<std::int64_t>(index) > claimed) throw Refusal(ReplyCode::Forbidden, "An earlier fame step is unclaimed");
  const double needed = step.Point;
  const double reached = isRoom ? NumberOf(ObjectMember(info, "profile"), "complimentPoint") : house.Points("complimentPoint");
  if (reached < needed) throw Refusal(ReplyCode::Forbidden, "Too few compliment points for the fame step");
  ObjectMember(info, "rewardCount")[kind.rankCounter] = claimed + 1;
  json::object wallet = records.Wallet(call.userId);
  RewardSetRecord rewardSet = GiveRewards(info, wallet, step.Rewards);
  PayActivityExperience(call, info, step.Rewards, rewardSet);
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  return CommonResponseRecord{std::move(info), std::move(rewardSet)};
}

template <const HouseKind& Kind>
void AddKind(World& world) {
  AddProcedure<Kind.rewardProcedure>(world, [](const Call& call, const RingBell::RingRewardRequest& request) {
    return ClaimRingReward(call, request, Kind);
  });
  AddProcedure<Kind.visitProcedure>(
      world, [](const Call& call, const RingBell::RingBellRequest& request) { return Visit(call, request, Kind); });
  AddProcedure<Kind.complimentProcedure>(world, [](const Call& call, const RingBell::RingBellRequest& request) {
    return Compliment(call, request, Kind);
  });
}

}  // namespace

void WriteCoupleFameRecord(gs::LocalServer& server, const std::string& coupleId, std::int64_t points) {
  gs::AdminWriteBoardRecord(server, kCoupleFameBoard, gs::LeaderboardSortOrder::Descending,
                            gs::LeaderboardOperator::Set, true, coupleId, points, 0, R"({"career":"","gender":0})");
}

void AddRingBellFeature(World& world) {
  AddKind<kRoom>(world);
  AddKind<kClub>(world);
  AddKind<kMarry>(world);
}

}  // namespace Lumaville::Server
