// The world's event achievements: the moon a purchase takes counts toward the spending steps (a
// refused purchase counts nothing), and the pirate fight's community score, which the operator
// adds to, decides its five server-wide steps, each claimed once per player.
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

}  // namespace
}  // namespace Lumaville::Server::test
