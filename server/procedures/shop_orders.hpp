#pragma once
// The shops' orders as the world takes them: the lines of a shop of the master data ("Static",
// "Shops") and their buy prices from the items' master records, the items added to a bag, and the
// reward set a purchase answers.
#include <functional>
#include <string>

#include <boost/json.hpp>

#include "server/player_records.hpp"
#include "server/reply.hpp"

namespace lv::services::gameserver {
class LocalServer;
}

namespace Lumaville::Server {

// The payload's "items" [{itemId, amount}] as item id -> amount (lines of one item summed; empty
// lines skipped). An unknown shop or an item it does not sell is refused with `refusal`; a line
// without a positive amount, or no line at all, with BadRequest.
Amounts ReadShopOrder(lv::services::gameserver::LocalServer& server, const boost::json::object& payload,
                      const std::string& shopId, ReplyCode refusal);
// The order's price by currency ("currency01" ...): each item's master "buy" {amount, currency}
// times its amount. An item without a master record (masterOf gives null) is refused with `refusal`.
Amounts BuyPriceOf(const Amounts& order,
                   const std::function<const boost::json::object*(const std::string&)>& masterOf, ReplyCode refusal);
// Adds the order to the bag; answers the changed entries by item id.
boost::json::object AddOrderToBag(boost::json::object& bag, const Amounts& order);
// {"finalItems": changed, "updatedWallet": wallet, "walletChangeSet": minus the price}.
boost::json::object PurchaseRewardSet(boost::json::object changed, const boost::json::object& wallet, const Amounts& price);

}  // namespace Lumaville::Server
