// Room layouts: the saves of an own room, a club floor, a marital house and a system area, and the
// build-mode shop's purchase with its layout. Every save writes one zone entry of the room's
// document (a JSON object zone id -> RoomData), keeps the stored protection flag and end times
// whatever the payload says, and checks everything before it writes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json.hpp>

#include "protocol/procedure_names.hpp"
#include "protocol/room_records.hpp"
#include "protocol/storage_documents.hpp"
#include "server/area_data.hpp"
#include "server/club_memberships.hpp"
#include "server/item_catalogue.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/procedures/room_documents.hpp"
#include "server/procedures/shop_orders.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

json::object ReadDocument(gs::LocalServer& server, const AreaDocument& document) {
  return StoredObject(server, document.collection, document.key, document.ownerId);
}

void WritePublicDocument(gs::LocalServer& server, const AreaDocument& document, const json::object& areas) {
  std::vector<gs::StorageObjectWrite> writes(1);
  writes[0].Collection = document.collection;
  writes[0].Key = document.key;
  writes[0].Value = json::serialize(areas);
  writes[0].PermissionRead = gs::kStoragePublicRead;
  writes[0].PermissionWrite = gs::kStorageNoWrite;
  server.AdminWriteStorage(document.ownerId, writes);
}

namespace {

constexpr const char* kSystemCollection = StorageDocuments::kConfigs;
constexpr const char* kSystemKey = StorageDocuments::kSystemAreas;
constexpr const char* kRoomCollection = StorageDocuments::kMetadata;
constexpr const char* kRoomKey = StorageDocuments::kMyroomAreas;
constexpr const char* kClubCollection = StorageDocuments::kClubMetadata;
constexpr const char* kClubTag = StorageDocuments::kClubAreaTag;
constexpr const char* kMarryCollection = StorageDocuments::kMarryMetadata;
constexpr const char* kMarryTag = StorageDocuments::kMarryAreaTag;
constexpr const char* kBuildModeShop = "shop_fur_00";
// Furniture caps: a room, a club's upper floors; a club's first floor and a marital house.
constexpr std::size_t kRoomCap = 100;
constexpr std::size_t kLargeCap = 300;
constexpr const char* kClubFirstFloorZone = "zone_myclub01";
// The members a save never takes from the payload: the paid protection and the timed services.
constexpr std::string_view kKeptMembers[] = {"isProtected", "protectedEndAt", "waterEndAt",
                                             "havestEndAt", "plantEndAt",     "clearEndAt",
                                             "recordEndAt"};

std::string TextOf(const json::object& object, std::string_view key) {
  const json::value* member = object.if_contains(key);
  return member && member->is_string() ? std::string(member->as_string()) : std::string();
}

// The layout a floor has before its first save: the client's default room.
json::object DefaultRoomLayout(const std::string& zoneId) {
  json::object spawn{{"id", "00000000-0000-0000-0000-000000000001"},
                     {"itemId", "foe00001__"},
                     {"position", json::object{{"x", 22}, {"y", 0}}},
                     {"rotation", 0},
                     {"height", 0}};
  return json::object{{"areaId", zoneId},        {"backgroundId", "fob00001__"}, {"walkingAreaId", "fow00001__"},
                      {"wallId", "fiw00001__"},  {"floorId", "fif00001__"},      {"isProtected", false},
                      {"furnitures", json::array{std::move(spawn)}}};
}

json::object DefaultSystemLayout(const std::string& zoneId) {
  json::array pieces;
  if (zoneId == "zone_town01") {
    // The town square's notice board and plaza screen, showing the world's board media.
    auto board = [](const char* id, const char* itemId, int x) {
      return json::object{{"id", id},         {"itemId", itemId}, {"position", json::object{{"x", x}, {"y", 14}}},
                          {"rotation", 0},    {"height", 0}};
    };
    pieces.push_back(board("b0a4d000-0000-4000-8000-000000000001", "fii00006__", 9));
    pieces.push_back(board("b0a4d000-0000-4000-8000-000000000002", "fii00007__", 13));
  }
  return json::object{{"areaId", zoneId},       {"backgroundId", "fob00001__"}, {"walkingAreaId", "fow00001__"},
                      {"wallId", "fiw00000__"}, {"floorId", "fif00000__"},      {"isProtected", false},
                      {"furnitures", std::move(pieces)}};
}

// The master data a save checks its pieces against.
class FurnitureCatalog {
 public:
  explicit FurnitureCatalog(gs::LocalServer& server) : catalogue_(server) {}

  // Its master record when the item is furniture, else null.
  const MasterItemRecord* Master(const std::string& itemId) const {
    return catalogue_.CategoryNameOf(itemId) == "furniture" ? catalogue_.Master(itemId) : nullptr;
  }

 private:
  ItemCatalogue catalogue_;
};

// The payload's layout, checked on the record the client writes: a zone, every piece a furniture
// item with an id, the surfaces furniture items; stored as the client sent it, with the stored
// protection and end times kept whatever the payload says.
json::object CheckedLayout(const Call& call, const RoomData& area, const FurnitureCatalog& catalog, std::size_t cap,
                           const json::object* stored) {
  const std::string zoneId = area.AreaId.value_or("");
  if (zoneId.empty()) throw Refusal(ReplyCode::BadRequest, "The layout names no zone");
  if (area.Furnitures.size() > cap) {
    throw Refusal(ReplyCode::Forbidden, "The layout holds " + std::to_string(area.Furnitures.size()) +
                                            " pieces; the cap is " + std::to_string(cap));
  }
  for (const std::shared_ptr<FurnitureInstanceData>& piece : area.Furnitures) {
    if (!catalog.Master(piece->itemId)) throw Refusal(ReplyCode::BadRequest, "Not a furniture item: " + piece->itemId);
    if (piece->id.empty()) throw Refusal(ReplyCode::BadRequest, "A piece has no id");
  }
  for (const std::optional<std::string>* surface : {&area.BackgroundId, &area.WalkingAreaId, &area.WallId, &area.FloorId}) {
    if (*surface && !surface->value().empty() && !catalog.Master(**surface)) {
      throw Refusal(ReplyCode::BadRequest, "Not a furniture item: " + **surface);
    }
  }
  // The record read the payload, so "areaInfo" is an object and "furnitures" a list or null.
  json::object layout = call.PayloadObject().at("areaInfo").as_object();
  if (const json::value* pieces = layout.if_contains("furnitures"); !pieces || pieces->is_null()) layout["furnitures"] = json::array();
  for (std::string_view kept : kKeptMembers) {
    layout.erase(kept);
    if (stored) {
      if (const json::value* value = stored->if_contains(kept)) layout[kept] = *value;
    }
  }
  return layout;
}

// The items a layout takes from its owner's bag: every piece, the wallpaper and the floor (the
// walking area and the background are never booked).
Amounts BookedItems(const json::object& layout) {
  Amounts counts;
  if (const json::value* pieces = layout.if_contains("furnitures"); pieces && pieces->is_array()) {
    for (const json::value& piece : pieces->as_array()) {
      if (piece.is_object()) ++counts[TextOf(piece.as_object(), "itemId")];
    }
  }
  for (std::string_view component : {"wallId", "floorId"}) {
    const std::string itemId = TextOf(layout, component);
    if (!itemId.empty()) ++counts[itemId];
  }
  return counts;
}

// Moves the difference between the stored and the new layout between the bag and the room: what
// the new layout adds must be in the bag (Refusal Forbidden otherwise, the bag unchanged), what it
// drops goes back. Answers the changed entries with their new totals.
json::object ExchangeWithBag(json::object& bag, const Amounts& before, const Amounts& after) {
  std::map<std::string, std::int64_t> delta;
  for (const auto& [itemId, count] : after) delta[itemId] += count;
  for (const auto& [itemId, count] : before) delta[itemId] -= count;
  for (const auto& [itemId, change] : delta) {
    if (change <= 0) continue;
    const json::value* entry = bag.if_contains(itemId);
    const std::int64_t held = entry && entry->is_object() ? IntMember(entry->as_object(), "amount") : 0;
    if (held < change) throw Refusal(ReplyCode::Forbidden, "The owner does not hold " + itemId);
  }
  json::object changed;
  for (const auto& [itemId, change] : delta) {
    if (change == 0) continue;
    json::object& entry = ObjectMember(bag, itemId);
    entry["amount"] = IntMember(entry, "amount") - change;
    changed[itemId] = entry;
  }
  return changed;
}

bool IsGameMaster(const json::object& info) {
  const json::value* flag = info.if_contains("isGameMaster");
  return flag && flag->is_bool() && flag->as_bool();
}

// The zone the payload's layout names ("" when it names none: CheckedLayout refuses it).
std::string RequestedZone(const RoomDataPayload& payload) { return payload.areaInfo.AreaId.value_or(""); }

const json::object* StoredEntry(const json::object& areas, const std::string& zoneId) {
  const json::value* entry = areas.if_contains(zoneId);
  return entry && entry->is_object() ? &entry->as_object() : nullptr;
}

// The club roles that may arrange the club room: the leader and the admins.
bool MayEditClubRoom(gs::GroupUserState state) {
  return state == gs::GroupUserState::Superadmin || state == gs::GroupUserState::Admin;
}

// One floor's save: the payload's layout checked against the cap, its difference with the stored
// floor (a floor never saved counts as the default room) moved between the bag and the room (no
// bag: nothing is booked), the floor written. The caller writes the bag's owner.
struct FloorSave {
  json::object layout;
  json::object changedItems;
};
FloorSave SaveFloor(const Call& call, const RoomDataPayload& payload, const AreaDocument& document, std::size_t cap,
                    json::object* bag) {
  gs::LocalServer& server = call.world.Server();
  json::object areas = ReadDocument(server, document);
  const FurnitureCatalog catalog(server);
  const std::string zoneId = RequestedZone(payload);
  const json::object* stored = StoredEntry(areas, zoneId);
  FloorSave save;
  save.layout = CheckedLayout(call, payload.areaInfo, catalog, cap, stored);
  if (bag) {
    const json::object before = stored ? *stored : DefaultRoomLayout(zoneId);
    save.changedItems = ExchangeWithBag(*bag, BookedItems(before), BookedItems(save.layout));
  }
  areas[zoneId] = save.layout;
  WritePublicDocument(server, document, areas);
  return save;
}

// A room save of the owner's own room, with the owner's bag: the layout written, the bag changed.
struct RoomSave {
  json::object info;
  json::object layout;
  json::object changedItems;
};
RoomSave SaveRoomLayout(const Call& call, const RoomDataPayload& payload, const std::string& ownerId, bool checkBag) {
  gs::LocalServer& server = call.world.Server();
  PlayerRecords records(server);
  RoomSave save;
  save.info = records.Read(call.userId);
  if (ownerId != call.userId) records.Read(ownerId);  // Refusal NotFound for no such player
  FloorSave floor = SaveFloor(call, payload, AreaDocument{kRoomCollection, kRoomKey, ownerId}, kRoomCap,
                              checkBag ? &ObjectMember(save.info, "items") : nullptr);
  save.layout = std::move(floor.layout);
  save.changedItems = std::move(floor.changedItems);
  if (checkBag) records.Write(call.userId, save.info);
  return save;
}

// "set_my_room_area" {areaInfo, roomId}: the caller's own room (a game master may save another's);
// every piece the room gains comes from the owner's bag, every piece it loses goes back; at most
// 100 pieces. Answers {playerInfo, rewardSet, areaInfo}.
json::value SetMyRoomArea(const Call& call, const RoomDataPayload& payload) {
  std::string roomId = payload.roomId.value_or("");
  if (roomId.empty()) roomId = call.userId;
  const bool gameMaster = IsGameMaster(PlayerRecords(call.world.Server()).Read(call.userId));
  if (roomId != call.userId && !gameMaster) throw Refusal(ReplyCode::Forbidden, "The room is not the caller's");
  RoomSave save = SaveRoomLayout(call, payload, roomId, !gameMaster);
  return json::object{{"playerInfo", std::move(save.info)},
                      {"rewardSet", WriteRewardSet(FinalItemsChange(std::move(save.changedItems)))},
                      {"areaInfo", std::move(save.layout)}};
}

// "set_my_club_area" {areaInfo, groupId}: a member of that club whose role may arrange the room;
// pieces come from and go back to the club's warehouse (the club summary's "items"); 300 pieces on
// the first floor, else 100. Answers {areaInfo, clubInfo, clubRewardSet}.
json::value SetMyClubArea(const Call& call, const ClubRoomDataPayload& payload) {
  const std::string& groupId = Required(payload.groupId, "groupId");
  const std::optional<gs::UserGroup> membership = CallersGroup(call, groupId);
  if (!membership || !IsClubGroup(membership->Group)) throw Refusal(ReplyCode::Forbidden, "The club is not the caller's");
  if (!MayEditClubRoom(membership->State)) throw Refusal(ReplyCode::Forbidden, "The caller's role may not arrange the room");
  gs::LocalServer& server = call.world.Server();
  boost::system::error_code error;
  json::value parsed =
      json::parse(membership->Group.Metadata.empty() ? std::string("{}") : membership->Group.Metadata, error);
  json::object summary = !error && parsed.is_object() ? parsed.as_object() : json::object();
  const std::size_t cap = RequestedZone(payload) == kClubFirstFloorZone ? kLargeCap : kRoomCap;
  FloorSave floor =
      SaveFloor(call, payload, AreaDocument{kClubCollection, groupId + kClubTag, ""}, cap, &ObjectMember(summary, "items"));
  server.AdminSetGroupMetadata(groupId, json::serialize(summary));
  WriteClubWarehouse(server, groupId, ObjectMember(summary, "items"));
  json::object clubInfo = summary;
  clubInfo["name"] = membership->Group.Name;
  return json::object{{"areaInfo", std::move(floor.layout)},
                      {"clubInfo", std::move(clubInfo)},
                      {"clubRewardSet", json::object{{"items", std::move(floor.changedItems)}}}};
}

// "set_marry_area" {areaInfo, groupId}: one of that couple; pieces from the caller's bag; 300
// pieces. Answers {playerInfo, rewardSet, areaInfo}.
json::value SetMarryArea(const Call& call, const MarryRoomDataPayload& payload) {
  const std::string& groupId = Required(payload.groupId, "groupId");
  const std::optional<gs::UserGroup> membership = CallersGroup(call, groupId);
  if (!membership || !IsCoupleGroup(membership->Group)) throw Refusal(ReplyCode::Forbidden, "The house is not the caller's");
  gs::LocalServer& server = call.world.Server();
  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  FloorSave floor = SaveFloor(call, payload, AreaDocument{kMarryCollection, groupId + kMarryTag, ""}, kLargeCap,
                              &ObjectMember(info, "items"));
  records.Write(call.userId, info);
  return json::object{{"playerInfo", std::move(info)},
                      {"rewardSet", WriteRewardSet(FinalItemsChange(std::move(floor.changedItems)))},
                      {"areaInfo", std::move(floor.layout)}};
}

// "set_system_area" {areaInfo}: game masters only; no bag. Answers the stored RoomData.
json::value SetSystemArea(const Call& call, const RoomDataPayload& payload) {
  gs::LocalServer& server = call.world.Server();
  if (!IsGameMaster(PlayerRecords(server).Read(call.userId))) {
    throw Refusal(ReplyCode::Forbidden, "Only a game master arranges a system area");
  }
  return SaveFloor(call, payload, AreaDocument{kSystemCollection, kSystemKey, ""}, kRoomCap, nullptr).layout;
}

// The build-mode shop's order priced by the shops' one rule.
PricedOrder ShopOrder(const Call& call, const json::object& info, const PurchaseAndUpdateAreaPayload& request) {
  if (request.shopId != kBuildModeShop) throw Refusal(ReplyCode::BadRequest, "Not the build-mode shop");
  return PriceShopOrder(call, info, request.items, kBuildModeShop, ShopType::BuildModeShop, ReplyCode::BadRequest);
}

// "purchase_and_update_area" {shopId, items [{itemId, amount}], areaInfo}: the build-mode shop's
// order for the caller's own room, priced by the shops' one rule (shop_orders.hpp): the price taken
// from the wallet, the items added to the bag and the layout saved, in one step; a repeated request
// id gets the first answer. Answers {playerInfo, rewardSet, areaInfo}.
json::value PurchaseAndUpdateArea(const Call& call, const PurchaseAndUpdateAreaPayload& request) {
  const RoomDataPayload area{request.areaInfo, std::nullopt};
  gs::LocalServer& server = call.world.Server();
  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  const PricedOrder priced = ShopOrder(call, info, request);
  const Amounts& order = priced.items;
  const Amounts& price = priced.price;
  json::object wallet = records.Wallet(call.userId);
  TakeFromWallet(wallet, price);  // Refusal NotEnough, nothing written yet

  json::object& bag = ObjectMember(info, "items");
  AddOrderToBag(bag, order);
  FloorSave floor = SaveFloor(call, area, AreaDocument{kRoomCollection, kRoomKey, call.userId}, kRoomCap, &bag);
  json::object& changed = floor.changedItems;
  for (const auto& [itemId, amount] : order) {
    if (!changed.contains(itemId)) changed[itemId] = bag.at(itemId);
  }
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  return json::object{{"playerInfo", std::move(info)},
                      {"rewardSet", WriteRewardSet(PurchaseRewardSet(std::move(changed), wallet, price))},
                      {"areaInfo", std::move(floor.layout)}};
}

}  // namespace

// A new player's own room, written at the account's set-up: the default room's look and spawn point
// with two farming plots in front of it. A room already written is left as it is.
void SeedOwnRoom(World& world, const std::string& userId, std::int64_t) {
  static constexpr const char* kOwnRoomZone = "zone_myroom01";
  gs::LocalServer& server = world.Server();
  const AreaDocument document{kRoomCollection, kRoomKey, userId};
  json::object areas = ReadDocument(server, document);
  if (areas.contains(kOwnRoomZone)) return;
  json::object room = DefaultRoomLayout(kOwnRoomZone);
  json::array& pieces = room.at("furnitures").as_array();
  for (const auto& [id, x] : {std::pair{kOwnRoomPlots[0], 8}, std::pair{kOwnRoomPlots[1], 10}}) {
    pieces.push_back(json::object{{"id", id}, {"itemId", "fip00002__"}, {"position", json::object{{"x", x}, {"y", 12}}},
                                  {"rotation", 0}, {"height", 0}});
  }
  areas[kOwnRoomZone] = std::move(room);
  WritePublicDocument(server, document, areas);
}

void AddRoomsFeature(World& world) {
  world.AddAccountSetUp(SeedOwnRoom);
  AddProcedure<ProcedureId::RpcSetMyRoomArea>(world, SetMyRoomArea);
  AddProcedure<ProcedureId::RpcSetMyClubArea>(world, SetMyClubArea);
  AddProcedure<ProcedureId::RpcSetMarryArea>(world, SetMarryArea);
  AddProcedure<ProcedureId::RpcSetSystemArea>(world, SetSystemArea);
  AddProcedure<ProcedureId::RpcPurchaseAddUpdateArea>(world, PurchaseAndUpdateArea, ProcedureRun::Once);
}

namespace {

json::object SystemPiece(const char* id, const char* itemId, int x, int y) {
  return json::object{{"id", id},       {"itemId", itemId}, {"position", json::object{{"x", x}, {"y", y}}},
                      {"rotation", 0}, {"height", 0}};
}

json::object FirstLayoutOf(const std::string& zoneId) {
  json::object layout = DefaultSystemLayout(zoneId);
  json::array& pieces = layout.at("furnitures").as_array();
  if (zoneId == "zone_town01") {
    pieces.push_back(SystemPiece("7d0c3a10-0000-4000-8000-000000000001", "foe00003__", 9, 9));
    // The spawn point stands clear of the NPCs, so that a player who arrives on it is seen apart.
    pieces.push_back(SystemPiece("7d0c3a10-0000-4000-8000-000000000002", "foe00002__", 12, 12));
    pieces.push_back(SystemPiece("7d0c3a10-0000-4000-8000-000000000003", "foe00014__", 12, 9));
    pieces.push_back(SystemPiece("7d0c3a10-0000-4000-8000-000000000004", "foe00013__", 8, 14));
    pieces.push_back(SystemPiece("7d0c3a10-0000-4000-8000-000000000005", "foe00012__", 16, 8));
    pieces.push_back(SystemPiece("7d0c3a10-0000-4000-8000-000000000006", "foi00004__", 15, 14));
    pieces.push_back(SystemPiece("7d0c3a10-0000-4000-8000-000000000007", "foe00011__", 10, 12));
    pieces.push_back(SystemPiece("7d0c3a10-0000-4000-8000-000000000008", "foe00004__", 14, 9));
    // The arcade corner: one machine of each arcade game.
    pieces.push_back(SystemPiece("7d0c3a10-0000-4000-8000-000000000009", "fii00008__", 11, 10));
    pieces.push_back(SystemPiece("7d0c3a10-0000-4000-8000-00000000000a", "fii00009__", 12, 10));
    pieces.push_back(SystemPiece("7d0c3a10-0000-4000-8000-00000000000b", "fii00010__", 13, 10));
    pieces.push_back(SystemPiece("7d0c3a10-0000-4000-8000-00000000000c", "fii00011__", 11, 11));
    pieces.push_back(SystemPiece("7d0c3a10-0000-4000-8000-00000000000d", "fii00012__", 12, 11));
    pieces.push_back(SystemPiece("7d0c3a10-0000-4000-8000-00000000000e", "fii00013__", 13, 11));
    // The mixing machine beside the arcade corner: the mixer's exchange shop.
    pieces.push_back(SystemPiece("7d0c3a10-0000-4000-8000-000000000012", "fii00014__", 9, 11));
    // The pirate fight's ship and its fight spot, shown on the fight's evenings.
    pieces.push_back(SystemPiece("7d0c3a10-0000-4000-8000-000000000010", "foe00009__", 7, 8));
    pieces.push_back(SystemPiece("7d0c3a10-0000-4000-8000-000000000011", "foe00017__", 15, 12));
    // The town's public garden plant, which anybody harvests.
    pieces.push_back(SystemPiece(kTownGardenPlant, "fip00015__", 12, 13));
    // Its leaf pile, which anybody sweeps.
    pieces.push_back(SystemPiece(kTownLeafPile, "fip00019__", 10, 13));
    // The selfie points, of which the world names the active ones each hour (rules.json).
    pieces.push_back(SystemPiece("5e1f1e10-0000-4000-8000-000000000001", "foe00016__", 11, 14));
    pieces.push_back(SystemPiece("5e1f1e10-0000-4000-8000-000000000002", "foe00016__", 13, 14));
    pieces.push_back(SystemPiece("5e1f1e10-0000-4000-8000-000000000003", "foe00016__", 9, 13));
  } else if (zoneId == "zone_coupleroom01") {
    // The couple's house comes with its double bed.
    pieces.push_back(SystemPiece("c0b1ed10-0000-4000-8000-000000000001", "fis00002__", 10, 13));
  } else if (zoneId == "zone_onsen01") {
    pieces.push_back(SystemPiece("0e5e0a10-0000-4000-8000-000000000001", "foe00029__", 11, 11));
    pieces.push_back(SystemPiece("0e5e0a10-0000-4000-8000-000000000002", "foi00002__", 8, 9));
  } else if (zoneId == "zone_fashionmall01") {
    // The mall's quest board, where a new player's tutorial leads, and the way back to the town.
    pieces.push_back(SystemPiece("f09d18b0-5249-49de-b933-4fce05a96645", "foi00027__", 12, 12));
    pieces.push_back(SystemPiece("f45a1110-0000-4000-8000-000000000001", "foi00002__", 8, 9));
  } else if (zoneId == "zone_mypark01") {
    // The gate to the second park, where the park's tutorial leads, and the way back to the town.
    pieces.push_back(SystemPiece("6cb23951-063d-454e-a024-d6956b1857d9", "foe00005__", 12, 12));
    pieces.push_back(SystemPiece("9a4c0110-0000-4000-8000-000000000001", "foi00002__", 8, 9));
  } else if (zoneId == "zone_mypark02") {
    // The second park's pond pier, where the fishing tutorial leads, and the way back to the town.
    pieces.push_back(SystemPiece("91865288-2f4a-4d63-9215-c2083cbf5293", "foi00043__", 12, 12));
    pieces.push_back(SystemPiece("9a4c0110-0000-4000-8000-000000000002", "foi00002__", 8, 9));
  }
  // The marriage NPCs: the marriage office and the chapel's desk in the town, the priest at the
  // wedding zone's altar.
  if (zoneId == "zone_town01") {
    pieces.push_back(SystemPiece("3a77e010-0000-4000-8000-000000000001", "foe00026__", 15, 9));
    pieces.push_back(SystemPiece("3a77e010-0000-4000-8000-000000000002", "foe00027__", 15, 11));
  } else if (zoneId == "zone_church02") {
    pieces.push_back(SystemPiece("3a77e010-0000-4000-8000-000000000003", "foe00028__", 12, 10));
  }
  // The town's other gathering spots: the bird hide and the flower bed by the ore vein, the sea pier
  // and the star deck on the square's east side.
  if (zoneId == "zone_town01") {
    pieces.push_back(SystemPiece("5b07a110-0000-4000-8000-000000000001", "foe00018__", 11, 8));
    pieces.push_back(SystemPiece("5b07a110-0000-4000-8000-000000000002", "foe00019__", 13, 8));
    pieces.push_back(SystemPiece("5b07a110-0000-4000-8000-000000000003", "foe00021__", 16, 10));
    pieces.push_back(SystemPiece("5b07a110-0000-4000-8000-000000000004", "foe00020__", 14, 10));
  }
  return layout;
}

}  // namespace

std::string FirstSystemLayout(const std::string& zoneId) { return json::serialize(FirstLayoutOf(zoneId)); }

void SeedSystemAreas(World& world) {
  gs::LocalServer& server = world.Server();
  const AreaDocument document{kSystemCollection, kSystemKey, ""};
  json::object areas = ReadDocument(server, document);
  bool changed = false;
  for (const AreaMap& map : world.Areas()->maps) {
    for (const std::string& zoneId : map.zones) {
      if (areas.contains(zoneId)) continue;
      areas[zoneId] = FirstLayoutOf(zoneId);
      changed = true;
    }
  }
  if (changed) WritePublicDocument(server, document, areas);
}

void SeedRoomLayouts(World& world, const std::string& clubId, const std::string& coupleId) {
  gs::LocalServer& server = world.Server();

  auto piece = [](const char* id, const char* itemId, int x, int y, int rotation) {
    return json::object{{"id", id},         {"itemId", itemId}, {"position", json::object{{"x", x}, {"y", y}}},
                        {"rotation", rotation}, {"height", 0}};
  };
  if (!clubId.empty()) {
    json::object floor = DefaultRoomLayout("zone_myclub01");
    json::array& pieces = floor.at("furnitures").as_array();
    pieces.push_back(piece("5a1c0de0-0000-4000-8000-000000000001", "fit00001__", 10, 10, 0));
    pieces.push_back(piece("5a1c0de0-0000-4000-8000-000000000002", "fis00001__", 12, 10, 1));
    pieces.push_back(piece(kSampleClubPlots[0], "fip00001__", 4, 18, 0));
    pieces.push_back(piece(kSampleClubPlots[1], "fip00001__", 6, 18, 0));
    pieces.push_back(piece(kSampleClubCraftMachine, "fii00003__", 16, 6, 0));
    pieces.push_back(piece(kSampleClubHarvestMachine, "fii00004__", 8, 18, 0));
    pieces.push_back(piece(kSampleClubWaterMachine, "fii00005__", 10, 18, 0));
    pieces.push_back(piece(kSampleClubCapsuleMachine, "fii00002__", 18, 12, 0));
    WritePublicDocument(server, AreaDocument{kClubCollection, clubId + kClubTag, ""}, json::object{{"zone_myclub01", floor}});
  }
  if (!coupleId.empty()) {
    json::object house = DefaultRoomLayout("zone_coupleroom01");
    json::array& pieces = house.at("furnitures").as_array();
    pieces.push_back(piece("c0091e00-0000-4000-8000-000000000001", "fid00001__", 8, 14, 0));
    pieces.push_back(piece("c0091e00-0000-4000-8000-000000000002", "fis00001__", 9, 12, 2));
    pieces.push_back(piece("c0091e00-0000-4000-8000-000000000003", "fis00002__", 11, 12, 0));
    WritePublicDocument(server, AreaDocument{kMarryCollection, coupleId + kMarryTag, ""},
               json::object{{"zone_coupleroom01", house}});
  }
}

}  // namespace Lumaville::Server
