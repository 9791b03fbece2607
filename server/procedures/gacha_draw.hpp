#pragma once
// The world's one gacha draw, shared by every gacha the world answers: each pull picks one reward
// by weight among those the holder's pool still holds (a pooled gacha: every reward with a
// guarantee count has that many in a full pool; the pool is refilled whole when a pull finds it
// empty), then counts towards the guarantee target (a guarantee gacha): the first guaranteed
// reward, in the gacha's order, not won since the list last started over; when its count of pulls
// is reached, that pull gives the target; winning the target (drawn or guaranteed) moves the
// target on to the next one not yet won and starts the count again.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "protocol/common_response_records.hpp"
#include "protocol/master_records.hpp"
#include "protocol/world_master_records.hpp"

namespace Lumaville::Server {

struct GachaDraw {
  boost::json::array rewards;      // the won rewards, one per pull, as the master data gives them
  std::vector<RewardRecord> given;  // the same, to give
  std::int64_t bestTier = 0;
};

// `pools` is the holder's map gacha id -> {item id: count left} (null: the gacha is not pooled);
// `counters` its map gacha id -> {target, counter, won} (null: no guarantee).
GachaDraw DrawGacha(const GachaRecord& gacha, std::int64_t pulls, boost::json::object* pools,
                    boost::json::object* counters, std::mt19937_64& random);

// Takes the price of that many pulls: the gacha's tickets from the record's items (at least one a
// pull) or its currency from the wallet; Refusal NotEnough (named by `name`), nothing taken, when
// they fall short.
void PayGachaPulls(const GachaRecord& gacha, std::int64_t pulls, bool useTicket, const std::string& name,
                   boost::json::object& info, boost::json::object& wallet);

// Shows the payment of PayGachaPulls in the answer's reward set: the ticket's new total
// ("finalItems": a use is no gain) or the currency taken ("walletChangeSet"), and the wallet after.
void ShowGachaPayment(const GachaRecord& gacha, std::int64_t pulls, bool useTicket, const boost::json::object& info,
                      const boost::json::object& wallet, RewardSetRecord& rewardSet);

// The first guaranteed reward's item id ("" for a gacha without guarantees).
std::string FirstGuaranteedItem(const GachaRecord& gacha);

}  // namespace Lumaville::Server
