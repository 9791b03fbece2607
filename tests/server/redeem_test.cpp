// Redeeming a code against the world: paid once per player, as typed, while it is valid; every
// refusal leaves the player's records as they were.
#include <string>

#include <gtest/gtest.h>

#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

// Redeems codes through Call and compares wallets, or whole snapshots for refusals, from before
// and after. The payout test uses alice and bob to show that the limit counts for each player
// separately. The validity test moves the shared clock around the ends of a code's period, without
// signing in again.
class Redeem : public WorldFixture {
 protected:
  Redeem() : alice(SignIn("alice-000001")), bob(SignIn("bob-00000001")) {}
  // Throws when the wallet lacks the currency or holds it as something other than a signed
  // integer, so a missing balance is not read as 0.
  std::int64_t Currency(const gs::Session& player, const char* name) {
    return Wallet(player.UserId).at(name).as_int64();
  }
  // The code is put into the JSON text unescaped, so it must not contain a quote or a backslash.
  static std::string Payload(const std::string& code) { return R"({"Code":")" + code + R"("})"; }
  gs::Session alice;
  gs::Session bob;
};

TEST_F(Redeem, ACodePaysEachPlayerOnce) {
  const std::int64_t coins = Currency(alice, "currency01");
  const std::int64_t moons = Currency(alice, "currency02");
  const Reply first = Call(alice, "redeem", Payload("LUMAWELCOME"));
  ASSERT_TRUE(first.ok) << first.message;
  EXPECT_TRUE(first.data.is_object() && first.data.as_object().empty()) << "the answer is {}";
  EXPECT_EQ(Currency(alice, "currency01"), coins + 500);
  EXPECT_EQ(Currency(alice, "currency02"), moons + 10);

  // Taken after the first payment, so an equal snapshot later means the second attempt paid
  // nothing.
  const std::string state = Snapshot({alice.UserId});
  const Reply again = Call(alice, "redeem", Payload("LUMAWELCOME"));
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.code, static_cast<int>(ReplyCode::AlreadyDone));
  EXPECT_EQ(Snapshot({alice.UserId}), state);

  // Another player still may.
  const std::int64_t bobCoins = Currency(bob, "currency01");
  EXPECT_TRUE(Call(bob, "redeem", Payload("LUMAWELCOME")).ok);
  EXPECT_EQ(Currency(bob, "currency01"), bobCoins + 500);
}

TEST_F(Redeem, RefusedCodesGiveNothing) {
  struct Case {
    const char* name;
    std::string payload;
    ReplyCode code;
  };
  // A code the world does not know is answered NotFound, while a known one outside its period is
  // Forbidden.
  const Case cases[] = {
      {"unknown", Payload("NOSUCHCODE"), ReplyCode::NotFound},
      {"expired", Payload("LUMA2020"), ReplyCode::Forbidden},
      {"not as typed: lower case", Payload("lumawelcome"), ReplyCode::NotFound},
      {"not as typed: a space", Payload("LUMAWELCOME "), ReplyCode::NotFound},
      {"no code", "{}", ReplyCode::BadRequest},
      {"a code that is not a text", R"({"Code":5})", ReplyCode::BadRequest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string state = Snapshot({alice.UserId});
    const Reply reply = Call(alice, "redeem", c.payload);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.code, static_cast<int>(c.code));
    EXPECT_EQ(Snapshot({alice.UserId}), state);
  }
}

TEST_F(Redeem, ACodeIsValidOnlyFromItsStartUntilItsEnd) {
  // LUMA2020 runs through the year 2020 (Unix 1577836800 to 1609459200).
  clock = 1577836799;
  // One second before the start is refused, and below so is the end itself: the start belongs to
  // the period and the end does not.
  EXPECT_EQ(Call(alice, "redeem", Payload("LUMA2020")).code, static_cast<int>(ReplyCode::Forbidden));
  clock = 1609459200;
  EXPECT_EQ(Call(alice, "redeem", Payload("LUMA2020")).code, static_cast<int>(ReplyCode::Forbidden));
  clock = 1577836800;
  // The paying case comes last, as a code already redeemed could be refused for that reason
  // instead of the clock.
  const std::int64_t moons = Currency(alice, "currency02");
  EXPECT_TRUE(Call(alice, "redeem", Payload("LUMA2020")).ok);
  EXPECT_EQ(Currency(alice, "currency02"), moons + 50);
}

}  // namespace
}  // namespace Lumaville::Server::test
