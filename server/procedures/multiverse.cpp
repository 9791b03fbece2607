// The multiverse warp: "multiverse_warp" takes the fee of the destination zone, named by the feature
// "multiverse_warp:" + zone of the feature costs, from the caller's wallet.
#include <cstdint>
#include <optional>
#include <string>

#include <boost/json.hpp>

#include "protocol/master_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/request_records.hpp"
#include "protocol/travel_records.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace json = boost::json;

namespace {

constexpr const char* kFeaturePrefix = "multiverse_warp:";

// The zone's record in the travel data ("Static"/"Travels") is enabled and its opening time holds
// now; an unknown zone or one without a readable opening time is closed.
bool ZoneIsOpen(lv::services::gameserver::LocalServer& server, const std::string& zoneId, std::int64_t now) {
  const TravelStaticData travels = MasterTable<TravelStaticData>(server, MasterTables::kTravels);
  const lv::DateTimeOffset unset = lv::DateTimeOffset::MinValue();
  for (const ZoneOpenData& zone : travels.zones) {
    if (zone.zoneId != zoneId) continue;
    if (!zone.enabled || zone.startAt.UtcTicks() == unset.UtcTicks() || zone.endAt.UtcTicks() == unset.UtcTicks()) {
      return false;
    }
    return zone.startAt.ToUnixTimeSeconds() <= now && now < zone.endAt.ToUnixTimeSeconds();
  }
  return false;
}

// The fee of the zone's feature: nullopt when the feature costs name none (the warp is free).
// Refusal Internal for a fee that is not a currency amount.
std::optional<Amounts> ZoneFee(lv::services::gameserver::LocalServer& server, const std::string& zoneId) {
  const TicketFeaturesRecord costs = MasterTable<TicketFeaturesRecord>(server, MasterTables::kTicketFeatures);
  const FeatureCostRecord* feature = costs.features.Find(kFeaturePrefix + zoneId);
  if (feature == nullptr || !feature->costActive || !feature->cost) return std::nullopt;
  const RewardRecord& fee = *feature->cost;
  if (fee.rewardClass != "currency" || fee.itemId.empty() || fee.amount < 0) {
    throw Refusal(ReplyCode::Internal, "The warp fee of " + zoneId + " is not a currency amount");
  }
  if (fee.amount == 0) return std::nullopt;
  return Amounts{{fee.itemId, fee.amount}};
}

// "multiverse_warp" {ZoneId}: the zone enabled and open in the travel data, its fee taken; answers
// the common answer with the caller's player record and the updated wallet. A closed or unknown
// zone or a fee the wallet cannot pay: refused, nothing taken.
CommonResponseRecord MultiverseWarp(const Call& call, const Travel::MultiverseWarpRequest& request) {
  const std::string zoneId = Required(request.ZoneId, "ZoneId");
  lv::services::gameserver::LocalServer& server = call.world.Server();
  if (!ZoneIsOpen(server, zoneId, call.now)) throw Refusal(ReplyCode::Forbidden, "The zone " + zoneId + " is closed");
  const std::optional<Amounts> fee = ZoneFee(server, zoneId);
  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  json::object wallet = records.Wallet(call.userId);
  json::object change;
  if (fee) {
    TakeFromWallet(wallet, *fee);
    records.WriteWallet(call.userId, wallet);
    for (const auto& [currency, amount] : *fee) change[currency] = -amount;
  }
  return CommonResponseRecord{std::move(info), WalletChange(wallet, std::move(change))};
}

}  // namespace

void AddMultiverseFeature(World& world) { AddProcedure<ProcedureId::RpcMultiverseWarp>(world, MultiverseWarp); }

}  // namespace Lumaville::Server
