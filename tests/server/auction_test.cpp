// The world's "auction_buy": the falling price at the daily reset hour, the shared stock, the
// per-player limit, the sales record written with the purchase, refusals that change nothing and
// a retried request charged once.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "server/procedures/auction_price.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

// 2026-12-25 20:00:00 +07:00, 40 hours before the fixture's noon of the 27th.
constexpr std::int64_t kChristmasEvening = 1'798'347'600 - 40 * 3600;

// Each reset takes the discount off the price the reset before it left, not off the start price:
// 1000, 900, 810, 729, then 656.1, which comes out as the whole number 656. Taking 100 off each
// time would give 600 after four resets.
TEST(AuctionPrice, FallsByTheDiscountAtEachResetInSinglePrecision) {
  const std::int64_t expected[] = {1000, 900, 810, 729, 656};
  for (std::int64_t resets = 0; resets < 5; ++resets) {
    EXPECT_EQ(AuctionPrice(1000, 0.1f, resets), expected[resets]) << resets << " resets";
  }
  // With no discount the price stays at 1000 through 30 resets.
  EXPECT_EQ(AuctionPrice(1000, 0.0f, 30), 1000);
  // Halving 120 a hundred thousand times goes below what a float can hold, and the price must then
  // be exactly 0.
  EXPECT_EQ(AuctionPrice(120, 0.5f, 100000), 0);
}

// A reset counts from the very second it falls due, and one that falls on resetAt itself counts
// too: with hour 20 the answer is already 1 at resetAt. With another hour the first reset is the
// next time that hour comes round.
TEST(AuctionPrice, CountsTheResetHoursPassedAtThaiTime) {
  // resetAt 20:00 of day 1 at +07:00, reset hour 20.
  const std::int64_t resetAt = kChristmasEvening;
  struct Case {
    const char* name;
    std::int64_t now;
    std::int32_t hour;
    std::int64_t resets;
  };
  // The hour 7 rows start from 20:00, so the next 07:00 is 11 hours later: 11 * 3600 - 60 seconds
  // is 06:59 and still gives 0, one minute more gives 1.
  const std::vector<Case> cases = {
      {"before resetAt", resetAt - 1, 20, 0},
      {"at resetAt", resetAt, 20, 1},
      {"19:00 of day 2", resetAt + 23 * 3600, 20, 1},
      {"20:00 of day 2", resetAt + 86400, 20, 2},
      {"20:00 of day 4", resetAt + 3 * 86400, 20, 4},
      {"hour 7, 06:59 of day 2", resetAt + 11 * 3600 - 60, 7, 0},
      {"hour 7, 07:00 of day 2", resetAt + 11 * 3600, 7, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(AuctionResetsPassed(resetAt, c.now, c.hour), c.resets) << c.name;

  // The hour is the second field of the schedule text; the minute in front of it does not change
  // the answer, as the next line shows with 30.
  EXPECT_EQ(AuctionResetHour("0 20 * * *"), 20);
  EXPECT_EQ(AuctionResetHour("30 7 * * *"), 7);
  // Texts without a usable second field: none at all, one field only, a letter, an empty field
  // between two spaces, and a number with a letter behind it. Each must give the default hour, not
  // a partly read 7.
  for (const char* fallback : {"", "0", "0 x * * *", "0  7", "0 7x"}) {
    EXPECT_EQ(AuctionResetHour(fallback), kDefaultAuctionResetHour) << '"' << fallback << '"';
  }
}

// Puts an auction of known numbers beside the shipped ones and gives three players the same money,
// so that a price or refusal below can be traced to one cause. The helpers read money, items and
// sales back from what is stored, not from the reply.
class AuctionProcedures : public WorldFixture {
 protected:
  AuctionProcedures() : alice(SignIn("alice-000001")), bob(SignIn("bob-00000001")), carol(SignIn("carol-000001")) {
    // A test auction: 1000 mint falling 10 % a day from Christmas evening, three units, two a player.
    AddAuction("auc_test", json::object{{"cost", json::object{{"amount", 1000}, {"itemId", "currency01"}, {"rewardClass", "currency"}}},
                                        {"startAt", "2026-12-01T00:00:00+07:00"},
                                        {"endAt", "2026-12-31T23:59:59+07:00"},
                                        {"resetAt", IsoTime(kChristmasEvening)},
                                        {"amount", 3},
                                        {"itemId", "fii00003__"},
                                        {"auctionId", "auc_test"},
                                        {"discountPerDay", 0.1},
                                        {"limitCount", 2}});
    // 5000 mint covers several purchases at 810 or 729, so money stops a player only where a test
    // lowers the wallet.
    for (const gs::Session* session : {&alice, &bob, &carol}) SetWallet(*session, 5000, 500);
  }

  // Reads the whole prototypes object, sets one entry and writes it all back, because the auctions
  // share one stored object: writing the new one alone would drop the shipped auctions the refusal
  // test uses. An entry with the same id is replaced.
  void AddAuction(const std::string& auctionId, json::object auction) {
    json::object auctions = SystemObject(server, "Static", "AuctionPrototypes");
    auctions[auctionId] = std::move(auction);
    gs::StorageObjectWrite write;
    write.Collection = "Static";
    write.Key = "AuctionPrototypes";
    write.Value = json::serialize(auctions);
    write.PermissionRead = gs::kStoragePublicRead;
    write.PermissionWrite = gs::kStorageNoWrite;
    server.AdminWriteStorage("", {write});
  }
  void SetWallet(const gs::Session& session, std::int64_t mint, std::int64_t moon) {
    // Starts from the stored wallet, so whatever else it holds is kept.
    json::object wallet = Wallet(session.UserId);
    wallet["currency01"] = mint;
    wallet["currency02"] = moon;
    PlayerRecords(server).WriteWallet(session.UserId, wallet);
  }
  std::int64_t Mint(const gs::Session& session) { return IntMember(Wallet(session.UserId), "currency01"); }
  std::int64_t Held(const gs::Session& session, const std::string& itemId) {
    const json::object info = PlayerInfo(session.UserId);
    // An item missing from the map counts as 0, while a record without an items object makes at()
    // throw and fails the test.
    const json::value* item = info.at("items").as_object().if_contains(itemId);
    return item ? IntMember(item->as_object(), "amount") : 0;
  }
  // The buyers of the auction in the shared sales record.
  std::vector<std::string> Buyers(const std::string& auctionId) {
    // The list has one user id for each unit sold, in the order of sale, so a player who bought
    // twice stands in it twice. No record, or no list for this auction, gives an empty vector.
    const json::object document = StoredObject(server, "SystemActivities", "AuctionRecords", "");
    std::vector<std::string> buyers;
    const json::value* records = document.if_contains("records");
    const json::value* list = records && records->is_object() ? records->as_object().if_contains(auctionId) : nullptr;
    if (list && list->is_array()) {
      for (const json::value& id : list->as_array()) buyers.emplace_back(id.as_string());
    }
    return buyers;
  }
  Reply Buy(const gs::Session& session, const std::string& auctionId) {
    return Call(session, "auction_buy", json::serialize(json::object{{"auctionId", auctionId}}));
  }

  gs::Session alice;
  gs::Session bob;
  gs::Session carol;
};

TEST_F(AuctionProcedures, SellsAtThePriceOfTheWorldsNowWithinTheStockAndEachPlayersLimit) {
  // Noon of the 27th: the resets of the 25th and 26th passed.
  const Reply first = Buy(alice, "auc_test");
  ASSERT_TRUE(first.ok) << first.message;
  EXPECT_EQ(Mint(alice), 5000 - 810);
  EXPECT_EQ(Held(alice, "fii00003__"), 1);
  const json::object& rewardSet = first.data.at("rewardSet").as_object();
  EXPECT_EQ(IntMember(rewardSet.at("walletChangeSet").as_object(), "currency01"), -810);
  EXPECT_EQ(IntMember(rewardSet.at("finalItems").at("fii00003__").as_object(), "amount"), 1);
  EXPECT_EQ(Buyers("auc_test"), std::vector<std::string>{alice.UserId});

  // From 20:00 the price has fallen once more.
  clock = kNoon + 8 * 3600;
  // The old sessions were issued eight hours earlier on this clock, so all three sign in again.
  // The same sign-in ids lead back to the same accounts: Alice's balance below still shows the
  // first 810.
  alice = SignIn("alice-000001");
  bob = SignIn("bob-00000001");
  carol = SignIn("carol-000001");
  ASSERT_TRUE(Buy(alice, "auc_test").ok);
  EXPECT_EQ(Mint(alice), 5000 - 810 - 729);
  EXPECT_EQ(Held(alice, "fii00003__"), 2);

  // Alice has bought her limit; Bob buys the last unit; then the auction is sold out for Carol.
  const std::string beforeLimit = Snapshot({alice.UserId});
  // One of the three units is left and Alice still has 3461 mint, so only her limit of two can
  // refuse this.
  const Reply limit = Buy(alice, "auc_test");
  EXPECT_FALSE(limit.ok);
  EXPECT_EQ(limit.code, static_cast<int>(ReplyCode::AlreadyDone));
  EXPECT_EQ(Snapshot({alice.UserId}), beforeLimit);
  ASSERT_TRUE(Buy(bob, "auc_test").ok);
  EXPECT_EQ(Mint(bob), 5000 - 729);
  // Carol has bought nothing and holds 5000 mint, so this refusal comes from the stock. Too little
  // money gives the same code, which is why her balance matters here.
  const Reply soldOut = Buy(carol, "auc_test");
  EXPECT_FALSE(soldOut.ok);
  EXPECT_EQ(soldOut.code, static_cast<int>(ReplyCode::NotEnough));
  EXPECT_EQ(Mint(carol), 5000);
  EXPECT_EQ(Buyers("auc_test"), (std::vector<std::string>{alice.UserId, alice.UserId, bob.UserId}));
}

TEST_F(AuctionProcedures, RefusalsChangeNeitherThePlayerNorTheSalesRecord) {
  // This auction is open and in stock, but its price is to be paid in an item, so the cost alone
  // refuses it.
  AddAuction("auc_item_cost", json::object{{"cost", json::object{{"amount", 5}, {"itemId", "mat00001__"}, {"rewardClass", "item"}}},
                                           {"startAt", "2026-12-01T00:00:00+07:00"},
                                           {"endAt", "2026-12-31T23:59:59+07:00"},
                                           {"amount", 3},
                                           {"itemId", "fii00004__"},
                                           {"auctionId", "auc_item_cost"},
                                           {"limitCount", 1}});
  ASSERT_TRUE(Buy(bob, "auc_test").ok);  // a sales record exists
  // 100 mint is below the 810 that auc_test costs now, while stock and limit would still let Carol
  // buy.
  SetWallet(carol, 100, 0);
  struct Case {
    const char* name;
    std::string payload;
    ReplyCode code;
  };
  const std::vector<Case> cases = {
      {"an unknown auction", R"({"auctionId":"auc_none"})", ReplyCode::NotFound},
      {"no auction id", R"({})", ReplyCode::BadRequest},
      {"an auction not started (shipped)", R"({"auctionId":"auc00003"})", ReplyCode::Forbidden},
      {"an ended auction (shipped)", R"({"auctionId":"auc00004"})", ReplyCode::Forbidden},
      {"a sold-out auction (shipped)", R"({"auctionId":"auc00005"})", ReplyCode::NotEnough},
      {"a start cost in no currency", R"({"auctionId":"auc_item_cost"})", ReplyCode::NotFound},
      {"too little money", R"({"auctionId":"auc_test"})", ReplyCode::NotEnough},
  };
  // Both states are taken after the setup and compared once after the loop, so the cases must
  // leave no trace together; the comparison does not tell which case left one.
  const std::string before = Snapshot({carol.UserId});
  const std::vector<std::string> buyers = Buyers("auc_test");
  for (const Case& c : cases) {
    const Reply reply = Call(carol, "auction_buy", c.payload);
    EXPECT_FALSE(reply.ok) << c.name;
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << c.name << ": " << reply.message;
  }
  EXPECT_EQ(Snapshot({carol.UserId}), before);
  EXPECT_EQ(Buyers("auc_test"), buyers);
  EXPECT_TRUE(Buyers("auc00005").empty());
}

TEST_F(AuctionProcedures, ARetriedPurchaseIsChargedAndRecordedOnce) {
  const std::string payload = R"({"auctionId":"auc_test"})";
  const std::string first = server.CallRpc(alice, "auction_buy", payload, "auction-1").Payload;
  ASSERT_TRUE(ReadReply(first).ok);
  // Without the shared request id this would be a second valid purchase: the limit is two, two
  // units remain and 4190 mint are left. It would leave 3380 mint and two items. With the id, the
  // first reply comes back character for character.
  EXPECT_EQ(server.CallRpc(alice, "auction_buy", payload, "auction-1").Payload, first);
  EXPECT_EQ(Mint(alice), 5000 - 810);
  EXPECT_EQ(Held(alice, "fii00003__"), 1);
  EXPECT_EQ(Buyers("auc_test").size(), 1u);
}

TEST_F(AuctionProcedures, TheShippedAuctionShopListsEveryAuctionsItem) {
  const json::object shops = SystemObject(server, "Static", "Shops");
  const json::object auctions = SystemObject(server, "Static", "AuctionPrototypes");
  std::vector<std::string> rows;
  for (const json::value& row : shops.at("shop_auction_00001").at("items").as_array()) {
    rows.emplace_back(row.at("itemId").as_string());
  }
  // The check runs one way: a shipped auction needs its item among the shop's rows, while a row
  // without an auction passes.
  for (const auto& [auctionId, auction] : auctions) {
    if (auctionId.starts_with("auc_")) continue;  // the tests' own
    const std::string itemId(auction.at("itemId").as_string());
    EXPECT_NE(std::find(rows.begin(), rows.end(), itemId), rows.end()) << auctionId;
  }
}

}  // namespace
}  // namespace Lumaville::Server::test
