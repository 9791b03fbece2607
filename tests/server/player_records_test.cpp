// The shared helpers of the procedures: the wallet's price, the game's day.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "server/player_records.hpp"
#include "server/reply.hpp"

namespace Lumaville::Server::test {
namespace {

// The table covers paying one or two currencies, including down to exactly 0, and three refusals:
// too little of one currency, a currency the wallet doesn't hold, and a negative price, which
// would otherwise add money.
TEST(PlayerRecordsWallet, APriceIsTakenWholeOrNotAtAll) {
  struct Case {
    const char* name;
    Amounts price;
    std::optional<ReplyCode> refused;
    const char* after;
  };
  // The third case is the one that proves "not at all": 10 of currency01 could be paid from 100,
  // but currency02 has 5 of the 6 asked, so currency01 must still read 100 afterwards.
  const Case cases[] = {
      {"one currency", {{"currency01", 30}}, std::nullopt, R"({"currency01":70,"currency02":5})"},
      {"two currencies", {{"currency01", 100}, {"currency02", 5}}, std::nullopt, R"({"currency01":0,"currency02":0})"},
      {"one currency short", {{"currency01", 10}, {"currency02", 6}}, ReplyCode::NotEnough,
       R"({"currency01":100,"currency02":5})"},
      {"a currency the wallet lacks", {{"currency03", 1}}, ReplyCode::NotEnough, R"({"currency01":100,"currency02":5})"},
      {"a price below 0", {{"currency01", -5}}, ReplyCode::BadRequest, R"({"currency01":100,"currency02":5})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, so what one price takes doesn't carry over into the next.
    boost::json::object wallet{{"currency01", 100}, {"currency02", 5}};
    try {
      TakeFromWallet(wallet, c.price);
      // Reached only when nothing was thrown, so a price that should have been refused fails here.
      EXPECT_FALSE(c.refused);
    } catch (const Refusal& refusal) {
      // Stops before the dereference below when a case that expected success is refused.
      ASSERT_TRUE(c.refused);
      EXPECT_EQ(refusal.Code(), *c.refused);
    }
    // Checked after success and refusal alike. The comparison is of text, so key order counts, a
    // spent currency stays as 0, and a refused currency03 must not appear.
    EXPECT_EQ(boost::json::serialize(wallet), c.after);
  }
}

TEST(PlayerRecordsDay, TheGamesDayStartsAtMidnightThaiTime) {
  // 2026-12-27 23:59:59 +07:00 and one second later.
  constexpr std::int64_t lastSecond = 1'798'390'799;
  EXPECT_EQ(NextDailyReset(lastSecond), lastSecond + 1);
  // At midnight itself the next reset is a full day away, not the current moment.
  EXPECT_EQ(NextDailyReset(lastSecond + 1), lastSecond + 1 + 24 * 3600);
  EXPECT_EQ(IsoTime(lastSecond + 1), "2026-12-28T00:00:00.0000000+07:00");
}

TEST(PlayerRecordsDay, TheDailyCountersStartAgainOnceTheResetTimeHasPassed) {
  // The record carries no reset time yet, so the first call counts as due.
  boost::json::object info{{"rewardCount", boost::json::object{{"popular", 3}, {"bindAccount", 1},
                                                               {"lastGiftUids", boost::json::array{"a"}}}}};
  constexpr std::int64_t noon = 1'798'347'600;
  EXPECT_TRUE(ApplyDailyReset(info, noon));
  const boost::json::object& counts = info.at("rewardCount").as_object();
  EXPECT_EQ(counts.at("popular").as_int64(), 0);
  EXPECT_EQ(counts.at("bindAccount").as_int64(), 1);
  EXPECT_FALSE(counts.contains("lastGiftUids"));
  info["rewardCount"].as_object()["popular"] = 2;
  // 13:00 of the same day: the 2 votes counted since the reset must survive.
  EXPECT_FALSE(ApplyDailyReset(info, noon + 3600));
  EXPECT_EQ(info.at("rewardCount").at("popular").as_int64(), 2);
  // Noon plus 12 hours is midnight exactly, and that moment already belongs to the new day.
  EXPECT_TRUE(ApplyDailyReset(info, noon + 12 * 3600));
  EXPECT_EQ(info.at("rewardCount").at("popular").as_int64(), 0);
}

TEST(PlayerRecordsMetadata, OtherPlayersReadTheSkillLogAndTheStaffFlags) {
  const boost::json::object info = boost::json::parse(R"({
    "isGameMaster": true,
    "activities": {"vipPoint": 40, "unlocked": ["x"],
                   "activeSkills": {"slot1": {"skillId": "skl_chat_gold", "effectStartAt": "2026-12-27T05:00:00Z",
                                              "effectEndAt": "2026-12-28T05:00:00Z"}}}
  })").as_object();
  const boost::json::object metadata = PlayerRecords::MetadataOf(info);
  EXPECT_EQ(metadata.at("isGameMaster"), true);
  // A flag the record lacks is left out rather than written as false.
  EXPECT_FALSE(metadata.contains("isCustomerService"));
  const boost::json::object& activity = metadata.at("activity").as_object();
  EXPECT_EQ(activity.at("vipPoint"), 40);
  EXPECT_EQ(activity.at("activeSkills"), info.at("activities").at("activeSkills"));
  EXPECT_FALSE(activity.contains("unlocked")) << "only what others read";

  // A record without a log gives none.
  const boost::json::object plain = PlayerRecords::MetadataOf(boost::json::parse(R"({"activities": {}})").as_object());
  // The activity object itself is still there, since at() would throw without it.
  EXPECT_FALSE(plain.at("activity").as_object().contains("activeSkills"));
}

}  // namespace
}  // namespace Lumaville::Server::test
