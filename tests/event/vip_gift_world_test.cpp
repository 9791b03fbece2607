// The world's zone gift ("gift_vip"): the caller's day allowance from its running gift-zone skills,
// the receivers present with it in its match of that zone and channel, one gift each (by mail when the
// bag is full), the sender's reward and count; every refusal changes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "server/match_requests.hpp"
#include "server/player_records.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

// Zone and channel equal the defaults of Gift(), so a payload built without them targets this
// match. Change them together.
constexpr const char* kVipTown = R"({"segment":"System","zoneId":"zone_town01","channel":1})";

// Fixture with four accounts and one town match. The tests grant the skill and place players
// through the helpers, send "gift_vip", then read the stored records back, so they check what was
// saved and not only the reply.
class VipGiftWorldTest : public WorldFixture {
 protected:
  // A socket connection takes an event sink; this one drops the events, because the tests look
  // only at replies and records.
  struct NoSink final : gs::RealtimeSink {
    void Deliver(gs::RealtimeEvent) override {}
  };

  // Signs in and sets up all four players, but puts none of them in the match. Presence comes only
  // from Enter, so a test decides who can give or receive.
  VipGiftWorldTest()
      : alice(SignIn("alice-vipgift1")), bob(SignIn("bob-vipgift001")), carol(SignIn("carol-vipgift1")),
        dave(SignIn("dave-vipgift01")) {
    for (const gs::Session* s : {&alice, &bob, &carol, &dave}) world->SetUpAccount(s->UserId);
    town = CreateSegmentMatch(server, kVipTown);
  }
  // The join uses the session id of the new socket presence, not the user id. The presence is not
  // returned, so a test that needs to leave the match has to connect by itself.
  void Enter(const gs::Session& session, const std::string& matchId) {
    const gs::UserPresence self = server.SocketConnect(session, false, "en", std::make_shared<NoSink>());
    server.SocketJoinMatch(self.SessionId, matchId, {});
  }
  // The gift-zone skill (two gifts a day) running for the player.
  void GrantGiftZone(const std::string& userId) {
    PlayerRecords records(server);
    json::object info = records.Read(userId);
    // The window runs from a minute before the world's clock to a day after it, so the skill is
    // already active and doesn't end during a test.
    ObjectMember(ObjectMember(info, "activities"), "activeSkills")["skl_giftzone01"] =
        json::object{{"skillId", "skl_giftzone01"}, {"effectStartAt", IsoTime(clock - 60)}, {"effectEndAt", IsoTime(clock + 86400)}};
    records.Write(userId, info);
  }
  // Missing items, an unknown item and an entry of the wrong type all count as 0, so a test can
  // ask about a player who never had the item.
  std::int64_t Held(const std::string& userId, const std::string& itemId) {
    const json::object info = PlayerInfo(userId);
    const json::value* items = info.if_contains("items");
    if (!items || !items->is_object()) return 0;
    const json::value* item = items->as_object().if_contains(itemId);
    return item && item->is_object() ? IntMember(item->as_object(), "amount") : 0;
  }
  std::int64_t GiftsSent(const std::string& userId) {
    json::object info = PlayerInfo(userId);
    return IntMember(ObjectMember(info, "rewardCount"), "vipGift");
  }
  std::int64_t Mint(const std::string& userId) { return IntMember(Wallet(userId), "currency01"); }
  // The request's key is spelled "recivers" and must stay so here. An empty list still yields the
  // key with an empty array, which is the case of nobody to give to.
  static std::string Gift(const std::vector<std::string>& receivers, const std::string& zone = "zone_town01", int channel = 1) {
    json::array list;
    for (const std::string& r : receivers) list.emplace_back(r);
    return json::serialize(json::object{{"recivers", list}, {"zoneId", zone}, {"channel", channel}});
  }

  gs::Session alice, bob, carol, dave;
  std::string town;
};

TEST_F(VipGiftWorldTest, EveryReceiverInTheCallersChannelGetsOneGiftAndTheSenderItsRewardAndCount) {
  GrantGiftZone(alice.UserId);
  for (const gs::Session* s : {&alice, &bob, &carol}) Enter(*s, town);
  // Accounts may start with mint, so the reward is checked as a difference of 100.
  const std::int64_t mintBefore = Mint(alice.UserId);

  const Reply reply = Call(alice, "gift_vip", Gift({bob.UserId, carol.UserId}));
  ASSERT_TRUE(reply.ok) << reply.message;
  EXPECT_EQ(Held(bob.UserId, "con00035__"), 1);
  EXPECT_EQ(Held(carol.UserId, "con00035__"), 1);
  EXPECT_EQ(Held(alice.UserId, "con00035__"), 0) << "the sender gives, it does not receive";
  // One request with two receivers raises the sender's count by 1, not by 2.
  EXPECT_EQ(GiftsSent(alice.UserId), 1);
  EXPECT_EQ(Mint(alice.UserId), mintBefore + 100);
  EXPECT_EQ(reply.data.at("playerInfo").at("rewardCount").at("vipGift").as_int64(), 1) << "the answer carries the count";
}

TEST_F(VipGiftWorldTest, RefusalsChangeNothing) {
  GrantGiftZone(alice.UserId);
  for (const gs::Session* s : {&alice, &bob, &carol}) Enter(*s, town);
  // Same zone, other channel: Dave is present in the world but not with Alice. It also makes
  // channel 2 a real match in the row where Alice names it.
  const std::string elsewhere = CreateSegmentMatch(server, R"({"segment":"System","zoneId":"zone_town01","channel":2})");
  Enter(dave, elsewhere);
  struct Case {
    const char* what;
    const gs::Session* caller;
    std::string payload;
  };
  // Only Alice has the skill, so Bob's row fails for the missing privilege although Carol is with
  // him. In the row with Bob and Dave one absent receiver refuses the whole request, and Bob gets
  // nothing either.
  const std::vector<Case> cases = {
      {"nobody to give to", &alice, Gift({})},
      {"a receiver in another channel", &alice, Gift({bob.UserId, dave.UserId})},
      {"the sender as a receiver", &alice, Gift({alice.UserId})},
      {"a channel the sender is not in", &alice, Gift({bob.UserId}, "zone_town01", 2)},
      {"a zone the sender is not in", &alice, Gift({bob.UserId}, "zone_beach01", 1)},
      {"no gift-zone privilege", &bob, Gift({carol.UserId})},
      {"no payload", &alice, ""},
  };
  const std::vector<std::string> everyone{alice.UserId, bob.UserId, carol.UserId, dave.UserId};
  for (const Case& c : cases) {
    // Taken again for each row and over all four accounts, so a partial gift to any receiver would
    // show, not just a change to the caller.
    const std::string before = Snapshot(everyone);
    const Reply reply = Call(*c.caller, "gift_vip", c.payload);
    EXPECT_FALSE(reply.ok) << c.what;
    EXPECT_EQ(Snapshot(everyone), before) << c.what;
  }
}

TEST_F(VipGiftWorldTest, TheDaysAllowanceIsTheSkillsValueAndAFullBagGetsTheGiftByMail) {
  GrantGiftZone(alice.UserId);
  for (const gs::Session* s : {&alice, &bob, &carol}) Enter(*s, town);
  // Carol's bag is full: as many kinds held as the bag takes.
  {
    PlayerRecords records(server);
    json::object info = records.Read(carol.UserId);
    json::object& items = ObjectMember(info, "items");
    // Creates 100 different keys, from mat910000__ to mat910099__. None is the gift's own id, so
    // the gift can't stack on a held kind and needs a free place.
    for (int i = 0; i < 100; ++i) items["mat9" + std::to_string(10000 + i) + "__"] = json::object{{"amount", 1}};
    records.Write(carol.UserId, info);
  }
  const std::size_t mailsBefore = MailKeys(carol.UserId).size();
  // This request uses one of the two gifts of the day although it has two receivers. The next one
  // to Bob is the second and the one after it is refused, so the allowance counts requests, not
  // receivers.
  ASSERT_TRUE(Call(alice, "gift_vip", Gift({bob.UserId, carol.UserId})).ok);
  EXPECT_EQ(Held(carol.UserId, "con00035__"), 0);
  EXPECT_EQ(MailKeys(carol.UserId).size(), mailsBefore + 1) << "the gift waits in the mailbox";
  EXPECT_EQ(Held(bob.UserId, "con00035__"), 1);

  ASSERT_TRUE(Call(alice, "gift_vip", Gift({bob.UserId})).ok) << "the second of two";
  EXPECT_EQ(Held(bob.UserId, "con00035__"), 2) << "a gift stacks on what is held";
  const Reply third = Call(alice, "gift_vip", Gift({bob.UserId}));
  EXPECT_FALSE(third.ok) << "the skill grants two a day";
  EXPECT_EQ(Held(bob.UserId, "con00035__"), 2);
}

TEST_F(VipGiftWorldTest, AReceiverWhoLeftTheChannelIsNotThereAnyMore) {
  GrantGiftZone(alice.UserId);
  Enter(alice, town);
  // Connected by hand instead of through Enter, because leaving needs the session id of this
  // presence.
  const gs::UserPresence bobHere = server.SocketConnect(bob, false, "en", std::make_shared<NoSink>());
  server.SocketJoinMatch(bobHere.SessionId, town, {});
  // Bob leaves the match but his socket stays connected, so the refusal depends on presence in the
  // match and not on being online.
  server.SocketLeaveMatch(bobHere.SessionId, town);
  EXPECT_FALSE(Call(alice, "gift_vip", Gift({bob.UserId})).ok);
  // The refused request must not use up any of Alice's allowance.
  EXPECT_EQ(GiftsSent(alice.UserId), 0);
}

}  // namespace
}  // namespace Lumaville::Server::test
