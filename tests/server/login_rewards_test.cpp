// The daily login board against the world: the next unclaimed reward once between two daily
// resets, paid into the wallet and recorded in the player's daily claims; every refusal leaves the
// player's records as they were. The selfie spots answer the spots of the world's rules active now.
#include <string>

#include <gtest/gtest.h>

#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

class LoginRewards : public WorldFixture {
 protected:
  LoginRewards() : alice(SignIn("alice-000001")) {}
  std::int64_t Coins() { return Wallet(alice.UserId).at("currency01").as_int64(); }
  static std::string Payload(const std::string& rewardId, const std::string& boardId = "rwd00001") {
    return R"({"rewardId":")" + rewardId + R"(","boardId":")" + boardId + R"("})";
  }
  boost::json::object Progress() {
    return PlayerInfo(alice.UserId).at("activities").at("dailyRewards").at("rwd00001").as_object();
  }
  gs::Session alice;
};

TEST_F(LoginRewards, TheNextRewardIsPaidOnceADayAndOfferedAgainAfterTheDailyReset) {
  const std::int64_t coins = Coins();
  const Reply first = Call(alice, "claim_daily_reward", Payload("rwd00001_01"));
  ASSERT_TRUE(first.ok) << first.message;
  EXPECT_EQ(Coins(), coins + 100);
  EXPECT_EQ(Progress().at("number").as_int64(), 1);
  EXPECT_EQ(Progress().at("claimed").as_int64(), 1);
  const boost::json::object& rewardSet = first.data.at("rewardSet").as_object();
  EXPECT_EQ(rewardSet.at("updatedWallet").at("currency01").as_int64(), coins + 100);
  EXPECT_EQ(rewardSet.at("dailyRewards").at("rwd00001").at("claimed").as_int64(), 1);
  EXPECT_EQ(first.data.at("playerInfo").at("activities").at("dailyRewards").at("rwd00001").at("number").as_int64(), 1);

  // A second claim the same day, even of the next reward, is refused with nothing changed.
  const std::string state = Snapshot({alice.UserId});
  const Reply again = Call(alice, "claim_daily_reward", Payload("rwd00001_02"));
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.code, static_cast<int>(ReplyCode::AlreadyDone));
  EXPECT_EQ(Snapshot({alice.UserId}), state);

  // After midnight (+07:00) the board offers its second reward.
  clock = kNoon + 12 * 3600 + 60;
  alice = SignIn("alice-000001");
  const Reply nextDay = Call(alice, "claim_daily_reward", Payload("rwd00001_02"));
  ASSERT_TRUE(nextDay.ok) << nextDay.message;
  EXPECT_EQ(Coins(), coins + 300);
  EXPECT_EQ(Progress().at("number").as_int64(), 2);
}

TEST_F(LoginRewards, RefusedClaimsGiveNothing) {
  struct Case {
    const char* name;
    std::string payload;
    ReplyCode code;
  };
  const Case cases[] = {
      {"not the next reward", Payload("rwd00001_02"), ReplyCode::Forbidden},
      {"an unknown reward", Payload("rwd00001_99"), ReplyCode::Forbidden},
      {"an unknown board", Payload("rwd00001_01", "rwd09999"), ReplyCode::NotFound},
      {"a board that is no login board", Payload("rwd00004_01", "rwd00004"), ReplyCode::NotFound},
      {"no board", R"({"rewardId":"rwd00001_01"})", ReplyCode::BadRequest},
      {"not JSON", "claim", ReplyCode::BadRequest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string state = Snapshot({alice.UserId});
    const Reply reply = Call(alice, "claim_daily_reward", c.payload);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.code, static_cast<int>(c.code));
    EXPECT_EQ(Snapshot({alice.UserId}), state);
  }
}

TEST_F(LoginRewards, TheSelfieSpotsAreThoseActiveNow) {
  const Reply now = Call(alice, "get_latest_selfie_point", "{}");
  ASSERT_TRUE(now.ok) << now.message;
  EXPECT_EQ(boost::json::serialize(now.data), R"(["fid00001__"])");
  // In 2020 the second spot of the rules was active too.
  clock = 1590000000;
  EXPECT_EQ(boost::json::serialize(Call(alice, "get_latest_selfie_point", "{}").data), R"(["fid00001__","fid00002__"])");
}

}  // namespace
}  // namespace Lumaville::Server::test
