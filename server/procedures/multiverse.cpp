// The multiverse warp: "multiverse_warp" takes the fee of the destination zone, named by the feature
// "multiverse_warp:" + zone of the feature costs, from the caller's wallet.
#include <cstdint>
#include <optional>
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

namespace {

constexpr const char* kFeaturePrefix = "multiverse_warp:";

// The zone's record in the travel data ("Static"/"Travels") is enabled and its opening time holds
// now; an unknown zone or one without a readable opening time is closed.
bool ZoneIsOpen(lv::services::gameserver::LocalServer& server, const std::string& zoneId, std::int64_t now) {
  const json::object travels = SystemObject(server, "Static", "Travels");
  const json::value* zones = travels.if_contains("zones");
  if (zones == nullptr || !zones->is_array()) return false;
  for (const json::value& entry : zones->as_array()) {
    if (!entry.is_object()) continue;
    const json::object& zone = entry.as_object();
    const json::value* id = zone.if_contains("zoneId");
    if (id == nullptr || !id->is_string() || id->as_string() != zoneId) continue;
    const json::value* enabled = zone.if_contains("enabled");
    if (enabled == nullptr || !enabled->is_bool() || !enabled->as_bool()) return false;
    const std::optional<std::int64_t> startAt = ParseTime(zone, "startAt");
    const std::optional<std::int64_t> endAt = ParseTime(zone, "endAt");
    return startAt && endAt && *startAt <= now && now < *endAt;
  }
  return false;
}

// The fee of the zone's feature: nullopt when the feature costs name none (the warp is free).
// Refusal Internal for a fee that is not a currency amount.
std::optional<Amounts> ZoneFee(lv::services::gameserver::LocalServer& server, const std::string& zoneId) {
  const json::object costs = SystemObject(server, "Static", "TicketFeatures");
  const json::value* features = costs.if_contains("features");
  if (features == nullptr || !features->is_object()) return std::nullopt;
  const json::value* feature = features->as_object().if_contains(kFeaturePrefix + zoneId);
  if (feature == nullptr || !feature->is_object()) return std::nullopt;
  const json::value* active = feature->as_object().if_contains("costActive");
  if (active == nullptr || !active->is_bool() || !active->as_bool()) return std::nullopt;
  const json::value* cost = feature->as_object().if_contains("cost");
  if (cost == nullptr || !cost->is_object()) return std::nullopt;
  const json::object& reward = cost->as_object();
  const json::value* rewardClass = reward.if_contains("rewardClass");
  const json::value* itemId = reward.if_contains("itemId");
  const std::int64_t amount = IntMember(reward, "amount");
  if (rewardClass == nullptr || !rewardClass->is_string() || rewardClass->as_string() != "currency" ||
      itemId == nullptr || !itemId->is_string() || itemId->as_string().empty() || amount < 0) {
    throw Refusal(ReplyCode::Internal, "The warp fee of " + zoneId + " is not a currency amount");
  }
  if (amount == 0) return std::nullopt;
  return Amounts{{std::string(itemId->as_string()), amount}};
}

// "multiverse_warp" {ZoneId}: the zone enabled and open in the travel data, its fee taken; answers
// the common answer with the caller's player record and the updated wallet. A closed or unknown
// zone or a fee the wallet cannot pay: refused, nothing taken.
json::value MultiverseWarp(const Call& call) {
  const std::string zoneId = RequiredPayloadText(call.PayloadObject(), "ZoneId");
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
  json::object rewardSet{{"updatedWallet", wallet}, {"walletChangeSet", std::move(change)}};
  return json::object{{"playerInfo", std::move(info)}, {"rewardSet", std::move(rewardSet)}};
}

}  // namespace

void AddMultiverseFeature(World& world) { world.AddProcedure(ProcedureNames::RpcMultiverseWarp, MultiverseWarp); }

}  // namespace Lumaville::Server
