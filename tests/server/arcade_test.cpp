// The arcade games' score claims against the world: a claim takes one ticket of its game and pays
// the tier its score reaches, the same claim again answers the first answer, and every refusal
// leaves the player's records as they were.
#include <string>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "base/date_time.hpp"
#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

// Plays one account against the arcade procedure. The fixture's clock supplies the time of a play,
// which is part of what identifies a claim.
class ArcadeClaims : public WorldFixture {
 protected:
  ArcadeClaims() : alice(SignIn("alice-000001")) {}

  std::int64_t Owned(const std::string& itemId) {
    const boost::json::object info = PlayerInfo(alice.UserId);
    const boost::json::value* item = info.at("items").as_object().if_contains(itemId);
    // An item missing from the record counts as 0, so callers need not tell an absent stack from
    // an empty one.
    return item ? IntMember(item->as_object(), "amount") : 0;
  }
  std::int64_t Coins() { return IntMember(Wallet(alice.UserId), "currency01"); }
  void SetTicket(const std::string& itemId, boost::json::object item) {
    PlayerRecords records(server);
    boost::json::object info = records.Read(alice.UserId);
    // Replaces the whole item, so a lock or rent end from an earlier call is gone unless it is
    // given again.
    ObjectMember(info, "items")[itemId] = std::move(item);
    records.Write(alice.UserId, info);
  }
  static std::string Payload(const std::string& game, std::int64_t point, const std::string& at) {
    return boost::json::serialize(boost::json::object{{"arcadeId", game}, {"point", point}, {"at", at}});
  }
  // The offset is in seconds. Tests use it to make a claim a different play, or to place a time in
  // the future or the past.
  std::string Now(std::int64_t offset = 0) { return IsoTime(clock + offset); }

  gs::Session alice;
};

TEST_F(ArcadeClaims, AClaimTakesOneTicketAndPaysTheTierItsScoreReaches) {
  ASSERT_EQ(Owned("mat00277__"), 3) << "a new account holds three of each ticket";
  ASSERT_EQ(Owned("mat00443__"), 3);
  const std::int64_t coins = Coins();

  // 99 is one point short of the lowest paid tier. The play still costs its ticket.
  const Reply low = Call(alice, "claim_arcade_reward", Payload("ard00001", 99, Now()));
  ASSERT_TRUE(low.ok) << low.message;
  EXPECT_EQ(Owned("mat00277__"), 2);
  EXPECT_EQ(Coins(), coins) << "below 100 nothing is paid";

  // The time is one second later, which makes this a new play. 510 is the highest score this game
  // accepts: 511 is refused further down.
  const Reply high = Call(alice, "claim_arcade_reward", Payload("ard00001", 510, Now(1)));
  ASSERT_TRUE(high.ok) << high.message;
  EXPECT_EQ(Owned("mat00277__"), 1);
  EXPECT_GT(Coins(), coins);
  EXPECT_TRUE(high.data.at("rewardSet").is_object());
  EXPECT_EQ(high.data.at("playerInfo").at("items").at("mat00277__").at("amount").as_int64(), 1);
  // finalItems holds totals, not differences: two tickets less one is 1, the same as in
  // playerInfo.
  EXPECT_EQ(high.data.at("rewardSet").at("finalItems").at("mat00277__").at("amount").as_int64(), 1)
      << "the answer carries the ticket's new total";

  // The golden games take their own ticket.
  ASSERT_TRUE(Call(alice, "claim_arcade_reward", Payload("ard00006", 2500, Now(2))).ok);
  EXPECT_EQ(Owned("mat00443__"), 2);
  EXPECT_EQ(Owned("mat00277__"), 1);
}

TEST_F(ArcadeClaims, TheSameClaimAgainGetsTheFirstAnswerAndTakesNothing) {
  // Kept in a variable so the second claim repeats the first exactly.
  const std::string at = Now();
  const Reply first = Call(alice, "claim_arcade_reward", Payload("ard00002", 300, at));
  ASSERT_TRUE(first.ok) << first.message;
  const std::string after = Snapshot({alice.UserId});
  const Reply again = Call(alice, "claim_arcade_reward", Payload("ard00002", 300, at));
  ASSERT_TRUE(again.ok) << again.message;
  // The replies are compared as text, so the repeat has to return the stored first answer and not
  // one worked out anew.
  EXPECT_EQ(boost::json::serialize(again.data), boost::json::serialize(first.data));
  EXPECT_EQ(Snapshot({alice.UserId}), after);
  // The same instant written at another offset is the same play.
  const std::string utc = lv::DateTimeOffset::FromUnixTimeSeconds(clock).ToIsoString();
  // Makes sure the two texts really differ. If they were equal, the next claim would just repeat
  // the check above.
  ASSERT_NE(utc, at);
  const Reply inUtc = Call(alice, "claim_arcade_reward", Payload("ard00002", 300, utc));
  ASSERT_TRUE(inUtc.ok) << inUtc.message;
  EXPECT_EQ(boost::json::serialize(inUtc.data), boost::json::serialize(first.data));
  EXPECT_EQ(Snapshot({alice.UserId}), after);
  // Another time is another play.
  ASSERT_TRUE(Call(alice, "claim_arcade_reward", Payload("ard00002", 300, Now(5))).ok);
  // Four claims were sent but they are two plays, so 3 tickets less 2 leave 1.
  EXPECT_EQ(Owned("mat00277__"), 1);
}

TEST_F(ArcadeClaims, ARentedTicketPlaysWhileItsRentRuns) {
  // The stack is empty and the rent has an hour to run, so the rent alone must let the claim
  // through.
  SetTicket("mat00277__", boost::json::object{{"amount", 0}, {"rentEndAt", Now(3600)}});
  ASSERT_TRUE(Call(alice, "claim_arcade_reward", Payload("ard00003", 200, Now())).ok);
  EXPECT_EQ(Owned("mat00277__"), 0) << "a rented stack of 0 stays at 0";
  // The rent ended one second ago, which leaves an empty stack with nothing to play on.
  SetTicket("mat00277__", boost::json::object{{"amount", 0}, {"rentEndAt", Now(-1)}});
  // The play time differs from the claim above on purpose: the same game, score and time would
  // count as a repeat and get the first answer.
  const Reply expired = Call(alice, "claim_arcade_reward", Payload("ard00003", 200, Now(1)));
  EXPECT_FALSE(expired.ok);
  EXPECT_EQ(expired.code, static_cast<int>(ReplyCode::NotEnough));
}

TEST_F(ArcadeClaims, RefusalsTakeNothing) {
  // Two tickets are there but locked, so the claim for ard00005 is refused as forbidden and not
  // for want of tickets.
  SetTicket("mat00443__", boost::json::object{{"amount", 2}, {"isLocked", true}});
  const std::string before = Snapshot({alice.UserId});
  struct Case {
    std::string payload;
    ReplyCode code;
  };
  // The bounds are tried from just outside: 511 is one above the top score, -1 one below zero, and
  // the time lies 61 seconds ahead of the clock. A score sent as text is refused, not converted.
  const Case cases[] = {
      {Payload("ard00009", 10, Now()), ReplyCode::NotFound},
      {Payload("ard00001", 511, Now()), ReplyCode::BadRequest},
      {Payload("ard00001", -1, Now()), ReplyCode::BadRequest},
      {Payload("ard00001", 10, Now(61)), ReplyCode::BadRequest},
      {Payload("ard00001", 10, "yesterday"), ReplyCode::BadRequest},
      {R"({"arcadeId":"ard00001","point":"10","at":")" + Now() + R"("})", ReplyCode::BadRequest},
      {R"({"point":10})", ReplyCode::BadRequest},
      {Payload("ard00005", 10, Now()), ReplyCode::Forbidden},  // its ticket is locked
  };
  for (const Case& c : cases) {
    const Reply reply = Call(alice, "claim_arcade_reward", c.payload);
    EXPECT_FALSE(reply.ok) << c.payload;
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << c.payload << ": " << reply.message;
  }
  // Alice still has tickets for ard00001 throughout, so a refusal that took one would show up
  // here.
  EXPECT_EQ(Snapshot({alice.UserId}), before);

  // An empty stack without a rent end is the plain case of no ticket, and it gets the same code as
  // an expired rent.
  SetTicket("mat00277__", boost::json::object{{"amount", 0}});
  const Reply none = Call(alice, "claim_arcade_reward", Payload("ard00001", 10, Now()));
  EXPECT_EQ(none.code, static_cast<int>(ReplyCode::NotEnough));
}

}  // namespace
}  // namespace Lumaville::Server::test
