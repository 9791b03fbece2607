// The achievement model and its managers in process, on the server clock: uids with their gender
// variants, prefix lengths and periods; collective series at their edges; the progress readers
// across period resets; the local effect of a claim with the series' next step; the server-wide
// stats with a stale "resetTimer"; the event ordering; the colours of a tag; the achievement
// module's tabs, rows and focus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/time_utils.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"
#include "player/quest_records.hpp"
#include "quest/achievement_master_data.hpp"
#include "quest/achievement_progress.hpp"
#include "quest/quest_manager.hpp"
#include "quest/ui/achievement_module_panel.hpp"
#include "support/task_fixture.hpp"
#include "support/temp_data_dir.hpp"

namespace Lumaville {
namespace {

lv::DateTimeOffset ClockAt(const char* text) { return lv::DateTimeOffset::Parse(text); }

// Builds a record with a fixed reward. A step names the one before it in condition and counts its
// place in sub from 0, so the defaults describe a first or single step outside an event.
AchievementPrototypeData Record(const std::string& id, const std::string& category, const std::string& typeId,
                                const std::string& item, std::int32_t amount, const std::string& condition = "",
                                std::int32_t sub = 0, const std::string& eventId = "") {
  AchievementPrototypeData record;
  record.id = id;
  record.categoryId = category;
  record.typeId = typeId;
  record.requestItemId = item;
  record.requestAmount = amount;
  record.condition = condition;
  record.sub = sub;
  record.eventId = eventId;
  record.reward = BaseReward("currency", "currency01", 10);
  return record;
}

// Gives each test freshly reset managers, a save file of its own and an empty quest record that
// the managers read through PlayerData.
class Achievements : public lv::test::TaskFixture {
 protected:
  Achievements() {
    PlayerData::ResetForTests();
    AchievementManager::ResetAllForTests();
    // The badge's trophies read the seen ones from the local save.
    LocalSaveSettings save;
    save.iterations = 1000;
    save.file = dir_.Path() / "saves.db";
    LocalSaveManager::SetSettings(save);
    LocalSaveManager::Instance().Initialize();
    // Wednesday 2026-12-30, noon in the game's calendar (the reset times computed afresh).
    TimeUtils::ResetForTests();
    TimeUtils::SetServerTime(ClockAt("2026-12-30T12:00:00+07:00"));
    // Shared between the fixture and PlayerData: what Stat and Finished write is what the managers
    // read on their next look, with no copy between.
    quest = std::make_shared<PlayerQuestInfo>();
    quest->AchievementStats = std::make_shared<TextMap<std::int32_t>>();
    quest->AchievementFinishes = std::make_shared<TextMap<lv::DateTimeOffset>>();
    PlayerData::PlayerInfo.Quest = quest;
  }
  // The body runs before dir_ is destroyed, so the save manager is reset while the directory that
  // holds its file still exists.
  ~Achievements() override {
    AchievementManager::ResetAllForTests();
    PlayerData::ResetForTests();
    LocalSaveManager::ResetForTests();
    LocalSaveManager::ResetSettings();
  }
  void Stat(const std::string& key, std::int32_t value) { quest->AchievementStats->Set(key, value); }
  void Finished(const std::string& id, const char* when) { quest->AchievementFinishes->Set(id, ClockAt(when)); }
  static std::vector<std::string> Ids(const std::vector<AchievementManager::MasterPtr>& masters) {
    std::vector<std::string> ids;
    for (const auto& master : masters) ids.push_back(master->questId);
    return ids;
  }

  lv::test::TempDataDir dir_;
  std::shared_ptr<PlayerQuestInfo> quest;
  AchievementManager& personal = AchievementManager::Instance();
};

TEST_F(Achievements, UidsGenderVariantsPrefixLengthsAndPeriodsFollowTheRecord) {
  struct Case {
    const char* name;
    std::int32_t gender;
    std::vector<AchievementPrototypeData> earlier;  // converted first: they fix the prefix lengths
    AchievementPrototypeData record;
    // The number at the end of the id plus 100000 for each type before this one: ach_cd_012 of
    // type 9 gives 12 + 8 * 100000 = 800012. Zero stands for a record that Convert refuses.
    std::uint32_t uid;
    std::uint32_t type;
    AchievementCategory category;
    eAchievementPeriodicType period;
  };
  // The period comes from the category for plain weekly or club daily steps and from the item for
  // event steps; growth has none even with level_daily. If an item holds both words, daily wins,
  // as in weekly_daily. A category is matched by exact case, so Daily is unknown.
  const Case cases[] = {
      {"a club daily step", 0, {}, Record("ach_cd_012", "club_daily", "checkin", "c", 1), 800012, 9,
       AchievementCategory::Club, eAchievementPeriodicType::Daily},
      {"a growth step never has a period", 0, {}, Record("ach_g_001", "growth", "level", "level_daily", 5), 1, 1,
       AchievementCategory::Player, eAchievementPeriodicType::None},
      {"an event step reads its period from the item", 0, {}, Record("ev_r_003", "event_refill0107", "refill", "moon_weekly", 5),
       3 + 15 * 100000, 16, AchievementCategory::EventRefill0107, eAchievementPeriodicType::Weekly},
      {"daily comes before weekly", 0, {}, Record("ev_s_004", "event_spend0107", "spend", "weekly_daily", 5),
       4 + 14 * 100000, 15, AchievementCategory::EventSpendMoon0107, eAchievementPeriodicType::Daily},
      {"the couple's type", 0, {}, Record("ach_m_002", "marry_etc", "marry", "marry", 1), 2 + 5 * 100000, 6,
       AchievementCategory::Marry, eAchievementPeriodicType::None},
      {"the minigame type has no category", 0, {}, Record("mg_1", "event_minigame", "play", "p", 1), 1 + 18 * 100000, 19,
       AchievementCategory::Player, eAchievementPeriodicType::None},
      {"a female player drops the male variant", 2, {}, Record("ach_m_w_001", "weekly", "work", "w", 1), 0, 0,
       AchievementCategory::Player, eAchievementPeriodicType::None},
      {"a female player keeps the female variant", 2, {}, Record("ach_f_w_001", "weekly", "work", "w", 1), 300001, 4,
       AchievementCategory::Player, eAchievementPeriodicType::Weekly},
      {"a male player drops the female variant", 1, {}, Record("ach_f_w_001", "weekly", "work", "w", 1), 0, 0,
       AchievementCategory::Player, eAchievementPeriodicType::None},
      {"gender 0 keeps both", 0, {Record("ach_f_w_001", "weekly", "work", "w", 1)}, Record("ach_m_w_002", "weekly", "work", "w", 1),
       300002, 4, AchievementCategory::Player, eAchievementPeriodicType::Weekly},
      {"the first id's prefix length holds for the category", 0, {Record("ach_d_001", "daily", "login", "d", 1)},
       Record("ach_dd_002", "daily", "login", "d", 1), 0, 0, AchievementCategory::Player, eAchievementPeriodicType::None},
      {"an unknown category", 0, {}, Record("x_001", "Daily", "login", "d", 1), 0, 0, AchievementCategory::Player,
       eAchievementPeriodicType::None},
      {"no number", 0, {}, Record("ach_e_", "etc", "login", "d", 1), 0, 0, AchievementCategory::Player,
       eAchievementPeriodicType::None},
      {"no typeId: no condition to count", 0, {}, Record("ach_n_001", "monthly", "", "d", 1), 0, 0,
       AchievementCategory::Player, eAchievementPeriodicType::None},
  };
  for (const Case& c : cases) {
    // Prefix lengths outlive a Convert call and are kept per category. After ach_d_001 has set 6
    // for daily, ach_dd_002 is cut to _002 and refused; without this reset an earlier case could
    // decide a later one in the same way.
    AchievementMasterData::ResetKeyFormatLengthForTests();
    // 0 keeps both variants of a record; 1 drops the ach_f_ variant and 2 drops the ach_m_
    // variant.
    PlayerData::PlayerInfo.Profile.GenderInt = c.gender;
    for (const auto& earlier : c.earlier) AchievementMasterData::Convert(earlier, 0, AchievementKeySource::Personal, &personal);
    const auto master = AchievementMasterData::Convert(c.record, 0, AchievementKeySource::Personal, &personal);
    // Null and uid 0 must go together. For a refused record the other expected fields are fillers,
    // so the loop moves on.
    ASSERT_EQ(master != nullptr, c.uid != 0) << c.name;
    if (!master) continue;
    EXPECT_EQ(master->id, c.uid) << c.name;
    EXPECT_EQ(master->type, c.type) << c.name;
    EXPECT_EQ(master->category, c.category.type) << c.name;
    EXPECT_EQ(master->periodicType, c.period) << c.name;
    // master->type counts from 1 and the lookup by uid from 0: 800012 gives 8 for type 9.
    EXPECT_EQ(AchievementType::GetAchievementTypeById(master->id), c.type - 1) << c.name;
    ASSERT_EQ(master->questConditions.size(), 1u) << c.name;
  }
  EXPECT_EQ(AchievementType::GetValueByString("Daily"), 0u);
  EXPECT_EQ(AchievementType::ToString(22), "event_detective_2505_sectionevent00044");
  EXPECT_EQ(AchievementType::ToString(24), "") << "past the last type";
  EXPECT_EQ(AchievementCategory::ToString(AchievementCategory::Marry), "marry");
  EXPECT_TRUE(AchievementType::IsMarryType(AchievementType::MarryEtc));
  EXPECT_FALSE(AchievementType::IsMarryType(AchievementType::ClubEtc));
}

TEST_F(Achievements, EventAndServerStatKeysCarryTheEventAndAnAmountOfZeroNeedsOne) {
  const auto record = Record("sach_p_001", "event_goldenpie_2506", "collect", "evt01", 0, "", 0, "sectionevent00054");
  // A server-wide stat is kept per event, so the key gets the event id as a third part; the
  // personal key of the same record stops at type and item.
  EXPECT_EQ(AchievementMasterData::Convert(record, 0, AchievementKeySource::Server, &personal)->statId,
            "collect.evt01.sectionevent00054");
  AchievementMasterData::ResetKeyFormatLengthForTests();
  const auto personalMaster = AchievementMasterData::Convert(record, 0, AchievementKeySource::Personal, &personal);
  EXPECT_EQ(personalMaster->statId, "collect.evt01");
  // The record asks for 0, which a stat of 0 would meet at once. The target is taken as 1 instead:
  // 0 is not enough and 1 is.
  Stat("collect.evt01", 0);
  auto& condition = *personalMaster->questConditions.front();
  // Checking stores its verdict in the condition, so it has to run again after each change of the
  // stat.
  condition.Checking();
  EXPECT_FALSE(condition.IsFulFilled);
  Stat("collect.evt01", 1);
  condition.Checking();
  EXPECT_TRUE(condition.IsFulFilled);
}

TEST_F(Achievements, ACollectiveSeriesMeasuresEachStepBeyondTheEarlierOnes) {
  // Steps of 10, 20 and 30 wood planks; a level series beside it counts no earlier steps.
  const std::vector<AchievementPrototypeData> records = {
      Record("ach_growth_101", "growth", "item", "wood", 10),
      Record("ach_growth_102", "growth", "item", "wood", 20, "ach_growth_101", 1),
      Record("ach_growth_103", "growth", "item", "wood", 30, "ach_growth_102", 2),
      Record("ach_growth_201", "growth", "level", "level", 5),
      Record("ach_growth_202", "growth", "level", "level", 10, "ach_growth_201", 1),
  };
  // Growth steps have no period, so claims from months ago still count. They are in place before
  // InitializeFrom, which picks the open step of each series from them.
  Finished("ach_growth_101", "2026-01-01T00:00:00+07:00");
  Finished("ach_growth_102", "2026-01-02T00:00:00+07:00");
  Finished("ach_growth_201", "2026-01-02T00:00:00+07:00");
  personal.InitializeFrom(records);
  const auto step3 = personal.GetData("ach_growth_103");
  ASSERT_TRUE(step3);
  // The item stat runs on through the series, so step 3 starts after 10 + 20 = 30 planks. A level
  // is a state and not a sum, so its second step starts at 0.
  EXPECT_EQ(step3->questConditions.front()->prevStepTargetValue, 30);
  EXPECT_EQ(personal.GetData("ach_growth_202")->questConditions.front()->prevStepTargetValue, 0);
  EXPECT_EQ(personal.GetData("ach_growth_101")->nextUid, "ach_growth_102");
  struct Case {
    std::int32_t stat;
    float progress;
    bool fulfilled;
  };
  // Progress is (stat - 30) / 30, held at 0 from below: 45 gives 15 / 30, 59 gives 29 / 30, 60
  // fills it and 20 would be negative. The drop from 60 to 20 also shows that a fulfilled
  // condition turns back.
  const Case cases[] = {{45, 0.5f, false}, {59, 29.f / 30.f, false}, {60, 1.f, true}, {20, 0.f, false}};
  for (const Case& c : cases) {
    Stat("item.wood", c.stat);
    auto& condition = *step3->questConditions.front();
    condition.Checking();
    EXPECT_FLOAT_EQ(condition.progress, c.progress) << c.stat;
    EXPECT_EQ(condition.IsFulFilled, c.fulfilled) << c.stat;
  }
  // Only the step after the last claimed one of each series is listed; no stat map: nothing reached.
  std::vector<AchievementManager::MasterPtr> masters;
  std::vector<AchievementManager::DataPtr> rows;
  personal.GetActiveAchievementProgressByCategory(AchievementCategory::Player, masters, rows);
  EXPECT_EQ(Ids(masters), (std::vector<std::string>{"ach_growth_103", "ach_growth_202"}));
  quest->AchievementStats.reset();
  EXPECT_FALSE(AchievementProgress::CheckIfFulFilled(step3->questConditions, true));
  EXPECT_FLOAT_EQ(step3->questConditions.front()->progress, 0.f);
}

TEST_F(Achievements, TheReadersFollowThePeriodsOfTheClaims) {
  const std::vector<AchievementPrototypeData> records = {
      Record("ach_daily_001", "daily", "login", "login_daily", 1),
      Record("ach_weekly_001", "weekly", "login", "login_weekly", 1),
      Record("ach_monthly_001", "monthly", "login", "login_monthly", 1),
      Record("ach_growth_001", "growth", "level", "level", 1),
      Record("ach_growth_002", "growth", "level", "level", 2, "ach_growth_001", 1),
      Record("ach_growth_003", "growth", "level", "level", 3, "ach_growth_002", 2),
  };
  // Yesterday, Monday of this week, the last day of last month, long ago.
  Finished("ach_daily_001", "2026-12-29T23:59:59+07:00");
  // Midnight on Monday is the first moment of the week, so this claim still counts on Wednesday,
  // while the daily one falls a second before today begins and has lapsed.
  Finished("ach_weekly_001", "2026-12-28T00:00:00+07:00");
  Finished("ach_monthly_001", "2026-11-30T23:00:00+07:00");
  Finished("ach_growth_001", "2020-01-01T00:00:00+07:00");
  personal.InitializeFrom(records);
  struct Case {
    const char* id;
    bool completed;
    bool listed;
  };
  // A step is listed when it is not done in its period and the step before it is claimed.
  // ach_growth_003 is neither completed nor listed, because ach_growth_002 is still open.
  const Case cases[] = {
      {"ach_daily_001", false, true},   {"ach_weekly_001", true, false}, {"ach_monthly_001", false, true},
      {"ach_growth_001", true, false},  {"ach_growth_002", false, true}, {"ach_growth_003", false, false},
  };
  for (const Case& c : cases) {
    const auto master = personal.GetData(c.id);
    ASSERT_TRUE(master) << c.id;
    EXPECT_EQ(personal.IsCompleted(c.id), c.completed) << c.id;
    EXPECT_EQ(personal.GetProgressData(master->id) != nullptr, c.listed) << c.id;
  }
  // The run crosses midnight: a daily claim made today turns not done at the next day's reset.
  Finished("ach_daily_001", "2026-12-30T08:00:00+07:00");
  EXPECT_TRUE(personal.IsCompleted("ach_daily_001"));
  // The clock alone moves, 16 hours after the claim but into the next day. The manager is not
  // initialised again, so IsCompleted must compare the claim with the current day when it is
  // called.
  TimeUtils::SetServerTime(ClockAt("2026-12-31T00:00:01+07:00"));
  EXPECT_FALSE(personal.IsCompleted("ach_daily_001"));
}

TEST_F(Achievements, AClaimActivatesTheNextStepUnlessItIsDoneInItsPeriod) {
  const std::vector<AchievementPrototypeData> records = {
      Record("ach_growth_001", "growth", "level", "level", 1),
      Record("ach_growth_002", "growth", "level", "level", 2, "ach_growth_001", 1),
      Record("ach_daily_001", "daily", "login", "login_daily", 1),
      Record("ach_daily_002", "daily", "login", "login_daily", 2, "ach_daily_001", 1),
  };
  EXPECT_FALSE(personal.HasFinishable(AchievementManager::AllTypes));  // before the first Initialize
  // Level 5 meets the targets of both growth steps, yet the second one stays unlisted until the
  // first is claimed.
  Stat("level.level", 5);
  personal.InitializeFrom(records);
  EXPECT_TRUE(personal.HasFinishable(AchievementManager::AllTypes));
  EXPECT_TRUE(personal.HasFinishable(AchievementType::Growth));
  EXPECT_FALSE(personal.HasFinishable(AchievementType::Daily));
  const auto step1 = personal.GetData("ach_growth_001");
  const auto step2 = personal.GetData("ach_growth_002");
  EXPECT_EQ(personal.GetProgressData(step2->id), nullptr);
  EXPECT_EQ(AchievementProgress::GetAchievemetClaimState(*personal.GetProgressData(step1->id), *step1),
            eRewardClaimState::canClaim);

  // The world's answer records the finish; the next step follows at once.
  Finished("ach_growth_001", "2026-12-30T12:00:00+07:00");
  personal.SetAchievementStatus(step1->id, QuestStatus::Rewarded);
  ASSERT_TRUE(personal.GetProgressData(step2->id));
  EXPECT_EQ(personal.GetProgressData(step2->id)->status, QuestStatus::Active);
  EXPECT_EQ(personal.GetProgressData(step1->id), nullptr);
  // Rewards do not depend on the row, so they can still be read after the claim has removed it; an
  // unknown uid gives an empty list.
  EXPECT_EQ(personal.GetRewards(step1->id).size(), 1u);
  EXPECT_TRUE(personal.GetRewards(999999).empty());

  // A next step already claimed today is not listed again.
  Finished("ach_daily_001", "2026-12-30T09:00:00+07:00");
  Finished("ach_daily_002", "2026-12-30T10:00:00+07:00");
  // ach_daily_002 was claimed at 10:00 today, within its daily period, so the claim of step 1
  // opens nothing.
  personal.SetAchievementStatus(personal.GetData("ach_daily_001")->id, QuestStatus::Rewarded);
  EXPECT_EQ(personal.GetProgressData(personal.GetData("ach_daily_002")->id), nullptr);

  // Another status than Rewarded is refused without a request.
  bool outcome = true;
  personal.RequestSetStatus(step2->id, QuestStatus::Completed, [&](bool success) { outcome = success; });
  EXPECT_FALSE(outcome);
}

TEST_F(Achievements, ClaimStatesAndWholeListTests) {
  AchievementData active(1, "a", lv::DateTimeOffset(), QuestStatus::Active);
  AchievementData completed(2, "b", lv::DateTimeOffset(), QuestStatus::Completed);
  AchievementData rewarded(3, "c", lv::DateTimeOffset(), QuestStatus::Rewarded);
  const auto master = AchievementMasterData::Convert(Record("ach_etc_001", "etc", "login", "login", 100), 0,
                                                     AchievementKeySource::Personal, &personal);
  // One short of the target: an active row follows the live stat and cannot be claimed, a
  // completed row can be claimed even so, and a rewarded one stays claimed.
  Stat("login.login", 99);
  EXPECT_EQ(AchievementProgress::GetAchievemetClaimState(active, *master), eRewardClaimState::cannotClaim);
  EXPECT_EQ(AchievementProgress::GetAchievemetClaimState(completed, *master), eRewardClaimState::canClaim);
  EXPECT_EQ(AchievementProgress::GetAchievemetClaimState(rewarded, *master), eRewardClaimState::alreadyClaimed);
  Stat("login.login", 100);
  EXPECT_EQ(AchievementProgress::GetAchievemetClaimState(active, *master), eRewardClaimState::canClaim);
  // A condition of no eligible kind and operator is never complete.
  auto odd = std::make_shared<AchievementCondition>(*master->questConditions.front());
  odd->operatorType = static_cast<std::uint32_t>(OperatorType::Equal);
  EXPECT_FLOAT_EQ(AchievementProgress::GetProgress({odd}), 0.f);
  EXPECT_TRUE(AchievementProgress::CheckIfFulFilled({}, true));
  EXPECT_FLOAT_EQ(AchievementProgress::GetOverallProgress({}), 0.f);
  // This overload takes a progress value: claimable at 1, not at 0.99, and a rewarded row stays
  // claimed even at 1.
  EXPECT_EQ(active.GetRewardClaimState(1.f), eRewardClaimState::canClaim);
  EXPECT_EQ(active.GetRewardClaimState(0.99f), eRewardClaimState::cannotClaim);
  EXPECT_EQ(rewarded.GetRewardClaimState(1.f), eRewardClaimState::alreadyClaimed);
}

TEST_F(Achievements, ServerStatsWithAStaleResetTimerReadDailyCountersAsZero) {
  struct Case {
    const char* name;
    const char* value;
    std::int32_t daily;
    std::int32_t weekly;
    std::size_t count;
  };
  // The clock stands at noon on 30 December. A timer of the 29th, or none, sets daily counters to
  // 0 and keeps their keys, so the count stays 2; with the timer of the 29th the weekly 7 holds,
  // as the week began on Monday the 28th. Missing stats and a root that is no object give an empty
  // map rather than an error.
  const Case cases[] = {
      {"a timer of yesterday", R"({"resetTimer":"2026-12-29T00:00:00+07:00","achievements":{"a.daily":5,"a.weekly":7}})", 0, 7, 2},
      {"a timer of today", R"({"resetTimer":"2026-12-30T00:00:00+07:00","achievements":{"a.daily":5,"a.weekly":7}})", 5, 7, 2},
      {"no timer", R"({"achievements":{"a.daily":5,"a.weekly":7}})", 0, 7, 2},
      {"no stats", R"({"resetTimer":"2026-12-30T00:00:00+07:00"})", 0, 0, 0},
      {"no object", R"([1,2])", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const AchievementManager::StatMap stats = AchievementManager::ReadServerStats(c.value);
    EXPECT_EQ(stats.size(), c.count) << c.name;
    EXPECT_EQ(stats.Find("a.daily") ? *stats.Find("a.daily") : 0, c.daily) << c.name;
    EXPECT_EQ(stats.Find("a.weekly") ? *stats.Find("a.weekly") : 0, c.weekly) << c.name;
  }
  // Server-wide conditions read the manager's stats; the list keeps claimed steps in uid order.
  AchievementManager& server = AchievementManager::Server();
  // Uses the case with today's timer, so a.daily is 5 and just meets the target of sach_p_002.
  server.SetServerStats(AchievementManager::ReadServerStats(cases[1].value));
  Finished("sach_p_001", "2026-01-01T00:00:00+07:00");
  server.InitializeFrom({Record("sach_p_002", "event_goldenpie_2506", "a", "daily", 5),
                         Record("sach_p_001", "event_goldenpie_2506", "a", "weekly", 10)});
  std::vector<AchievementManager::MasterPtr> masters;
  std::vector<AchievementManager::DataPtr> rows;
  server.GetActiveAchievementProgressByCategory(AchievementCategory::EventGoldenPie2506, masters, rows);
  EXPECT_EQ(Ids(masters), (std::vector<std::string>{"sach_p_001", "sach_p_002"}));
  EXPECT_EQ(rows[0]->status, QuestStatus::Rewarded);
  EXPECT_TRUE(AchievementProgress::CheckIfFulFilled(masters[1]->questConditions, true));
  // The lists still hold two entries here; the call has to empty them for a category without
  // records.
  server.GetActiveAchievementProgressByCategory(AchievementCategory::EventTreasurehunt2506, masters, rows);
  EXPECT_TRUE(masters.empty());
}

TEST_F(Achievements, EventRowsComeActiveByProgressThenClaimed) {
  AchievementManager& event = AchievementManager::Event();
  // With a target of 10 these give 0.2 for ev_r_002 and 0.9 for ev_r_003; ev_r_001 is claimed.
  Stat("r.a", 2);
  Stat("r.b", 9);
  Finished("ev_r_001", "2026-12-30T01:00:00+07:00");
  event.InitializeFrom({Record("ev_r_001", "event_refill0107", "r", "c", 10), Record("ev_r_002", "event_refill0107", "r", "a", 10),
                        Record("ev_r_003", "event_refill0107", "r", "b", 10)});
  std::vector<AchievementManager::MasterPtr> masters;
  std::vector<AchievementManager::DataPtr> rows;
  // Default order: open rows by falling progress, claimed ones after them. Sorting by Id puts the
  // claimed ev_r_001 back in front.
  event.GetActiveAchievementProgressByCategory(AchievementCategory::EventRefill0107, masters, rows);
  EXPECT_EQ(Ids(masters), (std::vector<std::string>{"ev_r_003", "ev_r_002", "ev_r_001"}));
  event.GetActiveAchievementProgressByCategory(AchievementCategory::EventRefill0107, masters, rows,
                                               AchievementManager::eSortMode::Id);
  EXPECT_EQ(Ids(masters), (std::vector<std::string>{"ev_r_001", "ev_r_002", "ev_r_003"}));
}

TEST_F(Achievements, AManagerSubscribesOncePerRun) {
  const std::vector<AchievementPrototypeData> records = {Record("ach_etc_001", "etc", "login", "login", 1)};
  personal.InitializeFrom(records);
  // Each round of Reset and InitializeFrom could add another handler; the count of 1 at the end
  // shows that the three rounds leave one.
  personal.Reset();
  personal.InitializeFrom(records);
  personal.Reset();
  personal.InitializeFrom(records);
  // A day passed since the record's reset: the daily stat reads 0 after the update; once per update.
  Stat("login.login_daily", 3);
  Stat("login.login", 3);
  // The timer lies a day behind the clock, so the update handler clears the daily stat. The key's
  // _daily ending marks it; the plain key keeps its 3.
  PlayerData::PlayerInfo.ResetTimer = ClockAt("2026-12-29T00:00:00+07:00");
  PlayerData::OnFinishUpdatePlayerInfo.Invoke();
  EXPECT_EQ(*quest->AchievementStats->Find("login.login_daily"), 0);
  EXPECT_EQ(*quest->AchievementStats->Find("login.login"), 3);
  EXPECT_EQ(PlayerData::OnFinishUpdatePlayerInfo.Count(), 1u);
}

TEST_F(Achievements, TheModuleSortsRowsAndLabelsTabsAndFocusesTheOldestOfTheLastFour) {
  std::vector<AchievementPrototypeData> records = {
      Record("ach_growth_001", "growth", "level", "level", 10), Record("ach_growth_002", "growth", "level", "level", 5),
      Record("ach_growth_003", "growth", "level", "level", 20), Record("ach_daily_001", "daily", "login", "login_daily", 1),
      Record("ach_club_daily_001", "club_daily", "checkin", "c_daily", 1)};
  // Level 5 gives 5 / 10, 5 / 5 and 5 / 20 for the three steps, so the rows must come out as 002,
  // 001, 003 although the records go in by id.
  Stat("level.level", 5);
  personal.InitializeFrom(records);
  AchievementModulePanel module;
  module.InitializeModule(&personal);
  module.LoadProgressList();
  // Without a club or a marriage: the player's types only.
  EXPECT_EQ(module.Types(), (std::vector<std::uint32_t>{AchievementType::Growth, AchievementType::Daily}));
  const std::vector<AchievementRow> rows = module.GetFilteredDataListByType(AchievementType::Growth);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].achievementId, "ach_growth_002");  // progress 1
  EXPECT_EQ(rows[0].state, eRewardClaimState::canClaim);
  EXPECT_EQ(rows[1].achievementId, "ach_growth_001");  // 0.5
  EXPECT_EQ(rows[1].have, 5);
  EXPECT_EQ(rows[1].target, 10);
  EXPECT_EQ(rows[2].achievementId, "ach_growth_003");  // 0.25
  EXPECT_EQ(module.GetFilteredDataListByType(AchievementType::Weekly).size(), 3u);  // not listed: the first type
  EXPECT_EQ(module.SelectedCategory, AchievementType::Growth);
  // The club and event parts of a type's name are left out of the label, so a club tab reads like
  // the player's own.
  EXPECT_EQ(AchievementModulePanel::GetCategoryTextKeyByType(AchievementType::ClubDaily), "daily");
  EXPECT_EQ(AchievementModulePanel::GetCategoryTextKeyByType(AchievementType::EventTreasurehunt2506), "treasurehunt_2506");
  EXPECT_EQ(AchievementModulePanel::GetCategoryTextKeyByType(AchievementType::Growth), "growth");
  EXPECT_EQ(AchievementModulePanel::GetParentCategoryByType(AchievementType::ClubWeekly), AchievementCategory::Club);
  // Eight uids go in and the last four, 5 to 8, are kept; the focus is the oldest of those, 5.
  for (std::uint32_t uid = 1; uid <= 8; ++uid) module.SetCurrentAchievementDataId(uid);
  EXPECT_EQ(module.FocusDataId, 5u);
  EXPECT_TRUE(module.TryRemoveData(rows[0].uid));
  EXPECT_FALSE(module.TryRemoveData(rows[0].uid));
}

TEST_F(Achievements, ATagColourIsCachedOnceItParsesAndTheLabelContrastsWithIt) {
  struct Case {
    const char* code;
    lv::engine::Color32 tag;
    lv::engine::Color32 label;
  };
  // Hex 1a is 26, so the second code is a dark grey and gets a white label, while white gets a
  // black one. A code that does not parse gives a fully transparent tag, and the label falls back
  // to white.
  const Case cases[] = {
      {"ffffff", {255, 255, 255, 255}, {0, 0, 0, 255}},
      {"1a1a1a", {26, 26, 26, 255}, {255, 255, 255, 255}},
      {"nocolour", {0, 0, 0, 0}, {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    // A new object for each code, since a parsed colour stays cached in the object and would
    // answer for the next code.
    AchievementExtra extra;
    extra.tagColor = c.code;
    EXPECT_EQ(lv::engine::Color32(extra.TagColor()), c.tag) << c.code;
    EXPECT_EQ(lv::engine::Color32(extra.LabelColor()), c.label) << c.code;
  }
}

}  // namespace
}  // namespace Lumaville
