/*
 * Pins down how quest, counter, ban, activity and sticker records change when new data is merged
 * in or a period rolls over. Where sharing matters, a test keeps the old map or list pointer and
 * compares it afterwards, because the records differ: quest logs and achievements are replaced by
 * a new object, while the 1-year rewards are changed in place. Resets are applied one after
 * another to the same object, so later expectations build on earlier ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config.hpp"
#include "data/craft_data_container.hpp"
#include "data/game_database.hpp"
#include "player/activity_records.hpp"
#include "player/quest_records.hpp"
#include "player/reward_set_data.hpp"
#include "player_fixture.hpp"

namespace Lumaville::test {
namespace {

using RecordsTest = PlayerFixture;

std::vector<std::string> QuestIds(const PlayerQuestInfo& quest) {
  std::vector<std::string> ids;
  for (const auto& log : *quest.QuestLogs) ids.push_back(log.QuestId);
  return ids;
}

TEST_F(RecordsTest, QuestLogsReplaceInPlaceOrAppend) {
  auto quest = Parse<PlayerQuestInfo>(R"({"questLogs": [{"questId": "a"}, {"questId": "b"}]})");
  // c precedes a here, yet the result is a, b, c: a known id is overwritten at its own position
  // and an unknown one goes to the end, whatever the order of the update.
  auto updates = std::make_shared<std::vector<QuestLog>>(
      std::vector<QuestLog>{QuestLog("c", {}, {}, {}), QuestLog("a", {}, {"k"}, {})});
  // Holds the list from before the update. It must still have 2 entries afterwards, so
  // UpdateQuestLogs has to build a new list of 3 and not append to the shared one.
  const auto old = quest.QuestLogs;
  quest.UpdateQuestLogs(updates);
  EXPECT_EQ(QuestIds(quest), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(quest.QuestLogs->at(0).Keys, std::vector<std::string>{"k"});
  EXPECT_EQ(old->size(), 2u) << "a reader of the old list is not disturbed";
}

TEST_F(RecordsTest, FinishingQuestsRemovesTheLogOfEveryFinishedQuest) {
  // a is logged twice and both entries must go, so removal can't stop at the first match. c has no
  // finish entry and stays.
  auto quest = Parse<PlayerQuestInfo>(R"({"questLogs": [{"questId": "a"}, {"questId": "b"}, {"questId": "a"}, {"questId": "c"}]})");
  const auto finishes = Parse<RewardSetData>(R"({"questFinishes": {"a": {"count": 1}, "b": {"count": 1}},
                                                "questKeys": {"k": "2025-01-01T00:00:00+07:00"}})");
  quest.UpdateQuestFinish(finishes.QuestKeys, finishes.QuestFinishes, nullptr);
  EXPECT_EQ(QuestIds(quest), std::vector<std::string>{"c"});
  EXPECT_TRUE(quest.HasRewardKey("k"));
  EXPECT_EQ(quest.QuestFinishes->At("b")->Count, 1);
  ASSERT_TRUE(quest.QuestRewardeds);
  EXPECT_TRUE(quest.QuestRewardeds->empty());
}

TEST_F(RecordsTest, AchievementMergeIgnoresTheVeryMapAlreadyStored) {
  auto quest = Parse<PlayerQuestInfo>(R"({"achievementStats": {"a": 1}})");
  const auto stored = quest.AchievementStats;
  // Passing the stored pointer back keeps that same map. The different map below leads to a fresh
  // merged one: a becomes 2 and b is added, while the old map still reads 1 for a.
  quest.UpdateAchievements(stored);
  EXPECT_EQ(quest.AchievementStats, stored);
  ASSERT_TRUE(quest.AchievementFinishes);
  auto update = std::make_shared<TextMap<std::int32_t>>();
  update->Set("a", 2);
  update->Set("b", 1);
  quest.UpdateAchievements(update);
  EXPECT_NE(quest.AchievementStats, stored);
  EXPECT_EQ(stored->At("a"), 1);
  EXPECT_EQ(quest.AchievementStats->At("a"), 2);
  EXPECT_EQ(quest.AchievementStats->At("b"), 1);
}

TEST_F(RecordsTest, ProgressAndRewardKeys) {
  // y is the second key of the second log and the first log has no keys, so the search must pass
  // over a log without keys. Matching is case-sensitive.
  const auto quest = Parse<PlayerQuestInfo>(R"({"questLogs": [{"questId": "a"}, {"questId": "b", "keys": ["x", "y"]}],
                                                "questKeys": {"r": "2025-01-01T00:00:00+07:00"}})");
  EXPECT_TRUE(quest.HasProgressKey("y"));
  EXPECT_FALSE(quest.HasProgressKey("Y"));
  EXPECT_TRUE(quest.HasRewardKey("r"));
  EXPECT_FALSE(PlayerQuestInfo().HasProgressKey("y"));
  EXPECT_FALSE(PlayerQuestInfo().HasRewardKey("r"));
}

TEST_F(RecordsTest, CounterResetsKeepRanksAndResetPackagesByTheirPeriod) {
  // The second value of each pair is the reset period. user matches none of the three resets and
  // unknown has a limit but no package, so they keep 4 and 5 to the end.
  LoadStorePackages({{"day", "day"}, {"week", "week"}, {"month", "month"}, {"user", "user"}});
  int badgeChecks = 0;
  PlayerRewardCount::OnDailyReset.Add([&badgeChecks] { ++badgeChecks; });
  auto counters = Parse<PlayerRewardCount>(R"({"vipRank": 3, "bindAccount": 1, "complimentPlayerRank": 1,
      "complimentClubRank": 2, "complimentMarryRank": 3, "ads": 4, "partyGame": 5, "popular": 6, "drawTarot": 1,
      "selfieUid": ["a"], "lastGiftUids": ["b"], "lastVisitUids": ["c"], "eventSongkran2025Uids": ["d"],
      "lastOnsenDuration": 7, "complimentPlayer": 1, "complimentClub": 1, "complimentMarry": 1, "vipGift": 2,
      "packageLimits": {"day": 1, "week": 2, "month": 3, "user": 4, "unknown": 5}})");
  counters.DailyReset();
  EXPECT_EQ(counters.VipRank, 3);
  EXPECT_EQ(counters.BindAccount, 1);
  EXPECT_EQ(counters.ComplimentPlayerRank + counters.ComplimentClubRank + counters.ComplimentMarryRank, 6);
  EXPECT_EQ(counters.Ads + counters.PartyGame + counters.Popular + counters.DrawTarot + counters.ComplimentPlayer +
                counters.ComplimentClub + counters.ComplimentMarry + counters.VipGift,
            0);
  EXPECT_EQ(counters.LastOnsenDuration, 0);
  // The uid lists become null, not empty, so code that reads them after a reset must check the
  // pointer first.
  EXPECT_FALSE(counters.SelfieUid || counters.LastGiftUids || counters.LastVisitUids || counters.EventSongkran2025Uids);
  EXPECT_EQ(badgeChecks, 1) << "the daily-mission panel is told once";
  auto limits = [&] {
    std::vector<std::int32_t> v;
    for (const auto& e : *counters.PackageLimits) v.push_back(e.second);
    return v;
  };
  EXPECT_EQ(limits(), (std::vector<std::int32_t>{0, 2, 3, 4, 5}));
  counters.WeeklyReset();
  EXPECT_EQ(limits(), (std::vector<std::int32_t>{0, 0, 3, 4, 5}));
  counters.MonthlyReset();
  EXPECT_EQ(limits(), (std::vector<std::int32_t>{0, 0, 0, 4, 5}));
}

TEST_F(RecordsTest, RemainingPartyGameMayBeNegative) {
  PlayerRewardCount counters;
  // PartyGame counts games used, so two above the allowance gives allowance - (allowance + 2) =
  // -2. The result isn't clamped, and a caller comparing it with zero must allow for that.
  counters.PartyGame = Config::PartyGameTicketPerDay() + 2;
  EXPECT_EQ(counters.RemainingPartyGame(), -2);
  EXPECT_TRUE(counters.HaveRecieveGivawayMoon());
}

TEST_F(RecordsTest, BanTestShowsTheUncloseableAlertWhileActive) {
  PlayerAccountBanInfo ban;
  EXPECT_FALSE(ban.IsBanned());
  EXPECT_TRUE(popups_.empty());
  ban.BanUntil = TestNow().AddSeconds(1);
  // IsBanned is more than a query: each call during an active ban opens an alert, so two calls
  // leave two popups.
  EXPECT_TRUE(ban.IsBanned());
  EXPECT_TRUE(ban.IsBanned());
  ASSERT_EQ(popups_.size(), 2u);
  EXPECT_FALSE(popups_[0].canClose);
}

TEST_F(RecordsTest, DailyMissionsAndClaimCountersMerge) {
  auto activity = Parse<PlayerActivityInfo>(R"({"dailyMissions": {"a": {"point": 1}},
      "dailyRewards": {"rwd00001": {"number": 2, "claimed": 1}},
      "event1YearReward": {"1": {"claim": 1}, "2": {"claim": 2}}})");
  // Mission a is known and takes the new 5 points, while z isn't stored and is ignored. Claimed
  // rewards differ: an unknown id such as rwe00009 or year 3 is added.
  const auto missions = Parse<PlayerActivityInfo>(R"({"dailyMissions": {"a": {"point": 5}, "z": {"point": 9}},
      "dailyRewards": {"rwe00009": {"number": 1}}, "event1YearReward": {"2": {"claim": 2}, "3": {"claim": 1}, "1": {"claim": 4}}})");
  activity.UpdateDailyMissions(missions.DailyMissions);
  EXPECT_EQ(activity.DailyMissions->At("a")->AccumulatedPoint, 5);
  EXPECT_FALSE(activity.DailyMissions->ContainsKey("z"));
  // Anyone holding this pointer sees the merge, since it writes into the existing map: entry 1
  // goes from 1 to 4 claims and entry 3 appears.
  const auto storedTwo = activity.Event1YearRewards;
  activity.UpdateDailyClaimedRewards(nullptr, missions.Event1YearRewards);
  EXPECT_EQ(activity.DailyClaimedRewards->size(), 1u) << "an absent first argument merges only the 1-year rewards";
  EXPECT_EQ(activity.Event1YearRewards, storedTwo) << "the stored map itself is changed";
  EXPECT_EQ(activity.Event1YearRewards->At(1).ClaimCount, 4);
  EXPECT_EQ(activity.Event1YearRewards->At(3).ClaimCount, 1);
  activity.UpdateDailyClaimedRewards(missions.DailyClaimedRewards, nullptr);
  EXPECT_TRUE(activity.DailyClaimedRewards->ContainsKey("rwe00009"));
  EXPECT_EQ(activity.DailyClaimedRewards->At("rwd00001")->Number, 2);
}

TEST_F(RecordsTest, DailyAndWeeklyResetsTouchOnlyTheirBoards) {
  auto activity = Parse<PlayerActivityInfo>(R"({"dailyRewards": {
      "rwd00001": {"number": 1, "claimed": 1}, "rwd00002": {"number": 2, "claimed": 1},
      "rwd00003": {"number": 3, "claimed": 1}, "rwd00004": {"number": 4, "claimed": 1},
      "rwd00005": {"number": 5, "claimed": 1}, "rwe00001": {"number": 6, "claimed": 1}, "xrwe": {"number": 7, "claimed": 1}},
      "dailyMissions": {"a": {"missionIds": ["m"], "claimed": ["m"], "point": 3}}})");
  auto claimed = [&] {
    std::vector<std::pair<std::int32_t, std::int32_t>> v;
    for (const auto& e : *activity.DailyClaimedRewards) v.emplace_back(e.second->Number, e.second->Claimed);
    return v;
  };
  // Clears the claims of rwd00001 and rwe00001 but keeps their Number. xrwe stays claimed because
  // rwe has to stand at the start of the id.
  activity.DailyReset();
  EXPECT_EQ(claimed(), (std::vector<std::pair<std::int32_t, std::int32_t>>{
                           {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 0}, {7, 1}}));
  EXPECT_TRUE(activity.DailyMissions->At("a")->FinishedIds.empty());
  EXPECT_EQ(activity.DailyMissions->At("a")->MissionIds, std::vector<std::string>{"m"});
  // Unlike the daily reset, this one also zeroes Number: rwd00002 goes from {2, 1} to {0, 0}.
  activity.WeeklyReset();
  EXPECT_EQ(claimed()[1], (std::pair<std::int32_t, std::int32_t>{0, 0}));
}

TEST_F(RecordsTest, ActivityQueries) {
  // event_newyear25_01 has a value in two places, and the 8 from eventNewYear2025 wins over the 1
  // in eventPoints. k is found in eventPoints, and an id found nowhere gives 0.
  auto activity = Parse<PlayerActivityInfo>(R"({"eventNewYear2025": {"point01": 8}, "eventPoints": {"event_newyear25_01": 1, "k": 2},
      "craftUnlocked": ["c1"]})");
  EXPECT_EQ(activity.GetRewardAmount("event_newyear25_01"), 8);
  EXPECT_EQ(activity.GetRewardAmount("event_valentine2025_01"), 0);
  EXPECT_EQ(activity.GetRewardAmount("k"), 2);
  EXPECT_EQ(activity.GetRewardAmount("missing"), 0);
  EXPECT_TRUE(activity.IsCraftUnlocked("c1"));
  EXPECT_FALSE(activity.IsCraftUnlocked("c"));
  CraftDataContainer::CraftDataMap recipes;
  // Recipes go in as c2, c1 but come out as c1, c2: the result follows the order of CraftUnlocked,
  // and x is dropped for having no recipe.
  recipes.Set("c2", CraftData{});
  recipes.Set("c1", CraftData{});
  ASSERT_TRUE(GameDatabase::Instance().CraftDataContainer().ReadCraftStorageData(std::move(recipes)));
  activity.CraftUnlocked = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"x", "c1", "c2"});
  EXPECT_EQ(activity.GetCraftUnlockedItemId(), (std::vector<std::string>{"c1", "c2"}));
  EXPECT_TRUE(PlayerActivityInfo().GetCraftUnlockedItemId().empty());
  // A reward without a record yields a zeroed counter, not null. As it isn't stored, writing to it
  // would change nothing in the activity.
  const auto progress = activity.GetRewardProgress("rwd00001");
  EXPECT_EQ(progress->Number + progress->Claimed, 0);
  EXPECT_FALSE(activity.DailyClaimedRewards) << "the zero counter is not stored";
}

TEST_F(RecordsTest, StickerBookMarksAndMerges) {
  PlayerActivityInfo activity;
  // A null update still creates the sticker book. The reference taken below is used again after
  // the second update, so that update must keep the same book object.
  activity.UpdateStickerBookStat(nullptr);
  ASSERT_TRUE(activity.StickerBook);
  StickerBookActivityInfo& book = *activity.StickerBook;
  // Marking p twice stores it once, and the premium claim of q is recorded apart, so ClaimedPieces
  // stays at 1.
  book.MarkPieceClaimed("p", false);
  book.MarkPieceClaimed("p", false);
  book.MarkPieceClaimed("q", true);
  EXPECT_EQ(book.ClaimedPieces->size(), 1u);
  EXPECT_TRUE(book.IsPiecePremiumClaimed("q"));
  EXPECT_FALSE(book.IsImageClaimed("p"));
  auto stats = std::make_shared<TextMap<std::int32_t>>();
  stats->Set("s", 3);
  activity.UpdateStickerBookStat(stats);
  EXPECT_EQ(book.GetStatValue("s"), 3);
  EXPECT_NE(book.Stats, stats) << "a copy is stored";
  EXPECT_EQ(book.GetStatValue("none"), 0);
}

}  // namespace
}  // namespace Lumaville::test
