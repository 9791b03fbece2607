// The world's event achievements: the moon a purchase takes counts toward the spending steps (a
// refused purchase counts nothing), items bought count toward the collecting steps, and the pirate fight's community score, which the operator
// adds to, decides its five server-wide steps, each claimed once per player; a finished quest opens
// its detective case.
#include <gtest/gtest.h>

#include <string>

#include <boost/json.hpp>

#include "server/procedures/features.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

using EventAchievements = OnePlayerWorld;

std::int64_t Stat(const json::object& info, const std::string& key) {
  const json::value* quest = info.if_contains("quest");
  const json::value* stats = quest != nullptr && quest->is_object() ? quest->as_object().if_contains("achievementStats") : nullptr;
  return stats != nullptr && stats->is_object() ? IntMember(stats->as_object(), key) : 0;
}

TEST_F(EventAchievements, TheMoonAPurchaseTakesCountsTowardTheSpendingSteps) {
  Fund("currency02", 1000);
  EXPECT_FALSE(Call(alice, "bag_capacity_increase", R"({"count":100000})").ok);
  EXPECT_EQ(Stat(PlayerInfo(alice.UserId), "spend.currency02"), 0) << "a refusal counts nothing";
  EXPECT_FALSE(Call(alice, "achievement_claim", R"({"achievementId":"ach_evt_spend_001"})").ok);
  const Reply bought = Call(alice, "bag_capacity_increase", R"({"count":3})");
  ASSERT_TRUE(bought.ok) << bought.message;
  const std::int64_t spent = 1000 - IntMember(Wallet(alice.UserId), "currency02");
  ASSERT_GE(spent, 50);
  EXPECT_EQ(Stat(PlayerInfo(alice.UserId), "spend.currency02"), spent);
  EXPECT_EQ(Stat(bought.data.at("playerInfo").as_object(), "spend.currency02"), spent) << "the answer shows it";
  const std::int64_t mint = IntMember(Wallet(alice.UserId), "currency01");
  ASSERT_TRUE(Call(alice, "achievement_claim", R"({"achievementId":"ach_evt_spend_001"})").ok);
  EXPECT_EQ(IntMember(Wallet(alice.UserId), "currency01"), mint + 100);
  EXPECT_FALSE(Call(alice, "achievement_claim", R"({"achievementId":"ach_evt_spend_003"})").ok)
      << "a step whose previous one is not claimed";
}

// Items bought count toward the collecting steps as items given do, an item the answer's items
// also name once; a refused purchase counts nothing.
TEST_F(EventAchievements, ItemsBoughtOrGivenCountOnceTowardTheCollectingSteps) {
  Fund("currency01", 1000);
  const auto order = [](std::int64_t amount) {
    return json::serialize(json::object{
        {"shopId", "shop_general_00001"},
        {"items", json::array{json::object{{"itemId", "mat00001__"}, {"amount", amount}}}}});
  };
  EXPECT_FALSE(Call(alice, "purchase", order(100000)).ok);
  EXPECT_EQ(Stat(PlayerInfo(alice.UserId), "item.mat00001__"), 0) << "a refusal counts nothing";
  const Reply bought = Call(alice, "purchase", order(4));
  ASSERT_TRUE(bought.ok) << bought.message;
  EXPECT_EQ(Stat(PlayerInfo(alice.UserId), "item.mat00001__"), 4);
  EXPECT_EQ(Stat(bought.data.at("playerInfo").as_object(), "item.mat00001__"), 4) << "the answer shows it";
  EXPECT_FALSE(Call(alice, "achievement_claim", R"({"achievementId":"ach_growth_101"})").ok) << "4 of 5";

  // The mayor's quest hands out three planks, named in the answer's items and added to the bag.
  const Reply started = Call(alice, "quest_start",
                             R"({"questId":"qss0001","claimItems":[],"addKeyIds":["qss0001_accept02"]})");
  ASSERT_TRUE(started.ok) << started.message;
  ASSERT_TRUE(started.data.at("rewardSet").as_object().contains("items"));
  EXPECT_EQ(Stat(PlayerInfo(alice.UserId), "item.mat00001__"), 7);
  ASSERT_TRUE(Call(alice, "achievement_claim", R"({"achievementId":"ach_growth_101"})").ok);
}

// What the record got between two calls (written beside the procedures) is no gain of the call
// after it: the collecting steps count the purchases alone, however the calls before it found the
// record.
TEST_F(EventAchievements, ItemsTheRecordGotBetweenCallsCountNotTowardTheCollectingSteps) {
  Fund("currency01", 1000);
  const std::string order = json::serialize(json::object{
      {"shopId", "shop_general_00001"}, {"items", json::array{json::object{{"itemId", "mat00001__"}, {"amount", 2}}}}});
  ASSERT_TRUE(Call(alice, "purchase", order).ok);
  Hold("mat00001__", 12);
  ASSERT_TRUE(Call(alice, "now").ok);
  Hold("mat00001__", 20);
  const Reply bought = Call(alice, "purchase", order);
  ASSERT_TRUE(bought.ok) << bought.message;
  EXPECT_EQ(IntMember(PlayerInfo(alice.UserId).at("items").at("mat00001__").as_object(), "amount"), 22);
  EXPECT_EQ(Stat(PlayerInfo(alice.UserId), "item.mat00001__"), 4);
}

// A case of the detective board asks for one quest: finishing it (and only that) makes the case
// claimable, once; the wonderland collection counts the planks the quest hands out.
TEST_F(EventAchievements, AFinishedQuestOpensItsCaseAndThePlanksCountForTheCollection) {
  const auto claim = [this](const char* id) {
    return Call(alice, "achievement_claim", std::string(R"({"achievementId":")") + id + R"("})");
  };
  EXPECT_FALSE(claim("ach_evt_case_001").ok) << "the quest is not finished";
  const auto quest = [this](const char* procedure, const char* payload) {
    const Reply reply = Call(alice, procedure, payload);
    EXPECT_TRUE(reply.ok) << procedure << ": " << reply.message;
    return reply;
  };
  quest("quest_start", R"({"questId":"qss0001","claimItems":[],"addKeyIds":["qss0001_accept02"]})");
  EXPECT_EQ(Stat(PlayerInfo(alice.UserId), "quest.qss0001"), 0) << "started is not finished";
  ASSERT_TRUE(claim("ach_evt_wonder_003").ok) << "three planks handed out";
  EXPECT_FALSE(claim("ach_evt_wonder_004").ok);
  quest("quest_progress", R"({"questId":"qss0001","keyId":"qss0001_progress01"})");
  const Reply paid = quest("quest_reward", R"({"questId":"qss0001","claimItems":[],"addKeyIds":[],"removeKeyIds":[],)"
                                           R"("keyId":"qss0001_reward01","isFinishQuest":true})");
  EXPECT_EQ(Stat(paid.data.at("playerInfo").as_object(), "quest.qss0001"), 1) << "the answer shows it";
  // The reward set carries the raised stat too: the client merges its stats from there.
  EXPECT_EQ(paid.data.at("rewardSet").at("achievementStat").at("quest.qss0001").as_int64(), 1);
  const std::int64_t mint = IntMember(Wallet(alice.UserId), "currency01");
  const Reply claimed = claim("ach_evt_case_001");
  ASSERT_TRUE(claimed.ok) << claimed.message;
  EXPECT_EQ(IntMember(Wallet(alice.UserId), "currency01"), mint + 100);
  EXPECT_FALSE(claim("ach_evt_case_001").ok) << "once";
  EXPECT_FALSE(claim("ach_evt_case_002").ok) << "another quest's case";
}

TEST_F(EventAchievements, ThePirateFightsStepsFollowTheCommunityScore) {
  EXPECT_EQ(AddPirateFightScore(server, 1500), 1500);
  const auto claim = [this](const char* id) {
    return Call(alice, "server_achievement_claim", std::string(R"({"achievementId":")") + id + R"("})").ok;
  };
  EXPECT_TRUE(claim("sach_fightpirate_001"));
  EXPECT_FALSE(claim("sach_fightpirate_001")) << "once per player";
  EXPECT_FALSE(claim("sach_fightpirate_002"));
  EXPECT_EQ(AddPirateFightScore(server, 3500), 5000);
  for (const char* id : {"sach_fightpirate_002", "sach_fightpirate_003", "sach_fightpirate_004", "sach_fightpirate_005"}) {
    EXPECT_TRUE(claim(id)) << id;
  }
  EXPECT_EQ(AddPirateFightScore(server, -8000), 0) << "never below 0";
}

// The Christmas hand-in takes the section's decoration while section 13 runs: from its start to the
// second before its end, as the client's schedule counts it; at its end, the everyday decoration.
TEST_F(EventAchievements, TheHandInTakesTheSectionsDecorationUntilTheSectionEnds) {
  // Section 13 from 11:00 to 12:00 (kNoon) of the fixture's day.
  WriteSystemObject(server, "Static", "EventDatas",
                    json::object{{"datas", json::array{json::object{{"showUI", false},
                                                                    {"eventId", 13},
                                                                    {"subEventId", 13},
                                                                    {"startAt", "2026-12-27T11:00:00+07:00"},
                                                                    {"endAt", "2026-12-27T12:00:00+07:00"},
                                                                    {"sectionId", 13}}}}});
  struct Case {
    std::int64_t at;
    const char* taken;
  };
  const Case cases[] = {{kNoon - 3601, "mat00440__"},
                        {kNoon - 3600, "mat00553__"},
                        {kNoon - 1, "mat00553__"},
                        {kNoon, "mat00440__"},
                        {kNoon + 1, "mat00440__"}};
  for (const Case& c : cases) {
    Hold("mat00440__", 10);
    Hold("mat00553__", 10);
    clock = c.at;
    const Reply reply = Call(alice, "event_christmas_submit", R"({"count":1})");
    ASSERT_TRUE(reply.ok) << reply.message;
    const json::object items = PlayerInfo(alice.UserId).at("items").as_object();
    for (const char* itemId : {"mat00440__", "mat00553__"}) {
      EXPECT_EQ(IntMember(items.at(itemId).as_object(), "amount"), std::string(itemId) == c.taken ? 9 : 10)
          << itemId << " at " << c.at - kNoon;
    }
  }
}

}  // namespace
}  // namespace Lumaville::Server::test
