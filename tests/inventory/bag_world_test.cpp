// The bag's procedures against the world: a sale pays the sell price with the running sell bonus
// and takes the items; the capacity bought with moon and with bag items stays within its limit;
// food starts its skill or extends the running one of its stack; a gift box draws its gacha, a
// skill reward going into the log; the craft-unlock ticket learns recipes; the marks change only
// owned items. Every refusal leaves the records as they were.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

// One signed-in player whose stored record and wallet the tests write directly, around the
// procedures they check. A test arranges a state with Hold, Change or Run, sends a payload through
// Call, then reads the record back. For refusals it compares Snapshot strings, so the first one
// has to be taken after the last arrangement.
class BagWorld : public WorldFixture {
 protected:
  BagWorld() : alice(SignIn("alice-000001")) {}
  // Replaces the whole entry of the item instead of adding to it: earlier marks or a rent are gone
  // unless extra repeats them, and the amount argument wins over an "amount" inside extra.
  // Hold(id, 0) leaves an entry with amount 0, which is a different state from having no entry.
  void Hold(const std::string& itemId, std::int64_t amount, json::object extra = {}) {
    PlayerRecords records(server);
    json::object info = records.Read(alice.UserId);
    extra["amount"] = amount;
    ObjectMember(info, "items")[itemId] = std::move(extra);
    records.Write(alice.UserId, info);
  }
  // Reads the whole record, lets the callback edit this local object and writes the whole record
  // back. The callback should not store anything through another PlayerRecords, since the write at
  // the end would overwrite it.
  void Change(const std::function<void(json::object&)>& change) {
    PlayerRecords records(server);
    json::object info = records.Read(alice.UserId);
    change(info);
    records.Write(alice.UserId, info);
  }
  // An entry with amount 0 and a missing entry both give 0, so this cannot tell a spent item from
  // one that was not held.
  std::int64_t Owned(const std::string& itemId) {
    const json::object info = PlayerInfo(alice.UserId);
    const json::value* item = info.at("items").as_object().if_contains(itemId);
    return item ? IntMember(item->as_object(), "amount") : 0;
  }
  std::int64_t Currency(const std::string& currency) { return IntMember(Wallet(alice.UserId), currency); }
  // The skill running without end from now.
  void Run(const std::string& skillId, const std::string& endAt = "0001-01-01T00:00:00+00:00") {
    // The start is the world's current clock. The default end, a date in year 1, stands for a
    // skill with no end; the sale test counts on it still giving its bonus.
    Change([&](json::object& info) {
      ObjectMember(ObjectMember(info, "activities"), "activeSkills")[skillId] =
          json::object{{"skillId", skillId}, {"effectStartAt", IsoTime(clock)}, {"effectEndAt", endAt}};
    });
  }
  // Returns a copy of the active skills, so a test that wants to change them has to go through
  // Change. It has to be called again after each procedure to see the new state.
  json::object Log() {
    json::object info = PlayerInfo(alice.UserId);
    return ObjectMember(ObjectMember(info, "activities"), "activeSkills");
  }
  // Builds a sale of a single entry; the list of no entries is written out by hand where it is
  // needed.
  static std::string Sale(const std::string& itemId, std::int64_t amount) {
    return json::serialize(json::object{{"items", json::array{json::object{{"itemId", itemId}, {"amount", amount}}}}});
  }
  gs::Session alice;
};

// Three planks at 2 pay 6. With the bonus a plank stays at 2, so two of them pay 4, and a drink
// rises to 11, so three pay 33; together the wallet grows by 43.
TEST_F(BagWorld, ASalePaysTheSellPriceWithTheBonusCutTowardZero) {
  Hold("mat00001__", 5);  // Wood Plank: 2 mint each
  Hold("con00001__", 10);  // Energy Drink: 10 mint each
  // The wallet may already hold mint after the sign-in, so the checks compare with this starting
  // amount.
  const std::int64_t mint = Currency("currency01");
  const Reply plain = Call(alice, "sell", Sale("mat00001__", 3));
  ASSERT_TRUE(plain.ok) << plain.message;
  EXPECT_EQ(Currency("currency01"), mint + 6);
  EXPECT_EQ(Owned("mat00001__"), 2);
  // The two parts of the reply count differently: finalItems gives what is left after the sale (5
  // - 3 = 2), walletChangeSet gives the difference (+6).
  EXPECT_EQ(plain.data.at("rewardSet").at("finalItems").at("mat00001__").at("amount").as_int64(), 2);
  EXPECT_EQ(plain.data.at("rewardSet").at("walletChangeSet").at("currency01").as_int64(), 6);

  Run("skill0100");  // a tenth more: 2 + 0.2 cuts to 2, 10 + 1 is 11
  const Reply bonusSmall = Call(alice, "sell", Sale("mat00001__", 2));
  ASSERT_TRUE(bonusSmall.ok) << bonusSmall.message;
  EXPECT_EQ(Currency("currency01"), mint + 6 + 4);
  const Reply bonus = Call(alice, "sell", Sale("con00001__", 3));
  ASSERT_TRUE(bonus.ok) << bonus.message;
  EXPECT_EQ(Currency("currency01"), mint + 6 + 4 + 33);
  EXPECT_EQ(Owned("mat00001__"), 0);
}

// Each marked item is held in a sufficient amount and one unit of it is offered, so the refusal
// comes from its mark, rent, category or use and not from a shortage.
TEST_F(BagWorld, SalesOfItemsThatCannotBeSoldAreRefusedWithNothingChanged) {
  Hold("mat00001__", 2);
  Hold("mat00002__", 2, json::object{{"isLocked", true}});
  Hold("mat00003__", 2, json::object{{"rentEndAt", IsoTime(clock + 3600)}});
  Hold("csh00001__", 1);
  // The drink can be sold when it is not worn, as the sale test shows, so putting it into a
  // costume slot is the one thing that makes this sale forbidden.
  Change([](json::object& info) { ObjectMember(ObjectMember(info, "avatar"), "costumes")["40"] = "con00001__"; });
  Hold("con00001__", 1);
  // The payload is a std::string because Sale returns a temporary; a pointer into it would dangle
  // once the array is built.
  struct Case {
    std::string payload;
    ReplyCode code;
    const char* why;
  };
  // 1001 planks are also more than the two held, yet the expected code is BadRequest: the range of
  // the amount is checked before the holding.
  const Case cases[] = {
      {Sale("mat00001__", 3), ReplyCode::NotEnough, "more than held"},
      {Sale("mat00001__", 0), ReplyCode::BadRequest, "no amount"},
      {Sale("mat00001__", 1001), ReplyCode::BadRequest, "above the most at once"},
      {Sale("mat00002__", 1), ReplyCode::Forbidden, "locked"},
      {Sale("mat00003__", 1), ReplyCode::Forbidden, "rented"},
      {Sale("csh00001__", 1), ReplyCode::Forbidden, "a category that is not tradable"},
      {Sale("con00001__", 1), ReplyCode::Forbidden, "worn"},
      {Sale("zzz00001__", 1), ReplyCode::NotFound, "not in the catalogue"},
      {R"({"items": []})", ReplyCode::BadRequest, "no entry"},
  };
  // One snapshot serves all cases, since none of them may change the record; a case that did sell
  // something would show in the comparison after the loop.
  const std::string before = Snapshot({alice.UserId});
  for (const Case& c : cases) {
    const Reply reply = Call(alice, "sell", c.payload);
    EXPECT_FALSE(reply.ok) << c.why;
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << c.why << ": " << reply.message;
  }
  EXPECT_EQ(Snapshot({alice.UserId}), before);
}

TEST_F(BagWorld, CapacityIsBoughtWithMoonAndByBagItemsWithinItsLimit) {
  // The configuration: 50 moon a slot, a bonus of at most 200.
  Change([](json::object& info) { info["itemCapacityBonus"] = 190; });
  // Only the moon is replaced in the wallet that was read. 1000 is ample: after the first purchase
  // 850 are left, so the refusal of 8 slots (400 moon) comes from the limit and not from the
  // price.
  json::object wallet = Wallet(alice.UserId);
  wallet["currency02"] = 1000;
  PlayerRecords(server).WriteWallet(alice.UserId, wallet);
  const Reply bought = Call(alice, "bag_capacity_increase", R"({"count": 3})");
  ASSERT_TRUE(bought.ok) << bought.message;
  EXPECT_EQ(IntMember(PlayerInfo(alice.UserId), "itemCapacityBonus"), 193);
  EXPECT_EQ(Currency("currency02"), 1000 - 150);

  const std::string before = Snapshot({alice.UserId});
  // 193 + 8 = 201 is one slot above the limit of 200, and the whole purchase is refused rather
  // than cut down to the 7 slots that would fit.
  const Reply above = Call(alice, "bag_capacity_increase", R"({"count": 8})");
  EXPECT_EQ(above.code, static_cast<int>(ReplyCode::LimitReached));
  const Reply none = Call(alice, "bag_capacity_increase", R"({"count": 0})");
  EXPECT_EQ(none.code, static_cast<int>(ReplyCode::BadRequest));
  const Reply itemAbove = Call(alice, "bag_capacity_increase_item", R"({"count": 1, "itemId": "con00004__"})");
  EXPECT_FALSE(itemAbove.ok) << "a bag expansion adds 10, above the limit";
  EXPECT_EQ(Snapshot({alice.UserId}), before);

  // Lowers the bonus so that two expansions fit: 20 + 2 x 10 = 40. This edits the record, so the
  // snapshot comparison has to stand before it.
  Change([](json::object& info) { info["itemCapacityBonus"] = 20; });
  Hold("con00004__", 2);
  const Reply items = Call(alice, "bag_capacity_increase_item", R"({"count": 2, "itemId": "con00004__"})");
  ASSERT_TRUE(items.ok) << items.message;
  EXPECT_EQ(IntMember(PlayerInfo(alice.UserId), "itemCapacityBonus"), 40);
  EXPECT_EQ(Owned("con00004__"), 0);
  const Reply notBag = Call(alice, "bag_capacity_increase_item", R"({"count": 1, "itemId": "con00001__"})");
  EXPECT_EQ(notBag.code, static_cast<int>(ReplyCode::Forbidden)) << "an energy drink adds no capacity";
}

TEST_F(BagWorld, FoodStartsItsSkillOrExtendsTheRunningOneOfItsStack) {
  // Five are held, two and then one are eaten, and the two left make the later request for 4 fail
  // with NotEnough.
  Hold("ccf00002__", 5);  // its skill skl_food03 runs 1800 s, stack stk_exp
  const Reply eaten = Call(alice, "consume", R"({"itemId": "ccf00002__", "amount": 2})");
  ASSERT_TRUE(eaten.ok) << eaten.message;
  EXPECT_EQ(Owned("ccf00002__"), 3);
  json::object log = Log();
  ASSERT_TRUE(log.contains("skl_food03"));
  // Two portions add up to 2 x 1800 = 3600 seconds from now. The ASSERT before it matters, because
  // at() throws when the skill is missing from the log.
  EXPECT_EQ(*ParseTime(log.at("skl_food03").as_object(), "effectEndAt"), clock + 3600);

  // skl_food02 shares the stack and runs already: the new time goes to it.
  Change([](json::object& info) { ObjectMember(ObjectMember(info, "activities"), "activeSkills").erase("skl_food03"); });
  // With skl_food03 erased, this is the stack's one running skill. It has 600 seconds left, so one
  // portion must move its end to 600 + 1800 = 2400 seconds from now, not restart it at 1800.
  Run("skl_food02", IsoTime(clock + 600));
  const Reply again = Call(alice, "consume", R"({"itemId": "ccf00002__", "amount": 1})");
  ASSERT_TRUE(again.ok) << again.message;
  log = Log();
  EXPECT_FALSE(log.contains("skl_food03"));
  EXPECT_EQ(*ParseTime(log.at("skl_food02").as_object(), "effectEndAt"), clock + 600 + 1800);

  const std::string before = Snapshot({alice.UserId});
  struct Case {
    const char* payload;
    ReplyCode code;
  };
  // In turn: more than the two left, an item that is not food, and a request without an amount.
  const Case refused[] = {{R"({"itemId": "ccf00002__", "amount": 4})", ReplyCode::NotEnough},
                          {R"({"itemId": "mat00001__", "amount": 1})", ReplyCode::Forbidden},
                          {R"({"itemId": "ccf00002__"})", ReplyCode::BadRequest}};
  for (const Case& c : refused) EXPECT_EQ(Call(alice, "consume", c.payload).code, static_cast<int>(c.code)) << c.payload;
  EXPECT_EQ(Snapshot({alice.UserId}), before);
}

TEST_F(BagWorld, AGiftBoxDrawsItsGachaAndItsSkillGoesIntoTheLog) {
  Hold("con00002__", 1);  // gift_box-rwd00001: the sell-bonus skill
  const Reply opened = Call(alice, "gacha_gift_box", R"({"itemId": "con00002__", "multiple": 1})");
  ASSERT_TRUE(opened.ok) << opened.message;
  EXPECT_EQ(Owned("con00002__"), 0);
  // The reward is named in the reply by its skill id, while its effect is found in the player's
  // log and not among the items.
  EXPECT_EQ(opened.data.at("rewards").at(0).at("itemId").as_string(), "skill0100");
  const json::object log = Log();
  ASSERT_TRUE(log.contains("skill0100"));
  EXPECT_EQ(*ParseTime(log.at("skill0100").as_object(), "effectEndAt"), clock + 3600);
  // The used-up box is still reported, with amount 0, instead of being left out of the reply.
  EXPECT_EQ(opened.data.at("rewardSet").at("finalItems").at("con00002__").at("amount").as_int64(), 0);
  const Reply box = Call(alice, "gacha_box_v2", R"({"itemId": "con00002__", "multiple": 1})");
  EXPECT_FALSE(box.ok) << "a gift box is no gacha box";
}

TEST_F(BagWorld, TheCraftUnlockTicketLearnsUnknownRecipesInOrder) {
  const json::object crafts = SystemObject(server, "Static", "Crafts");
  // ids[0] and ids[1] are read below, so the catalogue must hold at least two recipes.
  ASSERT_GE(crafts.size(), 2u);
  std::vector<std::string> ids;
  // Keeps the catalogue's own iteration order, which is the order in which the ticket is expected
  // to teach.
  for (const auto& entry : crafts) ids.emplace_back(entry.key());
  Hold("eis00001__", 10);
  // Marks all recipes but the first two as known, leaving exactly two to learn. Three tickets are
  // then refused as a whole, while two teach ids[0] and ids[1].
  Change([&](json::object& info) {
    json::array known;
    for (std::size_t i = 2; i < ids.size(); ++i) known.emplace_back(ids[i]);
    ObjectMember(info, "activities")["craftUnlocked"] = std::move(known);
  });
  const Reply tooMany = Call(alice, "craft_unlock", R"({"itemId": "eis00001__", "multiple": 3})");
  EXPECT_FALSE(tooMany.ok);
  EXPECT_EQ(tooMany.message, "not enough unlockable craft");
  const Reply learned = Call(alice, "craft_unlock", R"({"itemId": "eis00001__", "multiple": 2})");
  ASSERT_TRUE(learned.ok) << learned.message;
  EXPECT_EQ(learned.data.at("itemIds").at(0).as_string(), ids[0]);
  EXPECT_EQ(learned.data.at("itemIds").at(1).as_string(), ids[1]);
  // 10 - 2 = 8: the refused request for three took no ticket.
  EXPECT_EQ(Owned("eis00001__"), 8);
  const Reply none = Call(alice, "craft_unlock", R"({"itemId": "eis00001__", "multiple": 1})");
  EXPECT_EQ(none.message, "no unlockable craft");
  EXPECT_EQ(Owned("eis00001__"), 8);
  const Reply other = Call(alice, "craft_unlock", R"({"itemId": "mat00001__", "multiple": 1})");
  EXPECT_EQ(other.code, static_cast<int>(ReplyCode::Forbidden));
}

TEST_F(BagWorld, MarksChangeOnlyOwnedItems) {
  Hold("mat00001__", 2);
  // Leaves an entry with amount 0, so that marking is tried both on a spent item and, with
  // mat00003__, on one this test gave no entry.
  Hold("mat00002__", 0);
  const Reply marked =
      Call(alice, "player_mark_item", R"({"marks": [{"itemId": "mat00001__", "isFavorite": true, "isLocked": true}]})");
  ASSERT_TRUE(marked.ok) << marked.message;
  const json::object item = PlayerInfo(alice.UserId).at("items").at("mat00001__").as_object();
  EXPECT_TRUE(item.at("isFavorite").as_bool());
  EXPECT_TRUE(item.at("isLocked").as_bool());
  // Taken after the accepted mark, so the comparison covers the two refusals alone.
  const std::string before = Snapshot({alice.UserId});
  const Reply spent =
      Call(alice, "player_mark_item", R"({"marks": [{"itemId": "mat00002__", "isFavorite": true, "isLocked": false}]})");
  EXPECT_EQ(spent.code, static_cast<int>(ReplyCode::NotFound)) << "none left";
  const Reply never =
      Call(alice, "player_mark_item", R"({"marks": [{"itemId": "mat00003__", "isFavorite": true, "isLocked": false}]})");
  EXPECT_EQ(never.code, static_cast<int>(ReplyCode::NotFound));
  EXPECT_EQ(Snapshot({alice.UserId}), before);
}

}  // namespace
}  // namespace Lumaville::Server::test
