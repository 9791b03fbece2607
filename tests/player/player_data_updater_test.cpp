#include "player/player_data_updater.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/time_utils.hpp"
#include "data/default_animation.hpp"
#include "data/player_state_hooks.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/player_social.hpp"
#include "player_fixture.hpp"

namespace Lumaville::test {
namespace {

// A full record as the server stores it; its reset time lies today (no period reset runs).
constexpr std::string_view kFullRecord = R"({
  "resetTimer": "2025-01-15T08:00:00+07:00",
  "profile": {"gender": 2, "description": "hi", "backgroud": "bg01"},
  "avatar": {"costumes": {}, "info": {"gender": "female"}, "appearances": {}, "skin": "skn00001__"},
  "quest": {"questLogs": [{"questId": "q1", "keys": ["dlg_a"]}, {"questId": "q2"}],
            "questKeys": {"rk1": "2025-01-10T00:00:00+07:00"},
            "questFinishes": {}, "questRewardeds": {},
            "achievementStats": {"ach_daily_login": 3}, "achievementFinishes": {}},
  "rewardCount": {"partyGame": 2, "popular": 1, "lastVisitUids": ["u1"], "vipRank": 4},
  "stamina": {"capacity": 100, "stamina": 50},
  "activities": {"dailyMissions": {"cat1": {"categoryId": "cat1", "missionIds": ["m1"], "claimed": ["m1"], "point": 10}},
                 "dailyRewards": {"rwd00001": {"number": 3, "claimed": 1}, "rwd00002": {"number": 2, "claimed": 1}},
                 "stickerbook": {"stats": {"s1": 5}},
                 "npcRelationships": {"npc1": {"count": 30, "claimLevel": 20}},
                 "vipPoint": 7},
  "club": {"clubUid": "c1", "DonatePoint": 5, "mintDonate": 10, "checkinCount": 4},
  "marry": {"State": 1, "marryUid": "m1", "partnerUid": "p1"},
  "career": "car_0001",
  "baseLevel": {"level": 10, "exp": 50},
  "jobLevels": {"car_0001": {"level": 2, "exp": 5}},
  "items": {"cos00001__": {"amount": 1}, "fur00001__": {"amount": 2}},
  "itemCapacityBonus": 5
})";

std::vector<std::string> Keys(const std::shared_ptr<ItemInstanceMap>& map) {
  std::vector<std::string> keys;
  if (map) {
    for (const auto& entry : *map) keys.push_back(entry.first);
  }
  return keys;
}

std::vector<std::string> QuestIds(const PlayerInfo& info) {
  std::vector<std::string> ids;
  if (info.Quest && info.Quest->QuestLogs) {
    for (const auto& log : *info.Quest->QuestLogs) ids.push_back(log.QuestId);
  }
  return ids;
}

class PlayerDataUpdaterTest : public PlayerFixture {
 protected:
  void LoadFullRecord() {
    ASSERT_TRUE(PlayerData::UpdatePlayerInfoDataAll(Parse<PlayerInfo>(kFullRecord)));
  }
};

enum class Mode { Partial, Full };

struct MergeCase {
  const char* name;
  Mode mode;
  const char* record;
  const char* rewardSet;  // null: no reward set
  bool accepted;
  std::function<void(const PlayerInfo&)> check;
};

TEST_F(PlayerDataUpdaterTest, MergesEachKindOfAnswerAsItsRulesSay) {
  const std::vector<MergeCase> cases = {
      {"partial without reward set: scalars from the answer, collections stay local", Mode::Partial,
       R"({"resetTimer": "2025-01-15T09:00:00+07:00", "career": "car_0002", "baseLevel": {"level": 11},
           "items": {"csm00001__": {"amount": 9}}, "quest": {"questLogs": []},
           "activities": {"vipPoint": 9}, "rewardCount": {"partyGame": 5}, "club": {"clubUid": "c2"}})",
       nullptr, true,
       [](const PlayerInfo& info) {
         EXPECT_EQ(info.Career, "car_0002");
         EXPECT_EQ(info.BaseLevel.Level, 11);
         EXPECT_EQ(info.Club->ClubUid, "c2");
         EXPECT_EQ(info.Club->donatePoint, 0) << "a present part replaces the local one whole";
         EXPECT_EQ(Keys(info.ItemInventoryDict), (std::vector<std::string>{"cos00001__", "fur00001__"}));
         EXPECT_EQ(QuestIds(info), (std::vector<std::string>{"q1", "q2"}));
         EXPECT_EQ(info.Activity->VipPoint, 9);
         ASSERT_TRUE(info.Activity->DailyMissions);
         EXPECT_TRUE(info.Activity->DailyMissions->ContainsKey("cat1"));
         EXPECT_EQ(info.Activity->StickerBook->GetStatValue("s1"), 5);
         EXPECT_EQ(info.RewardCount->PartyGame, 5);
         EXPECT_EQ(PlayerData::LevelAndExp.Level(), 11);
       }},
      {"partial with reward set: the listed entries merge into the local collections", Mode::Partial,
       R"({"resetTimer": "2025-01-15T09:00:00+07:00", "career": "car_0001", "activities": {}})",
       R"({"finalItems": {"csm00001__": {"amount": 3},
                          "cos00001__": {"amount": 0, "rentEndAt": "2025-01-01T00:00:00+07:00"}},
           "achievementStat": {"ach_daily_login": 4, "ach_new": 1},
           "questLogs": [{"questId": "q3"}, {"questId": "q1", "keys": ["dlg_b"]}],
           "dailyMissions": {"cat1": {"categoryId": "cat1", "missionIds": ["m2"]}, "cat9": {"categoryId": "cat9"}},
           "dailyRewards": {"rwe00001": {"number": 1, "claimed": 1}},
           "pieceStat": {"s2": 1}})",
       true,
       [](const PlayerInfo& info) {
         EXPECT_EQ(Keys(info.ItemInventoryDict), (std::vector<std::string>{"fur00001__", "csm00001__"}));
         EXPECT_EQ(info.Quest->AchievementStats->At("ach_daily_login"), 4);
         EXPECT_EQ(info.Quest->AchievementStats->At("ach_new"), 1);
         EXPECT_EQ(QuestIds(info), (std::vector<std::string>{"q1", "q2", "q3"}));
         EXPECT_EQ(info.Quest->QuestLogs->at(0).Keys, std::vector<std::string>{"dlg_b"});
         EXPECT_EQ(info.Activity->DailyMissions->At("cat1")->MissionIds, std::vector<std::string>{"m2"});
         EXPECT_FALSE(info.Activity->DailyMissions->ContainsKey("cat9")) << "unknown categories are left out";
         EXPECT_TRUE(info.Activity->DailyClaimedRewards->ContainsKey("rwe00001"));
         EXPECT_TRUE(info.Activity->DailyClaimedRewards->ContainsKey("rwd00001"));
         EXPECT_EQ(info.Activity->StickerBook->GetStatValue("s1"), 5);
         EXPECT_EQ(info.Activity->StickerBook->GetStatValue("s2"), 1);
         EXPECT_EQ(PlayerData::Inventory.GetItemAmount("csm00001__"), 3);
       }},
      {"full update: the record's collections replace the local ones", Mode::Full,
       R"({"resetTimer": "2025-01-15T09:00:00+07:00", "items": {"fur00002__": {"amount": 1}},
           "quest": {"questLogs": [{"questId": "q7"}]}, "activities": {"vipPoint": 1}})",
       nullptr, true,
       [](const PlayerInfo& info) {
         EXPECT_EQ(Keys(info.ItemInventoryDict), std::vector<std::string>{"fur00002__"});
         EXPECT_EQ(QuestIds(info), std::vector<std::string>{"q7"});
         EXPECT_FALSE(info.Activity->DailyMissions);
         EXPECT_FALSE(info.Club) << "nothing of the old record survives a full update";
         EXPECT_FALSE(PlayerData::Inventory.IsItemAvailable("cos00001__"));
       }},
      {"empty record: refused, nothing changes", Mode::Partial, "{}", nullptr, false,
       [](const PlayerInfo& info) {
         EXPECT_EQ(info.Career, "car_0001");
         EXPECT_EQ(Keys(info.ItemInventoryDict), (std::vector<std::string>{"cos00001__", "fur00001__"}));
       }},
      {"empty record with a reward set: still refused", Mode::Partial, "{}",
       R"({"finalItems": {"csm00001__": {"amount": 3}}})", false,
       [](const PlayerInfo& info) { EXPECT_FALSE(info.ItemInventoryDict->ContainsKey("csm00001__")); }},
      {"unknown members are ignored, known ones read in any letter case", Mode::Partial,
       R"({"CAREER": "car_0003", "somethingNew": {"x": [1, 2]}, "BaseLevel": {"level": 12, "exp": 7}})", nullptr,
       true,
       [](const PlayerInfo& info) {
         EXPECT_EQ(info.Career, "car_0003");
         EXPECT_EQ(info.BaseLevel.Level, 12);
         EXPECT_EQ(info.BaseLevel.Exp, 7u);
       }},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData::ResetForTests();
    LoadFullRecord();
    int raised = 0;
    PlayerData::OnFinishUpdatePlayerInfo.Add([&] { ++raised; });
    auto record = Parse<PlayerInfo>(c.record);
    std::shared_ptr<RewardSetData> rewardSet;
    if (c.rewardSet) rewardSet = std::make_shared<RewardSetData>(Parse<RewardSetData>(c.rewardSet));
    const bool accepted = c.mode == Mode::Full ? PlayerData::UpdatePlayerInfoDataAll(record)
                                               : PlayerData::UpdatePlayerInfoData(record, rewardSet);
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(raised, c.accepted ? 1 : 0);
    c.check(PlayerData::PlayerInfo);
  }
}

TEST_F(PlayerDataUpdaterTest, PartialRecordWithoutPartsKeepsTheLocalOnes) {
  LoadFullRecord();
  const auto activity = PlayerData::PlayerInfo.Activity;
  const auto counters = PlayerData::PlayerInfo.RewardCount;
  ASSERT_TRUE(PlayerData::UpdatePlayerInfoData(Parse<PlayerInfo>(R"({"career": "car_0002"})"), nullptr));
  EXPECT_EQ(PlayerData::PlayerInfo.Activity, activity);
  EXPECT_EQ(PlayerData::PlayerInfo.RewardCount, counters);
  EXPECT_EQ(PlayerData::PlayerInfo.Club->ClubUid, "c1");
  ASSERT_TRUE(PlayerData::AvatarData);
  EXPECT_EQ(PlayerData::AvatarData->skin, "skn00001__");
}

// The local player's avatar record drives the costume-set animations each time it is set.
TEST_F(PlayerDataUpdaterTest, TheAvatarRecordPicksTheCostumeSetAnimations) {
  using T = AvatarAnimationType;
  auto table = std::make_shared<std::vector<AvatarAnimation>>();
  table->push_back({AnimationTypeData(T::Idle, AvatarAnimationSubtype::None, AvatarAnimationDirection::Forward), "idle_front", ""});
  DefaultAnimation::SetAvatarAnimations(table);
  DefaultAnimation::MapAvatarAnimations();
  TimeUtils::SetServerTime(lv::DateTimeOffset::FromUnixTimeSeconds(1'750'000'000));
  CostumeSetData set;
  set.set.enabled = true;
  set.set.startAt = TimeUtils::Now().AddSeconds(-60);
  set.set.endAt = TimeUtils::Now().AddSeconds(60);
  set.MapConditions[ItemSubtype::hat] = "cht00001__";
  set.Animations = {{"idle_pirate", T::Idle, AvatarAnimationDirection::Forward}};
  DefaultAnimation::SetCostumeSetDatas({set});

  auto pirate = std::make_shared<AvatarData>();
  pirate->costumes[ItemSubtype::hat] = "cht00001__";
  PlayerData::UpdateAvatarData(pirate);
  EXPECT_EQ(DefaultAnimation::GetForwardAnimationId(T::Idle, AvatarAnimationSubtype::None), "idle_pirate");
  auto plain = std::make_shared<AvatarData>();
  plain->costumes[ItemSubtype::hat] = "cht00002__";
  PlayerData::UpdateAvatarData(plain);
  EXPECT_EQ(DefaultAnimation::GetForwardAnimationId(T::Idle, AvatarAnimationSubtype::None), "idle_front");
  DefaultAnimation::ResetForTests();
}

TEST_F(PlayerDataUpdaterTest, VisitedIdsOfTwoAnswersAreUnitedNewestFirst) {
  LoadFullRecord();
  ASSERT_TRUE(PlayerData::UpdatePlayerInfoData(
      Parse<PlayerInfo>(R"({"resetTimer": "2025-01-15T09:00:00+07:00", "career": "c", "rewardCount": {"lastVisitUids": ["u2", "u1"]}})"), nullptr));
  ASSERT_TRUE(PlayerData::UpdatePlayerInfoData(
      Parse<PlayerInfo>(R"({"resetTimer": "2025-01-15T09:00:00+07:00", "career": "c", "rewardCount": {"lastVisitUids": ["u3"], "selfieUid": ["s9"]}})"),
      std::make_shared<RewardSetData>(Parse<RewardSetData>(R"({"rewardCount": {"lastVisitUids": ["u4", "u3"]}})"))));
  const auto& counters = *PlayerData::PlayerInfo.RewardCount;
  EXPECT_EQ(*counters.LastVisitUids, (std::vector<std::string>{"u3", "u4", "u2", "u1"}));
  EXPECT_EQ(*counters.SelfieUid, std::vector<std::string>{"s9"});
  EXPECT_FALSE(counters.LastGiftUids);
}

TEST_F(PlayerDataUpdaterTest, PartyGameComesFromTheRewardSetOnlyWhenItHasCounters) {
  LoadFullRecord();
  const auto record = R"({"resetTimer": "2025-01-15T09:00:00+07:00", "career": "c", "rewardCount": {"partyGame": 6}})";
  ASSERT_TRUE(PlayerData::UpdatePlayerInfoData(
      Parse<PlayerInfo>(record), std::make_shared<RewardSetData>(Parse<RewardSetData>(R"({"baseExp": 3})"))));
  EXPECT_EQ(PlayerData::PlayerInfo.RewardCount->PartyGame, 6);
  ASSERT_TRUE(PlayerData::UpdatePlayerInfoData(
      Parse<PlayerInfo>(record),
      std::make_shared<RewardSetData>(Parse<RewardSetData>(R"({"rewardCount": {"partyGame": 1}})"))));
  EXPECT_EQ(PlayerData::PlayerInfo.RewardCount->PartyGame, 1);
}

struct ResetCase {
  const char* name;
  lv::DateTimeOffset resetTimer;
  bool daily;
  bool weekly;
};

TEST_F(PlayerDataUpdaterTest, PeriodResetsRunWhenTheResetTimeLiesStrictlyBeforeThePeriodStart) {
  const std::vector<ResetCase> cases = {
      {"earlier today", Th(2025, 1, 15, 0, 0, 1), false, false},
      {"exactly at the day start", Th(2025, 1, 15), false, false},
      {"yesterday, same week", Th(2025, 1, 14, 23, 59, 59), true, false},
      {"exactly at the week start", Th(2025, 1, 13), true, false},
      {"last week", Th(2025, 1, 12, 23, 0, 0), true, true},
  };
  for (const ResetCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData::ResetForTests();
    LoadFullRecord();
    auto record = Parse<PlayerInfo>(kFullRecord);
    record.ResetTimer = c.resetTimer;
    ASSERT_TRUE(PlayerData::UpdatePlayerInfoData(record, nullptr));
    const PlayerInfo& info = PlayerData::PlayerInfo;
    EXPECT_EQ(info.RewardCount->PartyGame == 0, c.daily);
    EXPECT_EQ(info.RewardCount->VipRank, 4) << "kept by every reset";
    EXPECT_EQ(info.RewardCount->LastVisitUids == nullptr, c.daily);
    EXPECT_EQ(info.Club->MintDonate == 0, c.daily);
    EXPECT_EQ(info.Club->CheckinCount, 4);
    EXPECT_EQ(info.Activity->DailyClaimedRewards->At("rwd00001")->Claimed == 0, c.daily);
    EXPECT_EQ(info.Activity->DailyClaimedRewards->At("rwd00001")->Number, 3);
    EXPECT_EQ(info.Activity->DailyMissions->At("cat1")->FinishedIds.empty(), c.daily);
    EXPECT_EQ(info.Activity->NpcRelationships->At("npc1").ClaimLevel == 0, c.daily);
    EXPECT_EQ(info.Activity->NpcRelationships->At("npc1").Count, 30);
    EXPECT_EQ(info.Activity->DailyClaimedRewards->At("rwd00002")->Number == 0, c.weekly);
  }
}

TEST_F(PlayerDataUpdaterTest, EveryAcceptedRecordBringsTheHubsStaminaAndPopularityUpToDate) {
  PlayerHub::ResetForTests();
  PlayerSocial::ResetForTests();
  int dailyResets = 0;
  int clubReloads = 0;
  PlayerRewardCount::OnDailyReset.Add([&dailyResets] { ++dailyResets; });
  PlayerClubInfo::OnDailyReset.Add([&clubReloads] { ++clubReloads; });
  ASSERT_TRUE(PlayerData::UpdatePlayerInfoDataAll(Parse<PlayerInfo>(
      R"({"isGameMaster": true, "stamina": {"capacity": 40, "stamina": 12, "updatedAt": "2025-01-15T12:00:00+07:00"},
          "rewardCount": {"popular": 1}, "club": {"mintDonate": 1}, "resetTimer": "2025-01-14T09:00:00+07:00"})")));
  EXPECT_EQ(PlayerHub::Stamina().StaminaCapacity, 40);
  EXPECT_EQ(PlayerHub::Stamina().CurrentStaminaAmount, 12);
  EXPECT_EQ(PlayerSocial::Popular().CurrentPopSpriteName, "icon_pop_gm");
  EXPECT_EQ(dailyResets, 1) << "the record's reset time lies before today";
  EXPECT_EQ(clubReloads, 1);
  PlayerData::Reset();
  EXPECT_TRUE(PlayerSocial::Popular().CurrentPopSpriteName.empty()) << "the hub's reset clears popularity";
  PlayerHub::ResetForTests();
  PlayerSocial::ResetForTests();
}

TEST_F(PlayerDataUpdaterTest, AnActiveBanRefusesTheRecordAndShowsTheAlert) {
  LoadFullRecord();
  auto banned = Parse<PlayerInfo>(R"({"career": "x", "softban": {"banUntil": "2025-01-15T12:00:01+07:00"}})");
  EXPECT_FALSE(PlayerData::UpdatePlayerInfoData(banned, nullptr));
  EXPECT_EQ(PlayerData::PlayerInfo.Career, "car_0001");
  ASSERT_EQ(popups_.size(), 1u);
  EXPECT_FALSE(popups_[0].canClose);

  auto over = Parse<PlayerInfo>(R"({"career": "y", "softban": {"banUntil": "2025-01-15T12:00:00+07:00"}})");
  EXPECT_TRUE(PlayerData::UpdatePlayerInfoData(over, nullptr)) << "a ban ending exactly now is over";
  EXPECT_EQ(PlayerData::PlayerInfo.Career, "y");
  EXPECT_EQ(popups_.size(), 1u);
}

TEST_F(PlayerDataUpdaterTest, RefusedFullUpdateLeavesOnlyTheBanAndCountersOnTheHub) {
  LoadFullRecord();
  auto banned = Parse<PlayerInfo>(R"({"career": "x", "rewardCount": {"vipRank": 9},
                                      "softban": {"banUntil": "2025-02-01T00:00:00+07:00"}})");
  EXPECT_FALSE(PlayerData::UpdatePlayerInfoDataAll(banned));
  ASSERT_TRUE(PlayerData::PlayerInfo.SoftBan);
  EXPECT_EQ(PlayerData::PlayerInfo.SoftBan->BanUntil, Th(2025, 2, 1));
  EXPECT_EQ(PlayerData::PlayerInfo.RewardCount->VipRank, 9);
  EXPECT_FALSE(PlayerData::PlayerInfo.ItemInventoryDict);
  EXPECT_TRUE(PlayerData::PlayerInfo.Career.empty());
}

TEST_F(PlayerDataUpdaterTest, TheCallersRecordKeepsItsOwnCollectionsAfterAPartialUpdate) {
  LoadFullRecord();
  auto record = Parse<PlayerInfo>(R"({"resetTimer": "2025-01-15T09:00:00+07:00", "career": "c", "items": {"csm00001__": {"amount": 9}}})");
  const auto callerItems = record.ItemInventoryDict;
  ASSERT_TRUE(PlayerData::UpdatePlayerInfoData(record, nullptr));
  EXPECT_EQ(record.ItemInventoryDict, callerItems);
  EXPECT_NE(PlayerData::PlayerInfo.ItemInventoryDict, callerItems);
}

TEST_F(PlayerDataUpdaterTest, InstalledHooksAnswerFromTheCurrentRecord) {
  LoadFullRecord();
  EXPECT_FALSE(PlayerStateHooks::HasQuestProgressKey("dlg_a")) << "a record alone installs nothing";
  PlayerData::InstallPlayerStateHooks();
  EXPECT_TRUE(PlayerStateHooks::HasQuestProgressKey("dlg_a"));
  EXPECT_FALSE(PlayerStateHooks::HasQuestProgressKey("dlg_z"));
  EXPECT_TRUE(PlayerStateHooks::HasQuestRewardKey("rk1"));
  EXPECT_EQ(PlayerStateHooks::GetStickerBookStatValue("s1"), 5);
  EXPECT_EQ(PlayerStateHooks::GetGender(), Gender::female);
  EXPECT_FALSE(PlayerStateHooks::IsDeveloper());
  ASSERT_TRUE(PlayerData::UpdatePlayerInfoData(Parse<PlayerInfo>(R"({"isCustomerService": true})"), nullptr));
  EXPECT_TRUE(PlayerStateHooks::IsDeveloper());
}

}  // namespace
}  // namespace Lumaville::test
