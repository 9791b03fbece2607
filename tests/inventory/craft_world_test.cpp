// The craft table's craft against the world: a success takes the resources (currencies too),
// gives the item and learns the recipe; a failure takes them unless protected, and the boosts are
// paid either way; stardust and candy raise the chance; every refusal (an unknown recipe, one
// not on offer, another gender's item, a resource locked or short, a boost not affordable, too
// many candies) leaves the records as they were.
#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

// Each test runs with one player, alice, and sends JSON payloads through the same craft call, then
// reads her record and wallet back. The setters change the stored tables and the readers fetch
// state afresh, so an expectation is about what the server has stored as well as what it replied.
class CraftWorld : public OnePlayerWorld {
 protected:
  // The recipe's base rate changed in the master table.
  void SetRate(const std::string& itemId, double rate) {
    // The whole table is read, one rate replaced and the table written back, so the other recipes
    // keep their values. The at() lookup throws for an item that has no recipe, so a mistyped id
    // fails the test instead of adding an entry.
    json::object crafts = SystemObject(server, "Static", "Crafts");
    crafts.at(itemId).as_object()["successRate"] = rate;
    WriteSystemObject(server, "Static", "Crafts", crafts);
  }
  void SetRatePerCandy(double rate) {
    json::object configs = SystemObject(server, "Configs", "ServerConfigs");
    ObjectMember(configs, "shop")["ratePerCandy"] = rate;
    WriteSystemObject(server, "Configs", "ServerConfigs", configs);
  }
  std::int64_t Owned(const std::string& itemId) {
    const json::object info = PlayerInfo(alice.UserId);
    const json::value* item = info.at("items").as_object().if_contains(itemId);
    // An item missing from the record counts as 0, so a stack that was used up and one never held
    // read the same here.
    return item ? IntMember(item->as_object(), "amount") : 0;
  }
  std::int64_t Currency(const std::string& currency) { return IntMember(Wallet(alice.UserId), currency); }
  bool Knows(const std::string& itemId) {
    json::object info = PlayerInfo(alice.UserId);
    const json::array& learned = ArrayMember(ObjectMember(info, "activities"), "craftUnlocked");
    return std::find(learned.begin(), learned.end(), json::value(itemId)) != learned.end();
  }
  // The defaults describe a plain craft with no boost, so a test names just the options it is
  // about.
  static std::string Craft(const std::string& itemId, bool stardust = false, bool protection = false, int candy = 0) {
    return json::serialize(json::object{
        {"itemId", itemId}, {"useStardust", stardust}, {"useProtection", protection}, {"candyCost", candy}});
  }
};

// A rate of 1.0 takes chance out of the result. Ten planks less 8 leave 2, while the 5 cloths are
// exactly the price, which checks that holding just enough is accepted and that the stack goes to
// 0.
TEST_F(CraftWorld, ASuccessTakesTheResourcesGivesTheItemAndLearnsTheRecipe) {
  // The bed: 8 planks, 5 cloths and 200 mint, tier 2.
  SetRate("fii00001__", 1.0);
  Hold("mat00001__", 10);
  Hold("mat00003__", 5);
  // The starting mint is read, not set, so the later check is on the difference of 200 and does
  // not depend on the opening balance.
  const std::int64_t mint = Currency("currency01");
  ASSERT_FALSE(Knows("fii00001__"));
  const Reply made = Call(alice, "craft", Craft("fii00001__"));
  ASSERT_TRUE(made.ok) << made.message;
  EXPECT_TRUE(made.data.at("isSuccess").as_bool());
  EXPECT_EQ(Owned("mat00001__"), 2);
  EXPECT_EQ(Owned("mat00003__"), 0);
  EXPECT_EQ(Owned("fii00001__"), 1);
  EXPECT_EQ(Currency("currency01"), mint - 200);
  EXPECT_TRUE(Knows("fii00001__"));
  const json::object& rewardSet = made.data.at("rewardSet").as_object();
  // The reply reports two views: finalItems has the amounts after the craft, including the 2
  // planks left, and items has what was gained. walletChangeSet is a signed difference, so a cost
  // is negative.
  EXPECT_EQ(rewardSet.at("finalItems").at("mat00001__").at("amount").as_int64(), 2);
  EXPECT_EQ(rewardSet.at("finalItems").at("fii00001__").at("amount").as_int64(), 1);
  EXPECT_EQ(rewardSet.at("items").at("fii00001__").at("amount").as_int64(), 1);
  EXPECT_EQ(rewardSet.at("walletChangeSet").at("currency01").as_int64(), -200);
  EXPECT_EQ(made.data.at("playerInfo").at("items").at("fii00001__").at("amount").as_int64(), 1);

  // A second success does not learn the recipe twice.
  SetRate("cgs00001__", 1.0);
  // No resources are handed out first, so whatever these two crafts cost has to come from what she
  // already holds.
  ASSERT_TRUE(Call(alice, "craft", Craft("cgs00001__")).ok);
  ASSERT_TRUE(Call(alice, "craft", Craft("cgs00001__")).ok);
  json::object info = PlayerInfo(alice.UserId);
  const json::array& learned = ArrayMember(ObjectMember(info, "activities"), "craftUnlocked");
  EXPECT_EQ(std::count(learned.begin(), learned.end(), json::value("cgs00001__")), 1);
  EXPECT_EQ(Owned("cgs00001__"), 2);
}

TEST_F(CraftWorld, AFailureTakesTheResourcesUnlessProtectedAndTheBoostsArePaidEitherWay) {
  // The bench: 3 pine resin and 2 silver thread, tier 3; protection costs 3 x 10 moon shards.
  SetRate("fii00003__", 0.0);
  // Protection takes 30 of the 35, leaving 5 even though the craft fails.
  Fund("currency04", 35);
  const Reply guarded = Call(alice, "craft", Craft("fii00003__", false, true));
  // A failed roll is still an ok reply; isSuccess is what tells it from a success.
  ASSERT_TRUE(guarded.ok) << guarded.message;
  EXPECT_FALSE(guarded.data.at("isSuccess").as_bool());
  EXPECT_EQ(Owned("mat00376__"), 6) << "protection keeps the resources";
  EXPECT_EQ(Owned("mat00377__"), 6);
  EXPECT_EQ(Currency("currency04"), 5);
  EXPECT_EQ(guarded.data.at("rewardSet").at("walletChangeSet").at("currency04").as_int64(), -30);
  EXPECT_FALSE(Knows("fii00003__"));
  EXPECT_EQ(Owned("fii00003__"), 0);

  // This craft starts from the 6 and 6 that protection just kept, so the order of the two calls
  // matters: 6 - 3 leaves 3 and 6 - 2 leaves 4.
  const Reply plain = Call(alice, "craft", Craft("fii00003__"));
  ASSERT_TRUE(plain.ok) << plain.message;
  EXPECT_FALSE(plain.data.at("isSuccess").as_bool());
  EXPECT_EQ(Owned("mat00376__"), 3);
  EXPECT_EQ(Owned("mat00377__"), 4);
  EXPECT_EQ(Owned("fii00003__"), 0);
}

TEST_F(CraftWorld, StardustAndCandyRaiseTheChanceAndArePaid) {
  // With a base rate of 0, a success can come from the boosts alone.
  SetRate("fid00001__", 0.0);
  Fund("currency03", 60);
  const Reply star = Call(alice, "craft", Craft("fid00001__", true));
  ASSERT_TRUE(star.ok) << star.message;
  EXPECT_TRUE(star.data.at("isSuccess").as_bool()) << "stardust adds a whole 1";
  EXPECT_EQ(Currency("currency03"), 10);

  // 100 candies at 0.01 each make a sure craft.
  SetRatePerCandy(0.01);
  Fund("currency05", 120);
  const Reply candy = Call(alice, "craft", Craft("fid00001__", false, false, 100));
  ASSERT_TRUE(candy.ok) << candy.message;
  EXPECT_TRUE(candy.data.at("isSuccess").as_bool());
  EXPECT_EQ(Currency("currency05"), 20);
  // The count covers both crafts of this test, one by stardust and one by candy.
  EXPECT_EQ(Owned("fid00001__"), 2);
}

TEST_F(CraftWorld, ARefusalLeavesTheRecordsAsTheyWere) {
  // Her avatar is male: the beret is a female item.
  Change([](json::object& info) { ObjectMember(ObjectMember(info, "avatar"), "info")["gender"] = 1; });
  struct Case {
    const char* why;
    // Runs just before the snapshot, so what a case sets up is part of the state that must survive
    // the refusal.
    std::function<void()> arrange;
    std::string payload;
    ReplyCode code;
  };
  // Amounts sit just under a limit so that one cause explains each refusal: 199 mint against a
  // price of 200, 49 stardust against 50, 3 candies against 4. In the case of 101 candies she
  // holds 500, so the answer is BadRequest for the count and not NotEnough.
  const Case cases[] = {
      {"no recipe makes it", [] {}, Craft("csh00002__"), ReplyCode::NotFound},
      {"an ended window and not known", [] {}, Craft("cwg00002__"), ReplyCode::Forbidden},
      {"another gender's item", [] {}, Craft("cht20002_ff6699_"), ReplyCode::Forbidden},
      {"a locked resource", [this] { Hold("mat00377__", 6, json::object{{"isLocked", true}}); }, Craft("fid00001__"),
       ReplyCode::Forbidden},
      {"too few of a resource", [this] { Hold("mat00376__", 1); }, Craft("fid00001__"), ReplyCode::NotEnough},
      {"too little mint for a currency resource",
       [this] {
         // Planks and cloths are held in full, which leaves the mint as the one thing short.
         Hold("mat00001__", 8);
         Hold("mat00003__", 5);
         Fund("currency01", 199);
       },
       Craft("fii00001__"), ReplyCode::NotEnough},
      {"stardust not affordable", [this] { Fund("currency03", 49); }, Craft("fid00001__", true), ReplyCode::NotEnough},
      {"protection not affordable", [this] { Fund("currency04", 9); }, Craft("fid00001__", false, true),
       ReplyCode::NotEnough},
      {"candies not held", [this] { Fund("currency05", 3); }, Craft("fid00001__", false, false, 4), ReplyCode::NotEnough},
      {"more than 100 candies", [this] { Fund("currency05", 500); }, Craft("fid00001__", false, false, 101),
       ReplyCode::BadRequest},
      {"a full bag category", [this] { Change([](json::object& info) { info["itemCapacityBonus"] = -200; }); },
       Craft("fid00001__"), ReplyCode::NotEnough},
  };
  for (const Case& c : cases) {
    c.arrange();
    // Record and wallet are compared as whole serialized text, so a change to any field in them
    // shows up, not just to the items a case names.
    const std::string before = json::serialize(PlayerInfo(alice.UserId)) + json::serialize(Wallet(alice.UserId));
    const Reply refused = Call(alice, "craft", c.payload);
    EXPECT_FALSE(refused.ok) << c.why;
    EXPECT_EQ(refused.code, static_cast<std::int64_t>(c.code)) << c.why << ": " << refused.message;
    EXPECT_EQ(json::serialize(PlayerInfo(alice.UserId)) + json::serialize(Wallet(alice.UserId)), before) << c.why;
    // Back to what a new player holds.
    Hold("mat00376__", 6);
    Hold("mat00377__", 6);
    Change([](json::object& info) { info.erase("itemCapacityBonus"); });
    // Cases share one player, so leftovers would spill into the next. The boost currencies are not
    // restored, which is harmless because each case that asks for a boost funds it first.
    Fund("currency01", 1000);
  }
}

TEST_F(CraftWorld, AKnownRecipeIsMadeOutsideItsWindowAndADeveloperMakesAnyGender) {
  Hold("mat00378__", 3);
  SetRate("cwg00002__", 1.0);
  Change([](json::object& info) {
    // The recipe is written straight into the learned list. The same item is refused as Forbidden
    // in the refusal test, where she does not know it.
    ArrayMember(ObjectMember(info, "activities"), "craftUnlocked").emplace_back("cwg00002__");
    ObjectMember(ObjectMember(info, "avatar"), "info")["gender"] = 1;
    info["isGameMaster"] = true;
  });
  const Reply known = Call(alice, "craft", Craft("cwg00002__"));
  ASSERT_TRUE(known.ok) << known.message;
  EXPECT_EQ(Owned("cwg00002__"), 1);
  // The gender is the same as in the refusal test, where this item is Forbidden; the game master
  // flag makes the difference.
  const Reply other = Call(alice, "craft", Craft("cht20002_ff6699_"));
  ASSERT_TRUE(other.ok) << other.message;
  EXPECT_EQ(Owned("cht20002_ff6699_"), 1);
}

}  // namespace
}  // namespace Lumaville::Server::test
