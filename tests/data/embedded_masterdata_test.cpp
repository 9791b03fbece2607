// The embedded master data of the level, career, work, skill, achievement and daily-mission
// containers, loaded through the game database with the game's local data files: every table
// loads, and the tables agree with each other (careers and their skills, jobs and their careers
// and animations, levels and the player's stat rows, soaks and hot-spring skills).
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "data/skill_effect_records.hpp"
#include "work/effect_manager.hpp"
#include "game_database_fixture.hpp"

namespace Lumaville::test {
namespace {

using EmbeddedMasterdataTest = GameDatabaseFixture;

TEST_F(EmbeddedMasterdataTest, EveryKeyOfTheseContainersHasEmbeddedData) {
  for (const char* key : {"Achievements", "CareerPrototypes", "WorkBoards", "Levels", "ClubLevels", "Skills",
                          "Consumes", "DailyMissions"}) {
    // The loop uses EXPECT and adds the key to the message, so one run names each key that lacks
    // data.
    EXPECT_TRUE(EmbeddedValueOf(key).has_value()) << key;
  }
}

TEST_F(EmbeddedMasterdataTest, TablesLoadAndAgreeWithEachOther) {
  // The containers are read only after a successful load, and the test stops here otherwise, since
  // the checks below would fail for the wrong reason.
  ASSERT_TRUE(Load());
  const auto& careers = Db().CareerMasterDataContainer();
  const auto& work = Db().WorkMasterDataContainer();
  const auto& skills = Db().SkillEffectDataContainer();
  const auto& levels = Db().StaminaAndExpDataContainer();
  const auto& player = Db().PlayerDataContainer();

  // The loop below would pass without testing anything if the table were empty, so this comes
  // first.
  ASSERT_FALSE(careers.CareerDataDictByCareerId().empty());
  for (const auto& [id, career] : careers.CareerDataDictByCareerId()) {
    SCOPED_TRACE(id);
    // The dictionary key has to equal the id inside the record, because code that holds a record
    // uses its careerId to look things up in other tables.
    EXPECT_EQ(career.careerId, id);
    EXPECT_NE(skills.GetSkillData(career.passiveSkillId), nullptr);
    EXPECT_NE(skills.GetSkillData(career.activeSkillId), nullptr);
    // The passive skill must be in the skill table and also lead back to a career through this
    // dictionary. A skill found only by the first lookup could not be traced to its career.
    EXPECT_NE(skills.CareerDataDict().Find(career.passiveSkillId), nullptr);
    // Every career has its job levels, from 1 to 20.
    EXPECT_NE(levels.GetJobLevelData(id, 1), nullptr);
    EXPECT_NE(levels.GetJobLevelData(id, CareerMasterDataContainer::MaxJobLevel), nullptr);
    const auto* jobs = work.GetWorkBoardWorkDataByCareer(id);
    // The job list is a pointer and is null when there is none for the career, so it is asserted
    // before it is dereferenced.
    ASSERT_NE(jobs, nullptr);
    for (const auto* job : *jobs) EXPECT_NE(work.GetWorkAnimationData(job->id), nullptr) << job->id;
  }
  for (const auto& [id, job] : work.WorkDataDictById()) {
    // This is the opposite direction to the loop above, which goes from careers to their jobs. A
    // job stores its career as an enum, and the name of that member has to be a career id with
    // skill data, so renaming either side breaks the link.
    EXPECT_NE(careers.GetCareerSkillDataByCareerId(lv::EnumToString(job.career)), nullptr) << id;
  }

  for (const auto& [id, skill] : skills.AllSkillDict()) {
    EXPECT_NE(skills.GetEffectData(skill->effectId), nullptr) << id;
  }
  for (const auto& [duration, soak] : skills.OnsenSoakTimeDict()) {
    EXPECT_NE(skills.OnsenSkillDict().Find(soak.skillId), nullptr) << duration;
  }
  // The staff's own skills are looks every client shows on their characters.
  for (const auto& ids : {std::vector<std::string_view>(std::begin(EffectManager::GMSkills), std::end(EffectManager::GMSkills)),
                          std::vector<std::string_view>(std::begin(EffectManager::CSSkills), std::end(EffectManager::CSSkills))}) {
    for (std::string_view id : ids) {
      const SkillMasterData* skill = skills.GetSkillData(id);
      ASSERT_NE(skill, nullptr) << id;
      // Each staff skill is followed from its id to its skill and on to the effect. Both pointers
      // are asserted first, as the checks below read through them.
      const EffectMasterData* effect = skills.GetEffectData(skill->effectId);
      ASSERT_NE(effect, nullptr) << id;
      EXPECT_EQ(effect->impression, eEffectImpression::Public) << id;
      EXPECT_EQ(effect->clientProcess, eClientProcessType::Process) << id;
      EXPECT_TRUE(EffectManager::IsForCharacter(*effect)) << id;
      EXPECT_FALSE(skill->result.empty()) << id;
    }
  }
  EXPECT_FALSE(skills.VipSkillDict().empty());
  EXPECT_NE(skills.GetConsumeSkillDataFromFood("fod00001"), nullptr);
  // The link has two steps: the food id gives a consume entry, and the skillId in that entry must
  // exist in the skill table. The line above proves the first step before this one dereferences
  // it.
  EXPECT_NE(skills.GetSkillData(skills.GetConsumeSkillDataFromFood("fod00001")->skillId), nullptr);

  // The player's stat rows follow the base levels one for one.
  ASSERT_TRUE(player.PlayerStatDatas().has_value());
  const auto& stats = *player.PlayerStatDatas();
  // There is one base level more than there are stat rows, so 11 levels go with 10 rows. Adding a
  // level therefore means adding a row to the other table too.
  ASSERT_EQ(levels.LevelDatas().size(), stats.size() + 1);
  for (const auto& row : stats) {
    const LevelData* level = levels.GetBaseLevelData(row.level);
    ASSERT_NE(level, nullptr) << row.level;
    // The two tables hold the same numbers in different types, so the level values are cast to the
    // type of the row before they are compared. Experience and stamina must match for the same
    // level number.
    EXPECT_EQ(static_cast<std::int64_t>(level->expRequirment), row.baseExp) << row.level;
    EXPECT_EQ(static_cast<std::int32_t>(level->staminaCapacity), row.staminaCap) << row.level;
  }
  EXPECT_NE(levels.GetClubLevel(0), nullptr);
  EXPECT_NE(player.GetOnsenDataByGender(Gender::male), nullptr);
  EXPECT_NE(player.GetOnsenDataByGender(Gender::female), nullptr);
  EXPECT_NE(player.GetColorPalettetDatasByItemType("Default", ItemType::appearance), nullptr);
  EXPECT_NE(player.GetColorPalettetDatasByItemType("Neon", ItemType::appearance), nullptr);

  const auto& achievements = Db().AchievementDataContainer();
  EXPECT_FALSE(achievements.GetCommonPersonalRawAchievements().empty());
  EXPECT_FALSE(achievements.GetEventPersonalRawAchievements().empty());
  EXPECT_FALSE(achievements.GetServerRawAchievements().empty());
  for (const auto& detail : achievements.AchievementExtraList()) {
    EXPECT_NE(achievements.TryGetExtraData(detail.achievementId), nullptr) << detail.achievementId;
  }

  const auto& missions = Db().DailyMissionDataContainer();
  ASSERT_FALSE(missions.Missions().empty());
  for (const auto& [id, mission] : missions.Missions()) {
    EXPECT_EQ(mission.id, id);
    // Milestones are found by the category of the mission, not by its id, so missions of one
    // category share a list. A category without a list, or with an empty one, fails here.
    const auto* milestones = missions.GetMissionMilestoneRewards(mission.categoryId);
    ASSERT_NE(milestones, nullptr) << id;
    EXPECT_FALSE(milestones->empty()) << id;
  }
}

// A later load whose new values are refused fails with the restart popup, and the tables of the
// last good load are still whole: nothing was half replaced.
TEST_F(EmbeddedMasterdataTest, RefusedValuesOfALaterLoadLeaveTheEarlierTablesWhole) {
  // This good load provides the tables that the refused ones must not disturb.
  ASSERT_TRUE(Load());
  struct Case {
    const char* key;
    const char* value;
  };
  // Each case replaces the value of one key. Levels has a valid first level and a second one
  // numbered 0, and DailyMissions carries a mission x that can be recognised if it slips in. The
  // others are empty, null or lack what the container needs.
  const std::vector<Case> cases = {
      {"Levels", R"({"baseLevels":[{"currentLevel":1},{"currentLevel":0}],"jobLevels":[]})"},
      {"DailyMissions", R"({"prototypes":{"x":{"id":"x"}},"reward":{"r":{"rewardId":"r"}}})"},
      {"CareerPrototypes", "{}"},
      {"Skills", "{}"},
      {"Achievements", R"({"achievements":[]})"},
      {"WorkBoards", "null"},
  };
  // The version rises with each case, from v2 to v7, so no value is stored under a version already
  // used in this test.
  int version = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Starting from an empty storage removes the refused value of the case before, so a failure
    // can only come from the key named in the trace.
    storage_ = FakeStorage{};
    storage_.Put(c.key, c.value, "v" + std::to_string(version++));
    GameDatabase::NewMasterdataLoaded = true;
    EXPECT_FALSE(Load());
    // Alerts add up over the cases, so only the newest one belongs to this load.
    EXPECT_EQ(RecordedAlerts().back().message, "T:system_init_remote_data_error");

    // The checks cover all the tables in each case, not just the refused one. A load that replaced
    // some containers before reaching the bad value would show up in a table that was not the
    // target.
    EXPECT_EQ(Db().StaminaAndExpDataContainer().LevelDatas().size(), 11u);
    EXPECT_NE(Db().StaminaAndExpDataContainer().GetJobLevelData("car_0001", 20), nullptr);
    EXPECT_NE(Db().DailyMissionDataContainer().GetMissionData("dms_0001"), nullptr);
    // Mission x exists only in the refused value, so finding it would mean that part of that value
    // had been taken over.
    EXPECT_EQ(Db().DailyMissionDataContainer().GetMissionData("x"), nullptr);
    EXPECT_NE(Db().DailyMissionDataContainer().GetMissionMilestoneRewards("daily"), nullptr);
    EXPECT_EQ(Db().CareerMasterDataContainer().GetCareerTier("car_0003"), 2);
    EXPECT_NE(Db().SkillEffectDataContainer().GetSkillData("skl_onsen01"), nullptr);
    EXPECT_FALSE(Db().AchievementDataContainer().GetCommonPersonalRawAchievements().empty());
    EXPECT_NE(Db().WorkMasterDataContainer().GetWorkBoardWorkDataById("wrk_0001"), nullptr);
  }
}

}  // namespace
}  // namespace Lumaville::test
