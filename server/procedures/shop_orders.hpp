#pragma once
// The shops' orders as the world takes them, by one pricing rule: every line an item of that shop
// on sale for the caller now, at the item's master buy price less the caller's active shop
// discount; the items added to a bag with room for them, and the reward set a purchase answers.
// Prices and amounts come from the master data, never from the payload.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json.hpp>

#include "protocol/common_response_records.hpp"
#include "protocol/shared_enums.hpp"
#include "protocol/shop_records.hpp"
#include "server/player_records.hpp"
#include "server/reply.hpp"

namespace Lumaville::Server {

struct Call;

// The most of one item a single order buys.
inline constexpr std::int64_t kMaxOrderAmount = 99;

// The shop's kind from its id, as the client derives it (first match): "" None, "shop_app_gacha"
// GachaAppearanceShop, "shop_appcolor" AppearanceColorShop, "shop_app" AppearanceShop, "shop_cos"
// CostumeShop, "exchange_" ExchangeShop, "shop_auction" AuctionShop, anything else Default.
ShopType ShopKindOf(std::string_view shopId);

// An order priced: item id -> amount, and the price by currency ("currency01" ...).
struct PricedOrder {
  Amounts items;
  Amounts price;
};

// The one pricing rule. The shop (collection "Static", key "Shops") must exist and be open now
// (its startAt/endAt unset or around now; otherwise `refusal`); every line of the payload's "items"
// [{itemId, amount}] an item the shop sells that is on sale for the caller now: its dates, the
// weekday flag at +07:00, its quest key among the caller's quest progress or keys, its condition
// item owned, the item's gender "all" or the caller's unless the caller is a game master or
// customer service (otherwise `refusal`); the amount of an item 1 to 99 (BadRequest). The unit
// price: the item's master buy cost (below 0 counts as 0) less the discount of `kind` on mint
// prices (DiscountGeneral for Default, BuildModeShop and AppearanceColorShop, DiscountCostume for
// CostumeShop, DiscountAppearance for AppearanceShop): percent x cost cut to a whole number.
PricedOrder PriceShopOrder(const Call& call, const boost::json::object& info, const std::vector<ShopOrderLine>& lines,
                           const std::string& shopId, ShopType kind, ReplyCode refusal);

// The caller's shop discount for the kind and currency, a fraction (0.1 = 10 %): the sum of the
// values of the active skills (the record's "activities"."activeSkills", started and not ended)
// whose effect is a shop discount for that kind of shop and currency.
float ShopDiscountOf(const Call& call, const boost::json::object& info, ShopType kind, const std::string& currency);

// The caller's gender, "male" or "female": the avatar's ("avatar"."info"."gender"), else the
// profile's; "" when the record names neither.
std::string PlayerGender(const boost::json::object& info);

// Refusal NotEnough when the bag has no room for the order's new items: per category, the items
// held plus the new ones at most 100 + the record's "itemCapacityBonus" (an item already held
// needs no room).
void RequireBagRoom(const Call& call, const boost::json::object& info, const Amounts& order);

// Adds the order to the bag; answers the changed entries by item id.
boost::json::object AddOrderToBag(boost::json::object& bag, const Amounts& order);
// {"finalItems": changed, "updatedWallet": wallet, "walletChangeSet": minus the price}.
RewardSetRecord PurchaseRewardSet(boost::json::object changed, const boost::json::object& wallet, const Amounts& price);

// A shop line's quest key among the caller's quest progress or keys, as the shops test it for
// the other trades (the exchange); an empty key always is.
bool HoldsShopQuestKey(const boost::json::object& info, const std::string& key);

}  // namespace Lumaville::Server
