// The gathering minigames' rounds against the world: a fishing round takes one bait and needs its
// rod, a mining round takes stamina, the reward comes from the spot's table, and every refusal
// leaves the player's records as they were.
#include <set>
#include <string>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

class MinigameRounds : public WorldFixture {
 protected:
  MinigameRounds() : alice(SignIn("alice-000001")) {}

  boost::json::object Info() { return PlayerInfo(alice.UserId); }
  std::int64_t Owned(const std::string& itemId) {
    const boost::json::object info = Info();
    const boost::json::value* item = info.at("items").as_object().if_contains(itemId);
    return item ? IntMember(item->as_object(), "amount") : 0;
  }
  std::int64_t Stamina() { return IntMember(Info().at("stamina").as_object(), "stamina"); }
  void SetItem(const std::string& itemId, boost::json::object item) {
    PlayerRecords records(server);
    boost::json::object info = records.Read(alice.UserId);
    ObjectMember(info, "items")[itemId] = std::move(item);
    records.Write(alice.UserId, info);
  }
  void SetStamina(std::int64_t amount) {
    PlayerRecords records(server);
    boost::json::object info = records.Read(alice.UserId);
    ObjectMember(info, "stamina")["stamina"] = amount;
    records.Write(alice.UserId, info);
  }
  static std::string Payload(const std::string& spot, const std::string& equipment, const std::string& bait,
                             bool fever = false) {
    return boost::json::serialize(boost::json::object{
        {"groupId", ""}, {"spotId", spot}, {"equipmentId", equipment}, {"isFever", fever}, {"baitId", bait}});
  }
  // The one rewarded item of an answer.
  static std::string RewardOf(const Reply& reply) {
    const boost::json::object& items = reply.data.at("rewardSet").at("items").as_object();
    return items.empty() ? std::string() : std::string(items.begin()->key());
  }

  gs::Session alice;
};

TEST_F(MinigameRounds, AFishingRoundTakesOneBaitKeepsTheRodAndGivesAnItemOfItsTable) {
  SetItem("ctr00001__", boost::json::object{{"amount", 1}});
  SetItem("ccf00001__", boost::json::object{{"amount", 2}});
  const std::int64_t stamina = Stamina();
  const std::set<std::string> table{"mat00003__", "mat00002__", "mat00378__"};

  const Reply round = Call(alice, "do_minigame", Payload("fishing_01", "ctr00001__", "ccf00001__", true));
  ASSERT_TRUE(round.ok) << round.message;
  const std::string reward = RewardOf(round);
  EXPECT_TRUE(table.contains(reward)) << reward;
  EXPECT_EQ(Owned("ccf00001__"), 1);
  EXPECT_EQ(Owned("ctr00001__"), 1) << "the rod is not used up";
  EXPECT_EQ(Stamina(), stamina) << "a bait minigame takes no stamina";
  EXPECT_EQ(round.data.at("rewardSet").at("finalItems").at("ccf00001__").at("amount").as_int64(), 1);
  EXPECT_EQ(round.data.at("playerInfo").at("items").at("ccf00001__").at("amount").as_int64(), 1);

  ASSERT_TRUE(Call(alice, "do_minigame", Payload("fishing_01", "ctr00001__", "ccf00001__")).ok);
  EXPECT_EQ(Owned("ccf00001__"), 0);
  const Reply none = Call(alice, "do_minigame", Payload("fishing_01", "ctr00001__", "ccf00001__"));
  EXPECT_EQ(none.code, static_cast<int>(ReplyCode::NotEnough)) << "the last bait is gone";
}

TEST_F(MinigameRounds, AMiningRoundTakesItsStaminaAndRefusesWhenTooLittleIsLeft) {
  SetStamina(3);
  ASSERT_TRUE(Call(alice, "do_minigame", Payload("mining_02", "", "")).ok);
  EXPECT_EQ(Stamina(), 1);
  const std::string before = Snapshot({alice.UserId});
  const Reply tired = Call(alice, "do_minigame", Payload("mining_02", "", ""));
  EXPECT_EQ(tired.code, static_cast<int>(ReplyCode::NotEnough)) << tired.message;
  EXPECT_EQ(Snapshot({alice.UserId}), before);
}

TEST_F(MinigameRounds, RefusalsTakeNothing) {
  SetItem("ccf00001__", boost::json::object{{"amount", 2}});
  SetItem("ctr00001__", boost::json::object{{"amount", 1}, {"isLocked", true}});
  SetItem("mat00001__", boost::json::object{{"amount", 5}});
  const std::string before = Snapshot({alice.UserId});
  struct Case {
    const char* what;
    std::string payload;
    ReplyCode code;
  };
  const Case cases[] = {
      {"an unknown spot", Payload("fishing_99", "ctr00001__", "ccf00001__"), ReplyCode::NotFound},
      {"no spot", R"({"equipmentId":"ctr00001__","baitId":"ccf00001__"})", ReplyCode::BadRequest},
      {"a locked rod", Payload("fishing_01", "ctr00001__", "ccf00001__"), ReplyCode::Forbidden},
      {"no rod named", Payload("fishing_01", "", "ccf00001__"), ReplyCode::BadRequest},
      {"an item that is no rod", Payload("fishing_01", "mat00001__", "ccf00001__"), ReplyCode::BadRequest},
  };
  for (const Case& c : cases) {
    const Reply reply = Call(alice, "do_minigame", c.payload);
    EXPECT_FALSE(reply.ok) << c.what;
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << c.what << ": " << reply.message;
  }
  EXPECT_EQ(Snapshot({alice.UserId}), before);

  SetItem("ctr00001__", boost::json::object{{"amount", 1}});
  const std::string unlocked = Snapshot({alice.UserId});
  const Case baits[] = {
      {"an item that is no bait", Payload("fishing_01", "ctr00001__", "mat00001__"), ReplyCode::BadRequest},
      {"no bait named", Payload("fishing_01", "ctr00001__", ""), ReplyCode::BadRequest},
  };
  for (const Case& c : baits) {
    const Reply reply = Call(alice, "do_minigame", c.payload);
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << c.what << ": " << reply.message;
  }
  EXPECT_EQ(Snapshot({alice.UserId}), unlocked);
  SetItem("ctr00001__", boost::json::object{{"amount", 0}});
  const Reply noRod = Call(alice, "do_minigame", Payload("fishing_01", "ctr00001__", "ccf00001__"));
  EXPECT_EQ(noRod.code, static_cast<int>(ReplyCode::NotEnough)) << "a rod of amount 0 is not held";
}

TEST_F(MinigameRounds, ASplashTurnPaysOnlyInsideTheZonesWindowBothEndsIncluded) {
  const std::string payload = R"({"groupId":"","spotId":"songkran_01"})";
  // The zone's window: 2025-04-10 07:00 to 2025-04-20 07:00 (+07:00).
  const std::int64_t opens = 1744243200;
  const std::int64_t closes = 1745107200;
  struct Case {
    std::int64_t at;
    bool ok;
  };
  for (const Case c : {Case{opens - 1, false}, Case{opens, true}, Case{closes, true}, Case{closes + 1, false}}) {
    clock = c.at;
    const std::int64_t stamina = Stamina();
    const Reply turn = Call(alice, "event_songkran", payload);
    EXPECT_EQ(turn.ok, c.ok) << c.at << ": " << turn.message;
    if (c.ok) {
      EXPECT_FALSE(RewardOf(turn).empty());
      EXPECT_EQ(Stamina(), stamina - 1);
    } else {
      EXPECT_EQ(turn.code, static_cast<int>(ReplyCode::Forbidden));
      EXPECT_EQ(Stamina(), stamina);
    }
  }
  EXPECT_EQ(Call(alice, "event_songkran", R"({"spotId":"fishing_01"})").code, static_cast<int>(ReplyCode::NotFound))
      << "a spot without a window is no splash zone";
}

}  // namespace
}  // namespace Lumaville::Server::test
