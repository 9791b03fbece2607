// The world's store packages for game currency ("purchase_package"): the price and rewards times
// the amount, the limits by period with their resets at 00:00 +07:00, Monday and the 1st, the
// special display conditions and the gender, refusals that change nothing and a retried purchase
// charged once; and the refill board's claims in order by activity points ("claim_vip_reward").
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "protocol/trade_rules.hpp"
#include "server/procedures/shop_orders.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

// Buys packages and claims board entries as a player would, then reads the wallet, the items and
// the limit counters back from the stored records. State that purchases cannot easily reach, such
// as points, gender or an active skill, is written into the record beforehand. Time comes from the
// fixture's clock, which the tests move by hand to cross midnight, a week or a month. Refusals are
// judged by their code and, in two tests, by comparing a snapshot of the records before and after.
constexpr std::int64_t kDaySeconds = 86400;

// Holds one player and the helpers that prepare and read the records. The currency helpers name
// currency01 mint and currency02 moon, and the expected amounts below count from 0 mint and 1000
// moon.
class StorePackages : public WorldFixture {
 protected:
  StorePackages() : alice(SignIn("alice-000001")) { SetWallet(alice, 0, 1000); }

  // Sets both balances to exact values instead of adding to them. The wallet is read first so that
  // its other members are written back unchanged.
  void SetWallet(const gs::Session& session, std::int64_t mint, std::int64_t moon) {
    json::object wallet = Wallet(session.UserId);
    wallet["currency01"] = mint;
    wallet["currency02"] = moon;
    PlayerRecords(server).WriteWallet(session.UserId, wallet);
  }
  // The edit works on a copy of the whole record, which is then written back, so an edit must
  // change only the members it means to.
  void EditInfo(const gs::Session& session, const std::function<void(json::object&)>& edit) {
    json::object info = PlayerInfo(session.UserId);
    edit(info);
    PlayerRecords(server).Write(session.UserId, info);
  }
  static std::string Order(const std::string& shopId, const std::string& packId, std::int64_t amount) {
    return json::serialize(json::object{{"shopId", shopId}, {"packId", packId}, {"amount", amount}});
  }
  Reply Buy(const gs::Session& session, const std::string& shopId, const std::string& packId, std::int64_t amount = 1) {
    return Call(session, "purchase_package", Order(shopId, packId, amount));
  }
  std::int64_t Currency(const gs::Session& session, const char* currency) {
    return IntMember(Wallet(session.UserId), currency);
  }
  // An item the player does not hold reads as 0, but the record must have an "items" object,
  // because at() throws without it.
  std::int64_t Held(const gs::Session& session, const std::string& itemId) {
    const json::object info = PlayerInfo(session.UserId);
    const json::value* item = info.at("items").as_object().if_contains(itemId);
    return item ? IntMember(item->as_object(), "amount") : 0;
  }
  // The counter is kept under the package id inside rewardCount. Before a first purchase there may
  // be no packageLimits at all, which reads as 0.
  std::int64_t Counted(const gs::Session& session, const std::string& key) {
    const json::object info = PlayerInfo(session.UserId);
    const json::value* limits = info.at("rewardCount").as_object().if_contains("packageLimits");
    return limits ? IntMember(limits->as_object(), key) : 0;
  }
  // The code is compared only for an expected refusal. A table can therefore pass one code for its
  // rows, including those that should succeed.
  static void Expect(const Reply& reply, bool ok, ReplyCode code, const std::string& what) {
    EXPECT_EQ(reply.ok, ok) << what << ": " << reply.message;
    if (!ok) {
      EXPECT_EQ(reply.code, static_cast<int>(code)) << what << ": " << reply.message;
    }
  }

  // The clock at t, with a fresh session (a session's token lasts an hour).
  void At(std::int64_t t) {
    // The clock moves before the sign-in so that the new token's hour starts at t. Signing in
    // first would leave a token that may already have expired.
    clock = t;
    alice = SignIn("alice-000001");
  }

  gs::Session alice;
};

TEST_F(StorePackages, TheWorldsCostAndRewardsAreTakenAndGivenTimesTheAmount) {
  // The mint bag: 5 moon for 300 mint, no limit, several at a time.
  const Reply reply = Buy(alice, "moon002", "mpk00003", 4);
  ASSERT_TRUE(reply.ok) << reply.message;
  // Four bags cost 4 * 5 = 20 moon and give 4 * 300 = 1200 mint.
  EXPECT_EQ(Currency(alice, "currency02"), 1000 - 20);
  EXPECT_EQ(Currency(alice, "currency01"), 1200);
  // The counter grows by the amount and not by one per order, and it is kept even for a package
  // without a limit.
  EXPECT_EQ(Counted(alice, "mpk00003"), 4);
  // In the reply, walletChangeSet holds signed differences (-20 moon) while updatedWallet holds
  // the resulting balance (1000 - 20 = 980).
  const json::object& rewardSet = reply.data.at("rewardSet").as_object();
  EXPECT_EQ(IntMember(rewardSet.at("walletChangeSet").as_object(), "currency02"), -20);
  EXPECT_EQ(IntMember(rewardSet.at("walletChangeSet").as_object(), "currency01"), 1200);
  EXPECT_EQ(IntMember(rewardSet.at("updatedWallet").as_object(), "currency02"), 980);
  EXPECT_EQ(IntMember(reply.data.at("playerInfo").at("rewardCount").at("packageLimits").as_object(), "mpk00003"), 4);

  // Items times the amount: two of the weekly bundle.
  ASSERT_TRUE(Buy(alice, "moon001", "mpk00002", 2).ok);
  EXPECT_EQ(Held(alice, "con00003__"), 4);
  EXPECT_EQ(Held(alice, "mat00003__"), 20);
  // The two bundles cost 90 moon, 45 each, and each gave 2 of the first item and 10 of the second.
  EXPECT_EQ(Currency(alice, "currency02"), 1000 - 20 - 90);
}

TEST_F(StorePackages, RefusalsChangeNothing) {
  // 50 moon is too little for the welcome pack but covers the four snacks at 8 each (32), so that
  // row is refused for its limit and not for money.
  SetWallet(alice, 0, 50);
  struct Case {
    const char* name;
    std::string payload;
    ReplyCode code;
  };
  // An order for more than is left answers BadRequest, here 4 with a limit of 3. Once nothing is
  // left the answer is AlreadyDone, as the limits test shows.
  const std::vector<Case> cases = {
      {"an unknown package", Order("moon002", "mpk09999", 1), ReplyCode::NotFound},
      {"a package of another shop", Order("moon001", "mpk00003", 1), ReplyCode::NotFound},
      {"a disabled package", Order("store_refill", "pack00003", 1), ReplyCode::NotFound},
      {"no amount", Order("moon002", "mpk00003", 0), ReplyCode::BadRequest},
      {"several of a single package", Order("moon001", "mpk00001", 2), ReplyCode::BadRequest},
      {"more than the limit leaves", Order("moon002", "mpk00004", 4), ReplyCode::BadRequest},
      {"too little money", Order("moon001", "mpk00001", 1), ReplyCode::NotEnough},
      {"no pack id", R"({"shopId":"moon002","amount":1})", ReplyCode::BadRequest},
      {"an amount that is no number", R"({"shopId":"moon002","packId":"mpk00003","amount":"1"})", ReplyCode::BadRequest},
  };
  const std::string before = Snapshot({alice.UserId});
  for (const Case& c : cases) Expect(Call(alice, "purchase_package", c.payload), false, c.code, c.name);
  EXPECT_EQ(Snapshot({alice.UserId}), before);
}

TEST_F(StorePackages, ABagWithoutRoomForThePackagesItemsRefusesItAndTakesNothing) {
  // No room at all: every new item is one too many; currency rewards need none.
  EditInfo(alice, [](json::object& info) { info["itemCapacityBonus"] = -TradeRules::kStartBagCapacity; });
  const std::string before = Snapshot({alice.UserId});
  Expect(Buy(alice, "moon001", "mpk00002", 1), false, ReplyCode::NotEnough, "capsules and stones into a full bag");
  EXPECT_EQ(Snapshot({alice.UserId}), before);
  EXPECT_TRUE(Buy(alice, "moon002", "mpk00003", 1).ok) << "the mint bag gives no item";

  // Items already held need no room.
  EditInfo(alice, [](json::object& info) {
    json::object& items = ObjectMember(info, "items");
    items["con00003__"] = json::object{{"amount", 1}};
    items["mat00003__"] = json::object{{"amount", 1}};
  });
  // The capacity is still 0 here. The purchase adds 4 and 20 units but no new item id, which shows
  // that room is counted by different items and not by units.
  const Reply held = Buy(alice, "moon001", "mpk00002", 2);
  ASSERT_TRUE(held.ok) << held.message;
  EXPECT_EQ(Held(alice, "con00003__"), 1 + 4);
  EXPECT_EQ(Held(alice, "mat00003__"), 1 + 20);
}

TEST_F(StorePackages, LimitsStartAgainWithTheirPeriodAndAUserLimitNever) {
  // Sunday 2026-12-27 at noon. Daily snacks: three a day; the weekly bundle: two a week; the
  // bargain voucher: one per player.
  ASSERT_TRUE(Buy(alice, "moon002", "mpk00004", 3).ok);
  Expect(Buy(alice, "moon002", "mpk00004"), false, ReplyCode::AlreadyDone, "the day's snacks are sold");
  ASSERT_TRUE(Buy(alice, "moon001", "mpk00002", 2).ok);
  Expect(Buy(alice, "moon001", "mpk00002"), false, ReplyCode::AlreadyDone, "the week's bundles are sold");
  ASSERT_TRUE(Buy(alice, "moon003", "mpk00010").ok);

  // 23:59:59: still Sunday.
  At(kNoon + 12 * 3600 - 1);
  Expect(Buy(alice, "moon002", "mpk00004"), false, ReplyCode::AlreadyDone, "before midnight");
  // Monday 00:00 +07:00: a new day and a new week; the game start answers the counters reset.
  At(kNoon + 12 * 3600);
  const Reply start = Call(alice, "trigger_game_start", "{}");
  ASSERT_TRUE(start.ok) << start.message;
  // The counters are read from the game start's answer before anything is bought, so the reset
  // must already show there and not only at the next purchase.
  const json::object& limits = start.data.at("playerInfo").at("rewardCount").at("packageLimits").as_object();
  EXPECT_EQ(IntMember(limits, "mpk00004"), 0);
  EXPECT_EQ(IntMember(limits, "mpk00002"), 0);
  EXPECT_EQ(IntMember(limits, "mpk00010"), 1);
  // Just one snack is bought on Monday. If that 1 were carried into Tuesday, the order of 3 below
  // would make 4 and break the daily limit.
  ASSERT_TRUE(Buy(alice, "moon002", "mpk00004").ok);
  // Both bundles of the new week go on Monday, which is what makes Tuesday's refusal a test of the
  // week's counter.
  ASSERT_TRUE(Buy(alice, "moon001", "mpk00002", 2).ok);
  Expect(Buy(alice, "moon003", "mpk00010"), false, ReplyCode::AlreadyDone, "the voucher stays bought");

  // Tuesday: the day's counter starts again, the week's does not.
  At(clock + kDaySeconds);
  ASSERT_TRUE(Buy(alice, "moon002", "mpk00004", 3).ok);
  Expect(Buy(alice, "moon001", "mpk00002"), false, ReplyCode::AlreadyDone, "the same week");
}

TEST_F(StorePackages, TheMonthlyChestNeedsTheDaysSnacksSoldOutAndComesOnceAMonth) {
  // The condition is checked on the day's snack counter: with 0 of 3 bought the chest answers
  // Forbidden, although its own monthly limit is untouched.
  Expect(Buy(alice, "moon002", "mpk00005"), false, ReplyCode::Forbidden, "snacks left today");
  ASSERT_TRUE(Buy(alice, "moon002", "mpk00004", 3).ok);
  ASSERT_TRUE(Buy(alice, "moon002", "mpk00005").ok);
  EXPECT_EQ(Held(alice, "fii00003__"), 1);
  // The next day: the snacks again, but the chest only in the new month (2027-01-01 00:00 +07:00).
  At(clock + kDaySeconds);
  // The snacks are sold out again first, so the display condition holds and the chest can be
  // refused only for its month, with AlreadyDone instead of Forbidden.
  ASSERT_TRUE(Buy(alice, "moon002", "mpk00004", 3).ok);
  Expect(Buy(alice, "moon002", "mpk00005"), false, ReplyCode::AlreadyDone, "the same month");
  // Four days after noon on 27 December is noon on the 31st, and 12 hours more is midnight on 1
  // January.
  At(kNoon + 4 * kDaySeconds + 12 * 3600);
  ASSERT_TRUE(Buy(alice, "moon002", "mpk00004", 3).ok);
  ASSERT_TRUE(Buy(alice, "moon002", "mpk00005").ok);
}

TEST_F(StorePackages, SpecialConditionsAndTheGenderDecideWhoIsOffered) {
  struct Case {
    const char* name;
    std::int64_t daysAfterCreation;
    std::function<void(json::object&)> edit;  // the record before the purchase
    std::string shopId;
    std::string packId;
    bool ok;
  };
  // The start date lies well before the test's clock, so the end alone decides: an hour after
  // kNoon the skill is active, an hour before it has ended.
  const auto skill = [](std::int64_t endAt) {
    return [endAt](json::object& info) {
      ObjectMember(ObjectMember(info, "activities"), "activeSkills")["skl_shop_discount"] = json::object{
          {"skillId", "skl_shop_discount"}, {"effectStartAt", "2026-01-01T00:00:00+07:00"}, {"effectEndAt", IsoTime(endAt)}};
    };
  };
  // The counter is set by hand because the festival pack has ended and can no longer be bought, as
  // its own row below checks.
  const auto festivalBought = [](json::object& info) { ObjectMember(ObjectMember(info, "rewardCount"), "packageLimits")["mpk00007"] = 1; };
  const auto gender = [](std::int64_t value) {
    return [value](json::object& info) { ObjectMember(ObjectMember(info, "avatar"), "info")["gender"] = value; };
  };
  const auto none = [](json::object&) {};
  const std::vector<Case> cases = {
      {"welcome pack on the sixth day", 6, none, "moon001", "mpk00001", true},
      {"welcome pack on the eighth day", 8, none, "moon001", "mpk00001", false},
      {"voucher without the discount skill", 0, none, "moon003", "mpk00010", true},
      {"voucher while the discount skill is active", 0, skill(kNoon + 3600), "moon003", "mpk00010", false},
      {"voucher after the discount skill ended", 0, skill(kNoon - 3600), "moon003", "mpk00010", true},
      {"encore while the ended festival pack was not bought", 0, none, "moon003", "mpk00008", true},
      {"encore after the festival pack was bought", 0, festivalBought, "moon003", "mpk00008", false},
      {"thanks while the festival pack was not bought", 0, none, "moon003", "mpk00009", false},
      {"thanks after the festival pack was bought", 0, festivalBought, "moon003", "mpk00009", true},
      {"the ended festival pack itself", 0, none, "moon003", "mpk00007", false},
      {"a dress set for a woman", 0, gender(2), "moon002", "mpk00006", true},
      {"a dress set for a man", 0, gender(1), "moon002", "mpk00006", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A row may have moved the clock days ahead, so it goes back to kNoon before the sign-in that
    // creates the next player. The days since creation are counted from there.
    clock = kNoon;
    // A new player for each row keeps one row's counters and record edits from deciding the next.
    const std::string customId = "player-" + std::to_string(++n) + "-0001";
    gs::Session player = SignIn(customId);
    SetWallet(player, 0, 1000);
    EditInfo(player, c.edit);
    clock = kNoon + c.daysAfterCreation * kDaySeconds;
    // The same custom id signs in to the same player again, now with a token issued at the later
    // time.
    player = SignIn(customId);
    const Reply reply = Buy(player, c.shopId, c.packId);
    Expect(reply, c.ok, ReplyCode::Forbidden, c.name);
  }
}

TEST_F(StorePackages, ARetriedPurchaseIsChargedAndCountedOnce) {
  const std::string order = Order("moon002", "mpk00004", 2);
  const std::int64_t snacks = Held(alice, "con00001__");
  // CallRpc is used directly to pass the key "pack-1" and to keep the raw reply. The repeat with
  // the same key must return that same text.
  const std::string first = server.CallRpc(alice, "purchase_package", order, "pack-1").Payload;
  ASSERT_TRUE(ReadReply(first).ok);
  EXPECT_EQ(server.CallRpc(alice, "purchase_package", order, "pack-1").Payload, first);
  // Two snack packs cost 2 * 8 = 16 moon once. A second charge would leave 968 instead of 984.
  EXPECT_EQ(Currency(alice, "currency02"), 1000 - 16);
  EXPECT_EQ(Counted(alice, "mpk00004"), 2);
  EXPECT_EQ(Held(alice, "con00001__"), snacks + 4);
}

TEST_F(StorePackages, TheRefillBoardPaysItsEntriesInOrderByActivityPoints) {
  const auto claim = [&](const std::string& rewardId, const std::string& boardId = "rwd00005") {
    return Call(alice, "claim_vip_reward", json::serialize(json::object{{"rewardId", rewardId}, {"boardId", boardId}}));
  };
  // Sets the points to a value and does not add to them: points(3) after points(2) leaves 3.
  const auto points = [&](std::int64_t value) {
    EditInfo(alice, [value](json::object& info) { ObjectMember(info, "activities")["vipActivityPoint"] = value; });
  };
  Expect(claim("rwd00005_01"), false, ReplyCode::Forbidden, "no points");
  points(2);
  const Reply first = claim("rwd00005_01");
  ASSERT_TRUE(first.ok) << first.message;
  EXPECT_EQ(Currency(alice, "currency02"), 1020);
  EXPECT_EQ(IntMember(first.data.at("playerInfo").at("activities").at("dailyRewards").at("rwd00005").as_object(), "number"), 1);
  Expect(claim("rwd00005_03"), false, ReplyCode::Forbidden, "not the next entry");
  // A claimed entry answers Forbidden while later entries are still open. AlreadyDone comes only
  // when the board has no entry left, as checked below.
  Expect(claim("rwd00005_01"), false, ReplyCode::Forbidden, "an entry claimed");
  ASSERT_TRUE(claim("rwd00005_02").ok);
  Expect(claim("rwd00005_03"), false, ReplyCode::Forbidden, "two points of three");
  points(3);
  ASSERT_TRUE(claim("rwd00005_03").ok);
  EXPECT_EQ(Held(alice, "fii00002__"), 1);
  Expect(claim("rwd00005_03"), false, ReplyCode::AlreadyDone, "the board is done");
  Expect(claim("rwd00001_01", "rwd00001"), false, ReplyCode::NotFound, "another board");
  // The first two entries gave 20 moon each, 1000 + 20 + 20. The third gave an item, and the
  // refused claims added nothing.
  EXPECT_EQ(Currency(alice, "currency02"), 1040);
}

}  // namespace
}  // namespace Lumaville::Server::test
