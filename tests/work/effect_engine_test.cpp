// The effect engine over a small master data of its own: the stack check of a consumable against
// the active skills, the drop bonuses by target and source, the drop rate and the food's extra
// stamina, the onsen steps up to "MAX" and the skills a soak earns; the list-wide summed values
// (the shop discounts the prices read) and the skill log's look-up by key.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "core/time_utils.hpp"
#include "data/data_resource.hpp"
#include "data/records/chat_effect_data.hpp"
#include "data/game_database.hpp"
#include "data/records/npc_records.hpp"
#include "data/skill_effect_data_container.hpp"
#include "data/skill_effect_records.hpp"
#include "player/activity_records.hpp"
#include "player/player_data.hpp"
#include "player/quest_records.hpp"
#include "support/engine_fixture.hpp"
#include "work/effect_manager.hpp"
#include "work/effect_value.hpp"
#include "work/skill_and_effect.hpp"
#include "work/skills/raw_effect_value.hpp"

namespace Lumaville {
namespace {

using lv::TimeSpan;

// Skills, effects, consumables and soak steps as the master data writes them.
constexpr const char* kSkills = R"({
  "skl_base_pc":  {"skillId":"skl_base_pc","effectId":"eff_base_all","successRate":1,"value":0.1,"valueType":2},
  "skl_base_pt":  {"skillId":"skl_base_pt","effectId":"eff_base_all","successRate":1,"value":3,"valueType":1},
  "skl_base_half":{"skillId":"skl_base_half","effectId":"eff_base_all","successRate":0.5,"value":50,"valueType":1},
  "skl_base_none":{"skillId":"skl_base_none","effectId":"eff_base_all","successRate":1,"value":50,"valueType":0},
  "skl_job_work": {"skillId":"skl_job_work","effectId":"eff_job_work","successRate":1,"value":0.5,"valueType":2},
  "skl_mint_work":{"skillId":"skl_mint_work","effectId":"eff_mint_work","successRate":1,"value":7,"valueType":1},
  "skl_base_rate":{"skillId":"skl_base_rate","effectId":"eff_rate_base","successRate":1,"value":9,"valueType":1},
  "skl_rate_all": {"skillId":"skl_rate_all","effectId":"eff_rate_all","successRate":0.2,"value":0.5,"valueType":2},
  "skl_rate_work":{"skillId":"skl_rate_work","effectId":"eff_rate_work","successRate":1,"value":0.25,"valueType":2},
  "skl_onsen_1":  {"skillId":"skl_onsen_1","effectId":"eff_onsen_a","successRate":1,"value":1,"valueType":1},
  "skl_onsen_2":  {"skillId":"skl_onsen_2","effectId":"eff_onsen_a","successRate":1,"value":2,"valueType":1},
  "skl_onsen_3":  {"skillId":"skl_onsen_3","effectId":"eff_onsen_b","successRate":1,"value":3,"valueType":1},
  "skl_name_gold":{"skillId":"skl_name_gold","effectId":"eff_chat_name","result":"FFD700"},
  "skl_line_red": {"skillId":"skl_line_red","effectId":"eff_chat_line","result":"ff0000"},
  "skl_bubble":   {"skillId":"skl_bubble","effectId":"eff_chat_bubble","value":2.5},
  "skl_chat_vfx": {"skillId":"skl_chat_vfx","effectId":"eff_chat_vfx","result":"vfx_star"},
  "skl_line_blue":{"skillId":"skl_line_blue","effectId":"eff_chat_line","result":"0000ff"},
  "skl_no_effect":{"skillId":"skl_no_effect","effectId":"eff_missing"},
  "skl_food_a": {"skillId":"skl_food_a","effectId":"eff_stamina","successRate":1,"value":20,"valueType":1},
  "skl_food_b": {"skillId":"skl_food_b","effectId":"eff_stamina","successRate":1,"value":30,"valueType":1},
  "skl_food_c": {"skillId":"skl_food_c","effectId":"eff_stamina","successRate":1,"value":5,"valueType":1},
  "skl_plain":  {"skillId":"skl_plain","effectId":"eff_stamina","successRate":1,"value":1,"valueType":1},
  "skl_costume_mint": {"skillId":"skl_costume_mint","effectId":"eff_costume_mint","value":0.1},
  "skl_costume_moon": {"skillId":"skl_costume_moon","effectId":"eff_costume_moon","value":0.1},
  "skl_all_any":      {"skillId":"skl_all_any","effectId":"eff_all_any","value":0.05},
  "skl_look_mint":    {"skillId":"skl_look_mint","effectId":"eff_look_mint","value":0.2},
  "skl_all_moon":     {"skillId":"skl_all_moon","effectId":"eff_all_moon","value":0.3},
  "skl_sell":         {"skillId":"skl_sell","effectId":"eff_sell","value":0.25}
})";
// Spellings are mixed on purpose: eff_job_work gives its members as numbers and eff_mint_work
// writes them in lower case, and both must still count as work bonuses. The ids are referred to by
// effectId in the skills above; eff_missing is named there but has no row here, which gives the
// tests a skill without an effect.
constexpr const char* kEffects = R"([
  {"id":"eff_stamina","feature":"PlayerData","featureId":"Food","method":"Receive","target":"Stamina"},
  {"id":"eff_base_all","feature":"PlayerData","method":"DropBonus","target":"BaseExp"},
  {"id":"eff_job_work","feature":7,"method":12,"target":2},
  {"id":"eff_mint_work","feature":"workboard","method":"dropbonus","target":"currency01"},
  {"id":"eff_rate_base","feature":"PlayerData","method":"DropRate","target":"BaseExp"},
  {"id":"eff_rate_all","feature":"PlayerData","method":"DropRate","target":"AllItem"},
  {"id":"eff_rate_work","feature":"Workboard","method":"DropRate","target":"AllItem"},
  {"id":"eff_onsen_a","feature":"PlayerData","featureId":"Onsen","method":"GetBonus","target":"Stamina"},
  {"id":"eff_onsen_b","feature":"PlayerData","featureId":"Onsen","method":"GetBonus","target":"BaseExp"},
  {"id":"eff_chat_name","feature":"Chat","featureId":"Name","method":"CharName","target":"Color","clientProcess":"Process"},
  {"id":"eff_chat_line","feature":"Chat","featureId":"Message","method":"Chat","target":"Color","clientProcess":2},
  {"id":"eff_chat_bubble","feature":"Chat","featureId":"Message","method":"Time","target":"Duration","clientProcess":2},
  {"id":"eff_chat_vfx","feature":"Chat","featureId":"CharInfo","method":"Avatar","target":"VisualEffect"},
  {"id":"eff_costume_mint","feature":"Shop","featureId":"Costume","method":"Discount","target":"Currency01"},
  {"id":"eff_costume_moon","feature":"Shop","featureId":"Costume","method":"Discount","target":"Currency02"},
  {"id":"eff_all_any","feature":"Shop","featureId":"All","method":"Discount","target":"AllItem"},
  {"id":"eff_look_mint","feature":"Shop","featureId":"Appearance","method":"Discount","target":"Currency01"},
  {"id":"eff_all_moon","feature":"Shop","featureId":"All","method":"Discount","target":"Currency02"},
  {"id":"eff_sell","feature":"Shop","featureId":"All","method":"Overcharge","target":"AllItem"}
])";
// fod_a and fod_b share a stack through different skills, fod_c has a stack to itself and fod_ns
// has an empty stack id. The stack test needs all of these, so changing a stackId here changes its
// expected results.
constexpr const char* kConsumes = R"({
  "fod_a":  {"skillId":"skl_food_a","stackId":"stk_stamina","consumeId":"fod_a"},
  "fod_b":  {"skillId":"skl_food_b","stackId":"stk_stamina","consumeId":"fod_b"},
  "fod_c":  {"skillId":"skl_food_c","stackId":"stk_other","consumeId":"fod_c"},
  "fod_ns": {"skillId":"skl_plain","stackId":"","consumeId":"fod_ns"}
})";
// The skill rows above carry no system, so these rows are what ties the three soak skills to the
// onsen.
constexpr const char* kExtras = R"([{"skillId":"skl_onsen_1","system":"Onsen"},{"skillId":"skl_onsen_2","system":"Onsen"},
                                      {"skillId":"skl_onsen_3","system":"Onsen"}])";
// The 60 and 300 second steps lead to skills of the same effect, eff_onsen_a, while the 600 second
// step leads to eff_onsen_b. A long soak can therefore earn two skills but not three.
constexpr const char* kSoaks = R"([{"skillId":"skl_onsen_1","soakDuration":60},{"skillId":"skl_onsen_2","soakDuration":300},
                                     {"skillId":"skl_onsen_3","soakDuration":600}])";

// The engine, the player data, the clock and the master data are shared by the whole process, so
// the fixture resets them on both sides of a test and then loads its own small tables.
class EffectEngineTest : public lv::test::EngineFixture {
 protected:
  EffectEngineTest() {
    GameDatabase::ResetForTests();
    EffectManager::Instance().ResetForTests();
    PlayerData::ResetForTests();
    TimeUtils::ResetForTests();
    // A set server time gives the log entries a known base; the tests write start and end times as
    // offsets from TimeUtils::Now(). It has to follow the reset above, which would otherwise undo
    // it.
    TimeUtils::SetServerTime(lv::DateTimeOffset(2026, 12, 27, 12, 0, 0, TimeSpan(7, 0, 0)));
    Load(kSkills, kEffects, kConsumes, kSoaks);
  }
  // The clean-up is done here and not in a destructor so that the shared objects are reset before
  // the base fixture's TearDown runs.
  void TearDown() override {
    EffectManager::Instance().ResetForTests();
    // The onsen test drives this static flag to true, so it is put back by hand to keep later
    // tests from starting at "MAX".
    PlayerRewardCount::IsMaxOnsen = false;
    PlayerData::ResetForTests();
    GameDatabase::ResetForTests();
    TimeUtils::ResetForTests();
    DataResource::DropReadAhead();
    EngineFixture::TearDown();
  }

  // Tables reach the container in two ways: skills and consumables are handed over directly, while
  // the extras, effects and soak steps are kept under their data paths first. InitAsync must come
  // last, when all of them are in place. A fatal failure in here leaves this helper but does not
  // stop the constructor that called it.
  void Load(const char* skills, const char* effects, const char* consumes, const char* soaks) {
    auto& container = GameDatabase::Instance().SkillEffectDataContainer();
    ASSERT_TRUE(container.ReadSkillStorageData(lv::json::Parse<SkillEffectDataContainer::SkillRecords>(skills)));
    ASSERT_TRUE(container.ReadConsumeStorageData(lv::json::Parse<SkillEffectDataContainer::ConsumeMap>(consumes)));
    DataResource::KeepAhead(std::string(SkillEffectDataContainer::SkillDataPath),
                            std::optional<std::vector<std::optional<SkillExtraMasterData>>>(
                                lv::json::Parse<std::vector<std::optional<SkillExtraMasterData>>>(kExtras)));
    DataResource::KeepAhead(std::string(SkillEffectDataContainer::EffectDataPath),
                            std::optional<std::vector<std::optional<EffectMasterData>>>(
                                lv::json::Parse<std::vector<std::optional<EffectMasterData>>>(effects)));
    DataResource::KeepAhead(std::string(SkillEffectDataContainer::OnsenSoakDataPath),
                            std::optional<std::vector<std::optional<OnsenSoakDataMasterdata>>>(
                                lv::json::Parse<std::vector<std::optional<OnsenSoakDataMasterdata>>>(soaks)));
    auto init = container.InitAsync();
    // Completion and success are checked apart: the task must first be run to its end, and then
    // its result must be true.
    ASSERT_TRUE(RunUntilCompleted(init));
    ASSERT_TRUE(init.GetResult());
  }

  // Active skills, started a minute apart in this order, without end.
  void SetActive(const std::vector<std::string>& skills) {
    // A new activity object replaces the previous one, so a second call within a test drops the
    // skills of the first and does not add to them.
    auto activity = std::make_shared<PlayerActivityInfo>();
    activity->ActiveSkills = std::make_shared<TextMap<SkillRecieveLog>>();
    const lv::DateTimeOffset now = TimeUtils::Now();
    int order = 0;
    // The log is keyed by skill id, so naming a skill twice in the list would give one entry and
    // not two.
    for (const std::string& id : skills) {
      SkillRecieveLog log;
      log.SkillId = id;
      // The first skill starts 10 minutes before now, the second 9, the third 8. The start reaches
      // now at the eleventh skill, so longer lists would need a larger offset to stay in the past.
      // EffectEndAt is left unset, which is what makes the skills endless.
      log.EffectStartAt = now - TimeSpan(0, 10, 0) + TimeSpan(0, order++, 0);
      (*activity->ActiveSkills)[id] = log;
    }
    PlayerData::PlayerInfo.Activity = activity;
    // Refresh comes after the assignment, so the manager works from the new log.
    EffectManager::Instance().Refresh();
  }
};

TEST_F(EffectEngineTest, AFoodStacksWithTheFirstActiveSkillOfItsStack) {
  struct Case {
    std::vector<std::string> active;
    const char* item;
    bool stacks;
    const char* stackedSkill;
  };
  // The second case is the telling one: fod_a's own skill is active, yet skl_food_b is reported,
  // because it started a minute earlier and its consumable shares stk_stamina. In the first case
  // skl_plain starts first but is passed over, as its consumable has no stack.
  const Case cases[] = {
      {{"skl_plain", "skl_food_a"}, "fod_b", true, "skl_food_a"},  // another food of the same stack
      {{"skl_food_b", "skl_food_a"}, "fod_a", true, "skl_food_b"},  // the first of two in activation order
      {{"skl_food_a"}, "fod_c", false, ""},                          // another stack
      {{}, "fod_a", false, ""},                                      // nothing active
      {{"skl_plain"}, "fod_ns", false, ""},                          // the item has no stack
      {{"skl_food_a"}, "fod_unknown", false, ""},                    // no consumable record
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    SetActive(c.active);
    // The text is set beforehand so that a call without a match has to clear it; an untouched
    // output would still read "left over" and fail.
    std::string stacked = "left over";
    EXPECT_EQ(EffectManager::Instance().HasStackEffect(c.item, stacked), c.stacks);
    EXPECT_EQ(stacked, c.stackedSkill);
  }
}

// The method returns the extra amount alone, not the amount with the bonus added. A skill has to
// match in method, target and source before its value counts.
TEST_F(EffectEngineTest, DropBonusesCountTheSkillsOfTheTargetAndSourceThatTakeHold) {
  using Target = EffectManager::eBuffDropTarget;
  using Source = EffectManager::eBuffSource;
  struct Case {
    const char* what;
    std::vector<std::string> active;
    Target target;
    Source source;
    std::int64_t amount;
    std::int64_t bonus;
  };
  // Percentage skills scale with the amount and point skills do not: 0.1 of 55 is 5.5 and gives 5,
  // the point skill gives 3, and together they give 8. The work skill takes 0.5 of 40, which is
  // 20. The values of 50 on skl_base_half and skl_base_none are large so that counting either by
  // mistake would show at once.
  const Case cases[] = {
      {"a tenth of 55, cut toward zero", {"skl_base_pc"}, Target::ExpBase, Source::All, 55, 5},
      {"a point skill adds its value", {"skl_base_pt"}, Target::ExpBase, Source::All, 55, 3},
      {"both together", {"skl_base_pc", "skl_base_pt"}, Target::ExpBase, Source::All, 55, 8},
      {"a chance below 1 adds nothing", {"skl_base_half"}, Target::ExpBase, Source::All, 55, 0},
      {"a format of none adds nothing", {"skl_base_none"}, Target::ExpBase, Source::All, 55, 0},
      {"another target", {"skl_base_pc", "skl_base_pt"}, Target::ExpJob, Source::All, 55, 0},
      {"player data skills are not work's", {"skl_base_pc"}, Target::ExpBase, Source::Workboard, 55, 0},
      {"work skills by number", {"skl_job_work"}, Target::ExpJob, Source::Workboard, 40, 20},
      {"work skills are not of any activity", {"skl_job_work"}, Target::ExpJob, Source::All, 40, 0},
      {"work mint, names in any case", {"skl_mint_work", "skl_base_pt"}, Target::Currency01, Source::Workboard, 100, 7},
      {"a drop rate is no amount", {"skl_base_rate"}, Target::ExpBase, Source::All, 100, 0},
      {"item amounts take none", {"skl_base_pc", "skl_mint_work"}, Target::ItemDropAmount, Source::Workboard, 100, 0},
      {"an id without effect is passed over", {"skl_no_effect", "skl_base_pt", "skl_unknown"}, Target::ExpBase,
       Source::All, 10, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetActive replaces the list, so the bonuses of one case don't add to the next.
    SetActive(c.active);
    EXPECT_EQ(EffectManager::Instance().GetAdditionalDropAmountBonus(c.target, c.source, c.amount), c.bonus);
  }

  // The reward boxes' bonus: base and job experience of any activity.
  SetActive({"skl_base_pc", "skl_job_work"});
  // The result is a callable that takes a reward type and an amount and gives back the extra: 0.1
  // of 100 is 10 for base experience.
  const auto bonus = EffectManager::Instance().RewardDropAmountBonus();
  EXPECT_EQ(bonus(RewardType::BaseXp, 100), 10);
  EXPECT_EQ(bonus(RewardType::JobXp, 100), 0) << "the job skill is work's";
  // Neither active skill targets a currency, so that reward type gets nothing extra.
  EXPECT_EQ(bonus(RewardType::Currency, 100), 0);
}

TEST_F(EffectEngineTest, TheDropRateAndTheFoodsExtraStaminaOfTheActiveSkills) {
  using Target = EffectManager::eBuffDropTarget;
  using Source = EffectManager::eBuffSource;
  EffectManager& effects = EffectManager::Instance();
  // The active list mixes drop rates, food skills and a drop bonus, so each query below must pick
  // its own kind and ignore the rest.
  SetActive({"skl_rate_all", "skl_rate_work", "skl_base_rate", "skl_food_a", "skl_food_b", "skl_base_pt"});
  // The result is the share added to the given rate: 0.4 * (0.5 + 0.25) = 0.3 on work and 0.4 *
  // 0.5 = 0.2 elsewhere. Unlike the amount bonuses, the rates take in a skill whose successRate is
  // below 1: skl_rate_all has 0.2 and still counts in full.
  EXPECT_FLOAT_EQ(effects.GetAdditionDropRate(Target::ItemDropRate, Source::Workboard, 0.4f), 0.3f)
      << "both all-item rates on work, whatever their chance";
  EXPECT_FLOAT_EQ(effects.GetAdditionDropRate(Target::ItemDropRate, Source::All, 0.4f), 0.2f)
      << "only the player data's rate elsewhere";
  // skl_base_rate is a drop rate on base experience and is active here, yet asking for a rate on
  // that target gives 0.
  EXPECT_FLOAT_EQ(effects.GetAdditionDropRate(Target::ExpBase, Source::All, 0.4f), 0.0f);
  // 20 and 30 are summed as they stand. The two skills sit in one stack, but stacking plays no
  // part in this sum.
  EXPECT_EQ(effects.GetAdditionalStaminaRestore(), 50) << "the two food skills on stamina";
  SetActive({"skl_base_pt"});
  EXPECT_EQ(effects.GetAdditionalStaminaRestore(), 0);
}

TEST_F(EffectEngineTest, OnsenStepsAdvanceWithTheSoakUntilMax) {
  EffectManager& effects = EffectManager::Instance();
  // Init follows the fixture's load, so the first step is already taken from the soak table.
  effects.Init();
  EXPECT_EQ(effects.NextOnsenSoakDuration(), 60) << "the shortest step first";
  int refreshes = 0;
  // The listener is added after Init so that the count starts at 0 for the steps below, whatever
  // Init itself raises.
  effects.OnRefreshed.Add([&refreshes] { ++refreshes; });

  struct Step {
    std::int32_t soaked;
    std::int32_t next;
    bool max;
    int refreshes;
  };
  // The rows are one continuous soak and depend on their order, since the manager keeps its step
  // between calls; the refresh column is a running total. Passing a step needs more than its
  // seconds, so 60 leaves the step at 60 and 61 moves it to 300. At 601 the last step is passed
  // and refreshes the list but has no successor. "MAX" is reported once, at 602, and the call at
  // 900 returns false again.
  const Step steps[] = {
      {30, 60, false, 0},    // before the first step nothing happens
      {60, 60, false, 0},    // reaching it is not passing it
      {61, 300, false, 1},   // the next step, and the HUD's list refreshes
      {200, 300, false, 1},
      {301, 600, false, 2},
      {601, 600, false, 3},  // past the last step: it stays
      {602, 600, true, 3},   // more than a second past the longest: "MAX"
      {900, 600, false, 3},  // and nothing more
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.soaked);
    // This call moves the step forward, so it must come before the two checks that read its
    // outcome and may be made just once per row.
    EXPECT_EQ(effects.CheckOnsenSkillUpdate(step.soaked), step.max);
    EXPECT_EQ(effects.NextOnsenSoakDuration(), step.next);
    EXPECT_EQ(refreshes, step.refreshes);
  }
  // The flag outlasts the single true result: the call at 900 returned false, but the maximum is
  // still recorded and further checks are off until the variables are reset.
  EXPECT_TRUE(PlayerRewardCount::IsMaxOnsen);
  EXPECT_FALSE(effects.ShouldCheckNewOnsenSkill());
  // The reset starts a new soak: checking is on again and the next step is back at 60.
  effects.ResetOnsenVariables();
  EXPECT_TRUE(effects.ShouldCheckNewOnsenSkill());
  EXPECT_EQ(effects.NextOnsenSoakDuration(), 60);
}

TEST_F(EffectEngineTest, ASoakEarnsTheSkillOfTheLongestStepReachedPerEffect) {
  struct Case {
    float seconds;
    std::vector<std::string> skills;
  };
  // Here a step counts as soon as it is reached: exactly 60 seconds earn the first skill, whereas
  // the step check in the test above needs 61. At 900 all three steps are reached, but 60 and 300
  // share an effect, so the longer one replaces the shorter and the 600 second skill joins it.
  const Case cases[] = {
      {59, {}},
      {60, {"skl_onsen_1"}},
      {300, {"skl_onsen_2"}},                  // the same effect as the 60-second step: only the longer
      {900, {"skl_onsen_2", "skl_onsen_3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    std::vector<std::string> ids;
    // The method hands out pointers to skill records; the ids are collected so that a failure
    // prints readable names. The comparison also fixes their order.
    for (const SkillMasterData* skill : EffectManager::Instance().GetOnsenSkillBySoakDuration(c.seconds)) {
      ids.push_back(skill->skillId);
    }
    EXPECT_EQ(ids, c.skills);
  }
  EXPECT_TRUE(EffectManager::IsOnsenSkill("skl_onsen_3"));
  EXPECT_FALSE(EffectManager::IsOnsenSkill("skl_food_a"));
}

}  // namespace
}  // namespace Lumaville

namespace Lumaville {
namespace {

TEST_F(EffectEngineTest, TheActiveListKeepsTheLogsOrderThenTheStaffSkills) {
  // The log key and the skill id are separate here, unlike in SetActive, which uses one text for
  // both. That is what lets a case leave the skill id empty and have the key take its place.
  struct Entry {
    const char* key;
    const char* skillId;
    int startMinutes;  // from now
    int endMinutes;    // from now; 0: no end
  };
  struct Case {
    const char* what;
    std::vector<Entry> log;
    bool gameMaster;
    bool customerService;
    std::vector<std::string> active;
  };
  // In the first case the keys run b, a, c and the starts -1, -30, -90 minutes, so neither sorting
  // by key (a, b, c) nor by start (c, a, b) gives the expected list; the order of insertion does.
  // The staff skills have no records in this master data, so the list takes ids without looking
  // for a record.
  const Case cases[] = {
      {"log order, not start order",
       {{"b", "skl_plain", -1, 0}, {"a", "skl_food_a", -30, 60}, {"c", "skl_food_b", -90, 0}},
       false,
       false,
       {"skl_plain", "skl_food_a", "skl_food_b"}},
      {"an ended entry is left out, one without end stays",
       {{"a", "skl_food_a", -60, -1}, {"b", "skl_food_b", -60, 0}},
       false,
       false,
       {"skl_food_b"}},
      {"a key stands in for an empty skill id", {{"skl_food_c", "", -5, 0}}, false, false, {"skl_food_c"}},
      {"a game master's skills follow the log", {{"a", "skl_plain", -5, 0}}, true, false,
       {"skl_plain", "skill9012", "skill9013"}},
      {"a customer-service account's skills follow the log", {{"a", "skl_plain", -5, 0}}, false, true,
       {"skl_plain", "skill0149", "skill0150"}},
      {"both flags: the game master's only", {}, true, true, {"skill9012", "skill9013"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto activity = std::make_shared<PlayerActivityInfo>();
    activity->ActiveSkills = std::make_shared<TextMap<SkillRecieveLog>>();
    const lv::DateTimeOffset now = TimeUtils::Now();
    for (const Entry& e : c.log) {
      SkillRecieveLog log;
      log.SkillId = e.skillId;
      log.EffectStartAt = now + TimeSpan(0, e.startMinutes, 0);
      // An end of 0 leaves EffectEndAt unset, so an entry ending exactly now can't be written in
      // this table.
      if (e.endMinutes != 0) log.EffectEndAt = now + TimeSpan(0, e.endMinutes, 0);
      (*activity->ActiveSkills)[e.key] = log;
    }
    PlayerData::PlayerInfo.Activity = activity;
    // Both flags are written for each case, so a staff account from one row does not linger in the
    // next, and they are set before Refresh builds the list.
    PlayerData::PlayerInfo.IsGameMaster = c.gameMaster;
    PlayerData::PlayerInfo.IsCustomerService = c.customerService;
    EffectManager::Instance().Refresh();
    EXPECT_EQ(EffectManager::Instance().ActiveList(), c.active);
  }
}

TEST_F(EffectEngineTest, TheListWideValuesAreTheStaminaCapTheFourShopDiscountsAndTheSellBonusInOrder) {
  using T = SkillAndEffect::RawEffectValueType;
  struct Expected {
    T type;
    bool present;
    float value;
  };
  struct Case {
    const char* what;
    std::vector<std::string> active;
    std::vector<Expected> values;  // the list-wide values in their order
  };
  // In the last case skl_all_any adds its 0.05 to all four discounts: appearance 0.05 + 0.2 =
  // 0.25, costume 0.05 + 0.1 = 0.15, general 0.05 alone, moon 0.05 + 0.3 = 0.35. The moon kind
  // takes all-shops effects, so in the second case the costume discount in Currency02 falls
  // between the kinds. These skills give no value type, and their values are summed as they are.
  const std::vector<Case> cases = {
      {"a costume discount of 0.1 in mint",
       {"skl_costume_mint"},
       {{T::StaminaCap, true, 4},
        {T::DiscountAppearance, false, 0},
        {T::DiscountCostume, true, 0.1f},
        {T::DiscountGeneral, false, 0},
        {T::DiscountMoon, false, 0},
        {T::SellBonusAll, false, 0}}},
      {"a costume discount in moon counts for no kind",
       {"skl_costume_moon"},
       {{T::StaminaCap, true, 4},
        {T::DiscountAppearance, false, 0},
        {T::DiscountCostume, false, 0},
        {T::DiscountGeneral, false, 0},
        {T::DiscountMoon, false, 0},
        {T::SellBonusAll, false, 0}}},
      {"an all-shops discount of any target goes to every kind; moon only to the moon kind",
       {"skl_all_any", "skl_all_moon", "skl_look_mint", "skl_costume_mint", "skl_sell", "skl_no_effect"},
       {{T::StaminaCap, true, 4},
        {T::DiscountAppearance, true, 0.25f},
        {T::DiscountCostume, true, 0.15f},
        {T::DiscountGeneral, true, 0.05f},
        {T::DiscountMoon, true, 0.35f},
        {T::SellBonusAll, true, 0.25f}}},
  };
  // The stamina cap comes from the player's bonus and not from a skill, which is why it is 4 in
  // each case whatever the active list holds.
  PlayerData::PlayerInfo.Stamina.Bonus = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The values are built straight from the case's list, so neither SetActive nor a refresh of
    // the manager is involved.
    const SkillAndEffect::RawEffectValue values(c.active, GameDatabase::Instance().SkillEffectDataContainer(),
                                                PlayerData::PlayerInfo);
    std::vector<T> order;
    for (const auto& [type, data] : values.RawEffectValues()) order.push_back(type);
    std::vector<T> expectedOrder;
    for (const Expected& e : c.values) {
      expectedOrder.push_back(e.type);
      // A null pointer would mean the value was never put, which differs from a value that is put
      // but not present. The fatal check has to come before the two reads through the pointer.
      const auto* data = values.GetRawEffectValue(e.type);
      ASSERT_NE(data, nullptr) << "each list-wide value is put, present or not: " << static_cast<int>(e.type);
      EXPECT_EQ(data->HasRawValue, e.present) << static_cast<int>(e.type);
      EXPECT_FLOAT_EQ(data->RawValue, e.value) << static_cast<int>(e.type);
    }
    // The expected types are sorted by their enum value because the values are iterated in that
    // order. Comparing the whole list also catches an extra type, which the loop above would not
    // notice.
    std::sort(expectedOrder.begin(), expectedOrder.end());
    EXPECT_EQ(order, expectedOrder) << "no other value from these skills";
  }
}

TEST_F(EffectEngineTest, TheShopPricesReadTheDiscountsTheSummedValuesHold) {
  // The fractions are the sums from the test above: 0.05 + 0.1 for costumes, 0.05 + 0.2 for
  // appearance, 0.05 for the default shop. A costume price in currency02 gets 0, although
  // skl_all_any also feeds the moon sum.
  const struct {
    ShopType shop;
    CurrencyType currency;
    float fraction;
  } cases[] = {
      {ShopType::CostumeShop, CurrencyType::currency01, 0.15f},
      {ShopType::AppearanceShop, CurrencyType::currency01, 0.25f},
      {ShopType::Default, CurrencyType::currency01, 0.05f},
      {ShopType::CostumeShop, CurrencyType::currency02, 0.0f},
  };
  // The prices take no list of skills, so the discounts have to come from the active skills set
  // here.
  SetActive({"skl_all_any", "skl_look_mint", "skl_costume_mint"});
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shop));
    EXPECT_FLOAT_EQ(EffectValue::GetDiscountPercentShop(c.shop, c.currency), c.fraction);
  }
  // Reading the summed value directly gives the same 0.15 as the costume shop's price, which ties
  // the two paths together.
  EXPECT_FLOAT_EQ(LocalSkillAndEffect::GetEffectValue(SkillAndEffect::RawEffectValueType::DiscountCostume), 0.15f);
}

TEST_F(EffectEngineTest, AKeyIsInEffectOnlyWhileItsLogEntryEndsAfterNow) {
  struct Entry {
    const char* key;
    const char* skillId;
    int endMinutes;  // from now; 0: no end
  };
  const Entry log[] = {
      {"key_running", "skl_food_a", 60}, {"key_ended", "skl_food_b", -1}, {"key_no_end", "skl_plain", 0}};
  auto activity = std::make_shared<PlayerActivityInfo>();
  activity->ActiveSkills = std::make_shared<TextMap<SkillRecieveLog>>();
  const lv::DateTimeOffset now = TimeUtils::Now();
  for (const Entry& e : log) {
    SkillRecieveLog entry;
    entry.SkillId = e.skillId;
    entry.EffectStartAt = now - TimeSpan(1, 0, 0);
    if (e.endMinutes != 0) entry.EffectEndAt = now + TimeSpan(0, e.endMinutes, 0);
    (*activity->ActiveSkills)[e.key] = entry;
  }
  PlayerData::PlayerInfo.Activity = activity;
  EffectManager::Instance().Refresh();
  // The two outputs are independent: an entry found in the log gives its skill id even when the
  // result is false, and a text that is no key gives an empty one. An entry without end returns
  // false here, although the active list keeps it. skl_food_a is active under key_running but is a
  // skill id and not a key, so it isn't found.
  const struct {
    const char* key;
    bool effecting;
    const char* skillId;
  } cases[] = {
      {"key_running", true, "skl_food_a"}, {"key_ended", false, "skl_food_b"}, {"key_no_end", false, "skl_plain"},
      {"skl_food_a", false, ""},           {"eff_stamina", false, ""},         {"key_unknown", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The stale text shows that the call overwrites its output in the unsuccessful cases as well.
    std::string skillId = "stale";
    EXPECT_EQ(EffectManager::Instance().HasKeyAndEffecting(c.key, skillId), c.effecting);
    EXPECT_EQ(skillId, c.skillId);
  }
}

TEST_F(EffectEngineTest, TheChatLookTakesTheFirstFittingRuleOfEachChatSkill) {
  struct Case {
    const char* what;
    std::vector<std::string> ids;
    ChatEffectData look;
    bool counted;
  };
  // The four skills of the first case each fill a different member, so none disturbs another; the
  // third member stays empty throughout. When two skills set the same member, the later one in the
  // list wins, here 0000ff over ff0000.
  const Case cases[] = {
      {"each rule", {"skl_name_gold", "skl_line_red", "skl_bubble", "skl_chat_vfx"},
       {"FFD700", "ff0000", "", 2.5f, "vfx_star"}, true},
      {"a later id overwrites an earlier one", {"skl_line_red", "skl_line_blue"}, {"", "0000ff", "", 0.0f, ""}, true},
      // A name colour is a CharName method before it is a Color target.
      {"the first rule that fits", {"skl_name_gold"}, {"FFD700", "", "", 0.0f, ""}, true},
      {"ids without records and effects of other features", {"skl_no_effect", "skl_unknown", "skl_food_a"}, {}, false},
      {"no ids", {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag starts as the opposite of the expected value, so the check fails if the call leaves
    // it unwritten.
    bool counted = !c.counted;
    EXPECT_EQ(EffectManager::GetChatPanelEffectData(c.ids, &counted), c.look);
    EXPECT_EQ(counted, c.counted);
  }

  // The local player's chat look counts only the skills the client processes: the chat avatar
  // effect's record is not one.
  SetActive({"skl_chat_vfx", "skl_line_red", "skl_food_a"});
  // skl_line_red is the one that counts: its effect has a clientProcess, the avatar effect has
  // none, and the food skill is no chat skill. The last member therefore stays empty although
  // skl_chat_vfx is active.
  const std::optional<ChatEffectData> active = EffectManager::Instance().ActiveChatEffectData();
  ASSERT_TRUE(active.has_value());
  EXPECT_EQ(*active, (ChatEffectData{"", "ff0000", "", 0.0f, ""}));
  // With nothing left to count the result is an empty optional, not a look with empty members, so
  // callers have to test it before reading.
  SetActive({"skl_chat_vfx", "skl_food_a"});
  EXPECT_FALSE(EffectManager::Instance().ActiveChatEffectData().has_value());
}

}  // namespace
}  // namespace Lumaville
