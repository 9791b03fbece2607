// The exchange shops and machines: "exchange" {exchangeId, shopId} trades the resources of one
// offer of the shop ("Static"/"Shops", the shop's "exchange" rows, the offer by its exchange id,
// the first of that id) for its item. The shop must be open and the offer on offer now (its date
// window, its quest key held), its condition item held (at least 1), every resource held (an item
// in its amount, not locked and not rented; a currency in the wallet) and the bag with room for
// the item. The offer succeeds by its rate (a mixer's offers below 1): a success takes the
// resources and gives one item, a failure takes them all the same. Answers {isSuccess, playerInfo,
// rewardSet}; a refusal changes nothing.
#include <cstdint>
#include <random>
#include <string>

#include <boost/json.hpp>

#include "protocol/common_response_records.hpp"
#include "protocol/craft_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/procedure_names.hpp"
#include "server/amounts.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/procedures/shop_orders.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace {
namespace exchange {

namespace json = boost::json;

// Both ends of the window unset, or now within them (both included).
bool InWindow(const lv::DateTimeOffset& startAt, const lv::DateTimeOffset& endAt, std::int64_t now) {
  const std::int64_t start = startAt.UtcTicks();
  const std::int64_t end = endAt.UtcTicks();
  if (start == 0 && end == 0) return true;
  const std::int64_t ticks = lv::DateTimeOffset::FromUnixTimeSeconds(now).UtcTicks();
  return start <= ticks && ticks <= end;
}

std::int64_t HeldAmount(const json::object& info, const std::string& itemId) {
  const json::value* items = info.if_contains("items");
  const json::value* entry = items && items->is_object() ? items->as_object().if_contains(itemId) : nullptr;
  return entry && entry->is_object() ? IntMember(entry->as_object(), "amount") : 0;
}

ExchangeResponseRecord Exchange(const Call& call, const ExchangeRequest& request) {
  lv::services::gameserver::LocalServer& server = call.world.Server();
  Required(request.shopId, "shopId");
  const ExchangeShopsRecord shops = MasterTable<ExchangeShopsRecord>(server, MasterTables::kShops);
  const ExchangeShopRecord* shop = shops.Find(request.shopId);
  if (shop == nullptr || !shop->exchange) {
    throw Refusal(ReplyCode::NotFound, "No exchange shop " + request.shopId);
  }
  if (!InWindow(shop->startAt, shop->endAt, call.now)) {
    throw Refusal(ReplyCode::Forbidden, "The shop " + request.shopId + " is closed");
  }
  const ExchangeRowRecord* row = nullptr;
  for (const ExchangeRowRecord& candidate : *shop->exchange) {
    if (candidate.exchangeId == request.exchangeId) {
      row = &candidate;
      break;
    }
  }
  if (row == nullptr || row->itemId.empty()) {
    throw Refusal(ReplyCode::NotFound, "The shop " + request.shopId + " has no offer " + std::to_string(request.exchangeId));
  }

  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  if (!InWindow(row->startAt, row->endAt, call.now) || !HoldsShopQuestKey(info, row->conditionQuestKey)) {
    throw Refusal(ReplyCode::Forbidden, "The offer of " + row->itemId + " is not on offer to the caller now");
  }
  if (!row->conditionItemId.empty() && HeldAmount(info, row->conditionItemId) < 1) {
    throw Refusal(ReplyCode::Forbidden, "The offer of " + row->itemId + " asks for " + row->conditionItemId);
  }

  // The resources, repeated ids summed.
  Amounts items;
  Amounts price;
  for (const RewardRecord& resource : row->resources) {
    if (resource.amount < 0) throw std::runtime_error("The offer of " + row->itemId + " takes a negative amount");
    Amounts& into = resource.rewardClass == "currency" ? price : items;
    into[resource.itemId] = AddAmounts(into[resource.itemId], resource.amount);
  }
  for (const auto& [itemId, amount] : items) {
    if (amount > 0) FreeHeldItem(info, itemId, amount);  // Refusal NotEnough or Forbidden
  }
  RequireBagRoom(call, info, Amounts{{row->itemId, 1}});
  json::object wallet = records.Wallet(call.userId);
  TakeFromWallet(wallet, price);  // Refusal NotEnough, nothing written yet

  const double chance = static_cast<double>(row->successRate);
  std::mt19937_64 random(std::random_device{}() ^ std::hash<std::string>{}(call.userId + row->itemId) ^
                         static_cast<std::uint64_t>(call.now));
  const bool success = chance >= 1.0 || (chance > 0.0 && std::uniform_real_distribution<double>(0.0, 1.0)(random) < chance);

  json::object finalItems;
  for (const auto& [itemId, amount] : items) {
    if (amount > 0) TakeItem(FreeHeldItem(info, itemId, amount), itemId, amount, finalItems);
  }
  json::object gained;
  if (success) {
    json::object& bag = ObjectMember(info, "items");
    for (auto& [itemId, entry] : AddOrderToBag(bag, Amounts{{row->itemId, 1}})) finalItems[itemId] = entry;
    gained[row->itemId] = json::object{{"amount", 1}};
  }
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  RewardSetRecord rewardSet = PurchaseRewardSet(std::move(finalItems), wallet, price);
  rewardSet.Give(&RewardSetRecord::items, std::move(gained));
  return ExchangeResponseRecord{success, std::move(info), WriteRewardSet(rewardSet)};
}

}  // namespace exchange
}  // namespace

void AddExchangeFeature(World& world) { AddProcedure<ProcedureId::RpcExchange>(world, exchange::Exchange, ProcedureRun::Once); }

}  // namespace Lumaville::Server
