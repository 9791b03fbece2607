// The appearance shops inside a segment match, each answered to the sender only:
// - 5 (appearance shop, "shop_app...") and 9 (colour shop, "shop_appcolor...") {shopId, items
//   [{itemId, colorId}]}: every line an appearance the shop sells now, priced by the shops' one
//   rule (shop_orders.hpp), in a colour its subtype comes in (rules' appearanceColors). The item
//   goes into the bag in that colour (master id, '_', colour, '_') and is worn at once in its
//   subtype's place. Answers {playerInfo, rewardSet}.
// - 6 (appearance gacha) {boxId, colorId, useTicket}: one draw of the gacha box, paid with one
//   pull's tickets or its price; an appearance won comes in the colour asked for ("f1f1f1" when
//   the request names none) and is worn.
//   Answers {playerInfo, rewardItemId, rewardSet}.
// A look already owned in that colour, a colour the item does not come in or too little money is
// refused (response "ok" false) with nothing changed.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>

#include <boost/json.hpp>

#include "protocol/appearance_shop_records.hpp"
#include "protocol/op_code_const.hpp"
#include "server/amounts.hpp"
#include "server/avatar_rules.hpp"
#include "server/item_catalogue.hpp"
#include "server/match_requests.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/procedures/shop_orders.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace json = boost::json;
namespace gs = lv::services::gameserver;

namespace {

// The appearance's place and the colour it is bought in.
struct Look {
  std::string subtype;  // "" for an item that is no appearance
  std::string itemId;   // the id given and worn
};

// The colour part of a line's colour text: up to its first '_' ("e2991a" of "e2991a_").
std::string ColourPart(const std::string& text) { return text.substr(0, text.find('_')); }

// The master id of an item id: its first eight characters.
std::string MasterPart(const std::string& itemId) { return itemId.size() >= 8 ? itemId.substr(0, 8) : itemId; }

// The appearance subtype of an item ("hair"); "" for an item that is no appearance. NotFound for an
// item the master data does not hold.
std::string AppearanceSubtypeOf(World& world, const std::string& itemId) {
  const ItemCatalogue catalogue(world.Server());
  if (catalogue.Master(itemId) == nullptr) throw Refusal(ReplyCode::NotFound, "No such item: " + itemId);
  const CategoryRecord* category = catalogue.CategoryOf(itemId);
  if (category == nullptr || category->type != "appearance") return {};
  return category->subtype;
}

// The item in that colour when it is an appearance of a subtype with colours; the item itself when
// it is no appearance or its subtype comes in no colour; a refusal for a colour its subtype lacks.
Look LookOf(World& world, const std::string& itemId, const std::string& colourText) {
  const std::string subtype = AppearanceSubtypeOf(world, itemId);
  if (subtype.empty()) return Look{"", itemId};
  const auto colours = world.Rules().appearanceColors.find(subtype);
  if (colours == world.Rules().appearanceColors.end() || colours->second.empty()) return Look{subtype, itemId};
  const std::string colour = ColourPart(colourText);
  if (colours->second.count(colour) == 0) throw Refusal(ReplyCode::BadRequest, itemId + " does not come in the colour " + colour);
  return Look{subtype, MasterPart(itemId) + "_" + colour + "_"};
}

// The look into the bag (one, not stacked) and onto the avatar; the bag's changed entry.
void GiveLook(json::object& info, const Look& look, json::object& changed) {
  if (OwnsItem(info, look.itemId)) throw Refusal(ReplyCode::AlreadyDone, "The caller owns " + look.itemId);
  json::object& entry = ObjectMember(ObjectMember(info, "items"), look.itemId);
  entry["amount"] = 1;
  changed[look.itemId] = entry;
  if (!look.subtype.empty()) ObjectMember(ObjectMember(info, "avatar"), "appearances")[look.subtype] = look.itemId;
}

json::value PurchaseAppearance(const MatchCall& match, ShopType shopKind) {
  const AppearancePurchaseRequest request = PayloadAs<AppearancePurchaseRequest>(match);
  const std::string& shopId = Required(request.shopId, "shopId");
  if (ShopKindOf(shopId) != shopKind) throw Refusal(ReplyCode::BadRequest, "The shop " + shopId + " is not sold from here");
  if (request.items.empty()) throw Refusal(ReplyCode::BadRequest, "The order has no items");
  std::vector<ShopOrderLine> order;
  std::set<std::string> seen;
  for (const AppearancePurchaseLine& line : request.items) {
    if (!seen.insert(line.itemId).second) throw Refusal(ReplyCode::BadRequest, line.itemId + " is ordered twice");
    order.push_back(ShopOrderLine{line.itemId, 1});
  }

  gs::LocalServer& server = match.world.Server();
  const std::string& userId = match.sender.UserId;
  const std::int64_t now = server.Now();
  // The shops' pricing rule reads the caller's clock and world; the order is its lines.
  const std::string noPayload;
  const Call call{userId, now, noPayload, match.world};
  PlayerRecords records(server);
  json::object info = records.Read(userId);
  const PricedOrder bill = PriceShopOrder(call, info, order, shopId, shopKind, ReplyCode::NotFound);
  json::object changed;
  for (const AppearancePurchaseLine& line : request.items) GiveLook(info, LookOf(match.world, line.itemId, line.colorId), changed);
  json::object wallet = records.Wallet(userId);
  TakeFromWallet(wallet, bill.price);
  records.Write(userId, info);
  records.WriteWallet(userId, wallet);
  return WriteCommonResponse(
      CommonResponseRecord{std::move(info), PurchaseRewardSet(std::move(changed), wallet, bill.price)});
}

json::value DrawAppearanceGacha(const MatchCall& match) {
  const AppearanceGachaPurchaseRequest request = PayloadAs<AppearanceGachaPurchaseRequest>(match);
  const std::string& boxId = Required(request.boxId, "boxId");
  const bool useTicket = request.useTicket;
  gs::LocalServer& server = match.world.Server();
  const GachasRecord boxes = GachaTable(server);
  const GachaRecord* box = boxes.Find(boxId);
  if (box == nullptr) throw Refusal(ReplyCode::NotFound, "No gacha box " + boxId);
  const GachaRecord& gacha = *box;
  if (gacha.rewards.empty()) throw Refusal(ReplyCode::NotFound, "The gacha box " + boxId + " holds nothing");

  const std::string& userId = match.sender.UserId;
  PlayerRecords records(server);
  json::object info = records.Read(userId);
  json::object wallet = records.Wallet(userId);
  Amounts price;
  if (useTicket) {
    const std::string& ticket = gacha.ticketItemId;
    const std::int64_t needed = std::max<std::int64_t>(1, gacha.ticketAmount);
    json::value* owned = ticket.empty() ? nullptr : ObjectMember(info, "items").if_contains(ticket);
    if (owned == nullptr || !owned->is_object() || IntMember(owned->as_object(), "amount") < needed) {
      throw Refusal(ReplyCode::NotEnough, "Too few tickets for " + boxId);
    }
    owned->as_object()["amount"] = IntMember(owned->as_object(), "amount") - needed;
  } else {
    price[gacha.costCurrency] = std::max<std::int64_t>(gacha.costAmount, 0);
    TakeFromWallet(wallet, price);
  }

  std::mt19937_64 random(std::hash<std::string>{}(userId) ^ static_cast<std::uint64_t>(server.Now()) ^
                         (match.world.CountGachaPull() * 0x9e3779b97f4a7c15ULL));
  const GachaRewardRecord* picked =
      PickGachaReward(gacha.rewards, std::uniform_real_distribution<double>(0.0, 1.0)(random));
  if (picked == nullptr || picked->reward.empty()) throw Refusal(ReplyCode::NotFound, "The gacha box " + boxId + " holds nothing");
  const RewardRecord won = GachaRewardOf(*picked);
  std::string rewardItemId = won.itemId;
  RewardSetRecord rewardSet;
  if (won.rewardClass == "item" && !AppearanceSubtypeOf(match.world, rewardItemId).empty()) {
    const Look look = LookOf(match.world, rewardItemId, request.colorId);
    json::object changed;
    GiveLook(info, look, changed);
    rewardItemId = look.itemId;
    rewardSet = PurchaseRewardSet(std::move(changed), wallet, price);
  } else {
    rewardSet = GiveRewards(info, wallet, std::vector<RewardRecord>{won});
    json::object& change = rewardSet.DocumentOf(&RewardSetRecord::walletChangeSet);
    for (const auto& [currency, paid] : price) change[currency] = IntMember(change, currency) - paid;
    rewardSet.Give(&RewardSetRecord::updatedWallet, wallet);
  }
  records.Write(userId, info);
  records.WriteWallet(userId, wallet);
  return json::object{
      {"playerInfo", std::move(info)}, {"rewardItemId", rewardItemId}, {"rewardSet", WriteRewardSet(rewardSet)}};
}

}  // namespace

void AddAppearanceShopFeature(World& world) {
  world.AddMatchRequest(Code(OpCodeConst::OpCodePurchaseAppearance),
                        [](const MatchCall& call) { return PurchaseAppearance(call, ShopType::AppearanceShop); });
  world.AddMatchRequest(Code(OpCodeConst::OpCodePurchaseAppearanceColor),
                        [](const MatchCall& call) { return PurchaseAppearance(call, ShopType::AppearanceColorShop); });
  world.AddMatchRequest(Code(OpCodeConst::OpCodePurchaseGachaAppearance), &DrawAppearanceGacha);
}

}  // namespace Lumaville::Server
