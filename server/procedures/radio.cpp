// The pub radio's paid station change: "radio_confirm_channel" takes the configured price from the
// caller's wallet.
#include <string>

#include <boost/json.hpp>

#include "protocol/procedure_names.hpp"
#include "protocol/server_config_records.hpp"
#include "protocol/storage_documents.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace json = boost::json;

namespace {

constexpr const char* kRadioCurrency = "currency01";

// "player"."radioCost" of the server configuration ("Configs"/"ServerConfigs").
std::int64_t RadioCost(lv::services::gameserver::LocalServer& server) {
  return ConfigTable<PlayerServerConfigs>(server, StorageDocuments::kServerConfigs).player.radioCost;
}

// "radio_confirm_channel" {}: takes radioCost in currency01; answers the common answer with the
// caller's player record and the updated wallet. Too little money: refused, nothing taken.
CommonResponseRecord RadioConfirmChannel(const Call& call, const EmptyPayload&) {
  const std::int64_t cost = RadioCost(call.world.Server());
  if (cost <= 0) throw Refusal(ReplyCode::Internal, "The radio has no price");
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object wallet = records.Wallet(call.userId);
  TakeFromWallet(wallet, Amounts{{kRadioCurrency, cost}});
  records.WriteWallet(call.userId, wallet);
  return CommonResponseRecord{std::move(info), WalletChange(wallet, json::object{{kRadioCurrency, -cost}})};
}

}  // namespace

void AddRadioFeature(World& world) { AddProcedure<ProcedureId::RpcRadioConfirmChannel>(world, RadioConfirmChannel); }

}  // namespace Lumaville::Server
