// The gathering minigames on the world's side: "do_minigame" {groupId, spotId, equipmentId, isFever,
// baitId} over the master data's minigame table ("Static", "Minigames", by the spot's function id).
// A round needs the spot's equipment when the record asks for it (one of its list, held and not
// locked; a rented one while its rent runs), then takes one held bait of its list when the record
// asks for bait, or else its stamina; it gives one reward drawn from the record's table (a fever
// round draws with the fever weights). When "groupId" is the caller's club, one of the reward also
// goes into the club's warehouse while it has room, answered as "clubRewardSet". "event_songkran"
// {groupId, spotId}: a splash turn inside the zone's window. Refusals take nothing.
// The selfie spots: each clock hour a new set of the rules' selfie furniture is active (seeded by
// the hour, at most the configuration's "selfieSpawnLimit" of those whose window is on), told to
// the online players as notification 1004 {"furnituresUid"} and answered by
// "get_latest_selfie_point". "do_selfie" {groupId, furnitureUids, spotId} claims spots of this
// hour's set not yet claimed today ("rewardCount"."selfieUid"), at most the points left (the
// configuration's "maxSelfie" and the running skills' selfie capacity, less the claimed): one
// reward of the spot's minigame table for each.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>
#include <memory>
#include <climits>

#include <boost/json.hpp>

#include "base/json/json.hpp"
#include "protocol/common_response_records.hpp"
#include "protocol/master_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/minigame_records.hpp"
#include "protocol/notification_codes.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/selfie_records.hpp"
#include "protocol/storage_documents.hpp"
#include "server/club_memberships.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace json = boost::json;
namespace gs = lv::services::gameserver;

namespace {

// The record's member of that name, its letter case aside (the master data spells its members
// either way); null when absent.
const json::value* RecordMember(const json::object& record, std::string_view key) {
  if (const json::value* exact = record.if_contains(key)) return exact;
  for (const auto& [name, value] : record) {
    if (name.size() != key.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < key.size() && same; ++i) {
      same = std::tolower(static_cast<unsigned char>(name[i])) == std::tolower(static_cast<unsigned char>(key[i]));
    }
    if (same) return &value;
  }
  return nullptr;
}

bool RecordFlag(const json::object& record, std::string_view key) {
  const json::value* value = RecordMember(record, key);
  return value != nullptr && value->is_bool() && value->as_bool();
}

std::int64_t RecordWhole(const json::object& record, std::string_view key) {
  const json::value* value = RecordMember(record, key);
  return value != nullptr && value->is_int64() ? value->as_int64() : 0;
}

std::optional<std::int64_t> RecordTime(const json::object& record, std::string_view key) {
  const json::value* value = RecordMember(record, key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return ParseTime(json::object{{"at", *value}}, "at");
}

// The item id of an entry ("ItemId" as the client reads it, in any case).
std::string RecordItemIdOf(const json::value& entry) {
  if (!entry.is_object()) return {};
  const json::value* id = RecordMember(entry.as_object(), "itemId");
  return id != nullptr && id->is_string() ? std::string(id->as_string()) : std::string();
}

// The item ids of a record's list ("ItemId" as the client reads it; "itemId" for the rewards).
bool ListHolds(const json::object& record, std::string_view listKey, const std::string& itemId) {
  const json::value* list = RecordMember(record, listKey);
  if (list == nullptr || !list->is_array()) return false;
  for (const json::value& entry : list->as_array()) {
    if (RecordItemIdOf(entry) == itemId) return true;
  }
  return false;
}

// The equipment is of the list, held (or rented while the rent runs) and not locked.
void CheckEquipment(const json::object& info, const json::object& record, const std::string& equipmentId, std::int64_t now) {
  if (equipmentId.empty() || !ListHolds(record, "equipments", equipmentId)) {
    throw Refusal(ReplyCode::BadRequest, "The spot does not take the equipment " + equipmentId);
  }
  const json::value* items = info.if_contains("items");
  const json::value* owned = items != nullptr && items->is_object() ? items->as_object().if_contains(equipmentId) : nullptr;
  if (owned == nullptr || !owned->is_object()) throw Refusal(ReplyCode::NotEnough, "No equipment " + equipmentId);
  const json::object& item = owned->as_object();
  if (FlagMember(item, "isLocked")) throw Refusal(ReplyCode::Forbidden, "The equipment " + equipmentId + " is locked");
  if (IntMember(item, "amount") >= 1) return;
  const std::optional<std::int64_t> rentEnd = ParseTime(item, "rentEndAt");
  if (rentEnd && *rentEnd > now) return;
  throw Refusal(ReplyCode::NotEnough, "No equipment " + equipmentId);
}

// One reward of the table by its weights ("feverWeight" after a fever round, "weight" otherwise).
std::string DrawReward(const json::object& record, bool isFever, std::mt19937_64& random) {
  const json::value* rewards = RecordMember(record, "rewards");
  if (rewards == nullptr || !rewards->is_array()) return {};
  const char* weightKey = isFever ? "feverWeight" : "weight";
  std::int64_t total = 0;
  for (const json::value& entry : rewards->as_array()) {
    if (entry.is_object()) total += std::max<std::int64_t>(0, IntMember(entry.as_object(), weightKey));
  }
  if (total <= 0) return {};
  std::int64_t pick = std::uniform_int_distribution<std::int64_t>(0, total - 1)(random);
  for (const json::value& entry : rewards->as_array()) {
    if (!entry.is_object()) continue;
    const std::int64_t weight = std::max<std::int64_t>(0, IntMember(entry.as_object(), weightKey));
    if (pick < weight) return RecordItemIdOf(entry);
    pick -= weight;
  }
  return {};
}

CommonResponseRecord DoMinigame(const Call& call, const MinigameRequest& request) {
  const std::string& spotId = Required(request.spotId, "spotId");
  const std::string& equipmentId = request.equipmentId;
  const std::string& baitId = request.baitId;
  const bool isFever = request.isFever;

  gs::LocalServer& server = call.world.Server();
  const json::object table = SystemObject(server, StorageDocuments::kStatic, MasterTables::kMinigames);
  const json::value* found = table.if_contains(spotId);
  if (found == nullptr || !found->is_object()) throw Refusal(ReplyCode::NotFound, "No minigame " + spotId);
  const json::object& record = found->as_object();

  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  if (RecordFlag(record, "requireEquipment")) CheckEquipment(info, record, equipmentId, call.now);

  json::object finalItems;
  if (RecordFlag(record, "requireBait")) {
    if (baitId.empty() || !ListHolds(record, "baits", baitId)) {
      throw Refusal(ReplyCode::BadRequest, "The spot does not take the bait " + baitId);
    }
    json::object& bait = FreeHeldItem(info, baitId, 1);  // Refusal NotEnough / Forbidden
    TakeItem(bait, baitId, 1, finalItems);
  } else if (const std::int64_t cost = RecordWhole(record, "staminaRequest"); cost > 0) {
    json::object& stamina = ObjectMember(info, "stamina");
    const std::int64_t held = IntMember(stamina, "stamina");
    if (held < cost) throw Refusal(ReplyCode::NotEnough, "Too little stamina for " + spotId);
    stamina["stamina"] = held - cost;
  } else {
    throw Refusal(ReplyCode::BadRequest, "The minigame " + spotId + " takes nothing");
  }

  std::mt19937_64 random(std::hash<std::string>{}(call.userId) ^ static_cast<std::uint64_t>(call.now) ^
                         (call.world.CountGachaPull() * 0x9e3779b97f4a7c15ULL));
  const std::string rewardId = DrawReward(record, isFever, random);
  if (rewardId.empty()) throw Refusal(ReplyCode::NotFound, "The minigame " + spotId + " has no reward");

  json::object wallet = records.Wallet(call.userId);
  RewardSetRecord rewardSet = GiveRewards(
      info, wallet, json::array{json::object{{"rewardClass", "item"}, {"itemId", rewardId}, {"amount", 1}}});
  if (!finalItems.empty()) {
    json::object& finals = rewardSet.DocumentOf(&RewardSetRecord::finalItems);
    for (const auto& [itemId, value] : finalItems) finals[itemId] = value;
  }
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  CommonResponseRecord answer;
  answer.playerInfo = std::move(info);
  answer.rewardSet = std::move(rewardSet);
  // The caller's club takes its share of the round: one of the reward in its warehouse.
  json::object clubItems = GiveClubShare(call, request.groupId, rewardId, 1);
  if (!clubItems.empty()) answer.clubRewardSet = ClubRewardSetRecord{std::nullopt, std::move(clubItems)};
  return answer;
}

// "event_songkran" {groupId, spotId}: a splash turn of the Songkran zone, inside the record's
// window ("activeStart" to "activeEnd", both included); it takes the record's stamina and gives one
// reward of its table.
CommonResponseRecord EventSongkran(const Call& call, const MinigameRequest& request) {
  const std::string& spotId = Required(request.spotId, "spotId");
  gs::LocalServer& server = call.world.Server();
  const json::object table = SystemObject(server, StorageDocuments::kStatic, MasterTables::kMinigames);
  const json::value* found = table.if_contains(spotId);
  if (found == nullptr || !found->is_object()) throw Refusal(ReplyCode::NotFound, "No splash zone " + spotId);
  const json::object& record = found->as_object();
  const std::optional<std::int64_t> start = RecordTime(record, "activeStart");
  const std::optional<std::int64_t> end = RecordTime(record, "activeEnd");
  if (!start || !end) throw Refusal(ReplyCode::NotFound, "The splash zone " + spotId + " has no window");
  if (call.now < *start || call.now > *end) throw Refusal(ReplyCode::Forbidden, "The splash of " + spotId + " is not on now");

  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  if (const std::int64_t cost = RecordWhole(record, "staminaRequest"); cost > 0) {
    json::object& stamina = ObjectMember(info, "stamina");
    const std::int64_t held = IntMember(stamina, "stamina");
    if (held < cost) throw Refusal(ReplyCode::NotEnough, "Too little stamina for " + spotId);
    stamina["stamina"] = held - cost;
  }
  std::mt19937_64 random(std::hash<std::string>{}(call.userId) ^ static_cast<std::uint64_t>(call.now) ^
                         (call.world.CountGachaPull() * 0x9e3779b97f4a7c15ULL));
  const std::string rewardId = DrawReward(record, false, random);
  if (rewardId.empty()) throw Refusal(ReplyCode::NotFound, "The splash zone " + spotId + " has no reward");
  json::object wallet = records.Wallet(call.userId);
  RewardSetRecord rewardSet = GiveRewards(
      info, wallet, json::array{json::object{{"rewardClass", "item"}, {"itemId", rewardId}, {"amount", 1}}});
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  return CommonResponseRecord{std::move(info), std::move(rewardSet)};
}

// ---- selfie spots

struct SelfieMinigameConfig {
  std::int32_t selfieSpawnLimit = 0;
  std::int32_t maxSelfie = 0;
};
LV_JSON_STRUCT(SelfieMinigameConfig, (), (selfieSpawnLimit, maxSelfie))
struct SelfieServerConfigs {
  SelfieMinigameConfig minigame;
};
LV_JSON_STRUCT(SelfieServerConfigs, (), (minigame))

constexpr std::int32_t kSelfiePointUpdate = Code(NotificationCode::SelfiePointUpdate);
constexpr std::int64_t kHourSeconds = 3600;

// The clock hour a time falls in (rounded down, before the epoch too).
std::int64_t HourOf(std::int64_t now) { return now >= 0 ? now / kHourSeconds : (now - kHourSeconds + 1) / kHourSeconds; }
// The minigame record a claim draws from when its spot id names none.
constexpr const char* kDefaultSelfieSpot = "selfie_01";

SelfieMinigameConfig SelfieConfig(gs::LocalServer& server) {
  return ConfigTable<SelfieServerConfigs>(server, std::string(StorageDocuments::kServerConfigs)).minigame;
}

}  // namespace

std::vector<std::string> ActiveSelfieFurnitureIds(World& world, std::int64_t now) {
  std::vector<std::string> pool;
  for (const SelfieSpot& spot : world.Rules().selfieSpots) {
    if (now < spot.activeFrom) continue;
    if (spot.activeUntil != 0 && now >= spot.activeUntil) continue;
    pool.push_back(spot.furnitureId);
  }
  const std::int32_t limit = SelfieConfig(world.Server()).selfieSpawnLimit;
  if (limit <= 0 || pool.size() <= static_cast<std::size_t>(limit)) return pool;
  // The hour's pick: the same for every call of the hour, another the next hour. The set keeps
  // the rules' order.
  const std::int64_t hour = HourOf(now);
  std::vector<std::size_t> order(pool.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::mt19937_64 random(static_cast<std::uint64_t>(hour) * 0x9e3779b97f4a7c15ULL + 0x5e1f1eULL);
  std::shuffle(order.begin(), order.end(), random);
  order.resize(static_cast<std::size_t>(limit));
  std::sort(order.begin(), order.end());
  std::vector<std::string> picked;
  for (const std::size_t i : order) picked.push_back(pool[i]);
  return picked;
}

namespace {

AreaSelfiePoint SelfiePoints(std::vector<std::string> ids) { return AreaSelfiePoint{std::move(ids)}; }

// "get_latest_selfie_point" {}: this hour's set (possibly empty).
AreaSelfiePoint LatestSelfiePoints(const Call& call, const EmptyPayload&) {
  return SelfiePoints(ActiveSelfieFurnitureIds(call.world, call.now));
}

// The running skills' selfie capacity.
std::int64_t SelfieCap(World& world, const json::object& info, std::int64_t now) {
  if (world.Rules().selfieCapEffects.empty()) return 0;
  const SkillsRecord skills = MasterTable<SkillsRecord>(world.Server(), MasterTables::kSkills);
  float cap = 0;
  for (const std::string& id : RunningSkillIds(info, now)) {
    const SkillRecord* skill = skills.Find(id);
    if (skill != nullptr && world.Rules().selfieCapEffects.count(skill->effectId) != 0) cap += static_cast<float>(skill->value);
  }
  return static_cast<std::int64_t>(cap);
}

CommonResponseRecord DoSelfie(const Call& call, const SelfieRequest& claim) {
  if (claim.furnitureUids.empty()) throw Refusal(ReplyCode::BadRequest, "The claim names no selfie spot");
  const std::vector<std::string> active = ActiveSelfieFurnitureIds(call.world, call.now);
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  // A new day's claims start from none.
  ApplyDailyReset(info, call.now);
  json::object& counts = ObjectMember(info, "rewardCount");
  json::value& claimedValue = counts["selfieUid"];
  if (!claimedValue.is_array()) claimedValue = json::array();
  json::array& claimed = claimedValue.as_array();
  const auto isClaimed = [&claimed](const std::string& id) {
    return std::any_of(claimed.begin(), claimed.end(), [&id](const json::value& v) { return v.is_string() && v.as_string() == id; });
  };
  for (std::size_t i = 0; i < claim.furnitureUids.size(); ++i) {
    const std::string& id = claim.furnitureUids[i];
    if (std::find(claim.furnitureUids.begin(), claim.furnitureUids.begin() + static_cast<std::ptrdiff_t>(i), id) !=
        claim.furnitureUids.begin() + static_cast<std::ptrdiff_t>(i)) {
      throw Refusal(ReplyCode::BadRequest, "The claim names the selfie spot " + id + " twice");
    }
    if (std::find(active.begin(), active.end(), id) == active.end()) {
      throw Refusal(ReplyCode::Forbidden, "The selfie spot " + id + " is not active this hour");
    }
    if (isClaimed(id)) throw Refusal(ReplyCode::AlreadyDone, "The selfie spot " + id + " was claimed today");
  }
  const std::int64_t points = SelfieConfig(call.world.Server()).maxSelfie + SelfieCap(call.world, info, call.now) -
                              static_cast<std::int64_t>(claimed.size());
  if (static_cast<std::int64_t>(claim.furnitureUids.size()) > points) {
    throw Refusal(ReplyCode::NotEnough, "The claim is over the selfie points left (" + std::to_string(std::max<std::int64_t>(points, 0)) + ")");
  }

  gs::LocalServer& server = call.world.Server();
  const json::object table = SystemObject(server, StorageDocuments::kStatic, MasterTables::kMinigames);
  const json::value* found = table.if_contains(claim.spotId.empty() ? std::string(kDefaultSelfieSpot) : claim.spotId);
  if (found == nullptr || !found->is_object()) found = table.if_contains(kDefaultSelfieSpot);
  if (found == nullptr || !found->is_object()) throw Refusal(ReplyCode::NotFound, "No selfie minigame " + claim.spotId);
  std::mt19937_64 random(std::hash<std::string>{}(call.userId) ^ static_cast<std::uint64_t>(call.now) ^
                         (call.world.CountGachaPull() * 0x9e3779b97f4a7c15ULL));
  json::array gifts;
  for (std::size_t i = 0; i < claim.furnitureUids.size(); ++i) {
    const std::string rewardId = DrawReward(found->as_object(), false, random);
    if (rewardId.empty()) throw Refusal(ReplyCode::NotFound, "The selfie minigame has no reward");
    gifts.push_back(json::object{{"rewardClass", "item"}, {"itemId", rewardId}, {"amount", 1}});
  }
  for (const std::string& id : claim.furnitureUids) claimed.emplace_back(id);
  json::object wallet = records.Wallet(call.userId);
  RewardSetRecord rewardSet = GiveRewards(info, wallet, gifts);
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  CommonResponseRecord answer;
  answer.playerInfo = std::move(info);
  answer.rewardSet = std::move(rewardSet);
  return answer;
}

// Tells the online players the new set once a new hour has begun (the hour the world first sees is
// the players' own to ask for, as they do when they come in).
class SelfieHourAnnouncer {
 public:
  void Advance(World& world, std::int64_t now) {
    const std::int64_t hour = HourOf(now);
    const std::int64_t last = lastHour_.exchange(hour);
    if (hour == last || last == INT64_MIN) return;
    const std::string content = json::serialize(AnswerOf(SelfiePoints(ActiveSelfieFurnitureIds(world, now))));
    gs::LocalServer& server = world.Server();
    for (const std::string& userId : server.OnlineUserIds()) {
      server.SendNotification(userId, "selfie points", content, kSelfiePointUpdate, "", false);
    }
  }

 private:
  std::atomic<std::int64_t> lastHour_{INT64_MIN};
};

}  // namespace

void AddMinigameFeature(World& world) {
  AddProcedure<ProcedureId::RpcDoMinigame>(world, DoMinigame);
  AddProcedure<ProcedureId::RpcEventSongkranSplash>(world, EventSongkran);
  AddProcedure<ProcedureId::RpcGetSelfiePoints>(world, &LatestSelfiePoints);
  AddProcedure<ProcedureId::RpcDoSelfie>(world, &DoSelfie);
  auto announcer = std::make_shared<SelfieHourAnnouncer>();
  world.AddReadingClockStep([announcer](World& w, std::int64_t now) { announcer->Advance(w, now); });
}

}  // namespace Lumaville::Server
