// The login boards against the world: the next unclaimed reward once between two daily resets,
// paid into the wallet and the bag and recorded in the player's daily claims, the daily board
// starting again after its last entry and the weekly one each Monday; the online board by the
// day's played time; the event boards by their feature while their section runs; every refusal
// leaves the player's records as they were.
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

TEST_F(LoginRewards, TheOnlineBoardPaysInOrderWhatTheDaysSavedPlayedTimeReaches) {
  // The day's played time as the client saved it ("game"/"game").
  const auto savePlayed = [this](std::int64_t seconds, std::int64_t at) {
    std::vector<gs::StorageObjectWrite> writes(1);
    writes[0].Collection = "game";
    writes[0].Key = "game";
    writes[0].Value = boost::json::serialize(boost::json::object{{"playedTimeInSeconds", seconds}, {"lastPlayedTimeUpdate", IsoTime(at)}});
    server.AdminWriteStorage(alice.UserId, writes);
  };
  const auto claimed = [this] {
    return PlayerInfo(alice.UserId).at("activities").at("dailyRewards").at("rwd00004").at("claimed").as_int64();
  };
  struct Step {
    std::int64_t played;  // -1: as before
    const char* rewardId;
    ReplyCode code;       // Ok: paid
  };
  const Step steps[] = {
      {700, "rwd00004_01", ReplyCode::Ok},
      {-1, "rwd00004_02", ReplyCode::Forbidden},  // 700 of 1800 seconds
      {-1, "rwd00004_03", ReplyCode::Forbidden},  // not the next entry
      {5000, "rwd00004_02", ReplyCode::Ok},
      {-1, "rwd00004_03", ReplyCode::Ok},
      {-1, "rwd00004_03", ReplyCode::AlreadyDone},  // every entry of today is claimed
  };
  int i = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("step " + std::to_string(i++));
    if (step.played >= 0) savePlayed(step.played, clock);
    const std::string state = Snapshot({alice.UserId});
    const Reply reply = Call(alice, "claim_online_reward", Payload(step.rewardId, "rwd00004"));
    if (step.code == ReplyCode::Ok) {
      ASSERT_TRUE(reply.ok) << reply.message;
      EXPECT_EQ(reply.data.at("rewardSet").at("dailyRewards").at("rwd00004").at("claimed").as_int64(), claimed());
    } else {
      EXPECT_EQ(reply.code, static_cast<int>(step.code)) << reply.message;
      EXPECT_EQ(Snapshot({alice.UserId}), state);
    }
  }
  EXPECT_EQ(claimed(), 3);
  // The next day the count starts again, and yesterday's saved time counts for nothing.
  clock = kNoon + 86400;
  alice = SignIn("alice-000001");
  EXPECT_EQ(Call(alice, "claim_online_reward", Payload("rwd00004_01", "rwd00004")).code, static_cast<int>(ReplyCode::Forbidden));
  savePlayed(601, clock);
  EXPECT_TRUE(Call(alice, "claim_online_reward", Payload("rwd00004_01", "rwd00004")).ok);
  // The online procedure claims no board of another kind.
  EXPECT_EQ(Call(alice, "claim_online_reward", Payload("rwd00001_01")).code, static_cast<int>(ReplyCode::NotFound));
}

TEST_F(LoginRewards, EventBoardsAreClaimedByTheirFeatureOnlyWhileTheirSectionRuns) {
  // The seeded sections 15, 32, 40, 41 and 60 run from December 2026 to March 2027.
  constexpr std::int64_t kAfterTheEvents = kNoon + 120 * 86400;
  struct Case {
    const char* name;
    const char* procedure;
    const char* boardId;
    std::int64_t at;
    ReplyCode code;
  };
  const Case cases[] = {
      {"seven days, daily", "claim_daily_reward", "rwe00018", kNoon, ReplyCode::Ok},
      {"vip board", "claim_vip_reward", "rwe00015", kNoon, ReplyCode::Ok},
      {"season board, monthly", "claim_monthly_reward", "rwe00016", kNoon, ReplyCode::Ok},
      {"anniversary board", "claim_event_1year_reward", "rwe00005", kNoon, ReplyCode::Ok},
      {"a vip board through the daily claim", "claim_daily_reward", "rwe00015", kNoon, ReplyCode::NotFound},
      {"the festival has ended", "claim_daily_reward", "rwe00013", kAfterTheEvents, ReplyCode::Forbidden},
      {"the seven days have ended", "claim_daily_reward", "rwe00018", kAfterTheEvents, ReplyCode::Forbidden},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock = c.at;
    alice = SignIn("alice-000001");
    const std::string rewardId = std::string(c.boardId) + "_01";
    const std::string state = Snapshot({alice.UserId});
    const Reply reply = Call(alice, c.procedure, Payload(rewardId, c.boardId));
    if (c.code == ReplyCode::Ok) {
      ASSERT_TRUE(reply.ok) << reply.message;
      const boost::json::object progress =
          PlayerInfo(alice.UserId).at("activities").at("dailyRewards").at(c.boardId).as_object();
      EXPECT_EQ(progress.at("number").as_int64(), 1);
      EXPECT_EQ(progress.at("claimed").as_int64(), 1);
      // Once a game day.
      EXPECT_EQ(Call(alice, c.procedure, Payload(std::string(c.boardId) + "_02", c.boardId)).code,
                static_cast<int>(ReplyCode::AlreadyDone));
    } else {
      EXPECT_EQ(reply.code, static_cast<int>(c.code)) << reply.message;
      EXPECT_EQ(Snapshot({alice.UserId}), state);
    }
  }
}

TEST_F(LoginRewards, TheWeeklyCountStartsAgainAtTheFirstResetOfAWeek) {
  PlayerRecords records(server);
  boost::json::object info = records.Read(alice.UserId);
  ApplyDailyReset(info, kNoon);
  info["activities"].as_object()["dailyRewards"] = boost::json::object{
      {"rwd00002", boost::json::object{{"number", 3}, {"claimed", 1}, {"weekStart", WeekStart(kNoon)}}},
      {"rwd00003", boost::json::object{{"number", 3}, {"claimed", 1}}}};
  // Sunday's reset keeps the week's count; Monday's starts it again; the other boards keep theirs.
  EXPECT_FALSE(ApplyDailyReset(info, kNoon + 3600)) << "the same day";
  EXPECT_TRUE(ApplyDailyReset(info, kNoon + 86400));
  const boost::json::object& boards = info.at("activities").at("dailyRewards").as_object();
  EXPECT_EQ(boards.at("rwd00002").at("number").as_int64(), 0);
  EXPECT_EQ(boards.at("rwd00002").at("claimed").as_int64(), 0);
  EXPECT_EQ(boards.at("rwd00003").at("number").as_int64(), 3);
  EXPECT_EQ(boards.at("rwd00003").at("claimed").as_int64(), 0);
}

}  // namespace
}  // namespace Lumaville::Server::test

