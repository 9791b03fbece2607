/*
 * Tests how a player's base level and job levels turn into progress ratios, events and experience
 * amounts. Init takes the base level with its experience and an optional map of job levels,
 * compares them with the state before, and raises events for what changed. The requirement for a
 * level comes from tables loaded into the game database, so the fixture loads these first. Some
 * queries also read the current career and base level straight from PlayerData, which the tests
 * set by hand.
 */
#include "player/level_and_exp.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "data/game_database.hpp"
#include "player/player_data.hpp"
#include "player_fixture.hpp"

namespace Lumaville::test {
namespace {

// Records each level event as a pair of level and ratio and counts the changes of unlocked
// careers, so tests can check how often something was raised as well as the values.
class LevelAndExpTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    // Levels 1..100 need 100 * level, except level 7 (1234) and level 8 (0).
    std::vector<std::uint32_t> requirements;
    for (std::uint32_t level = 1; level <= 100; ++level) requirements.push_back(100 * level);
    // The list starts at level 1, so index 6 is level 7 and index 7 is level 8. The uneven 1234
    // makes rounding visible, and the 0 stands for a level that asks for nothing.
    requirements[6] = 1234;
    requirements[7] = 0;
    LoadLevels(requirements);
    // Two careers share tier 1 and one has tier 2; the tier takes part in finding a job level's
    // requirement.
    LoadCareers({Career("car_0001", 1), Career("car_0002", 2), Career("car_0003", 1)});
    levels_.SubscribeOnBaseLevelAndExpUpdate([this](std::uint8_t level, float ratio) { events_.emplace_back(level, ratio); });
    levels_.OnUnlockedCareersChanged.Add([this] { ++careerChanges_; });
  }

  static CareerSkillData Career(const char* id, std::int32_t tier) {
    CareerSkillData career;
    career.careerId = id;
    career.tier = tier;
    return career;
  }

  // Builds the map in the order of the list; an id given twice would be set twice.
  static SharedTextMap<ExpData> Jobs(std::initializer_list<std::pair<const char*, ExpData>> entries) {
    auto map = std::make_shared<TextMap<ExpData>>();
    for (const auto& [id, exp] : entries) map->Set(id, exp);
    return map;
  }

  int careerChanges_ = 0;
  LevelAndExp levels_;
  std::vector<std::pair<std::uint8_t, float>> events_;
};

// The ratio belongs to the new level: 300 of the 600 that level 6 needs is 0.5. The levels skipped
// between 3 and 6 raise no events of their own.
TEST_F(LevelAndExpTest, LevelUpAcrossSeveralLevelsRaisesOneEventWithTheNewLevel) {
  levels_.Init(ExpData{3, 250}, nullptr);
  ASSERT_EQ(events_.size(), 1u);
  levels_.Init(ExpData{6, 300}, nullptr);  // three levels at once
  ASSERT_EQ(events_.size(), 2u);
  EXPECT_EQ(events_[1].first, 6);
  EXPECT_FLOAT_EQ(events_[1].second, 0.5f);
  EXPECT_EQ(levels_.Level(), 6);
  EXPECT_EQ(levels_.ExpAmount(), 300u);
}

TEST_F(LevelAndExpTest, EventsFollowChangesOfLevelOrExperienceOnly) {
  levels_.Init(ExpData{3, 30}, nullptr);
  levels_.Init(ExpData{3, 30}, nullptr);
  // The one event is from the first Init, which counts as a change from the initial state.
  EXPECT_EQ(events_.size(), 1u) << "the same level and experience raise nothing";
  levels_.Init(ExpData{3, 60}, nullptr);
  EXPECT_EQ(events_.size(), 2u) << "more experience in the same level raises one";
  // 60 of the 300 that level 3 needs.
  EXPECT_FLOAT_EQ(events_.back().second, 0.2f);
}

// At level 0 the given 999 is dropped and not kept for later, and the ratio is 0.
TEST_F(LevelAndExpTest, BaseLevelZeroClearsTheExperience) {
  levels_.Init(ExpData{0, 999}, nullptr);
  EXPECT_EQ(levels_.Level(), 0);
  EXPECT_EQ(levels_.ExpAmount(), 0u);
  EXPECT_FLOAT_EQ(levels_.GetRatioExpToNextLevel(), 0.0f);
}

// Both a requirement of 0, which would mean dividing by zero, and a level beyond the 100 loaded
// ones give a ratio of 0.
TEST_F(LevelAndExpTest, RatioIsZeroWithoutAUsableRequirement) {
  levels_.Init(ExpData{8, 10}, nullptr);  // requirement 0
  EXPECT_FLOAT_EQ(levels_.GetRatioExpToNextLevel(), 0.0f);
  levels_.Init(ExpData{200, 10}, nullptr);  // outside the table
  EXPECT_FLOAT_EQ(levels_.GetRatioExpToNextLevel(), 0.0f);
}

// Without job data the player has the start career with empty experience. The change event follows
// the number of careers and not their levels: it stays silent while there is one, and fires once
// when one becomes three.
TEST_F(LevelAndExpTest, JobLevelsDefaultToTheStartCareerAndUnlocksRefreshBadges) {
  levels_.Init(ExpData{1, 0}, nullptr);
  EXPECT_EQ(levels_.GetUnlockCareerIds(), std::vector<std::string>{"car_0001"});
  EXPECT_EQ(levels_.JobExpDataDict()->At("car_0001"), ExpData{});
  EXPECT_EQ(careerChanges_, 0);
  levels_.Init(ExpData{1, 0}, Jobs({{"car_0001", {2, 0}}}));
  EXPECT_EQ(careerChanges_, 0) << "same number of careers";
  levels_.Init(ExpData{1, 0}, Jobs({{"car_0001", {2, 5}}}));
  EXPECT_EQ(careerChanges_, 0) << "only experience changed";
  levels_.Init(ExpData{1, 0}, Jobs({{"car_0001", {20, 0}}, {"car_0002", {19, 0}}, {"car_0003", {20, 0}}}));
  EXPECT_EQ(careerChanges_, 1);
  // Careers that share level 20 are both listed, while the one at 19 is left out although its tier
  // is higher.
  EXPECT_EQ(levels_.GetMaxLeveledCareerIds(), (std::vector<std::string>{"car_0001", "car_0003"}));
}

// Bands are 50 levels wide, so 249 gives 4 and 250 gives 5. Levels below 0 and from 300 on fall
// back to band 0 and not to the nearest band.
TEST_F(LevelAndExpTest, LevelBands) {
  const std::vector<std::pair<int, int>> table = {{-1, 0}, {0, 0},   {1, 0},   {49, 0},  {50, 1},  {99, 1},
                                                  {100, 2}, {149, 2}, {150, 3}, {249, 4}, {250, 5}, {299, 5},
                                                  {300, 0}, {1000, 0}};
  for (const auto& [level, index] : table) EXPECT_EQ(LevelAndExp::GetLevelIndex(level), index) << level;
}

TEST_F(LevelAndExpTest, PercentOfTheCurrentRequirementRoundsDown) {
  PlayerData::PlayerInfo.BaseLevel = ExpData{7, 0};
  // A tenth of 1234 is 123.4, cut to 123. Init has not run yet: the base level is read from
  // PlayerData.
  EXPECT_EQ(levels_.GetCurrentLevelBaseExpByPercent(0.1f), 123);
  PlayerData::PlayerInfo.Career = "car_0002";
  levels_.Init(ExpData{7, 0}, Jobs({{"car_0002", {4, 0}}}));
  EXPECT_EQ(levels_.GetCurrentLevelJobExpByPercent(0.5f), 20);
  PlayerData::PlayerInfo.Career = "car_0009";
  EXPECT_EQ(levels_.GetCurrentLevelJobExpByPercent(0.5f), 0) << "a career without job levels gives 0";
  PlayerData::PlayerInfo.Career = "car_0003";
  levels_.Init(ExpData{7, 0}, Jobs({{"car_0003", {4, 0}}}));
  // Empties the database while the job level stays set, so it comes last: the checks above need
  // the tables.
  GameDatabase::ResetForTests();
  EXPECT_EQ(levels_.GetCurrentLevelJobExpByPercent(0.5f), 0) << "no career record, no tier, no requirement";
  EXPECT_EQ(levels_.GetCurrentLevelBaseExpByPercent(0.5f), 0) << "no level table, no requirement";
}

// The player as the client loads it: the record through the update pipeline, the requirement from
// the level table the game ships (level 3 needs 900, level 9 needs 8100, the top level 10 nothing).
TEST_F(PlayerFixture, TheLoadedPlayersLevelRatioComesFromTheShippedLevelTable) {
  LoadShippedLevels();
  std::vector<float> shown;
  // Subscribes before the first update, so that the first loaded level is recorded too.
  PlayerData::LevelAndExp.SubscribeOnBaseLevelAndExpUpdate([&shown](std::uint8_t, float ratio) { shown.push_back(ratio); });
  ASSERT_TRUE(PlayerData::UpdatePlayerInfoDataAll(Parse<PlayerInfo>(R"({"baseLevel": {"level": 3, "exp": 225}})")));
  EXPECT_EQ(PlayerData::LevelAndExp.Level(), 3);
  EXPECT_FLOAT_EQ(PlayerData::LevelAndExp.GetRatioExpToNextLevel(), 0.25f);
  ASSERT_TRUE(PlayerData::UpdatePlayerInfoDataAll(Parse<PlayerInfo>(R"({"baseLevel": {"level": 9, "exp": 2025}})")));
  EXPECT_FLOAT_EQ(PlayerData::LevelAndExp.GetRatioExpToNextLevel(), 2025.0f / 8100.0f);
  // 225 of 900 and 2025 of 8100 are both 0.25, yet two entries are expected, because the level
  // changed.
  EXPECT_EQ(shown, (std::vector<float>{0.25f, 2025.0f / 8100.0f})) << "the level bar is told the same ratios";
  PlayerData::PlayerInfo.BaseLevel = ExpData{9, 0};
  // A tenth of the 8100 for level 9.
  EXPECT_EQ(PlayerData::LevelAndExp.GetCurrentLevelBaseExpByPercent(0.1f), 810);
  ASSERT_TRUE(PlayerData::UpdatePlayerInfoDataAll(Parse<PlayerInfo>(R"({"baseLevel": {"level": 10, "exp": 2025}})")));
  EXPECT_FLOAT_EQ(PlayerData::LevelAndExp.GetRatioExpToNextLevel(), 0.0f) << "the top level asks for nothing";
}

}  // namespace
}  // namespace Lumaville::test
