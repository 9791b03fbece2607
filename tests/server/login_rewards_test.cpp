// The login boards against the world: the next unclaimed reward once between two daily resets,
// paid into the wallet and the bag and recorded in the player's daily claims, the daily board
// starting again after its last entry and the weekly one each Monday; every refusal leaves the
// player's records as they were. The selfie spots answer the spots of the world's rules active now.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/reply.hpp"
#include "server/world_rules.hpp"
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

TEST_F(LoginRewards, TheBoardsPayTheirEntriesInOrderTheDailyWrapsAndTheWeeklyStartsOnMonday) {
  // The fixture's noon is a Sunday. Each day claims the daily, the weekly and the monthly board
  // (whose day-th entry is the next).
  struct Day {
    const char* daily;
    const char* weekly;  // "" : the board offers nothing that day
  };
  const std::vector<Day> days = {
      {"rwd00001_01", "rwd00002_01"},  // Sunday
      {"rwd00001_02", "rwd00002_01"},  // Monday: the weekly board starts again
      {"rwd00001_03", "rwd00002_02"}, {"rwd00001_04", "rwd00002_03"}, {"rwd00001_05", "rwd00002_04"},
      {"rwd00001_06", ""}, {"rwd00001_07", ""},
      {"rwd00001_01", ""},             // the daily board starts again after its last entry
      {"rwd00001_02", "rwd00002_01"},  // the next Monday
  };
  const std::int64_t items = [this] {
    const boost::json::object info = PlayerInfo(alice.UserId);
    const boost::json::value* held = info.contains("items") ? info.at("items").as_object().if_contains("ccf00001__") : nullptr;
    return held ? held->at("amount").as_int64() : 0;
  }();
  int day = 0;
  for (const Day& d : days) {
    SCOPED_TRACE("day " + std::to_string(day));
    clock = kNoon + day * 86400;
    alice = SignIn("alice-000001");
    const Reply daily = Call(alice, "claim_daily_reward", Payload(d.daily));
    EXPECT_TRUE(daily.ok) << daily.message;
    if (*d.weekly != 0) {
      const Reply weekly = Call(alice, "claim_weekly_reward", Payload(d.weekly, "rwd00002"));
      EXPECT_TRUE(weekly.ok) << weekly.message;
    } else {
      const std::string state = Snapshot({alice.UserId});
      EXPECT_FALSE(Call(alice, "claim_weekly_reward", Payload("rwd00002_04", "rwd00002")).ok);
      EXPECT_EQ(Snapshot({alice.UserId}), state);
    }
    const std::string monthlyId = std::string("rwd00003_") + (day < 9 ? "0" : "") + std::to_string(day + 1);
    const Reply monthly = Call(alice, "claim_monthly_reward", Payload(monthlyId, "rwd00003"));
    EXPECT_TRUE(monthly.ok) << monthly.message;
    if (day == 0) {
      EXPECT_EQ(monthly.data.at("rewardSet").at("items").at("ccf00001__").at("amount").as_int64(), 2) << "items are paid";
      EXPECT_EQ(PlayerInfo(alice.UserId).at("items").at("ccf00001__").at("amount").as_int64(), items + 2);
    }
    // A board of another kind is not claimed through this procedure.
    EXPECT_EQ(Call(alice, "claim_weekly_reward", Payload("rwd00001_01")).code, static_cast<int>(ReplyCode::NotFound));
    ++day;
  }
  // The monthly board past its last entry offers nothing, where the daily one would wrap.
  clock = kNoon + day * 86400;
  alice = SignIn("alice-000001");
  PlayerRecords records(server);
  boost::json::object info = records.Read(alice.UserId);
  info["activities"].as_object()["dailyRewards"].as_object()["rwd00003"].as_object()["number"] = 28;
  records.Write(alice.UserId, info);
  EXPECT_EQ(Call(alice, "claim_monthly_reward", Payload("rwd00003_01", "rwd00003")).code, static_cast<int>(ReplyCode::NotFound));
}

TEST_F(LoginRewards, TheTarotIsDrawnOnceADayAndStartsItsCardsSkill) {
  const std::vector<TarotCard>& cards = world->Rules().tarotCards;
  ASSERT_FALSE(cards.empty());
  for (int day = 0; day < 2; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    clock = kNoon + day * 86400;
    alice = SignIn("alice-000001");
    const Reply draw = Call(alice, "draw_tarot", "{}");
    ASSERT_TRUE(draw.ok) << draw.message;
    const std::string cardId(draw.data.at("tarotCardId").as_string());
    const auto card = std::find_if(cards.begin(), cards.end(), [&cardId](const TarotCard& c) { return c.id == cardId; });
    ASSERT_NE(card, cards.end()) << cardId;
    const boost::json::object info = PlayerInfo(alice.UserId);
    EXPECT_EQ(info.at("rewardCount").at("drawTarot").as_int64(), 1);
    const boost::json::object& skill = info.at("activities").at("activeSkills").at(card->skillId).as_object();
    EXPECT_EQ(skill.at("effectStartAt").as_string(), IsoTime(clock));
    EXPECT_EQ(skill.at("effectEndAt").as_string(), IsoTime(clock + 86400)) << "the seeded skills last a day";
    EXPECT_EQ(draw.data.at("rewardSet").at("finalItems").at(card->itemId).at("amount").as_int64(),
              info.at("items").at(card->itemId).at("amount").as_int64());
    EXPECT_EQ(draw.data.at("playerInfo").at("rewardCount").at("drawTarot").as_int64(), 1);

    // The same day the draw is refused and changes nothing.
    const std::string state = Snapshot({alice.UserId});
    const Reply again = Call(alice, "draw_tarot", "{}");
    EXPECT_EQ(again.code, static_cast<int>(ReplyCode::AlreadyDone));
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
