// The auction: "auction_buy" {auctionId} (request 1120) buys one unit of an auction of the master
// data (StorageDocuments::kStatic, MasterTables::kAuctionPrototypes) at its price now. The price starts at the start cost and
// loses the auction's discountPerDay at each daily reset hour passed since its resetAt; the stock
// is shared by every player and each player buys at most its limitCount. Every unit sold appends
// the buyer's id to the auction's list in ("SystemActivities", "AuctionRecords"), in the same
// change as the price taken and the item given. Answers {playerInfo, rewardSet}. A repeated
// request id gets the first answer (World::AddOnceProcedure).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include <boost/json.hpp>

#include "base/date_time.hpp"
#include "protocol/master_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/world_master_records.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/request_records.hpp"
#include "protocol/world_config_records.hpp"
#include "protocol/storage_documents.hpp"
#include "server/amounts.hpp"
#include "server/player_records.hpp"
#include "server/procedures/auction_price.hpp"
#include "server/procedures/features.hpp"
#include "server/procedures/room_documents.hpp"
#include "server/procedures/shop_orders.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace json = boost::json;

// Only the second field matters: "0 20 * * *" gives 20. Two spaces in a row leave that field
// empty, which yields the default hour.
std::int32_t AuctionResetHour(const std::string& configured) {
  // Split at each space, as the client splits it: the second part read as a whole number.
  const std::size_t firstSpace = configured.find(' ');
  if (firstSpace == std::string::npos) return kDefaultAuctionResetHour;
  const std::size_t begin = firstSpace + 1;
  const std::size_t next = configured.find(' ', begin);
  const std::string field = configured.substr(begin, next == std::string::npos ? std::string::npos : next - begin);
  std::int32_t hour = 0;
  const char* last = field.data() + field.size();
  const auto [end, error] = std::from_chars(field.data(), last, hour);
  // std::from_chars may stop early, so the end check makes text such as "20x" fall back to the
  // default instead of reading as 20. An hour too large for 32 bits sets the error and falls back
  // as well.
  if (field.empty() || error != std::errc() || end != last) return kDefaultAuctionResetHour;
  return hour;
}

// Counts from calendar days and seconds of the day instead of stepping through the resets. With
// hour 20, a resetAt on day 1 at 18:00 and now on day 3 at 21:00, the sum is 1 + 1 + 1 = 3; at
// 19:00 on day 3 it is 2.
std::int64_t AuctionResetsPassed(std::int64_t resetAt, std::int64_t now, std::int32_t hour) {
  if (resetAt > now) return 0;
  const std::int64_t resetDay = CalendarDay(resetAt);
  const std::int64_t today = CalendarDay(now);
  const std::int64_t target = static_cast<std::int64_t>(hour) * 3600;
  const bool lastCounts = CalendarSecondOfDay(now) >= target;
  const std::int64_t days = today - resetDay;
  if (days == 0) return lastCounts ? 1 : 0;
  // Both ends include the exact hour: with hour 20 the target is 72000, and a resetAt or a now at
  // second 72000 counts its day.
  const bool firstCounts = CalendarSecondOfDay(resetAt) <= target;
  return (firstCounts ? 1 : 0) + (days - 1) + (lastCounts ? 1 : 0);
}

// The fraction is carried through every step and cut once at the end: 1000 at 0.25 over three
// resets goes 750, 562.5, 421.875 and returns 421.
std::int64_t AuctionPrice(std::int64_t startAmount, float discountPerDay, std::int64_t resets) {
  float cost = static_cast<float>(startAmount);
  const float keep = 1.0f - discountPerDay;
  // Repeated multiplication rounds at each step, so a single power could give another whole
  // number. The zero test ends the loop early once further resets cannot change the cost.
  for (std::int64_t i = 0; i < resets && cost != 0.0f; ++i) cost = cost * keep;
  // Converting an infinity or NaN to an integer is undefined behaviour, so such a cost becomes 0
  // before the cast.
  if (!std::isfinite(cost)) return 0;
  return static_cast<std::int64_t>(std::trunc(cost));
}

namespace {

constexpr const char* kAuctionRecords = "AuctionRecords";

std::string ConfiguredResetHour(lv::services::gameserver::LocalServer& server) {
  return ConfigTable<SystemServerConfigs>(server, StorageDocuments::kServerConfigs).system.auctionReset;
}

// A missing time stays empty so that the caller decides: no start or end closes the auction, while
// no resetAt means no discount.
std::optional<std::int64_t> UnixSecondsOf(const std::optional<lv::DateTimeOffset>& time) {
  return time ? std::optional<std::int64_t>(time->ToUnixTimeSeconds()) : std::nullopt;
}

// Checks and changes work on documents held in memory, and the three writes come last, so a
// refusal thrown earlier stores nothing.
CommonResponseRecord BuyAuction(const Call& call, const AuctionRequest& request) {
  const std::string auctionId = Required(request.auctionId, "auctionId");
  lv::services::gameserver::LocalServer& server = call.world.Server();
  const AuctionPrototypesRecord auctions = MasterTable<AuctionPrototypesRecord>(server, MasterTables::kAuctionPrototypes);
  const AuctionPrototypeRecord* found = auctions.Find(auctionId);
  if (found == nullptr) throw Refusal(ReplyCode::NotFound, "No auction " + auctionId);
  const AuctionPrototypeRecord& auction = *found;

  const std::optional<std::int64_t> startAt = UnixSecondsOf(auction.startAt);
  const std::optional<std::int64_t> endAt = UnixSecondsOf(auction.endAt);
  // Both bounds are inclusive: a purchase at exactly startAt or endAt goes through.
  if (!startAt || !endAt || call.now < *startAt || call.now > *endAt) {
    throw Refusal(ReplyCode::Forbidden, "The auction " + auctionId + " is not open");
  }
  const std::string& itemId = auction.itemId;
  const RewardRecord& startCost = auction.cost;
  const std::string& currency = startCost.itemId;
  if (itemId.empty() || startCost.rewardClass != "currency" || !currency.starts_with("currency")) {
    throw Refusal(ReplyCode::NotFound, "The auction " + auctionId + " names no item or no currency");
  }

  const AreaDocument recordsDocument{StorageDocuments::kSystemActivities, kAuctionRecords, ""};
  json::object document = ReadDocument(server, recordsDocument);
  // This reference points into `document`, so the buyer appended below is part of what gets
  // written. `document` must not be replaced or moved while `sold` is in use.
  json::array& sold = ArrayMember(ObjectMember(document, "records"), auctionId);
  const std::int64_t stock = auction.amount;
  if (static_cast<std::int64_t>(sold.size()) >= stock) throw Refusal(ReplyCode::NotEnough, "The auction " + auctionId + " is sold out");
  // The list holds one entry per unit, so a player's repeated ids are that player's purchase
  // count. With a limitCount of 2, two entries refuse the third unit.
  std::int64_t bought = 0;
  for (const json::value& buyer : sold) {
    if (buyer.is_string() && buyer.as_string() == call.userId) ++bought;
  }
  if (bought >= auction.limitCount) {
    throw Refusal(ReplyCode::AlreadyDone, "The caller bought the auction's limit of " + auctionId);
  }

  const float perDay = static_cast<float>(auction.discountPerDay);
  // Without a resetAt, the second after endAt stands in. The auction is open here, so that lies
  // after now, no reset counts and the full start cost applies.
  const std::int64_t resets =
      AuctionResetsPassed(UnixSecondsOf(auction.resetAt).value_or(*endAt + 1), call.now, AuctionResetHour(ConfiguredResetHour(server)));
  // A discount above 1 makes the factor negative: 100 at 1.5 after one reset is -50. The floor
  // turns that into 0, so a negative price never reaches the wallet.
  const std::int64_t price = std::max<std::int64_t>(AuctionPrice(startCost.amount, perDay, resets), 0);

  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  const Amounts order{{itemId, 1}};
  RequireBagRoom(call, info, order);
  json::object wallet = records.Wallet(call.userId);
  const Amounts paid{{currency, price}};
  TakeFromWallet(wallet, paid);
  json::object changed = AddOrderToBag(ObjectMember(info, "items"), order);
  sold.push_back(json::string(call.userId));
  WritePublicDocument(server, recordsDocument, document);
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  // `changed` is an object of its own, so moving `info` out first leaves it intact.
  return CommonResponseRecord{std::move(info), PurchaseRewardSet(std::move(changed), wallet, paid)};
}

}  // namespace

// Each run charges the wallet and appends a buyer entry, so running a repeated request again would
// sell a second unit; hence ProcedureRun::Once.
void AddAuctionFeature(World& world) { AddProcedure<ProcedureId::RpcAuctionBuy>(world, BuyAuction, ProcedureRun::Once); }

}  // namespace Lumaville::Server
