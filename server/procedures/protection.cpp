// The house protection service: "area_purchase_protect" rents a week of protection for one floor of
// the caller's own room or of the caller's marital house, for the floor price of the feature costs
// ("protect-myroom", "protect-marry"), to a holder of the protection licence.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "protocol/common_response_records.hpp"
#include "protocol/master_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/request_records.hpp"
#include "protocol/storage_documents.hpp"
#include "server/area_data.hpp"
#include "server/club_memberships.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/procedures/room_documents.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {

constexpr const char* kConditionItem = "eis00096__";
constexpr std::int64_t kProtectSeconds = 604'800;  // 7 days

// Where the floors of the protected house are stored, and what its floor costs.
struct ProtectedHouse {
  AreaDocument document;
  std::string feature;
};

// The caller's own room (roomId is the caller) or the marital house of a couple the caller is one
// of (roomId is the couple's group); anything else is not the caller's to protect.
ProtectedHouse HouseOf(const Call& call, const std::string& roomId) {
  if (roomId == call.userId) return {AreaDocument{StorageDocuments::kMetadata, StorageDocuments::kMyroomAreas, call.userId}, "protect-myroom"};
  const std::optional<gs::UserGroup> membership = CallersGroup(call, roomId);
  if (!membership || !IsCoupleGroup(membership->Group)) {
    throw Refusal(ReplyCode::Forbidden, "The house is not the caller's");
  }
  return {AreaDocument{StorageDocuments::kMarryMetadata, roomId + StorageDocuments::kMarryAreaTag, ""}, "protect-marry"};
}

// The floor's price: one currency amount of the feature costs; a feature without an active positive
// currency price cannot be bought.
Amounts FloorPrice(gs::LocalServer& server, const std::string& feature) {
  const TicketFeaturesRecord costs = MasterTable<TicketFeaturesRecord>(server, MasterTables::kTicketFeatures);
  const FeatureCostRecord* entry = costs.features.Find(feature);
  if (entry == nullptr || !entry->costActive || !entry->cost) throw Refusal(ReplyCode::NotFound, "The floor has no price");
  const RewardRecord& price = *entry->cost;
  if (price.rewardClass != "currency" || price.itemId.empty() || price.amount <= 0) {
    throw Refusal(ReplyCode::NotFound, "The floor has no price");
  }
  return Amounts{{price.itemId, price.amount}};
}

bool HoldsLicenceItem(const json::object& info, const std::string& itemId) {
  const json::value* items = info.if_contains("items");
  if (items == nullptr || !items->is_object()) return false;
  const json::value* entry = items->as_object().if_contains(itemId);
  return entry != nullptr && entry->is_object() && IntMember(entry->as_object(), "amount") > 0;
}

// "area_purchase_protect" {roomId, zoneId}: a stored floor of the caller's own room or marital
// house, the licence held and the floor's price paid; the floor's protection then ends 7 days after
// the later of now and its current end. Answers {areaInfo, playerInfo, rewardSet}. Every refusal
// leaves the floors and the wallet as they were.
AreaProtectResponseRecord AreaPurchaseProtect(const Call& call, const TarnSecurity::PurchaseProtect& request) {
  const std::string& roomId = Required(request.roomId, "roomId");
  const std::string& zoneId = Required(request.zoneId, "zoneId");
  gs::LocalServer& server = call.world.Server();
  const ProtectedHouse house = HouseOf(call, roomId);

  json::object floors = ReadDocument(server, house.document);
  json::value* stored = floors.if_contains(zoneId);
  if (stored == nullptr || !stored->is_object()) throw Refusal(ReplyCode::NotFound, "No such floor: " + zoneId);
  json::object& floor = stored->as_object();

  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  if (!HoldsLicenceItem(info, kConditionItem)) throw Refusal(ReplyCode::Forbidden, "The caller has no protection licence");
  const Amounts price = FloorPrice(server, house.feature);
  json::object wallet = records.Wallet(call.userId);
  TakeFromWallet(wallet, price);  // Refusal NotEnough, nothing written yet

  const std::int64_t currentEnd = ParseTime(floor, "protectedEndAt").value_or(0);
  floor["protectedEndAt"] = IsoTime(std::max(call.now, currentEnd) + kProtectSeconds);
  floor["isProtected"] = true;
  json::object areaInfo = floor;
  WritePublicDocument(server, house.document, floors);
  records.WriteWallet(call.userId, wallet);

  json::object change;
  for (const auto& [currency, amount] : price) change[currency] = -amount;
  return AreaProtectResponseRecord{std::move(areaInfo), std::move(info),
                                   WriteRewardSet(WalletChange(wallet, std::move(change)))};
}

}  // namespace

void AddProtectionFeature(World& world) { AddProcedure<ProcedureId::RpcAreaPurchaseProtect>(world, AreaPurchaseProtect); }

}  // namespace Lumaville::Server
