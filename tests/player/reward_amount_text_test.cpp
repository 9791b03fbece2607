// The amount text of each reward kind: percent kinds as exp of the player's current level in the
// short format whatever was asked, rentable items as a duration, everything else as a currency
// amount in the short or the whole-number format.
#include "player/reward_amount_text.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/localization_hooks.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "player/player_data.hpp"
#include "player_fixture.hpp"

namespace Lumaville::test {
namespace {

class RewardAmountTextTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    // Base levels need 1000 * level exp (level 10: 10,000); job levels 4000 * level (level 4: 16,000).
    std::vector<std::uint32_t> base;
    for (std::uint32_t level = 1; level <= 20; ++level) base.push_back(1000 * level);
    LoadLevels(base, 4000);
    CareerSkillData career;
    career.careerId = "car_0002";
    career.tier = 1;
    LoadCareers({career});
    LocalizationHooks::SetTextLookup([](std::string_view key) { return std::string(key); });
    auto jobs = std::make_shared<TextMap<ExpData>>();
    jobs->Set("car_0002", ExpData{4, 0});
    PlayerData::PlayerInfo.BaseLevel = ExpData{10, 0};
    PlayerData::PlayerInfo.Career = "car_0002";
    PlayerData::LevelAndExp.Init(ExpData{10, 0}, jobs);

    // A rentable item: one day per unit.
    ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
    auto map = std::make_shared<ItemDataContainer::ItemDataMap>(*items.ItemDataDict());
    RawItemData rented;
    rented.itemId = "csm00009__";
    rented.masterItem.categoryId = "csm";
    rented.masterItem.rentDurationSeconds = 86400;
    map->Set(rented.itemId, rented);
    ASSERT_TRUE(items.ReadItemDataStorageData(*map));
  }
  void TearDown() override {
    LocalizationHooks::ResetForTests();
    PlayerFixture::TearDown();
  }
};

TEST_F(RewardAmountTextTest, TheAmountTextOfEachKind) {
  struct Case {
    std::string key;
    std::int64_t amount;
    std::string full;   // GetAmountText(false)
    std::string shortText;  // GetAmountText(true)
  };
  const std::string oneDay = TimeUtils::GetDurationText(lv::TimeSpan::FromDays(1), false);
  const std::string twoDays = TimeUtils::GetDurationText(lv::TimeSpan::FromDays(2), false);
  const std::vector<Case> cases = {
      // A quarter of the current job level's 16,000 exp; short even when the full form is asked.
      {"job-lv-micro", 250000, "4K", "4K"},
      {"base-lv-micro", 250000, "2.5K", "2.5K"},
      {"base-lv-micro", 1000000, "10K", "10K"},
      {"base-lv-micro", 50000, "500", "500"},
      {"csm00009__", 2, twoDays, twoDays},
      {"csm00009__", 1, oneDay, oneDay},
      {"cos00001__", 1234567, "1,234,567", "1.23M"},  // an item without a rent duration
      {"currency01", 1500, "1,500", "1.5K"},
      {"currency02", 20000000, "20.000M", "20M"},
      {"base", 120, "120", "120"},
      {"job", 999999, "999,999", "999K"},
      {"frame_spring", 1, "1", "1"},
      {"fame", 4200, "4,200", "4.2K"},
      {"vip", 2000000000, "2,000.000M", "2B"},
      {"daily_mission", 3, "3", "3"},
      {"skill00012", 1, "1", "1"},
      {"event_newyear25_01", 12000, "12,000", "12K"},
      {"event_valentine2025_01", 5, "5", "5"},
      {"sectionevent00044", 7, "7", "7"},
      {"key_q_0001", 1, "1", "1"},
      {"key_qsm_0001", 1, "1", "1"},
      {"moonlight", 3000, "3,000", "3K"},  // no kind: a plain amount
  };
  for (const Case& c : cases) {
    const BaseReward reward{"any", c.key, c.amount};
    EXPECT_EQ(GetAmountText(reward, false), c.full) << c.key << " " << c.amount;
    EXPECT_EQ(GetAmountText(reward, true), c.shortText) << c.key << " " << c.amount;
  }
}

TEST_F(RewardAmountTextTest, AHugeRentIsHeldAtTheLongestDuration) {
  const BaseReward reward{"item", "csm00009__", std::numeric_limits<std::int64_t>::max()};
  EXPECT_EQ(GetAmountText(reward, false), GetAmountText(BaseReward{"item", "csm00009__", 1LL << 50}, false));
}

}  // namespace
}  // namespace Lumaville::test
