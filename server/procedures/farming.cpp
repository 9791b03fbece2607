// The plant requests of a segment match, on the plant records of the match's zone ("AreaActivities",
// "areaPlants" by furniture id): in a room the owner's plots (the room checks of the machines:
// the owner, a club member's own plots, the couple's), in a public segment the shared plants of
// the zone's channel. A room's plot is a piece of its floor whose item is a plant (PlotsDocument's
// plots), and grows that item's plant. 11 seeds an empty plot the room holds (the plant's stamina
// taken; it ripens after the plant's growth, starves at the end of its hunger window and stays the
// owner's for its protection after ripeness), 12 waters a growing plot the room holds (its hunger
// window starts again), 13 harvests a ripe one (the plant's result into the sender's bag;
// collected), 14 clears a dead plot record, 16 harvests a
// public plant and 20 sweeps a full leaf pile for the pile's stamina (both grow again at once). The sender gets
// {playerInfo, rewardSet, furnitureId, action, areaPlant}; the others of the match the push 11 (a
// seed) or 10 with {furnitureId, action, areaPlant}. A request the plant's state or the sender's
// rights do not allow is an error of its code, nothing changed. The match's step tells the
// presences of a room, as its plots ripen, the push 30 (one plot) or 31 (several at once).
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "protocol/farming_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/op_code_const.hpp"
#include "protocol/shared_enums.hpp"
#include "protocol/storage_documents.hpp"
#include "server/amounts.hpp"
#include "server/match_requests.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/procedures/room_documents.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

// Named, not anonymous: the unity build may compile the machines (machines.cpp) in the same unit,
// whose file-local helpers share these names.
namespace farming_requests {

constexpr const char* kActivities = StorageDocuments::kAreaActivities;
constexpr const char* kZeroDate = "0001-01-01T00:00:00+00:00";
// A plant record without its own times.
constexpr std::int64_t kDefaultGrowSec = 300;
constexpr std::int64_t kDefaultHungrySec = 600;
constexpr std::int64_t kDefaultProtectSec = 120;

// PlantActionType.
constexpr std::int64_t kActionSeed = static_cast<std::int64_t>(PlantActionType::seed);
constexpr std::int64_t kActionWater = static_cast<std::int64_t>(PlantActionType::water);
constexpr std::int64_t kActionHarvest = static_cast<std::int64_t>(PlantActionType::havest);
constexpr std::int64_t kActionClear = static_cast<std::int64_t>(PlantActionType::clear);

std::string Text(const json::object& object, std::string_view key) { return TextMember(object, key); }

// The plants' document of the match and whether it is a public segment's.
struct PlantsWhere {
  PlotsDocument document;
  bool isPublic = false;
};

PlantsWhere WhereOf(const MatchCall& call) {
  boost::system::error_code error;
  const json::value label = json::parse(call.label, error);
  if (!error && label.is_object() && Text(label.as_object(), "segment") == "System") {
    const json::object& match = label.as_object();
    const std::int64_t channel = std::max<std::int64_t>(1, IntMember(match, "channel"));
    return {{Text(match, "zoneId") + "-" + std::to_string(channel), ""}, true};
  }
  try {
    return {PlotsOf(call), false};
  } catch (const Refusal& refusal) {
    throw MatchRequestError(refusal.what());
  }
}

// The plants a presence arriving in the match sees: a public segment's shared plants, a room's
// owner's plots, a club member's own plots, the couple's; none for a label that is no area.
std::optional<PlotsDocument> PlantsSeenBy(const MatchCall& call) {
  boost::system::error_code error;
  const json::value label = json::parse(call.label, error);
  if (error || !label.is_object()) return std::nullopt;
  const json::object& match = label.as_object();
  const std::string segment = Text(match, "segment");
  const std::string zone = Text(match, "zoneId");
  if (zone.empty()) return std::nullopt;
  if (segment == "System") {
    return PlotsDocument{zone + "-" + std::to_string(std::max<std::int64_t>(1, IntMember(match, "channel"))), ""};
  }
  const std::string room = zone + "-1";  // every room is a single channel
  if (segment == "MyRoom") return PlotsDocument{room, Text(match, "ownerId")};
  if (segment == "MyClub") return PlotsDocument{room, call.sender.UserId};
  if (segment == "MaritalHouse") return PlotsDocument{Text(match, "groupId") + ":" + room, ""};
  return std::nullopt;
}

// Push 1 to the arriving presence with the plants of the area (its client clears what it held when
// it loaded the segment); nothing where no plant was ever recorded.
void SendPlantsToJoiner(const MatchCall& call) {
  const std::optional<PlotsDocument> where = PlantsSeenBy(call);
  if (!where) return;
  const json::object document = StoredObject(call.world.Server(), kActivities, where->key, where->ownerId);
  const json::value* plants = document.if_contains("areaPlants");
  if (plants == nullptr || !plants->is_object() || plants->as_object().empty()) return;
  call.match.BroadcastMessage(MatchOpCode::Compose(OpCodeType::ServerPush, Code(OpCodeConst::OpCodeAreaInfo)),
                              json::serialize(json::object{{"areaPlants", *plants}}), {call.sender});
}

// The plant master record of the item (StorageDocuments::kStatic, MasterTables::kPlants); none when it is no plant.
std::optional<json::object> PlantOf(World& world, const std::string& itemId) {
  const json::object plants = SystemObject(world.Server(), StorageDocuments::kStatic, MasterTables::kPlants);
  const json::value* plant = plants.if_contains(itemId);
  if (plant == nullptr || !plant->is_object()) return std::nullopt;
  return plant->as_object();
}

std::int64_t SecondsOf(const json::object& plant, std::string_view key, std::int64_t fallback) {
  return plant.contains(key) ? std::max<std::int64_t>(1, IntMember(plant, key)) : fallback;
}

// A result by the plant's chances ("change" weights); the first when none has a weight.
json::object PickResult(const json::object& plant, std::uint64_t seed) {
  const json::value* chances = plant.if_contains("plantChances");
  if (chances == nullptr || !chances->is_array() || chances->as_array().empty()) return json::object();
  double total = 0;
  for (const json::value& chance : chances->as_array()) {
    const json::value* weight = chance.is_object() ? chance.as_object().if_contains("change") : nullptr;
    if (weight != nullptr && weight->is_number()) total += std::max(0.0, weight->to_number<double>());
  }
  std::mt19937_64 random(seed);
  double left = std::uniform_real_distribution<double>(0.0, 1.0)(random) * total;
  const json::object* picked = nullptr;
  for (const json::value& chance : chances->as_array()) {
    if (!chance.is_object()) continue;
    if (picked == nullptr) picked = &chance.as_object();
    const json::value* weight = chance.as_object().if_contains("change");
    const double w = weight != nullptr && weight->is_number() ? std::max(0.0, weight->to_number<double>()) : 0.0;
    if (w <= 0) continue;
    picked = &chance.as_object();
    if (left < w) break;
    left -= w;
  }
  return picked != nullptr ? *picked : json::object();
}

// A plant growing from now on, with a result drawn from its chances.
json::object NewPlant(const json::object& plant, const std::string& seedId, std::int64_t now, std::uint64_t seed) {
  const std::int64_t ripe = AddAmounts(now, SecondsOf(plant, "growSec", kDefaultGrowSec));
  const json::object result = PickResult(plant, seed);
  return json::object{{"plantBeginAt", IsoTime(now)},
                      {"plantRipeAt", IsoTime(ripe)},
                      {"hungryBeginAt", IsoTime(now)},
                      {"hungryEndAt", IsoTime(AddAmounts(now, SecondsOf(plant, "hungrySec", kDefaultHungrySec)))},
                      {"protectedEndAt", IsoTime(AddAmounts(ripe, SecondsOf(plant, "protectSec", kDefaultProtectSec)))},
                      {"collectedAt", kZeroDate},
                      {"resultId", Text(result, "itemId")},
                      {"seedId", seedId},
                      {"animationId", IntMember(result, "animationId")},
                      {"resultAmount", std::max<std::int64_t>(1, IntMember(plant, "resultAmount"))}};
}

std::uint64_t SeedOf(const MatchCall& call, const std::string& furnitureId) {
  return std::hash<std::string>{}(call.sender.UserId + furnitureId) ^ static_cast<std::uint64_t>(call.world.Server().Now());
}

struct PlantCall {
  PlantsWhere where;
  std::string furnitureId;
  json::object document;
  PlantPayload request;
};

PlantCall ReadPlantCall(const MatchCall& call) {
  PlantCall read{WhereOf(call), "", json::object(), PayloadAs<PlantPayload>(call)};
  read.furnitureId = read.request.furnitureId;
  if (read.furnitureId.empty()) throw MatchRequestError("The plant request names no furniture");
  read.document = StoredObject(call.world.Server(), kActivities, read.where.document.key, read.where.document.ownerId);
  return read;
}

void WriteDocument(const MatchCall& call, const PlantCall& read) {
  WritePublicDocument(call.world.Server(), AreaDocument{kActivities, read.where.document.key, read.where.document.ownerId},
                      read.document);
}

// The answer to the sender and the push to the others.
json::value Answer(const MatchCall& call, const PlantCall& read, std::int64_t action, const json::value& plant,
                   json::object info, const RewardSetRecord& rewardSet, std::int64_t pushCode) {
  json::object push{{"furnitureId", read.furnitureId}, {"action", action}, {"areaPlant", plant}};
  call.PushToOthers(pushCode, push);
  push["playerInfo"] = std::move(info);
  push["rewardSet"] = WriteRewardSet(rewardSet);
  return push;
}

json::object* PlotIn(json::object& plants, const std::string& furnitureId) {
  json::value* plot = plants.if_contains(furnitureId);
  return plot != nullptr && plot->is_object() ? &plot->as_object() : nullptr;
}

// The plant of the room's plot the request names (a piece of the room's floor whose item is a
// plant); a piece the room does not hold is the request's refusal.
const std::string& RoomPlot(const PlantCall& read) {
  const auto plot = read.where.document.plots.find(read.furnitureId);
  if (plot == read.where.document.plots.end()) throw MatchRequestError("The room holds no plot " + read.furnitureId);
  return plot->second;
}

// The item given for a harvested plant, into the sender's bag.
RewardSetRecord HarvestInto(json::object& info, json::object& wallet, const json::object& plot) {
  const std::string result = Text(plot, "resultId");
  json::array rewards;
  if (!result.empty()) {
    rewards.push_back(json::object{{"rewardClass", "item"},
                                   {"itemId", result},
                                   {"amount", std::max<std::int64_t>(1, IntMember(plot, "resultAmount"))}});
  }
  return GiveRewards(info, wallet, rewards);
}

// The plant's stamina taken from the sender's record; too little is the request's refusal.
std::int64_t TakeStamina(json::object& info, const json::object& plant, const char* refusal) {
  const std::int64_t cost = IntMember(plant, "stamina");
  json::object& stamina = ObjectMember(info, "stamina");
  const std::int64_t held = IntMember(stamina, "stamina");
  if (held < cost) throw MatchRequestError(refusal);
  stamina["stamina"] = held - cost;
  return cost;
}

// 11 {userId, furnitureId, seedId, groupId, areaId, channelId}
json::value Seed(const MatchCall& call) {
  PlantCall read = ReadPlantCall(call);
  if (read.where.isPublic) throw MatchRequestError("Public plants are not seeded");
  // A plot grows its own piece's plant: the seed is the piece the room holds.
  const std::string& seedId = RoomPlot(read);
  if (read.request.seedId.value_or(std::string()) != seedId) throw MatchRequestError("The plot " + read.furnitureId + " grows " + seedId);
  const std::optional<json::object> plant = PlantOf(call.world, seedId);
  if (!plant) throw MatchRequestError("Not a plant: " + seedId);
  json::object& plants = ObjectMember(read.document, "areaPlants");
  if (const json::object* plot = PlotIn(plants, read.furnitureId); plot != nullptr && KindOf(*plot, call.world.Server().Now()) != PlotKind::Empty) {
    throw MatchRequestError("The plot is not empty");
  }
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.sender.UserId);
  const std::int64_t cost = TakeStamina(info, *plant, "Too little stamina to plant");
  const json::object planted = NewPlant(*plant, seedId, call.world.Server().Now(), SeedOf(call, read.furnitureId));
  plants[read.furnitureId] = planted;
  WriteDocument(call, read);
  records.Write(call.sender.UserId, info);
  RewardSetRecord rewardSet;
  rewardSet.Give(&RewardSetRecord::consumeStamina, cost).Give(&RewardSetRecord::items, json::object());
  return Answer(call, read, kActionSeed, planted, std::move(info), std::move(rewardSet), Code(OpCodeConst::OpCodePlantSeed));
}

// A room's plot of a request past the seed is still one the room holds (not taken away since).
void RequireRoomPlot(const PlantCall& read) {
  if (!read.where.isPublic) RoomPlot(read);
}

// 12: a growing plot's hunger window starts again from now, as long as before.
json::value Water(const MatchCall& call) {
  PlantCall read = ReadPlantCall(call);
  RequireRoomPlot(read);
  const std::int64_t now = call.world.Server().Now();
  json::object* plot = PlotIn(ObjectMember(read.document, "areaPlants"), read.furnitureId);
  if (plot == nullptr || KindOf(*plot, now) != PlotKind::Growing) throw MatchRequestError("The plot is not growing");
  const std::int64_t window = ParseTime(*plot, "hungryEndAt").value_or(now) - ParseTime(*plot, "hungryBeginAt").value_or(now);
  (*plot)["hungryBeginAt"] = IsoTime(now);
  (*plot)["hungryEndAt"] = IsoTime(AddAmounts(now, std::max<std::int64_t>(0, window)));
  const json::object watered = *plot;
  WriteDocument(call, read);
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.sender.UserId);
  return Answer(call, read, kActionWater, watered, std::move(info),
                RewardSetRecord().Give(&RewardSetRecord::items, json::object()), Code(OpCodeConst::OpCodeAreaPlant));
}

// 13: a ripe plot; while protected only its owner's (a room's plots are their tender's own).
json::value Harvest(const MatchCall& call) {
  PlantCall read = ReadPlantCall(call);
  RequireRoomPlot(read);
  const std::int64_t now = call.world.Server().Now();
  json::object* plot = PlotIn(ObjectMember(read.document, "areaPlants"), read.furnitureId);
  if (plot == nullptr || KindOf(*plot, now) != PlotKind::Ready) throw MatchRequestError("The plot is not ripe");
  (*plot)["collectedAt"] = IsoTime(now);
  const json::object harvested = *plot;
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.sender.UserId);
  json::object wallet = records.Wallet(call.sender.UserId);
  RewardSetRecord rewardSet = HarvestInto(info, wallet, harvested);
  WriteDocument(call, read);
  records.Write(call.sender.UserId, info);
  return Answer(call, read, kActionHarvest, harvested, std::move(info), std::move(rewardSet),
                Code(OpCodeConst::OpCodeAreaPlant));
}

// 14: a dead (starved or harvested) plot is emptied.
json::value Clear(const MatchCall& call) {
  PlantCall read = ReadPlantCall(call);
  json::object& plants = ObjectMember(read.document, "areaPlants");
  const json::object* plot = PlotIn(plants, read.furnitureId);
  if (plot == nullptr || KindOf(*plot, call.world.Server().Now()) != PlotKind::Dead) throw MatchRequestError("The plot is not dead");
  plants.erase(read.furnitureId);
  WriteDocument(call, read);
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.sender.UserId);
  return Answer(call, read, kActionClear, nullptr, std::move(info),
                RewardSetRecord().Give(&RewardSetRecord::items, json::object()), Code(OpCodeConst::OpCodeAreaPlant));
}

// The public piece's item in the zone's layout; none when the zone has no such piece.
std::optional<std::string> PublicPieceItem(World& world, const MatchCall& call, const std::string& furnitureId) {
  const json::object areas = SystemObject(world.Server(), StorageDocuments::kConfigs, StorageDocuments::kSystemAreas);
  const json::value* zone = areas.if_contains(call.zoneId);
  const json::value* pieces = zone != nullptr && zone->is_object() ? zone->as_object().if_contains("furnitures") : nullptr;
  if (pieces == nullptr || !pieces->is_array()) return std::nullopt;
  for (const json::value& piece : pieces->as_array()) {
    if (piece.is_object() && Text(piece.as_object(), "id") == furnitureId) return Text(piece.as_object(), "itemId");
  }
  return std::nullopt;
}

// 16 and 20: a ripe public plant (one never harvested counts as ripe) gives its result and grows
// again from now. A sweep (20) also takes the pile's stamina, as a round of a minigame does.
json::value HarvestPublicPlant(const MatchCall& call, bool sweep) {
  PlantCall read = ReadPlantCall(call);
  if (!read.where.isPublic) throw MatchRequestError("Only a public plant is harvested so");
  const std::optional<std::string> itemId = PublicPieceItem(call.world, call, read.furnitureId);
  const std::optional<json::object> plant = itemId ? PlantOf(call.world, *itemId) : std::nullopt;
  if (!plant) throw MatchRequestError("No public plant " + read.furnitureId + " here");
  const std::int64_t now = call.world.Server().Now();
  json::object& plants = ObjectMember(read.document, "areaPlants");
  json::object ripe;
  if (const json::object* plot = PlotIn(plants, read.furnitureId)) {
    if (KindOf(*plot, now) != PlotKind::Ready) throw MatchRequestError("The plant is not ripe");
    ripe = *plot;
  } else {
    ripe = NewPlant(*plant, *itemId, now, SeedOf(call, read.furnitureId));
  }
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.sender.UserId);
  const std::int64_t cost = sweep ? TakeStamina(info, *plant, "Too little stamina to sweep") : 0;
  json::object wallet = records.Wallet(call.sender.UserId);
  RewardSetRecord rewardSet = HarvestInto(info, wallet, ripe);
  if (cost > 0) rewardSet.Give(&RewardSetRecord::consumeStamina, cost);
  const json::object regrown = NewPlant(*plant, *itemId, now, SeedOf(call, read.furnitureId) + 1);
  plants[read.furnitureId] = regrown;
  WriteDocument(call, read);
  records.Write(call.sender.UserId, info);
  return Answer(call, read, kActionHarvest, regrown, std::move(info), std::move(rewardSet),
                Code(OpCodeConst::OpCodeAreaPlant));
}

json::value HarvestPublic(const MatchCall& call) { return HarvestPublicPlant(call, false); }
json::value Sweep(const MatchCall& call) { return HarvestPublicPlant(call, true); }

constexpr std::int64_t kActionFinish = static_cast<std::int64_t>(PlantActionType::finish);

// The plots of the match that ripened in the step's seconds, told to the presences that see them:
// one plot as the push 30 {furnitureId, action finish, areaPlant}, several of one area as the push
// 31 with the list of them. A plot that starved before its ripeness, or was collected, finishes
// nothing. Gives the next second a plot of the match ripens at.
std::optional<std::int64_t> TellFinishedPlants(const MatchStepCall& step) {
  std::optional<std::int64_t> next;
  // The presences by the area they see (in a club room each member has plots of their own).
  std::map<std::pair<std::string, std::string>, std::vector<gs::UserPresence>> seers;
  const json::value none;
  for (const gs::UserPresence& presence : step.match.Presences()) {
    const MatchCall call{presence, 0, none, step.match, step.world, step.zoneId, step.label};
    const std::optional<PlotsDocument> where = PlantsSeenBy(call);
    if (where) seers[{where->key, where->ownerId}].push_back(presence);
  }
  for (const auto& [where, presences] : seers) {
    const json::object document = StoredObject(step.world.Server(), kActivities, where.first, where.second);
    const json::value* plants = document.if_contains("areaPlants");
    if (plants == nullptr || !plants->is_object()) continue;
    json::array finished;
    for (const auto& [furnitureId, value] : plants->as_object()) {
      if (!value.is_object()) continue;
      const std::optional<std::int64_t> ripe = ParseTime(value.as_object(), "plantRipeAt");
      if (!ripe) continue;
      if (*ripe > step.now) {
        if (!next || *ripe < *next) next = *ripe;
        continue;
      }
      if (*ripe <= step.since || KindOf(value.as_object(), *ripe) != PlotKind::Ready) continue;
      finished.push_back(json::object{{"furnitureId", furnitureId}, {"action", kActionFinish}, {"areaPlant", value}});
    }
    if (finished.empty()) continue;
    if (finished.size() == 1) {
      step.match.BroadcastMessage(MatchOpCode::Compose(OpCodeType::ServerPush, Code(OpCodeConst::OpCodePlantFinish)),
                                  json::serialize(finished.front()), presences);
    } else {
      step.match.BroadcastMessage(MatchOpCode::Compose(OpCodeType::ServerPush, Code(OpCodeConst::OpCodePlantFinishAll)),
                                  json::serialize(finished), presences);
    }
  }
  return next;
}

}  // namespace farming_requests

void AddFarmingFeature(World& world) {
  world.AddMatchRequest(Code(OpCodeConst::OpCodePlantSeed), &farming_requests::Seed);
  world.AddMatchRequest(Code(OpCodeConst::OpCodePlantWater), &farming_requests::Water);
  world.AddMatchRequest(Code(OpCodeConst::OpCodePlantHarvest), &farming_requests::Harvest);
  world.AddMatchRequest(Code(OpCodeConst::OpCodePlantClear), &farming_requests::Clear);
  world.AddMatchRequest(Code(OpCodeConst::OpCodePlantSystemHarvest), &farming_requests::HarvestPublic);
  world.AddMatchRequest(Code(OpCodeConst::OpCodeSweepLeaves), &farming_requests::Sweep);
  world.AddMatchJoinListener(&farming_requests::SendPlantsToJoiner);
  world.AddMatchStep(&farming_requests::TellFinishedPlants);
}

}  // namespace Lumaville::Server
