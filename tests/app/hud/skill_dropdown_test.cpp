// The HUD's skill list on the virtual clock: the countdown's steps by the size of the time left,
// the list's order (timed entries soonest first, the others after them in activation order), the
// hidden skills and the empty list, and a countdown that ends by rebuilding the list.
#include "app/hud/ui_main_game_skill_dropdown.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/file_io.hpp"
#include "base/json/json.hpp"
#include "core/localization_hooks.hpp"
#include "core/time_utils.hpp"
#include "core/tmp_dropdown_custom.hpp"
#include "data/game_database.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "data/skill_effect_data_container.hpp"
#include "data/skill_effect_records.hpp"
#include "engine/game_object.hpp"
#include "player/activity_records.hpp"
#include "player/player_data.hpp"
#include "support/engine_fixture.hpp"
#include "localization/localization_system.hpp"
#include "localization/localization_type.hpp"
#include "work/effect_manager.hpp"

namespace Lumaville {
namespace {

using lv::TimeSpan;

TEST(SkillDropdownSteps, TheWaitFollowsTheSizeOfTheTimeLeft) {
  struct Case {
    TimeSpan remaining;
    int step;
  };
  const Case cases[] = {
      {TimeSpan(2, 10, 0), 60},        // hours and minutes shown: a minute
      {TimeSpan(2, 1, 20), 61},        // one minute left in the hour's figure: to the next whole minute
      {TimeSpan(0, 5, 30), 1},         // minutes and seconds shown: a second
      {TimeSpan(1, 3, 20, 0), 3600},   // days and hours shown: an hour
      {TimeSpan(1, 1, 0, 0), 3600},    // one day, one hour: the minutes figure is 0
      {TimeSpan(0, 1, 1, 5), 61},      // one hour, one minute: to the next whole minute
      {TimeSpan(0, 1, 0, 5), 1},       // one hour and seconds shown: a second
      {TimeSpan(0, 0, 45), 1},
      {TimeSpan(0, 0, 1), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remaining.TotalSeconds());
    EXPECT_EQ(UiMainGameSkillDropdown::ScheduleStepSeconds(c.remaining), c.step);
  }
}

class SkillDropdownTest : public lv::test::EngineFixture {
 protected:
  SkillDropdownTest() {
    GameDatabase::ResetForTests();
    EffectManager::Instance().ResetForTests();
    PlayerData::ResetForTests();
    TimeUtils::ResetForTests();
    TimeUtils::SetServerTime(lv::DateTimeOffset(2026, 12, 27, 12, 0, 0, TimeSpan(7, 0, 0)));
    LocalizationSystem::InstallHooks();
    LocalizationSystem::SetTable(LocalizationSystem::GetCurrentLanguage(),
                                 {{"timeUnit_day", "d"}, {"timeUnit_hour_short", "h"},
                                  {"timeUnit_minute_short", "m"}, {"timeUnit_second_short", "s"}});
    LocalizationSystem::SetTable(LocalizationSystem::GetCurrentLanguage(), LocalizationType::SkillEffect,
                                 {{"skl_career1a_Name", "Coin rush"}, {"skl_onsen01_Name", "Warm soak"},
                                  {"skl_food02_Name", "Snack"}, {"skl_career1p_Name", "Worker"},
                                  {"skl_vip01_Name", "VIP"}});
    auto& skills = GameDatabase::Instance().SkillEffectDataContainer();
    const auto file = MasterdataBundle::SourceTreeFolder() / "Static" / "Skills.json";
    EXPECT_TRUE(skills.ReadSkillStorageData(lv::json::Parse<SkillEffectDataContainer::SkillRecords>(lv::engine::File::ReadAllText(file))));
    auto init = skills.InitAsync();
    EXPECT_TRUE(RunUntilCompleted(init));
    EXPECT_TRUE(init.GetResult());
    dropdown.Build(nullptr);
    dropdown.Initialize();
  }
  void TearDown() override {
    dropdown.CancelSchedule();
    lv::engine::Object::DestroyImmediate(dropdown.dropdownParent.Get());
    EffectManager::Instance().ResetForTests();
    PlayerData::ResetForTests();
    GameDatabase::ResetForTests();
    TimeUtils::ResetForTests();
    LocalizationSystem::ResetForTests();
    LocalizationHooks::ResetForTests();
    EngineFixture::TearDown();
  }

  // Active skills, each started a minute apart in this order, ending after `left` (none: no end).
  void SetActive(const std::vector<std::pair<std::string, std::optional<TimeSpan>>>& skills) {
    auto activity = std::make_shared<PlayerActivityInfo>();
    activity->ActiveSkills = std::make_shared<TextMap<SkillRecieveLog>>();
    const lv::DateTimeOffset now = TimeUtils::Now();
    int order = 0;
    for (const auto& [id, left] : skills) {
      SkillRecieveLog log;
      log.SkillId = id;
      log.EffectStartAt = now - TimeSpan(0, 10, 0) + TimeSpan(0, order++, 0);
      if (left) log.EffectEndAt = now + *left;
      (*activity->ActiveSkills)[id] = log;
    }
    PlayerData::PlayerInfo.Activity = activity;
    EffectManager::Instance().Refresh();
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (const auto& entry : dropdown.dropdownDataList()) titles.push_back(entry.title);
    return titles;
  }
  std::string Caption() const { return dropdown.buffDropDown->options().at(0).text; }
  void Seconds(int seconds) { Ticks(seconds, 1.0); }

  UiMainGameSkillDropdown dropdown;
};

TEST_F(SkillDropdownTest, TimedEntriesComeFirstSoonestFirstAndHiddenSkillsAreNotListed) {
  SetActive({{"skl_career1p", std::nullopt},
             {"skl_career1a", TimeSpan(0, 50, 0)},
             {"skl_food01", TimeSpan(0, 5, 0)},  // not shown on the HUD
             {"skl_vip01", std::nullopt},
             {"skl_onsen01", TimeSpan(0, 5, 30)}});
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Warm soak", "Coin rush", "Worker", "VIP"}));
  EXPECT_TRUE(dropdown.dropdownParent->activeSelf());
  const auto& options = dropdown.buffDropDown->options();
  ASSERT_EQ(options.size(), 4u);
  EXPECT_EQ(options[0].text, "(5m 30s) Warm soak");
  EXPECT_EQ(options[1].text, "(50m 0s) Coin rush");
  EXPECT_EQ(options[2].text, " Worker") << "an entry without an end starts with a space";
  EXPECT_EQ(options[0].image, UiMainGameSkillDropdown::kMissingIcon) << "no effect picture: the default icon";
  EXPECT_TRUE(dropdown.IsCountingDown());
}

TEST_F(SkillDropdownTest, EffectsWithoutAnEndStartNoCountdownAndAnEmptyListHidesTheDropdown) {
  SetActive({{"skl_career1p", std::nullopt}, {"skl_vip01", std::nullopt}});
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Worker", "VIP"}));
  EXPECT_FALSE(dropdown.IsCountingDown());
  SetActive({{"skl_food01", TimeSpan(0, 5, 0)}});
  EXPECT_TRUE(Titles().empty());
  EXPECT_FALSE(dropdown.dropdownParent->activeSelf());
}

TEST_F(SkillDropdownTest, TheCaptionCountsDownInStepsAndTheEndedEffectLeavesTheList) {
  SetActive({{"skl_food02", TimeSpan(0, 2, 3)}, {"skl_career1p", std::nullopt}});
  EXPECT_EQ(Caption(), "(2m 3s) Snack");
  Seconds(1);
  EXPECT_EQ(Caption(), "(2m 3s) Snack") << "the caption shows the figure computed before the wait";
  Seconds(1);
  EXPECT_EQ(Caption(), "(2m 2s) Snack");
  // The activity log ends the skill when its time is up; the rebuild at the end drops it.
  PlayerData::PlayerInfo.Activity->ActiveSkills->Remove("skl_food02");
  Seconds(125);
  EXPECT_EQ(Titles(), std::vector<std::string>{"Worker"});
  EXPECT_FALSE(dropdown.IsCountingDown());
  EXPECT_EQ(Caption(), " Worker");
}

TEST_F(SkillDropdownTest, TheOnsenSoakBadgeShowsTheHoursOfTheDay) {
  dropdown.UpdateOnsenSoakDuration(25 * 3600 + 2 * 60 + 3, true);
  EXPECT_EQ(dropdown.onsenSoakText->text(), "01:02:03");
  EXPECT_TRUE(dropdown.onsenSoakText->transform()->parent()->gameObject()->activeSelf());
  dropdown.UpdateOnsenSoakDuration("MAX");
  EXPECT_EQ(dropdown.onsenSoakText->text(), "MAX");
}

}  // namespace
}  // namespace Lumaville
