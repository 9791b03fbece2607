// The shops that sell for game currency: "purchase" {shopId, items [{itemId, amount}]} (request
// 1003) for the shops of kind Default and CostumeShop but the club shop: the order priced by the
// shops' one rule (shop_orders.hpp), the price taken from the caller's wallet and the items added to the bag in one
// change. Answers {playerInfo, rewardSet}. A shop of another kind is refused BadRequest, an unknown
// shop or a line not on sale to the caller NotFound, too little money or a full bag NotEnough; a
// refusal changes nothing. A repeated request id gets the first answer (World::AddOnceProcedure).
#include <string>

#include <boost/json.hpp>

#include "protocol/club_records.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/storage_documents.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/procedures/shop_orders.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace {

namespace json = boost::json;

CommonResponseRecord Purchase(const Call& call, const PurchasePayload& request) {
  lv::services::gameserver::LocalServer& server = call.world.Server();
  const std::string& shopId = request.shopId;
  const ShopType kind = ShopKindOf(shopId);
  // The other kinds have orders of their own (the build-mode shop, the club shop, the auction, the
  // appearance shops and the gachas).
  if (kind != ShopType::Default && kind != ShopType::CostumeShop) {
    throw Refusal(ReplyCode::BadRequest, "The shop " + shopId + " does not sell by \"purchase\"");
  }
  // The club shop sells into the club's warehouse ("club_purchase").
  const std::string clubShop = ConfigTable<ClubServerConfigs>(server, StorageDocuments::kServerConfigs).club.clubShop;
  if (!shopId.empty() && clubShop == shopId) {
    throw Refusal(ReplyCode::BadRequest, "The shop " + shopId + " is the club shop");
  }
  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  const PricedOrder order = PriceShopOrder(call, info, request.items, shopId, kind, ReplyCode::NotFound);
  RequireBagRoom(call, info, order.items);
  json::object wallet = records.Wallet(call.userId);
  TakeFromWallet(wallet, order.price);  // Refusal NotEnough, nothing written yet
  json::object changed = AddOrderToBag(ObjectMember(info, "items"), order.items);
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  return CommonResponseRecord{std::move(info), PurchaseRewardSet(std::move(changed), wallet, order.price)};
}

}  // namespace

void AddShopFeature(World& world) { AddProcedure<ProcedureId::RpcPurchase>(world, Purchase, ProcedureRun::Once); }

}  // namespace Lumaville::Server
