// The VIP gift pass of the moon store ("purchase_package" vipgift001): the gift-zone skill runs from
// the purchase to the next daily reset, the zone gift works while it runs, the pass is not sold
// again while it runs, and after the reset the gift is refused until a new pass is bought.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include <boost/json.hpp>

#include "server/match_requests.hpp"
#include "server/player_records.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

class VipGiftPassWorldTest : public WorldFixture {
 protected:
  struct PassNoSink final : gs::RealtimeSink {
    void Deliver(gs::RealtimeEvent) override {}
  };

  VipGiftPassWorldTest() : alice(SignIn("alice-vippass1")), bob(SignIn("bob-vippass01")) {
    for (const gs::Session* s : {&alice, &bob}) world->SetUpAccount(s->UserId);
    town = CreateSegmentMatch(server, R"({"segment":"System","zoneId":"zone_town01","channel":1})");
    json::object wallet = Wallet(alice.UserId);
    wallet["currency02"] = 1000;
    PlayerRecords(server).WriteWallet(alice.UserId, wallet);
  }
  void Enter(const gs::Session& session) {
    const gs::UserPresence self = server.SocketConnect(session, false, "en", std::make_shared<PassNoSink>());
    server.SocketJoinMatch(self.SessionId, town, {});
  }
  Reply BuyPass() { return Call(alice, "purchase_package", R"({"shopId":"moon003","packId":"vipgift001","amount":1})"); }
  Reply GiftBob() {
    return Call(alice, "gift_vip",
                json::serialize(json::object{{"recivers", json::array{json::value(bob.UserId)}}, {"zoneId", "zone_town01"}, {"channel", 1}}));
  }
  std::int64_t Moon() { return IntMember(Wallet(alice.UserId), "currency02"); }
  // The pass's skill in the log: its end, or 0 when it is not there.
  std::string PassEnd() {
    json::object info = PlayerInfo(alice.UserId);
    const json::value* entry = ObjectMember(ObjectMember(info, "activities"), "activeSkills").if_contains("skl_giftzone01");
    return entry && entry->is_object() ? TextMember(entry->as_object(), "effectEndAt") : std::string();
  }

  gs::Session alice, bob;
  std::string town;
};

TEST_F(VipGiftPassWorldTest, ThePassRunsTheGiftZoneSkillUntilTheDayEndsAndIsNotSoldAgainMeanwhile) {
  Enter(alice);
  Enter(bob);
  EXPECT_FALSE(GiftBob().ok) << "no gift-zone privilege before the pass";

  const Reply bought = BuyPass();
  ASSERT_TRUE(bought.ok) << bought.message;
  EXPECT_EQ(Moon(), 1000 - 80);
  EXPECT_EQ(PassEnd(), IsoTime(NextDailyReset(clock))) << "the skill runs until the next reset";

  const std::int64_t moonAfterPass = Moon();
  EXPECT_FALSE(BuyPass().ok) << "not sold while its skill runs";
  EXPECT_EQ(Moon(), moonAfterPass) << "a refused purchase takes nothing";

  // The skill's value: two gifts a day.
  EXPECT_TRUE(GiftBob().ok);
  EXPECT_TRUE(GiftBob().ok);
  EXPECT_FALSE(GiftBob().ok) << "the day's allowance is spent";

  // After the reset the skill has ended: no gift until a new pass, which is then sold again.
  clock = NextDailyReset(clock) + 60;
  alice = SignIn("alice-vippass1");
  EXPECT_FALSE(GiftBob().ok) << "the pass ended with the day";
  ASSERT_TRUE(BuyPass().ok);
  EXPECT_TRUE(GiftBob().ok);
}

}  // namespace
}  // namespace Lumaville::Server::test
