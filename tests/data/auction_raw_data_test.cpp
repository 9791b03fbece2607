// AuctionRawData on the client clock at UTC+7: its sale window, the daily resets passed at the
// configured hour and the falling price in single precision at the reset edges; the sales record.
#include "data/store_records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commerce_fixture.hpp"

namespace Lumaville::test {
namespace {

// Supplies one auction and a way to change the configured reset hour. The expected prices follow
// from the clock that each test sets through SetNow.
class AuctionRawDataTest : public CommerceFixture {
 protected:
  // Reads a server configuration with that auction reset schedule.
  void SetAuctionReset(const std::string& schedule) {
    // Static because the reader below uses the text after this function has returned; a local
    // string would be gone by then.
    static std::string document;
    document = R"({"player":{"staminaRegenDuration":"6m","onsenStaminaRegenDuration":"2m",)"
               R"("onsenStaminaRegenDurationVip":"1m","bedStaminaRegenDuration":"3m"},)"
               R"("system":{"auctionReset":")" +
               schedule + R"("}})";
    // The reader has to be in place before the sync starts, since the sync gets its text from it.
    // It returns the same document whatever its arguments are.
    ConfigStorage::SetReader([](std::string, std::string, std::string) {
      return lv::engine::FromResult(std::optional<std::string>(document));
    });
    auto task = Config::SyncServerConfig();
    ASSERT_TRUE(RunUntilCompleted(task));
    ASSERT_TRUE(task.GetResult());
  }
  // The sale starts at the same moment as resetAt, and each reset takes a tenth off a cost of
  // 1000.
  static AuctionRawData Auction() {
    return lv::json::Parse<AuctionRawData>(R"({"cost":{"amount":1000,"itemId":"currency02","rewardClass":"currency"},
      "startAt":"2025-03-01T20:00:00+07:00","endAt":"2025-03-31T20:00:00+07:00","resetAt":"2025-03-01T20:00:00+07:00",
      "amount":5,"itemId":"cwg00001__","auctionId":"auc01","discountPerDay":0.1,"limitCount":1})");
  }
};

// Each reset multiplies the price by 0.9, so 1000 goes to 900, 810, 729 and then 656.1, which is
// given as 656. The moment of resetAt already counts as the first reset because it falls on the
// reset hour, 20:00 here.
TEST_F(AuctionRawDataTest, ThePriceFallsOncePerResetHourPassedFromResetAt) {
  const AuctionRawData auction = Auction();
  struct Case {
    const char* name;
    lv::DateTimeOffset now;
    std::int32_t resets;
    std::int64_t cost;
  };
  const std::vector<Case> cases = {
      {"before resetAt", Th(2025, 3, 1, 19, 59, 59), 0, 1000},
      {"at resetAt", Th(2025, 3, 1, 20), 1, 900},
      {"19:00 of the next day", Th(2025, 3, 2, 19), 1, 900},
      {"20:00 of the next day", Th(2025, 3, 2, 20), 2, 810},
      {"the third evening", Th(2025, 3, 3, 20), 3, 729},
      {"the fourth evening", Th(2025, 3, 4, 20, 30), 4, 656},
  };
  for (const Case& c : cases) {
    SetNow(c.now);
    EXPECT_EQ(auction.GetTotalOccurrences(), c.resets) << c.name;
    EXPECT_EQ(auction.GetCurrentCost(), c.cost) << c.name;
  }
  AuctionRawData steady = auction;
  // The clock still stands on the fourth evening, so four resets have passed and the full price
  // comes from the zero discount alone.
  steady.DiscountPerDay = 0.0f;
  EXPECT_EQ(steady.GetCurrentCost(), 1000);
}

TEST_F(AuctionRawDataTest, TheConfiguredHourMovesTheResetsAndTheWindowIsInclusive) {
  // The second field of the schedule is the hour, so resets now happen at 07:00.
  SetAuctionReset("0 7 * * *");
  ASSERT_EQ(AuctionRawData::GetAuctionResetHour(), 7);
  const AuctionRawData auction = Auction();
  // resetAt at 20:00 is after 07:00: its own day does not count.
  SetNow(Th(2025, 3, 2, 6, 59));
  // At 06:59 on 2 March no 07:00 has passed since resetAt on the evening before. One minute later
  // the first one has, and the price drops to 900.
  EXPECT_EQ(auction.GetTotalOccurrences(), 0);
  EXPECT_EQ(auction.GetCurrentCost(), 1000);
  SetNow(Th(2025, 3, 2, 7));
  EXPECT_EQ(auction.GetCurrentCost(), 900);

  // The end moment itself still sells and one second later does not; one second before the start
  // is also outside.
  SetNow(Th(2025, 3, 1, 19, 59, 59));
  EXPECT_FALSE(auction.IsSelling());
  SetNow(Th(2025, 3, 31, 20));
  EXPECT_TRUE(auction.IsSelling());
  SetNow(Th(2025, 3, 31, 20, 0, 1));
  EXPECT_FALSE(auction.IsSelling());
}

// A buyer's id is repeated for each unit bought, so u1 with two units appears twice and the list
// has three entries. Removing duplicates would lose sales.
TEST_F(AuctionRawDataTest, TheSalesRecordListsABuyerOncePerUnit) {
  const auto records = lv::json::Parse<Auction::AuctionRecordsData>(R"({"records":{"auc01":["u1","u2","u1"]}})");
  ASSERT_TRUE(records.Records);
  const std::vector<std::string>* buyers = records.Records->Find("auc01");
  ASSERT_NE(buyers, nullptr);
  EXPECT_EQ(buyers->size(), 3u);
  // Without the member the field stays empty, which is different from a map with no entries;
  // callers must test it before use.
  EXPECT_FALSE(lv::json::Parse<Auction::AuctionRecordsData>("{}").Records);
}

}  // namespace
}  // namespace Lumaville::test
