#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "base/text.hpp"
#include "protocol/club_records.hpp"
#include "protocol/hud_records.hpp"
#include "protocol/notification_codes.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/server_config_records.hpp"
#include "protocol/storage_documents.hpp"
#include "protocol/text_limits.hpp"
#include "server/club_memberships.hpp"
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

// The notification code of a megaphone line, delivered to every online player.
constexpr std::int32_t kReceiveMegaphoneMessage = Code(NotificationCode::ReceiveMegaphoneMessage);
// The currency floors are paid in.
constexpr const char* kFloorCurrency = "currency02";

// The sections of the game configuration ("Configs"/"ServerConfigs") the HUD's procedures read.
PlayerServerConfigs PlayerSections(gs::LocalServer& server) {
  return ConfigTable<PlayerServerConfigs>(server, StorageDocuments::kServerConfigs);
}

// The floor rules of a room: the most floors that may be bought and the price of one.
struct FloorRules {
  std::int64_t purchaseFloorLimit = 0;
  std::int64_t purchaseFloorCost = 0;
};

// A room has at least its ground floor, whatever its record says.
std::int64_t FloorsOf(std::int64_t purchased) { return std::max<std::int64_t>(purchased, 1); }

// Checks the limit and the price, takes the price from the caller's wallet, and answers the
// common response with the wallet's change; the caller writes the floor itself.
struct FloorPurchase {
  json::object wallet;
  RewardSetRecord rewardSet;
};
FloorPurchase PayForFloor(PlayerRecords& records, const std::string& userId, std::int64_t floors,
                          const FloorRules& rules) {
  const std::int64_t limit = rules.purchaseFloorLimit;
  const std::int64_t cost = rules.purchaseFloorCost;
  if (floors >= limit + 1) throw Refusal(ReplyCode::Forbidden, "The room has every floor it may have");
  FloorPurchase purchase;
  purchase.wallet = records.Wallet(userId);
  TakeFromWallet(purchase.wallet, Amounts{{kFloorCurrency, cost}});
  purchase.rewardSet = WalletChange(purchase.wallet, json::object{{kFloorCurrency, -cost}});
  return purchase;
}

// "purchase_floor" {}: one more floor of the caller's own room (the record's
// activities.purchasedFloor, where the client reads it) for the configured price, while the room has
// at most the limit. A count kept under "activity" by earlier worlds is taken over.
CommonResponseRecord PurchaseFloor(const Call& call, const EmptyPayload&) {
  gs::LocalServer& server = call.world.Server();
  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  std::int64_t kept = IntMember(ObjectMember(info, "activities"), "purchasedFloor");
  if (json::value* earlier = info.if_contains("activity"); earlier != nullptr && earlier->is_object()) {
    kept = std::max(kept, IntMember(earlier->as_object(), "purchasedFloor"));
    earlier->as_object().erase("purchasedFloor");
    if (earlier->as_object().empty()) info.erase("activity");
  }
  const std::int64_t floors = FloorsOf(kept);
  const ::Lumaville::PlayerConfig rules = PlayerSections(server).player;
  FloorPurchase purchase = PayForFloor(records, call.userId, floors, FloorRules{rules.purchaseFloorLimit, rules.purchaseFloorCost});
  // Looked up after the erase above, which may move the record's members.
  ObjectMember(info, "activities")["purchasedFloor"] = floors + 1;
  records.WriteWallet(call.userId, purchase.wallet);
  records.Write(call.userId, info);
  return CommonResponseRecord{std::move(info), std::move(purchase.rewardSet)};
}

// The club roles whose rights include buying a floor: the leader and the admins.
bool MayPurchaseFloor(gs::GroupUserState state) {
  return state == gs::GroupUserState::Superadmin || state == gs::GroupUserState::Admin;
}

// "club_purchase_floor" {groupId}: one more floor of the caller's club room (the club summary's
// purchasedFloor), paid by the caller, for a member whose role allows it.
CommonResponseRecord ClubPurchaseFloor(const Call& call, const BaseRequest& request) {
  const std::string groupId = Required(request.groupId, "groupId");
  const std::optional<gs::UserGroup> membership = CallersGroup(call, groupId);
  if (!membership || !IsClubGroup(membership->Group)) throw Refusal(ReplyCode::Forbidden, "The club is not the caller's");
  if (!MayPurchaseFloor(membership->State)) throw Refusal(ReplyCode::Forbidden, "The caller's role may not buy floors");
  gs::LocalServer& server = call.world.Server();
  boost::system::error_code error;
  json::value parsed = json::parse(membership->Group.Metadata.empty() ? std::string("{}") : membership->Group.Metadata, error);
  json::object summary = !error && parsed.is_object() ? parsed.as_object() : json::object();
  const std::int64_t floors = FloorsOf(IntMember(summary, "purchasedFloor"));
  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  const ClubConfig rules = ConfigTable<ClubServerConfigs>(server, StorageDocuments::kServerConfigs).club;
  FloorPurchase purchase = PayForFloor(records, call.userId, floors, FloorRules{rules.purchaseFloorLimit, rules.purchaseFloorCost});
  summary["purchasedFloor"] = floors + 1;
  records.WriteWallet(call.userId, purchase.wallet);
  server.AdminSetGroupMetadata(groupId, json::serialize(summary));
  json::object clubInfo = summary;
  clubInfo["name"] = membership->Group.Name;
  return CommonResponseRecord{std::move(info), std::move(purchase.rewardSet), std::move(clubInfo)};
}

// Whether the record's item can be used now: owned, not locked, and an amount or a running rent.
bool IsUsable(const json::object& item, std::int64_t now) {
  const json::value* locked = item.if_contains("isLocked");
  if (locked && locked->is_bool() && locked->as_bool()) return false;
  if (IntMember(item, "amount") > 0) return true;
  const std::string rentEnd = TextMember(item, "rentEndAt");
  return !rentEnd.empty() && rentEnd > IsoTime(now);
}

bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// "megaphone" {text, autoBuy}: for a player of at least the minimum level with a usable megaphone
// item, takes one item and sends the line (at most TextLimits::kMegaphoneLine characters, the
// client's input field's limit) to every online player as the notification 1005
// {SenderUsername, SenderUserId, Message}. The answer is the base reward response.
CommonResponseRecord Megaphone(const Call& call, const MegaphoneRequest& request) {
  const std::string text = request.text;
  if (text.empty() || IsBlank(text)) throw Refusal(ReplyCode::BadRequest, "The megaphone line is empty");
  if (lv::Utf16Length(text) > TextLimits::kMegaphoneLine) {
    throw Refusal(ReplyCode::BadRequest,
                  "The megaphone line is longer than " + std::to_string(TextLimits::kMegaphoneLine) + " characters");
  }
  gs::LocalServer& server = call.world.Server();
  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  const json::value* base = info.if_contains("baseLevel");
  const std::int64_t level = base && base->is_object() ? IntMember(base->as_object(), "level") : 0;
  const PlayerServerConfigs config = PlayerSections(server);
  if (level < config.player.megaphoneMinLevel) {
    throw Refusal(ReplyCode::Forbidden, "The player's level is below the megaphone's");
  }
  const std::string& itemId = config.social.megaphoneItem;
  json::object& items = ObjectMember(info, "items");
  json::value* owned = itemId.empty() ? nullptr : items.if_contains(itemId);
  if (!owned || !owned->is_object() || !IsUsable(owned->as_object(), call.now)) {
    throw Refusal(ReplyCode::NotFound, "The player has no usable megaphone");
  }
  json::object& item = owned->as_object();
  const std::int64_t amount = IntMember(item, "amount");
  if (amount > 0) item["amount"] = amount - 1;
  const std::optional<gs::Account> account = server.AdminGetAccount(call.userId);
  const std::string sender = account ? account->User.Username : std::string();
  records.Write(call.userId, info);
  const std::string content = json::serialize(
      json::object{{"SenderUsername", sender}, {"SenderUserId", call.userId}, {"Message", text}});
  for (const std::string& userId : server.OnlineUserIds()) {
    server.SendNotification(userId, "megaphone", content, kReceiveMegaphoneMessage, call.userId, false);
  }
  // The item's new total (a use is no gain: "finalItems", not "items").
  json::object changed{{itemId, item}};
  return CommonResponseRecord{std::move(info), FinalItemsChange(std::move(changed))};
}

}  // namespace

void AddHudFeature(World& world) {
  AddProcedure<ProcedureId::RpcPurchaseFloor>(world, PurchaseFloor);
  AddProcedure<ProcedureId::RpcClubPurchaseFloor>(world, ClubPurchaseFloor);
  AddProcedure<ProcedureId::RpcMegaphone>(world, Megaphone);
}

}  // namespace Lumaville::Server
