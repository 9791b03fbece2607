// The shops that sell for game currency: "purchase" {shopId, items [{itemId, amount}]} (request
// 1003): a shop of the master data, every line an item it sells; the items' buy prices taken from
// the caller's wallet and the items added to the bag. Answers {playerInfo, rewardSet}. An unknown
// shop or item is refused NotFound, too little money NotEnough; a refusal changes nothing.
#include <string>

#include <boost/json.hpp>

#include "protocol/procedure_names.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/procedures/shop_orders.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace {

namespace json = boost::json;

json::value Purchase(const Call& call) {
  const json::object payload = call.PayloadObject();
  lv::services::gameserver::LocalServer& server = call.world.Server();
  const Amounts order = ReadShopOrder(server, payload, PayloadText(payload, "shopId"), ReplyCode::NotFound);
  const json::object items = SystemObject(server, "Static", "ItemPrototypes");
  const auto masterOf = [&items](const std::string& itemId) -> const json::object* {
    const json::value* item = items.if_contains(itemId);
    if (!item || !item->is_object()) return nullptr;
    const json::value* master = item->as_object().if_contains("masterItem");
    return master && master->is_object() ? &master->as_object() : nullptr;
  };
  const Amounts price = BuyPriceOf(order, masterOf, ReplyCode::NotFound);
  PlayerRecords records(server);
  json::object wallet = records.Wallet(call.userId);
  TakeFromWallet(wallet, price);  // Refusal NotEnough, nothing written yet
  json::object info = records.Read(call.userId);
  json::object changed = AddOrderToBag(ObjectMember(info, "items"), order);
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  return json::object{{"playerInfo", std::move(info)},
                      {"rewardSet", PurchaseRewardSet(std::move(changed), wallet, price)}};
}

}  // namespace

void AddShopFeature(World& world) { world.AddProcedure(ProcedureNames::RpcPurchase, Purchase); }

}  // namespace Lumaville::Server
