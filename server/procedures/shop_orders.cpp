#include "server/procedures/shop_orders.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "server/amounts.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace json = boost::json;

Amounts ReadShopOrder(lv::services::gameserver::LocalServer& server, const json::object& payload,
                      const std::string& shopId, ReplyCode refusal) {
  const json::object shops = SystemObject(server, "Static", "Shops");
  const json::value* shop = shops.if_contains(shopId);
  if (shopId.empty() || shop == nullptr || !shop->is_object()) throw Refusal(refusal, "No such shop: " + shopId);
  std::vector<std::string> sold;
  if (const json::value* items = shop->as_object().if_contains("items"); items && items->is_array()) {
    for (const json::value& item : items->as_array()) {
      if (item.is_object()) sold.push_back(TextMember(item.as_object(), "itemId"));
    }
  }
  const json::value* lines = payload.if_contains("items");
  if (!lines || !lines->is_array()) throw Refusal(ReplyCode::BadRequest, "The order has no items");
  Amounts order;
  for (const json::value& line : lines->as_array()) {
    if (line.is_null()) continue;  // the client leaves the slots of skipped lines empty
    if (!line.is_object()) throw Refusal(ReplyCode::BadRequest, "An order line is not an object");
    const std::string itemId = TextMember(line.as_object(), "itemId");
    const std::int64_t amount = IntMember(line.as_object(), "amount");
    if (itemId.empty() && amount == 0) continue;
    if (amount <= 0) throw Refusal(ReplyCode::BadRequest, "An order line has no amount");
    if (std::find(sold.begin(), sold.end(), itemId) == sold.end()) {
      throw Refusal(refusal, "The shop " + shopId + " does not sell " + itemId);
    }
    order[itemId] = AddAmounts(order[itemId], amount);
  }
  if (order.empty()) throw Refusal(ReplyCode::BadRequest, "The order is empty");
  return order;
}

Amounts BuyPriceOf(const Amounts& order, const std::function<const json::object*(const std::string&)>& masterOf,
                   ReplyCode refusal) {
  Amounts price;
  for (const auto& [itemId, amount] : order) {
    const json::object* master = masterOf(itemId);
    if (!master) throw Refusal(refusal, "No such item: " + itemId);
    const json::value* buy = master->if_contains("buy");
    const json::object cost = buy && buy->is_object() ? buy->as_object() : json::object();
    const std::int64_t each = std::max<std::int64_t>(IntMember(cost, "amount"), 0);
    char currency[16];
    std::snprintf(currency, sizeof currency, "currency%02d", static_cast<int>(IntMember(cost, "currency")));
    if (each > 0) price[currency] = AddAmounts(price[currency], MultiplyAmounts(each, amount));
  }
  return price;
}

json::object AddOrderToBag(json::object& bag, const Amounts& order) {
  json::object changed;
  // Every new total is checked before the bag changes.
  for (const auto& [itemId, amount] : order) {
    const json::value* held = bag.if_contains(itemId);
    AddAmounts(held && held->is_object() ? IntMember(held->as_object(), "amount") : 0, amount);
  }
  for (const auto& [itemId, amount] : order) {
    json::object& entry = ObjectMember(bag, itemId);
    entry["amount"] = IntMember(entry, "amount") + amount;
    changed[itemId] = entry;
  }
  return changed;
}

json::object PurchaseRewardSet(json::object changed, const json::object& wallet, const Amounts& price) {
  json::object change;
  for (const auto& [currency, amount] : price) change[currency] = -amount;
  return json::object{{"finalItems", std::move(changed)}, {"updatedWallet", wallet}, {"walletChangeSet", std::move(change)}};
}

}  // namespace Lumaville::Server
