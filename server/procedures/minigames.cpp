// The gathering minigames on the world's side: "do_minigame" {groupId, spotId, equipmentId, isFever,
// baitId} over the master data's minigame table ("Static", "Minigames", by the spot's function id).
// A round needs the spot's equipment when the record asks for it (one of its list, held and not
// locked; a rented one while its rent runs), then takes one held bait of its list when the record
// asks for bait, or else its stamina; it gives one reward drawn from the record's table (a fever
// round draws with the fever weights). "event_songkran" {groupId, spotId}: a splash turn inside the
// zone's window. Refusals take nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include <boost/json.hpp>

#include "protocol/procedure_names.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace json = boost::json;
namespace gs = lv::services::gameserver;

namespace {

// The item ids of a record's list ("ItemId" as the client reads it; "itemId" for the rewards).
bool ListHolds(const json::object& record, std::string_view listKey, const std::string& itemId) {
  const json::value* list = record.if_contains(listKey);
  if (list == nullptr || !list->is_array()) return false;
  for (const json::value& entry : list->as_array()) {
    if (!entry.is_object()) continue;
    for (const char* key : {"ItemId", "itemId"}) {
      if (TextMember(entry.as_object(), key) == itemId) return true;
    }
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
  const json::value* rewards = record.if_contains("rewards");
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
    if (pick < weight) return TextMember(entry.as_object(), "itemId");
    pick -= weight;
  }
  return {};
}

json::value DoMinigame(const Call& call) {
  const json::object& payload = call.PayloadObject();
  const std::string spotId = RequiredPayloadText(payload, "spotId");
  const std::string equipmentId = TextMember(payload, "equipmentId");
  const std::string baitId = TextMember(payload, "baitId");
  const bool isFever = FlagMember(payload, "isFever");

  gs::LocalServer& server = call.world.Server();
  const json::object table = SystemObject(server, "Static", "Minigames");
  const json::value* found = table.if_contains(spotId);
  if (found == nullptr || !found->is_object()) throw Refusal(ReplyCode::NotFound, "No minigame " + spotId);
  const json::object& record = found->as_object();

  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  if (FlagMember(record, "requireEquipment")) CheckEquipment(info, record, equipmentId, call.now);

  json::object finalItems;
  if (FlagMember(record, "requireBait")) {
    if (baitId.empty() || !ListHolds(record, "baits", baitId)) {
      throw Refusal(ReplyCode::BadRequest, "The spot does not take the bait " + baitId);
    }
    json::object& bait = FreeHeldItem(info, baitId, 1);  // Refusal NotEnough / Forbidden
    TakeItem(bait, baitId, 1, finalItems);
  } else if (const std::int64_t cost = IntMember(record, "staminaRequest"); cost > 0) {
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
  json::object rewardSet =
      GiveRewards(info, wallet, json::array{json::object{{"rewardClass", "item"}, {"itemId", rewardId}, {"amount", 1}}});
  if (!finalItems.empty()) {
    json::object& finals = ObjectMember(rewardSet, "finalItems");
    for (const auto& [itemId, value] : finalItems) finals[itemId] = value;
  }
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  return json::object{{"playerInfo", std::move(info)}, {"rewardSet", std::move(rewardSet)}};
}

// "event_songkran" {groupId, spotId}: a splash turn of the Songkran zone, inside the record's
// window ("activeStart" to "activeEnd", both included); it takes the record's stamina and gives one
// reward of its table.
json::value EventSongkran(const Call& call) {
  const json::object& payload = call.PayloadObject();
  const std::string spotId = RequiredPayloadText(payload, "spotId");
  gs::LocalServer& server = call.world.Server();
  const json::object table = SystemObject(server, "Static", "Minigames");
  const json::value* found = table.if_contains(spotId);
  if (found == nullptr || !found->is_object()) throw Refusal(ReplyCode::NotFound, "No splash zone " + spotId);
  const json::object& record = found->as_object();
  const std::optional<std::int64_t> start = ParseTime(record, "activeStart");
  const std::optional<std::int64_t> end = ParseTime(record, "activeEnd");
  if (!start || !end) throw Refusal(ReplyCode::NotFound, "The splash zone " + spotId + " has no window");
  if (call.now < *start || call.now > *end) throw Refusal(ReplyCode::Forbidden, "The splash of " + spotId + " is not on now");

  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  if (const std::int64_t cost = IntMember(record, "staminaRequest"); cost > 0) {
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
  json::object rewardSet =
      GiveRewards(info, wallet, json::array{json::object{{"rewardClass", "item"}, {"itemId", rewardId}, {"amount", 1}}});
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  return json::object{{"playerInfo", std::move(info)}, {"rewardSet", std::move(rewardSet)}};
}

}  // namespace

void AddMinigameFeature(World& world) {
  world.AddProcedure(ProcedureNames::RpcDoMinigame, DoMinigame);
  world.AddProcedure(ProcedureNames::RpcEventSongKranSplash, EventSongkran);
}

}  // namespace Lumaville::Server
