// The world's one gacha draw: the pooled gachapon ("gacha_pool") takes each won reward out of the
// caller's pool and refills the pool whole when a pull finds it empty; a guarantee gacha
// ("gacha_machine_v2") gives its target at the target's pull count and moves the target on to the
// next guaranteed reward not won; payment by price or ticket, refusals that change nothing.
#include <cstdint>
#include <map>
#include <random>
#include <string>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "server/procedures/gacha_draw.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

// Each test hands DrawGacha or a gacha procedure a known starting state, then compares the rewards
// with the stored counts. The first two tests call DrawGacha directly with fixed seeds, passing
// either the pools or the counters object and null for the other. The GachaProcedures tests write
// the wallet and record first, pull through Call, and read both back. Winnings may include the
// currency that paid for the pull, so the balance checks add them back in.
GachaRewardRecord Entry(const std::string& item, std::int64_t guarantee, double weight) {
  GachaRewardRecord entry;
  entry.reward = json::object{{"rewardClass", "item"}, {"itemId", item}, {"amount", 1}};
  entry.guarantee = guarantee;
  entry.weight = weight;
  return entry;
}

TEST(GachaDraw, APoolGivesEachStockOnceAndRefillsWhenEmpty) {
  GachaRecord gacha;
  gacha.gachaId = "g";
  // In a pool the guarantee is the item's stock, so a full pool holds 1 of a, 2 of b and none of
  // c, 3 in all. The weight of 100 on c would win nearly every pull if stock were ignored.
  gacha.rewards = {Entry("a", 1, 1), Entry("b", 2, 1), Entry("c", 0, 100)};
  json::object pools;
  std::mt19937_64 random(7);
  const GachaDraw drawn = DrawGacha(gacha, 3, &pools, nullptr, random);
  std::map<std::string, int> won;
  for (const RewardRecord& reward : drawn.given) won[reward.itemId] += 1;
  EXPECT_EQ(won, (std::map<std::string, int>{{"a", 1}, {"b", 2}})) << "an item without stock is never drawn";
  EXPECT_EQ(IntMember(pools.at("g").as_object(), "a"), 0);
  EXPECT_EQ(IntMember(pools.at("g").as_object(), "b"), 0);
  // The third pull left both counts at 0 without refilling. The refill belongs to this fourth
  // pull: the pool goes back to 3, then gives one, which leaves 2 whichever item is drawn.
  DrawGacha(gacha, 1, &pools, nullptr, random);
  const json::object& refilled = pools.at("g").as_object();
  EXPECT_EQ(IntMember(refilled, "a") + IntMember(refilled, "b"), 2) << "refilled to 3, one drawn";
}

TEST(GachaDraw, TheGuaranteeGivesTheTargetAtItsCountThenMovesOn) {
  GachaRecord gacha;
  gacha.gachaId = "g";
  // The tiny weights make a lucky rare or epic all but impossible, so only the guarantee can
  // produce them. Common has a guarantee of 0 and is therefore no target, though it stands first
  // in the list.
  gacha.rewards = {Entry("common", 0, 1000), Entry("rare", 3, 0.000001), Entry("epic", 5, 0.000001)};
  json::object counters;
  std::mt19937_64 random(1);
  std::vector<std::string> won;
  // Pulls 1 and 2 give common and pull 3 reaches the 3 of rare. The count then starts again for
  // epic, so pulls 4 to 7 give common and pull 8 gives epic, 3 + 5 in all.
  for (int i = 0; i < 8; ++i) won.push_back(DrawGacha(gacha, 1, nullptr, &counters, random).given.front().itemId);
  EXPECT_EQ(won, (std::vector<std::string>{"common", "common", "rare", "common", "common", "common", "common", "epic"}));
  // Both won: the list starts over at the first.
  EXPECT_EQ(TextMember(counters.at("g").as_object(), "target"), "rare");
  EXPECT_EQ(IntMember(counters.at("g").as_object(), "counter"), 0);
  EXPECT_EQ(FirstGuaranteedItem(gacha), "rare");
}

class GachaProcedures : public WorldFixture {
 protected:
  GachaProcedures() : alice(SignIn("alice-000001")) {}
  // Sets both balances outright instead of adding to them. The wallet and record are read first
  // and written back whole, so other currencies and items stay as they were.
  void Give(std::int64_t moon, std::int64_t tickets) {
    PlayerRecords records(server);
    json::object wallet = records.Wallet(alice.UserId);
    wallet["currency02"] = moon;
    records.WriteWallet(alice.UserId, wallet);
    json::object info = records.Read(alice.UserId);
    ObjectMember(info, "items")["con00030__"] = json::object{{"itemId", "con00030__"}, {"amount", tickets}};
    records.Write(alice.UserId, info);
  }
  Reply Pull(const std::string& name, const std::string& gachaId, std::int64_t multiple, bool ticket) {
    return Call(alice, name, json::serialize(json::object{{"boxId", gachaId}, {"multiple", multiple}, {"useTicket", ticket}}));
  }
  // Sums what is left over all items of the stored pool. The pool has to exist already, since a
  // missing member makes at() throw; call it after a pull.
  std::int64_t PoolLeft(const std::string& gachaId) {
    const json::object info = PlayerInfo(alice.UserId);
    const json::object& pool = info.at("activities").at("gachaPools").at(gachaId).as_object();
    std::int64_t left = 0;
    for (const auto& [item, count] : pool) left += count.as_int64();
    return left;
  }
  gs::Session alice;
};

TEST_F(GachaProcedures, ThePooledGachaponIsPaidByPriceOrTicketAndCountsItsPool) {
  // 2000 moons cover the 1500 of a tenfold pull, and ten tickets leave nine after the single
  // ticket pull below.
  Give(2000, 10);
  const Reply ten = Pull("gacha_pool", "iap_male_pool_05", 10, false);
  ASSERT_TRUE(ten.ok) << ten.message;
  EXPECT_EQ(ten.data.at("rewards").as_array().size(), 10u);
  // The pool can give moons as rewards, so the balance is 500 plus whatever was won, not a plain
  // 500.
  std::int64_t wonMoon = 0;
  for (const json::value& reward : ten.data.at("rewards").as_array()) {
    if (reward.at("itemId").as_string() == "currency02") wonMoon += reward.at("amount").as_int64();
  }
  EXPECT_EQ(IntMember(Wallet(alice.UserId), "currency02"), 2000 - 1500 + wonMoon) << "the price of ten pulls";
  // The full pool holds 48, so ten pulls leave 38, and the ticket pull further down takes from the
  // same pool and leaves 37.
  EXPECT_EQ(PoolLeft("iap_male_pool_05"), 48 - 10);
  const Reply one = Pull("gacha_pool", "iap_male_pool_05", 1, true);
  ASSERT_TRUE(one.ok) << one.message;
  EXPECT_EQ(PoolLeft("iap_male_pool_05"), 48 - 11);

  // Taken after the two paid pulls, so the comparison at the end covers just the refused ones.
  const std::string before = Snapshot({alice.UserId});
  struct Case {
    const char* what;
    std::string gachaId;
    std::int64_t multiple;
    bool ticket;
    ReplyCode code;
  };
  for (const Case& c : std::vector<Case>{{"ten tickets of nine", "iap_male_pool_05", 10, true, ReplyCode::NotEnough},
                                         {"five at once", "iap_male_pool_05", 5, false, ReplyCode::BadRequest},
                                         {"no such gacha", "nowhere", 1, false, ReplyCode::NotFound}}) {
    const Reply reply = Pull("gacha_pool", c.gachaId, c.multiple, c.ticket);
    EXPECT_FALSE(reply.ok) << c.what;
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << c.what;
  }
  EXPECT_EQ(Snapshot({alice.UserId}), before);
}

TEST_F(GachaProcedures, TheGuaranteeGachaCountsTowardsItsTargetInTheCallersRecord) {
  Give(0, 0);
  PlayerRecords records(server);
  json::object wallet = records.Wallet(alice.UserId);
  // This gacha is paid in currency01, which Give does not set, so the wallet is written here.
  wallet["currency01"] = 100000;
  records.WriteWallet(alice.UserId, wallet);
  const Reply reply = Pull("gacha_machine_v2", "club_gasha_01", 10, false);
  ASSERT_TRUE(reply.ok) << reply.message;
  const json::object counter = PlayerInfo(alice.UserId).at("activities").at("gachaMachine").at("club_gasha_01").as_object();
  bool wonFirst = false;
  for (const json::value& reward : reply.data.at("rewards").as_array()) {
    wonFirst = wonFirst || reward.at("itemId").as_string() == "fii00002__";
  }
  EXPECT_TRUE(wonFirst) << "ten pulls reach the first guarantee of 10";
  // The target moved on from the first guarantee (to the second, or back to the first when a lucky
  // draw won the second too).
  const std::string target = TextMember(counter, "target");
  EXPECT_TRUE(target == "eis00002__" || target == "fii00002__") << target;
  // As with the moons above, the prize list may hold the paying currency: 100000 - 3000 leaves
  // 97000, plus any currency01 won.
  std::int64_t wonMint = 0;
  for (const json::value& reward : reply.data.at("rewards").as_array()) {
    if (reward.at("itemId").as_string() == "currency01") wonMint += reward.at("amount").as_int64();
  }
  EXPECT_EQ(IntMember(Wallet(alice.UserId), "currency01"), 100000 - 3000 + wonMint) << "the price of ten pulls";
}

}  // namespace
}  // namespace Lumaville::Server::test
