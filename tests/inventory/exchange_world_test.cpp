// The exchange against the world: two offers of one item each take their own resources; a
// mixer's offer succeeds by its rate and a failed mix still takes the resources; every refusal (an
// unknown shop or offer, a closed offer, a condition item not held, a resource short or locked, a
// currency short, a full bag) leaves the records as they were.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

// The tests call the server directly, with no panel between, and read the result from the stored
// records as well as from the reply.
class ExchangeWorld : public OnePlayerWorld {
 protected:
  // A member of an offer of a shop changed in the master table.
  void SetOffer(const std::string& shopId, std::size_t row, const std::string& key, json::value value) {
    // Reads the whole shop table, changes one member and writes the table back, so a change lasts
    // for the rest of the test. The row counts from zero while exchange ids are their own numbers:
    // row 0 of the mixer is offer 1.
    json::object shops = SystemObject(server, "Static", "Shops");
    shops.at(shopId).at("exchange").as_array().at(row).as_object()[key] = std::move(value);
    WriteSystemObject(server, "Static", "Shops", shops);
  }
  std::int64_t Owned(const std::string& itemId) {
    const json::object info = PlayerInfo(alice.UserId);
    const json::value* item = info.at("items").as_object().if_contains(itemId);
    return item ? IntMember(item->as_object(), "amount") : 0;
  }
  std::int64_t Currency(const std::string& currency) { return IntMember(Wallet(alice.UserId), currency); }
  // Builds the request as the server receives it: a shop and the offer's id, never the item. That
  // is what keeps two offers of one item apart.
  static std::string Exchange(const std::string& shopId, std::int32_t exchangeId) {
    return json::serialize(json::object{{"exchangeId", exchangeId}, {"shopId", shopId}});
  }
};

TEST_F(ExchangeWorld, TwoOffersOfOneItemEachTakeTheirOwnResources) {
  // The feather wings: 20 cotton cloths (offer 2) or 40 moon (offer 3).
  Hold("mat00003__", 25);
  Fund("currency02", 50);
  const Reply cloth = Call(alice, "exchange", Exchange("exchange_00001", 2));
  ASSERT_TRUE(cloth.ok) << cloth.message;
  EXPECT_TRUE(cloth.data.at("isSuccess").as_bool());
  EXPECT_EQ(Owned("mat00003__"), 5);
  EXPECT_EQ(Owned("cwg00001__"), 1);
  EXPECT_EQ(Currency("currency02"), 50) << "the cloth offer takes no currency";
  const json::object& rewardSet = cloth.data.at("rewardSet").as_object();
  EXPECT_EQ(rewardSet.at("items").at("cwg00001__").at("amount").as_int64(), 1);
  // "items" tells what was gained, while "finalItems" tells what is left of an item after the
  // exchange: 25 less 20 is 5.
  EXPECT_EQ(rewardSet.at("finalItems").at("mat00003__").at("amount").as_int64(), 5);
  EXPECT_EQ(cloth.data.at("playerInfo").at("items").at("cwg00001__").at("amount").as_int64(), 1);

  const Reply moon = Call(alice, "exchange", Exchange("exchange_00001", 3));
  ASSERT_TRUE(moon.ok) << moon.message;
  EXPECT_EQ(Owned("mat00003__"), 5) << "the moon offer takes no cloth";
  EXPECT_EQ(Currency("currency02"), 10);
  EXPECT_EQ(Owned("cwg00001__"), 2);
  // The wallet change is a signed difference, not the new balance: 50 falls to 10, so -40 is sent.
  EXPECT_EQ(moon.data.at("rewardSet").at("walletChangeSet").at("currency02").as_int64(), -40);
}

TEST_F(ExchangeWorld, AMixSucceedsByItsRateAndAFailedMixStillTakesTheResources) {
  // The mixer's rod: 2 planks and 2 nails.
  Hold("mat00001__", 4);
  Hold("mat00002__", 4);
  // Rates of 0 and 1 fix the result of each mix, so the test does not depend on chance.
  SetOffer("exchange_mixer01", 0, "successRate", 0.0);
  const Reply failed = Call(alice, "exchange", Exchange("exchange_mixer01", 1));
  // A failed mix is still an answered request: ok stays true and only isSuccess tells that nothing
  // was made.
  ASSERT_TRUE(failed.ok) << failed.message;
  EXPECT_FALSE(failed.data.at("isSuccess").as_bool());
  EXPECT_EQ(Owned("mat00001__"), 2);
  EXPECT_EQ(Owned("mat00002__"), 2);
  EXPECT_EQ(Owned("ctr00001__"), 0);
  EXPECT_TRUE(failed.data.at("rewardSet").at("items").as_object().empty());

  SetOffer("exchange_mixer01", 0, "successRate", 1.0);
  const Reply mixed = Call(alice, "exchange", Exchange("exchange_mixer01", 1));
  ASSERT_TRUE(mixed.ok) << mixed.message;
  EXPECT_TRUE(mixed.data.at("isSuccess").as_bool());
  EXPECT_EQ(Owned("ctr00001__"), 1);
  // Two mixes at 2 planks each use up the 4 held, one of them without a result.
  EXPECT_EQ(Owned("mat00001__"), 0);
}

TEST_F(ExchangeWorld, ARefusalLeavesTheRecordsAsTheyWere) {
  struct Case {
    const char* why;
    // Kept as a function so that the setup runs just before its own case and not while the table
    // is built.
    std::function<void()> arrange;
    std::string payload;
    ReplyCode code;
  };
  // The cases share one world, and what they hold or change stays for those after them. The ended
  // window is put on offer 1 of its shop, for example, while the later cases there ask for offers
  // 2 and 3. Keep this in mind when adding or reordering rows.
  const Case cases[] = {
      {"no such shop", [] {}, Exchange("exchange_99999", 1), ReplyCode::NotFound},
      {"a shop without offers", [] {}, Exchange("shop_fur_00001", 1), ReplyCode::NotFound},
      {"no such offer", [] {}, Exchange("exchange_00001", 9), ReplyCode::NotFound},
      {"the condition item not held", [this] { Hold("mat00376__", 6); }, Exchange("exchange_costume_color_01", 1),
       ReplyCode::Forbidden},
      {"an offer whose window ended",
       [this] {
         Hold("mat00001__", 5);
         Hold("mat00002__", 10);
         SetOffer("exchange_00001", 0, "startAt", "2020-01-01T00:00:00+07:00");
         SetOffer("exchange_00001", 0, "endAt", "2020-02-01T00:00:00+07:00");
       },
       Exchange("exchange_00001", 1), ReplyCode::Forbidden},
      {"a quest key not held", [this] { SetOffer("exchange_costume_color_01", 2, "conditionQuestKey", "q_never"); },
       Exchange("exchange_costume_color_01", 3), ReplyCode::Forbidden},
      {"too few of a resource", [this] { Hold("mat00003__", 19); }, Exchange("exchange_00001", 2), ReplyCode::NotEnough},
      {"a locked resource", [this] { Hold("mat00003__", 25, json::object{{"isLocked", true}}); },
       Exchange("exchange_00001", 2), ReplyCode::Forbidden},
      {"too little of a currency", [this] { Fund("currency02", 39); }, Exchange("exchange_00001", 3), ReplyCode::NotEnough},
      {"a full bag category",
       [this] {
         // 100 moon is well above the 40 needed, so the currency cannot be the reason for this
         // refusal, which has the same code as a shortage.
         Fund("currency02", 100);
         // The negative bonus lowers the bag's capacity, so there is no need to fill it with
         // items.
         Change([](json::object& info) { info["itemCapacityBonus"] = -200; });
       },
       Exchange("exchange_00001", 3), ReplyCode::NotEnough},
  };
  for (const Case& c : cases) {
    c.arrange();
    // Taken after the setup and before the call, so any difference found later comes from the
    // refused exchange itself. The items and the wallet are compared together, which also catches
    // a resource taken before a later check refuses.
    const std::string before = json::serialize(PlayerInfo(alice.UserId)) + json::serialize(Wallet(alice.UserId));
    const Reply refused = Call(alice, "exchange", c.payload);
    EXPECT_FALSE(refused.ok) << c.why;
    EXPECT_EQ(refused.code, static_cast<std::int64_t>(c.code)) << c.why << ": " << refused.message;
    EXPECT_EQ(json::serialize(PlayerInfo(alice.UserId)) + json::serialize(Wallet(alice.UserId)), before) << c.why;
    // Restores the bag's capacity after the case; where no bonus was set, erasing does nothing.
    Change([](json::object& info) { info.erase("itemCapacityBonus"); });
  }
}

TEST_F(ExchangeWorld, TheConditionItemHeldOpensTheOffer) {
  // A single pair of wings is enough to open the offer, and it must still be there afterwards: a
  // condition is only looked at, while the 3 of mat00376__ are used up.
  Hold("cwg00001__", 1);
  Hold("mat00376__", 3);
  Hold("mat00377__", 2);
  const Reply made = Call(alice, "exchange", Exchange("exchange_costume_color_01", 1));
  ASSERT_TRUE(made.ok) << made.message;
  EXPECT_EQ(Owned("cwg00002__"), 1);
  EXPECT_EQ(Owned("cwg00001__"), 1) << "the condition item is not taken";
  EXPECT_EQ(Owned("mat00376__"), 0);
}

}  // namespace
}  // namespace Lumaville::Server::test
