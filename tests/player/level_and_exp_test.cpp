#include "player/level_and_exp.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "player_fixture.hpp"

namespace Lumaville::test {
namespace {

// Level requirements 100 * level; job levels 10 * level; the maximum job level 5.
class TableMasterData : public IPlayerMasterData {
 public:
  std::optional<std::uint32_t> GetBaseLevelRequirement(std::int32_t level) const override {
    if (level == 7) return 1234u;
    if (level == 8) return 0u;
    if (level < 1 || level > 100) return std::nullopt;
    return static_cast<std::uint32_t>(100 * level);
  }
  std::optional<std::uint32_t> GetJobLevelRequirement(std::string_view, std::int32_t level) const override {
    return static_cast<std::uint32_t>(10 * level);
  }
  std::int32_t MaxJobLevel() const override { return 5; }
};

class BadgeCounter : public IBadgeNotifier {
 public:
  void RefreshCareerAndWorkBoardBadges() override { ++careerRefreshes; }
  int careerRefreshes = 0;
};

class LevelAndExpTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    PlayerServices::SetMasterData(std::make_shared<TableMasterData>());
    PlayerServices::SetBadges(badges_);
    levels_.SubscribeOnBaseLevelAndExpUpdate([this](std::uint8_t level, float ratio) { events_.emplace_back(level, ratio); });
  }

  static SharedTextMap<ExpData> Jobs(std::initializer_list<std::pair<const char*, ExpData>> entries) {
    auto map = std::make_shared<TextMap<ExpData>>();
    for (const auto& [id, exp] : entries) map->Set(id, exp);
    return map;
  }

  std::shared_ptr<BadgeCounter> badges_ = std::make_shared<BadgeCounter>();
  LevelAndExp levels_;
  std::vector<std::pair<std::uint8_t, float>> events_;
};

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
  EXPECT_EQ(events_.size(), 1u) << "the same level and experience raise nothing";
  levels_.Init(ExpData{3, 60}, nullptr);
  EXPECT_EQ(events_.size(), 2u) << "more experience in the same level raises one";
  EXPECT_FLOAT_EQ(events_.back().second, 0.2f);
}

TEST_F(LevelAndExpTest, BaseLevelZeroClearsTheExperience) {
  levels_.Init(ExpData{0, 999}, nullptr);
  EXPECT_EQ(levels_.Level(), 0);
  EXPECT_EQ(levels_.ExpAmount(), 0u);
  EXPECT_FLOAT_EQ(levels_.GetRatioExpToNextLevel(), 0.0f);
}

TEST_F(LevelAndExpTest, RatioIsZeroWithoutAUsableRequirement) {
  levels_.Init(ExpData{8, 10}, nullptr);  // requirement 0
  EXPECT_FLOAT_EQ(levels_.GetRatioExpToNextLevel(), 0.0f);
  levels_.Init(ExpData{200, 10}, nullptr);  // outside the table
  EXPECT_FLOAT_EQ(levels_.GetRatioExpToNextLevel(), 0.0f);
}

TEST_F(LevelAndExpTest, JobLevelsDefaultToTheStartCareerAndUnlocksRefreshBadges) {
  levels_.Init(ExpData{1, 0}, nullptr);
  EXPECT_EQ(levels_.GetUnlockCareerIds(), std::vector<std::string>{"car_0001"});
  EXPECT_EQ(levels_.JobExpDataDict()->At("car_0001"), ExpData{});
  EXPECT_EQ(badges_->careerRefreshes, 0);
  levels_.Init(ExpData{1, 0}, Jobs({{"car_0001", {2, 0}}}));
  EXPECT_EQ(badges_->careerRefreshes, 0) << "same number of careers";
  levels_.Init(ExpData{1, 0}, Jobs({{"car_0001", {2, 5}}}));
  EXPECT_EQ(badges_->careerRefreshes, 0) << "only experience changed";
  levels_.Init(ExpData{1, 0}, Jobs({{"car_0001", {5, 0}}, {"car_0002", {1, 0}}, {"car_0003", {5, 0}}}));
  EXPECT_EQ(badges_->careerRefreshes, 1);
  EXPECT_EQ(levels_.GetMaxLeveledCareerIds(), (std::vector<std::string>{"car_0001", "car_0003"}));
}

TEST_F(LevelAndExpTest, LevelBands) {
  const std::vector<std::pair<int, int>> table = {{-1, 0}, {0, 0},   {1, 0},   {49, 0},  {50, 1},  {99, 1},
                                                  {100, 2}, {149, 2}, {150, 3}, {249, 4}, {250, 5}, {299, 5},
                                                  {300, 0}, {1000, 0}};
  for (const auto& [level, index] : table) EXPECT_EQ(LevelAndExp::GetLevelIndex(level), index) << level;
}

TEST_F(LevelAndExpTest, PercentOfTheCurrentRequirementRoundsDown) {
  PlayerData::PlayerInfo.BaseLevel = ExpData{7, 0};
  EXPECT_EQ(levels_.GetCurrentLevelBaseExpByPercent(0.1f), 123);
  PlayerData::PlayerInfo.Career = "car_0002";
  levels_.Init(ExpData{7, 0}, Jobs({{"car_0002", {4, 0}}}));
  EXPECT_EQ(levels_.GetCurrentLevelJobExpByPercent(0.5f), 20);
  PlayerData::PlayerInfo.Career = "car_0009";
  EXPECT_EQ(levels_.GetCurrentLevelJobExpByPercent(0.5f), 0) << "a career without job levels gives 0";
}

}  // namespace
}  // namespace Lumaville::test
