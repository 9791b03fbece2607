#include <algorithm>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {

// The codes each player has redeemed: the server's own object "Redeemed"/<user id> {"codes": [...]}.
constexpr const char* kRedeemedCollection = "Redeemed";

std::vector<std::string> RedeemedCodes(gs::LocalServer& server, const std::string& userId) {
  std::vector<std::string> codes;
  const auto objects = server.AdminReadStorage({{kRedeemedCollection, userId, ""}});
  if (objects.empty()) return codes;
  boost::system::error_code error;
  const json::value parsed = json::parse(objects.front().Value, error);
  const json::value* list = !error && parsed.is_object() ? parsed.as_object().if_contains("codes") : nullptr;
  if (list == nullptr || !list->is_array()) return codes;
  for (const json::value& code : list->as_array()) {
    if (code.is_string()) codes.emplace_back(code.as_string());
  }
  return codes;
}

void WriteRedeemedCodes(gs::LocalServer& server, const std::string& userId, const std::vector<std::string>& codes) {
  json::array list;
  for (const std::string& code : codes) list.emplace_back(code);
  std::vector<gs::StorageObjectWrite> writes(1);
  writes[0].Collection = kRedeemedCollection;
  writes[0].Key = userId;
  writes[0].Value = json::serialize(json::object{{"codes", std::move(list)}});
  writes[0].PermissionRead = 0;
  writes[0].PermissionWrite = 0;
  server.AdminWriteStorage("", writes);
}

// "redeem" {"Code"}: a code of the world's table, valid now and not yet used by the caller, pays
// its rewards into the caller's wallet and answers {}.
json::value Redeem(const Call& call) {
  const std::string code = RequiredPayloadText(call.PayloadObject(), "Code");
  const auto& table = call.world.Rules().redeemCodes;
  const auto rule = table.find(code);
  if (rule == table.end()) throw Refusal(ReplyCode::NotFound, "code not found");
  const RedeemCode& valid = rule->second;
  if (call.now < valid.validFrom || (valid.validUntil != 0 && call.now >= valid.validUntil)) {
    throw Refusal(ReplyCode::Forbidden, "The code is not valid now");
  }
  gs::LocalServer& server = call.world.Server();
  std::vector<std::string> used = RedeemedCodes(server, call.userId);
  if (std::find(used.begin(), used.end(), code) != used.end()) {
    throw Refusal(ReplyCode::AlreadyDone, "The code was redeemed before");
  }
  PlayerRecords records(server);
  json::object wallet = records.Wallet(call.userId);
  AddToWallet(wallet, valid.rewards);
  used.push_back(code);
  WriteRedeemedCodes(server, call.userId, used);
  records.WriteWallet(call.userId, wallet);
  return json::object();
}

}  // namespace

void AddSettingsFeature(World& world) { world.AddProcedure("redeem", Redeem); }

}  // namespace Lumaville::Server
