// The room machines: the water-all (15) and harvest-all (17) requests of a room's match over the
// plots of its "AreaActivities" document, with the push 15 of the new plot states to the others, and
// the club room's advanced craft machines: "club_advanced_craft_set" puts a recipe into an idle
// machine, "club_advanced_craft_fill" moves materials into it, "club_advanced_craft_craft" starts
// the craft, "club_advanced_craft_claim" takes a finished machine's item, "club_advanced_craft_clean"
// makes a claimed machine (or one still filling) usable again. Also the seeds of the
// documents the room's function furniture reads: the sample club's plots and craft machine, the
// leader statues' ("Configs", "TopLeaderboards") and the Christmas tree's ("SystemActivities",
// "EventChismasActivity"). The gacha machines' draw (10) is a room match's request too.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "protocol/common_response_records.hpp"
#include "protocol/craft_records.hpp"
#include "protocol/machine_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/op_code_const.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/shared_enums.hpp"
#include "protocol/storage_documents.hpp"
#include "server/amounts.hpp"
#include "server/club_memberships.hpp"
#include "server/match_requests.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/procedures/gacha_draw.hpp"
#include "server/procedures/room_documents.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {

constexpr const char* kActivities = StorageDocuments::kAreaActivities;
constexpr const char* kZeroDate = "0001-01-01T00:00:00+00:00";
// Every room, club room and marital house is a single channel.
constexpr std::int64_t kRoomChannel = 1;

// PlantActionType of the answered entries.
constexpr std::int64_t kActionHarvest = static_cast<std::int64_t>(PlantActionType::havest);
constexpr std::int64_t kActionWaterAll = static_cast<std::int64_t>(PlantActionType::water_all);

std::string Text(const json::object& object, std::string_view key) {
  const json::value* value = object.if_contains(key);
  return value && value->is_string() ? std::string(value->as_string()) : std::string();
}

// A date member that is set: missing, unreadable and the zero date (before 1970) count as unset.
std::optional<std::int64_t> SetTime(const json::object& object, std::string_view key) {
  std::optional<std::int64_t> time = ParseTime(object, key);
  if (time && *time < 0) return std::nullopt;
  return time;
}

// A member of the group, when the group is of that kind (a club's, a couple's).
bool IsMemberOf(World& world, const std::string& userId, const std::string& groupId, std::string_view kind) {
  if (groupId.empty()) return false;
  for (const gs::UserGroup& entry : world.Server().AdminListUserGroups(userId).UserGroups) {
    if (entry.Group.Id == groupId && entry.State != gs::GroupUserState::JoinRequest) return entry.Group.Kind == kind;
  }
  return false;
}

}  // namespace

// ---- plots

// What a plot's record says at `now`: the farming spots' own reading of the times (hunger counts
// only before ripeness; a collected plot is dead).
PlotKind KindOf(const json::object& plot, std::int64_t now) {
  const std::optional<std::int64_t> begin = SetTime(plot, "plantBeginAt");
  const std::optional<std::int64_t> ripe = SetTime(plot, "plantRipeAt");
  if (Text(plot, "seedId").empty() || !begin || !ripe) return PlotKind::Empty;
  const std::optional<std::int64_t> hungryEnd = SetTime(plot, "hungryEndAt");
  if (hungryEnd && *hungryEnd < *ripe && now >= *hungryEnd) return PlotKind::Dead;
  if (now < *ripe) return PlotKind::Growing;
  if (SetTime(plot, "collectedAt")) return PlotKind::Dead;
  return PlotKind::Ready;
}

namespace {

// The plots of a room's floor as its last save left it: the pieces of the zone's layout whose item
// is a plant of (StorageDocuments::kStatic, MasterTables::kPlants), each with its plant.
std::map<std::string, std::string> FloorPlots(gs::LocalServer& server, const char* collection, const std::string& key,
                                              const std::string& ownerId, const std::string& zone) {
  std::map<std::string, std::string> plots;
  const json::object floors = StoredObject(server, collection, key, ownerId);
  const json::value* floor = floors.if_contains(zone);
  const json::value* pieces = floor != nullptr && floor->is_object() ? floor->as_object().if_contains("furnitures") : nullptr;
  if (pieces == nullptr || !pieces->is_array()) return plots;
  const json::object plants = SystemObject(server, StorageDocuments::kStatic, MasterTables::kPlants);
  for (const json::value& piece : pieces->as_array()) {
    if (!piece.is_object()) continue;
    const std::string id = Text(piece.as_object(), "id");
    const std::string itemId = Text(piece.as_object(), "itemId");
    const json::value* plant = plants.if_contains(itemId);
    if (!id.empty() && plant != nullptr && plant->is_object()) plots.emplace(id, itemId);
  }
  return plots;
}

}  // namespace

PlotsDocument PlotsOf(const MatchCall& call) {
  gs::LocalServer& server = call.world.Server();
  boost::system::error_code error;
  const json::value label = json::parse(call.label, error);
  if (error || !label.is_object()) throw Refusal(ReplyCode::Forbidden, "This match is no room");
  const json::object& room = label.as_object();
  const std::string segment = Text(room, "segment");
  const std::string zone = Text(room, "zoneId");
  const std::string& sender = call.sender.UserId;
  const std::string channel = std::to_string(kRoomChannel);
  if (segment == "MyRoom") {
    if (Text(room, "ownerId") != sender) throw Refusal(ReplyCode::Forbidden, "The plots are the owner's");
    return {zone + "-" + channel, sender,
            FloorPlots(server, StorageDocuments::kMetadata, StorageDocuments::kMyroomAreas, sender, zone)};
  }
  if (segment == "MyClub") {
    // In a club room each member tends plots of their own.
    const std::string club = Text(room, "groupId");
    if (!IsMemberOf(call.world, sender, club, kClubKind)) {
      throw Refusal(ReplyCode::Forbidden, "Only the club's members tend its plots");
    }
    return {zone + "-" + channel, sender, FloorPlots(server, StorageDocuments::kClubMetadata, club + StorageDocuments::kClubAreaTag, "", zone)};
  }
  if (segment == "MaritalHouse") {
    const std::string couple = Text(room, "groupId");
    if (!IsMemberOf(call.world, sender, couple, kCoupleKind)) throw Refusal(ReplyCode::Forbidden, "The plots are the couple's");
    return {couple + ":" + zone + "-" + channel, "",
            FloorPlots(server, StorageDocuments::kMarryMetadata, couple + StorageDocuments::kMarryAreaTag, "", zone)};
  }
  throw Refusal(ReplyCode::Forbidden, "This match is no room");
}

namespace {

json::object ReadDocument(World& world, const std::string& key, const std::string& ownerId) {
  return StoredObject(world.Server(), kActivities, key, ownerId);
}


void WriteDocument(World& world, const std::string& key, const std::string& ownerId, const json::object& document) {
  WritePublicDocument(world.Server(), AreaDocument{kActivities, key, ownerId}, document);
}

std::int64_t Now(const MatchCall& call) { return call.world.Server().Now(); }

// 15 / 17 {userId, furnitureId, groupId, areaId, channelId}: every growing plot the room holds
// watered (its hunger starts again from now, as long as before) or every ready one harvested
// (collected now, its result into the sender's bag); a record of a piece the room does not hold is
// left as it is. The room is the match's own, whatever the payload names. Answers
// {playerInfo, rewardSet, responses} and pushes 15 with the answered plots to the others.
json::value TendAll(const MatchCall& call, bool harvest) {
  const PlotsDocument where = PlotsOf(call);
  const std::int64_t now = Now(call);
  json::object document = ReadDocument(call.world, where.key, where.ownerId);
  json::object& plots = ObjectMember(document, "areaPlants");

  json::array responses;
  json::array rewards;
  for (auto& [plotId, value] : plots) {
    // A record of a piece the room does not hold (taken away, or never there) is not tended.
    if (!value.is_object() || !where.plots.count(std::string(plotId))) continue;
    json::object& plot = value.as_object();
    const PlotKind kind = KindOf(plot, now);
    if (harvest && kind == PlotKind::Ready) {
      plot["collectedAt"] = IsoTime(now);
      const std::string result = Text(plot, "resultId");
      const std::int64_t amount = std::max<std::int64_t>(1, IntMember(plot, "resultAmount"));
      if (!result.empty()) rewards.push_back(json::object{{"rewardClass", "item"}, {"itemId", result}, {"amount", amount}});
    } else if (!harvest && kind == PlotKind::Growing) {
      const std::int64_t hungry = SetTime(plot, "hungryEndAt").value_or(now) - SetTime(plot, "hungryBeginAt").value_or(now);
      plot["hungryBeginAt"] = IsoTime(now);
      plot["hungryEndAt"] = IsoTime(now + std::max<std::int64_t>(0, hungry));
    } else {
      continue;
    }
    responses.push_back(json::object{{"furnitureId", plotId},
                                     {"action", harvest ? kActionHarvest : kActionWaterAll},
                                     {"areaPlant", plot}});
  }
  if (responses.empty()) {
    throw Refusal(ReplyCode::NotFound, harvest ? "No plot is ready to harvest" : "No plot is growing");
  }

  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.sender.UserId);
  json::object wallet = records.Wallet(call.sender.UserId);
  RewardSetRecord rewardSet = GiveRewards(info, wallet, rewards);
  WriteDocument(call.world, where.key, where.ownerId, document);
  if (!rewards.empty()) records.Write(call.sender.UserId, info);

  call.PushToOthers(Code(OpCodeConst::OpCodePlantWaterAll), responses);
  return json::object{
      {"playerInfo", std::move(info)}, {"rewardSet", WriteRewardSet(rewardSet)}, {"responses", std::move(responses)}};
}

// ---- advanced craft machines

struct MachineRequest {
  std::string groupId;
  std::string areaId;
  std::string furnitureUid;
  std::string key;  // of the club's document
};

// The machine a request names (any of the machine requests' records: each names the club, the zone
// and the machine).
template <class Request>
MachineRequest ReadCraftRequest(const Request& asked) {
  MachineRequest request;
  request.groupId = Required(asked.groupId, "groupId");
  request.areaId = Required(asked.areaId, "areaId");
  request.furnitureUid = Required(asked.furnitureUid, "furnitureUid");
  request.key = request.groupId + ":" + request.areaId + "-" + std::to_string(kRoomChannel);
  return request;
}

// The machine's stored state in the club's document; NotFound when there is none.
json::object& MachineOf(json::object& document, const MachineRequest& request) {
  json::object& machines = ObjectMember(document, "areaAdvancedCrafts");
  json::value* machine = machines.if_contains(request.furnitureUid);
  if (machine == nullptr || !machine->is_object()) throw Refusal(ReplyCode::NotFound, "No such machine");
  return machine->as_object();
}

bool IsFloorProtected(gs::LocalServer& server, const MachineRequest& request) {
  const json::object floors = SystemObject(server, StorageDocuments::kClubMetadata, request.groupId + StorageDocuments::kClubAreaTag);
  const json::value* floor = floors.if_contains(request.areaId);
  if (floor == nullptr || !floor->is_object()) return false;
  const json::value* flag = floor->as_object().if_contains("isProtected");
  return flag != nullptr && flag->is_bool() && flag->get_bool();
}

AdvancedCraftResponseRecord CraftAnswer(json::object info, std::optional<RewardSetRecord> rewardSet,
                                        json::object machine) {
  AdvancedCraftResponseRecord answer;
  answer.playerInfo = std::move(info);
  answer.rewardSet = std::move(rewardSet);
  answer.areaAdvancedCraft = std::move(machine);
  return answer;
}

// "club_advanced_craft_claim" {groupId, areaId, furnitureUid}: a finished machine that holds an item
// gives it to the caller and becomes dirty (no item, its craft end kept). A member may claim at any
// time; anybody else only once the machine's protection has ended on a floor that is not protected.
AdvancedCraftResponseRecord ClaimCraft(const Call& call, const AdvancedCraftRequest& asked) {
  const MachineRequest request = ReadCraftRequest(asked);
  json::object document = ReadDocument(call.world, request.key, "");
  json::object& machine = MachineOf(document, request);
  const std::string itemId = Text(machine, "itemId");
  const std::optional<std::int64_t> end = SetTime(machine, "craftEndAt");
  if (itemId.empty()) throw Refusal(ReplyCode::AlreadyDone, "The machine holds no item");
  if (!end || *end > call.now) throw Refusal(ReplyCode::Forbidden, "The craft has not finished");
  if (!IsMemberOf(call.world, call.userId, request.groupId, kClubKind)) {
    const std::optional<std::int64_t> protectedEnd = SetTime(machine, "protectedEndAt");
    if ((protectedEnd && *protectedEnd > call.now) || IsFloorProtected(call.world.Server(), request)) {
      throw Refusal(ReplyCode::Forbidden, "The item is still protected for the club");
    }
  }

  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object wallet = records.Wallet(call.userId);
  const std::int64_t amount = std::max<std::int64_t>(1, IntMember(machine, "amount"));
  RewardSetRecord rewardSet = GiveRewards(
      info, wallet, json::array{json::object{{"rewardClass", "item"}, {"itemId", itemId}, {"amount", amount}}});
  machine["itemId"] = "";
  machine["collectedAt"] = IsoTime(call.now);
  const json::object claimed = machine;
  WriteDocument(call.world, request.key, "", document);
  records.Write(call.userId, info);
  return CraftAnswer(std::move(info), std::move(rewardSet), claimed);
}

// "club_advanced_craft_clean" {groupId, areaId, furnitureUid}: a member makes a dirty machine (a
// finished craft whose item was claimed) idle again, or abandons the recipe of a machine that is
// still being filled.
AdvancedCraftResponseRecord CleanCraft(const Call& call, const AdvancedCraftRequest& asked) {
  const MachineRequest request = ReadCraftRequest(asked);
  if (!IsMemberOf(call.world, call.userId, request.groupId, kClubKind)) {
    throw Refusal(ReplyCode::Forbidden, "Only the club's members clean its machines");
  }
  json::object document = ReadDocument(call.world, request.key, "");
  json::object& machine = MachineOf(document, request);
  const std::optional<std::int64_t> end = SetTime(machine, "craftEndAt");
  const bool claimed = Text(machine, "itemId").empty() && end && *end <= call.now;
  // A recipe still filling is abandoned: its stored materials are spent.
  const bool filling = !Text(machine, "itemId").empty() && !end;
  if (!claimed && !filling) throw Refusal(ReplyCode::Forbidden, "Only a claimed or filling machine is cleaned");
  machine["itemId"] = "";
  machine["amount"] = 0;
  machine["clubPoint"] = 0;
  machine["craftBeginAt"] = kZeroDate;
  machine["craftEndAt"] = kZeroDate;
  machine["protectedEndAt"] = kZeroDate;
  machine["storageItems"] = json::object();
  const json::object cleaned = machine;
  WriteDocument(call.world, request.key, "", document);
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  return CraftAnswer(std::move(info), RewardSetRecord().Give(&RewardSetRecord::items, json::object()), cleaned);
}

// ---- setting a recipe, filling its materials and starting the craft

// The item of the club floor's piece the request names; NotFound when the floor has no such piece.
std::string MachineItemOf(gs::LocalServer& server, const MachineRequest& request) {
  const json::object floors = SystemObject(server, StorageDocuments::kClubMetadata, request.groupId + StorageDocuments::kClubAreaTag);
  const json::value* floor = floors.if_contains(request.areaId);
  const json::value* pieces = floor != nullptr && floor->is_object() ? floor->as_object().if_contains("furnitures") : nullptr;
  if (pieces != nullptr && pieces->is_array()) {
    for (const json::value& piece : pieces->as_array()) {
      if (piece.is_object() && Text(piece.as_object(), "id") == request.furnitureUid) return Text(piece.as_object(), "itemId");
    }
  }
  throw Refusal(ReplyCode::NotFound, "The club's floor has no such machine");
}

// The machine's recipe that makes the item; NotFound when it has none.
AdvancedCraftRecord RecipeOf(gs::LocalServer& server, const std::string& machineItemId, const std::string& itemId) {
  for (const auto& [key, recipe] : MasterTable<AdvancedCraftsRecord>(server, MasterTables::kCraftAdvancedPrototypes)) {
    if (recipe.machineId == machineItemId && recipe.itemId == itemId) return recipe;
  }
  throw Refusal(ReplyCode::NotFound, "The machine has no recipe for " + itemId);
}

// What a member asks of a machine: the request, its club's document and the machine's recipe for
// the item, once the caller is a member and the machine is in the club's floor.
struct MachineCall {
  MachineRequest request;
  std::string itemId;
  json::object document;
  AdvancedCraftRecord recipe;
};

template <class Request>
MachineCall ReadMachineCall(const Call& call, const Request& asked) {
  MachineCall read{ReadCraftRequest(asked), Required(asked.itemId, "itemId"), json::object(), {}};
  if (!IsMemberOf(call.world, call.userId, read.request.groupId, kClubKind)) {
    throw Refusal(ReplyCode::Forbidden, "Only the club's members use its machines");
  }
  const std::string machineItemId = MachineItemOf(call.world.Server(), read.request);
  read.recipe = RecipeOf(call.world.Server(), machineItemId, read.itemId);
  read.document = ReadDocument(call.world, read.request.key, "");
  return read;
}

// The machine holds the item's recipe and its craft has not started.
json::object& FillingMachine(MachineCall& read) {
  json::object& machine = MachineOf(read.document, read.request);
  if (Text(machine, "itemId") != read.itemId || SetTime(machine, "craftEndAt")) {
    throw Refusal(ReplyCode::Forbidden, "The machine is not filling that recipe");
  }
  return machine;
}

std::int64_t NeededAmount(const AdvancedCraftRecord& recipe, const std::string& materialId) {
  for (const RewardRecord& entry : recipe.resources) {
    if (entry.itemId == materialId) return entry.amount;
  }
  return 0;
}

std::int64_t StoredAmount(const json::object& machine, const std::string& materialId) {
  const json::value* stored = machine.if_contains("storageItems");
  return stored != nullptr && stored->is_object() ? IntMember(stored->as_object(), materialId) : 0;
}

bool HoldsItem(const json::object& info, const std::string& itemId) {
  const json::value* items = info.if_contains("items");
  const json::value* owned = items != nullptr && items->is_object() ? items->as_object().if_contains(itemId) : nullptr;
  return owned != nullptr && owned->is_object() && IntMember(owned->as_object(), "amount") > 0;
}

// "club_advanced_craft_set" {groupId, areaId, furnitureUid, itemId}: a member sets one of the
// machine's recipes into an idle machine (the recipe's condition item held); its materials start
// empty. Answers {playerInfo, areaAdvancedCraft}.
AdvancedCraftResponseRecord SetCraft(const Call& call, const AdvancedCraftItemRequest& asked) {
  MachineCall read = ReadMachineCall(call, asked);
  json::object& machines = ObjectMember(read.document, "areaAdvancedCrafts");
  if (const json::value* held = machines.if_contains(read.request.furnitureUid); held != nullptr && held->is_object()) {
    if (!Text(held->as_object(), "itemId").empty() || SetTime(held->as_object(), "craftEndAt")) {
      throw Refusal(ReplyCode::Forbidden, "The machine is not idle");
    }
  }
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  const std::string& condition = read.recipe.conditionItemId;
  if (!condition.empty() && !HoldsItem(info, condition)) throw Refusal(ReplyCode::Forbidden, "The recipe needs " + condition);
  json::object machine{{"itemId", read.itemId},     {"amount", read.recipe.amount},
                       {"clubPoint", read.recipe.clubPoint},
                       {"craftBeginAt", kZeroDate}, {"craftEndAt", kZeroDate},
                       {"protectedEndAt", kZeroDate}, {"collectedAt", kZeroDate},
                       {"storageItems", json::object()}};
  machines[read.request.furnitureUid] = machine;
  WriteDocument(call.world, read.request.key, "", read.document);
  return CraftAnswer(std::move(info), std::nullopt, std::move(machine));
}

// "club_advanced_craft_fill" {..., itemId, fillItemId, fillItemAmount}: a member moves held,
// unlocked units of one of the recipe's materials into the filling machine, never more than the
// recipe still needs.
AdvancedCraftResponseRecord FillCraft(const Call& call, const AdvancedCraftFillRequest& asked) {
  MachineCall read = ReadMachineCall(call, asked);
  const std::string& material = Required(asked.fillItemId, "fillItemId");
  if (!PayloadNames(call, "fillItemAmount")) {
    throw Refusal(ReplyCode::BadRequest, "\"fillItemAmount\" is not a whole number");
  }
  const std::int64_t amount = asked.fillItemAmount;
  json::object& machine = FillingMachine(read);
  const std::int64_t needed = NeededAmount(read.recipe, material);
  if (needed <= 0) throw Refusal(ReplyCode::BadRequest, "The recipe takes no " + material);
  const std::int64_t stored = StoredAmount(machine, material);
  if (amount < 1 || AddAmounts(stored, amount) > needed) throw Refusal(ReplyCode::BadRequest, "\"fillItemAmount\" is out of range");

  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object& items = ObjectMember(info, "items");
  json::value* owned = items.if_contains(material);
  if (owned == nullptr || !owned->is_object() || IntMember(owned->as_object(), "amount") < amount) {
    throw Refusal(ReplyCode::NotEnough, "Too few " + material + " held");
  }
  json::object& item = owned->as_object();
  if (const json::value* locked = item.if_contains("isLocked"); locked != nullptr && locked->is_bool() && locked->get_bool()) {
    throw Refusal(ReplyCode::Forbidden, "The item " + material + " is locked");
  }
  item["amount"] = IntMember(item, "amount") - amount;
  const json::object finalItem = item;
  ObjectMember(machine, "storageItems")[material] = stored + amount;
  const json::object filled = machine;
  WriteDocument(call.world, read.request.key, "", read.document);
  records.Write(call.userId, info);
  RewardSetRecord rewardSet;
  rewardSet.Give(&RewardSetRecord::items, json::object())
      .Give(&RewardSetRecord::finalItems, json::object{{material, finalItem}});
  return CraftAnswer(std::move(info), rewardSet, filled);
}

// "club_advanced_craft_craft" {..., itemId}: a member starts the craft of a machine that holds all
// of its recipe's materials; it ends after the recipe's time and stays the club's for its
// protection time after that.
AdvancedCraftResponseRecord StartCraft(const Call& call, const AdvancedCraftItemRequest& asked) {
  MachineCall read = ReadMachineCall(call, asked);
  json::object& machine = FillingMachine(read);
  for (const RewardRecord& entry : read.recipe.resources) {
    if (StoredAmount(machine, entry.itemId) < entry.amount) {
      throw Refusal(ReplyCode::Forbidden, "The machine still needs " + entry.itemId);
    }
  }
  const std::int64_t end = AddAmounts(call.now, std::max<std::int64_t>(0, read.recipe.harvestSec));
  machine["craftBeginAt"] = IsoTime(call.now);
  machine["craftEndAt"] = IsoTime(end);
  machine["protectedEndAt"] = IsoTime(AddAmounts(end, std::max<std::int64_t>(0, read.recipe.protectSec)));
  const json::object started = machine;
  WriteDocument(call.world, read.request.key, "", read.document);
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  return CraftAnswer(std::move(info), RewardSetRecord().Give(&RewardSetRecord::items, json::object()), started);
}

// ---- the gacha machines

constexpr std::int64_t kMostPulls = 10;

// 10 {boxId, useTicket, multiple}: `multiple` pulls (1 to 10) of the gacha box, paid with its
// tickets or its price; each pull gives one of the box's rewards by weight. Answers {playerInfo,
// rewardSet, rewards, rewardTier (the best tier drawn)}. A box the master data does not hold, too
// few tickets or too little money: refused, nothing changed.
json::value DrawGachaMachine(const MatchCall& call) {
  const GachaMachineRequest request = PayloadAs<GachaMachineRequest>(call);
  const std::string& boxId = Required(request.boxId, "boxId");
  const bool useTicket = request.useTicket;
  const std::int64_t pulls = request.multiple;
  if (pulls < 1 || pulls > kMostPulls) throw Refusal(ReplyCode::BadRequest, "\"multiple\" is out of 1..10");
  const GachasRecord boxes = GachaTable(call.world.Server());
  const GachaRecord* box = boxes.Find(boxId);
  if (box == nullptr) throw Refusal(ReplyCode::NotFound, "No gacha box " + boxId);
  const GachaRecord& gacha = *box;
  if (gacha.rewards.empty()) throw Refusal(ReplyCode::NotFound, "The gacha box " + boxId + " holds nothing");

  PlayerRecords records(call.world.Server());
  const std::string& userId = call.sender.UserId;
  json::object info = records.Read(userId);
  json::object wallet = records.Wallet(userId);
  PayGachaPulls(gacha, pulls, useTicket, boxId, info, wallet);

  // The draws follow the player, the time and the pulls the world made so far.
  std::mt19937_64 random(std::hash<std::string>{}(userId) ^ static_cast<std::uint64_t>(call.world.Server().Now()) ^
                         (call.world.CountGachaPull() * 0x9e3779b97f4a7c15ULL));
  GachaDraw drawn = DrawGacha(gacha, pulls, nullptr, nullptr, random);
  RewardSetRecord rewardSet = GiveRewards(info, wallet, drawn.given);
  ShowGachaPayment(gacha, pulls, useTicket, info, wallet, rewardSet);
  records.Write(userId, info);
  records.WriteWallet(userId, wallet);
  return json::object{{"playerInfo", std::move(info)},
                      {"rewardSet", WriteRewardSet(rewardSet)},
                      {"rewards", std::move(drawn.rewards)},
                      {"rewardTier", drawn.bestTier}};
}

json::object Plot(std::int64_t begin, std::int64_t ripe, std::int64_t hungryEnd, std::int64_t protectedEnd,
                  const std::string& resultId) {
  return json::object{{"plantBeginAt", IsoTime(begin)},     {"plantRipeAt", IsoTime(ripe)},
                      {"hungryBeginAt", IsoTime(begin)},    {"hungryEndAt", IsoTime(hungryEnd)},
                      {"protectedEndAt", IsoTime(protectedEnd)}, {"collectedAt", kZeroDate},
                      {"resultId", resultId},               {"seedId", "fip00001__"},
                      {"animationId", 1},                   {"resultAmount", 2}};
}

}  // namespace

const GachaRewardRecord* PickGachaReward(const std::vector<GachaRewardRecord>& rewards, double draw) {
  double total = 0;
  for (const GachaRewardRecord& entry : rewards) total += std::max(0.0, entry.weight);
  double left = draw * total;
  const GachaRewardRecord* picked = nullptr;
  for (const GachaRewardRecord& entry : rewards) {
    const double w = std::max(0.0, entry.weight);
    if (w <= 0) continue;
    picked = &entry;
    if (left < w) break;
    left -= w;
  }
  return picked;
}

RewardRecord GachaRewardOf(const GachaRewardRecord& drawn) {
  try {
    return lv::json::Read<RewardRecord>(boost::json::value(drawn.reward), lv::json::ReadOptions{});
  } catch (const lv::json::JsonError& error) {
    throw std::runtime_error(std::string("A reward of the master table Gachas does not fit: ") + error.what());
  }
}

GachasRecord GachaTable(gs::LocalServer& server) { return MasterTable<GachasRecord>(server, MasterTables::kGachas); }

void AddMachinesFeature(World& world) {
  world.AddMatchRequest(Code(OpCodeConst::OpCodePlantWaterAll), [](const MatchCall& call) { return TendAll(call, false); });
  world.AddMatchRequest(Code(OpCodeConst::OpCodePlantHarvestAll), [](const MatchCall& call) { return TendAll(call, true); });
  world.AddMatchRequest(Code(OpCodeConst::OpCodePurchaseGachaMachine), &DrawGachaMachine);
  AddProcedure<ProcedureId::RpcAdvancedCraftSet>(world, &SetCraft);
  AddProcedure<ProcedureId::RpcAdvancedCraftFill>(world, &FillCraft);
  AddProcedure<ProcedureId::RpcAdvancedCraftCraft>(world, &StartCraft);
  AddProcedure<ProcedureId::RpcAdvancedCraftClaim>(world, &ClaimCraft);
  AddProcedure<ProcedureId::RpcAdvancedCraftClean>(world, &CleanCraft);
}

void SeedMachineActivities(World& world, const std::string& clubId, const std::vector<std::string>& members,
                           const std::string& leaderName) {
  gs::LocalServer& server = world.Server();
  const std::int64_t now = server.Now();
  const std::string zone = "zone_myclub01";
  const std::string channel = std::to_string(kRoomChannel);
  // Each member's plots of the club room: one ready to harvest, one still growing.
  for (const std::string& member : members) {
    json::object plots{{kSampleClubPlots[0], Plot(now - 7200, now - 3600, now + 3600, now - 1800, "mat00003__")},
                       {kSampleClubPlots[1], Plot(now - 600, now + 3000, now + 1800, now + 4800, "mat00001__")}};
    WriteDocument(world, zone + "-" + channel, member, json::object{{"areaPlants", std::move(plots)}});
  }
  // The club's craft machine has finished a table that waits to be claimed.
  json::object machine{{"itemId", "fit00001__"},          {"amount", 1},
                       {"clubPoint", 5},                   {"craftBeginAt", IsoTime(now - 7200)},
                       {"craftEndAt", IsoTime(now - 3600)}, {"protectedEndAt", IsoTime(now - 3000)},
                       {"collectedAt", kZeroDate},         {"storageItems", json::object{{"mat00001__", 3}, {"mat00002__", 2}}}};
  WriteDocument(world, clubId + ":" + zone + "-" + channel, "",
                json::object{{"areaAdvancedCrafts", json::object{{kSampleClubCraftMachine, std::move(machine)}}}});

  // The level board's leader, whom the leader statues show.
  if (!members.empty()) {
    const std::optional<gs::Account> leader = server.AdminGetAccount(members.front());
    json::value metadata = json::object();
    if (leader && !leader->User.Metadata.empty()) {
      boost::system::error_code error;
      json::value parsed = json::parse(leader->User.Metadata, error);
      if (!error && parsed.is_object()) metadata = std::move(parsed);
    }
    // The party games' halls of fame ("rank0026" VuduvAdido, "rank0038" RuDiruDivove) show the same leader.
    const auto entry = [&](std::int64_t score) {
      return json::object{{"score", score}, {"userId", members.front()}, {"username", leaderName}, {"playerMetadata", metadata}};
    };
    WritePublicDocument(server, AreaDocument{StorageDocuments::kConfigs, StorageDocuments::kTopLeaderboards, ""},
                        json::object{{"rank_level", entry(12)}, {"rank0026", entry(340)}, {"rank0038", entry(275)}});
  }
  // The town's Christmas tree has grown to its second level.
  WritePublicDocument(server, AreaDocument{StorageDocuments::kSystemActivities, "EventChismasActivity", ""}, json::object{{"count", 160000}});
}

}  // namespace Lumaville::Server
