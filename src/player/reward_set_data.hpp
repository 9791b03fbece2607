#pragma once
// RewardSetData: what a server request gave and took, and the counters and logs that changed with
// it; the update pipeline takes its collections, the reward display shows it. CommonResponse: the
// answer of most remote procedures that change the player.
#include <cstdint>
#include <memory>

#include "base/json/json.hpp"
#include "player/club_records.hpp"
#include "player/player_json.hpp"
#include "player/player_records.hpp"

namespace Lumaville {

// The record of a reward set (shared record; every member optional). The wallet maps
// ("updatedWallet", "walletChangeSet") are kept as the server wrote them until the wallet reads them.
struct RewardSetData {
  std::uint32_t BaseExp = 0;
  std::uint32_t JobExp = 0;
  std::int32_t ConsumeStamina = 0;
  std::int32_t RewardStamina = 0;
  std::int32_t SelfieConsume = 0;
  bool IsBaseLevelUp = false;
  bool IsJobLevelUp = false;
  std::shared_ptr<ItemInstanceMap> Items;
  std::shared_ptr<ItemInstanceMap> FinalItems;
  std::shared_ptr<boost::json::object> UpdatedWallet;
  std::shared_ptr<boost::json::object> WalletChangeSet;
  bool IsSendToMail = false;
  SharedTextMap<std::int32_t> AchievementStat;
  SharedTextMap<std::int32_t> StickerbookStat;
  std::shared_ptr<std::vector<QuestLog>> QuestLogs;
  SharedTextMap<lv::DateTimeOffset> QuestKeys;
  SharedTextMap<std::shared_ptr<RewardClaimed>> QuestFinishes;
  SharedTextMap<lv::DateTimeOffset> QuestRewardeds;
  std::shared_ptr<::Lumaville::PlayerRewardCount> PlayerRewardCount;
  std::shared_ptr<DailyMissionMap> DailyMissions;
  std::shared_ptr<DailyClaimMap> RewardsActivity;
  std::shared_ptr<Event1YearMap> Event1YearRewards;
};
LV_JSON_STRUCT(RewardSetData, (),
               (BaseExp, JobExp, ConsumeStamina, RewardStamina, SelfieConsume, IsBaseLevelUp, IsJobLevelUp, Items,
                FinalItems, UpdatedWallet, WalletChangeSet, IsSendToMail, AchievementStat, StickerbookStat, QuestLogs,
                QuestKeys, QuestFinishes, QuestRewardeds, PlayerRewardCount, DailyMissions, RewardsActivity,
                Event1YearRewards))
LV_JSON_RENAME(RewardSetData, {"BaseExp", "baseExp"}, {"JobExp", "jobExp"}, {"ConsumeStamina", "consumeStamina"},
               {"RewardStamina", "rewardStamina"}, {"SelfieConsume", "selfieConsume"},
               {"IsBaseLevelUp", "isBaseLevelUp"}, {"IsJobLevelUp", "isJobLevelUp"}, {"Items", "items"},
               {"FinalItems", "finalItems"}, {"UpdatedWallet", "updatedWallet"},
               {"WalletChangeSet", "walletChangeSet"}, {"IsSendToMail", "isSendToMail"},
               {"AchievementStat", "achievementStat"}, {"StickerbookStat", "pieceStat"}, {"QuestLogs", "questLogs"},
               {"QuestKeys", "questKeys"}, {"QuestFinishes", "questFinishes"}, {"QuestRewardeds", "questRewardeds"},
               {"PlayerRewardCount", "rewardCount"}, {"DailyMissions", "dailyMissions"},
               {"RewardsActivity", "dailyRewards"}, {"Event1YearRewards", "event1YearReward"})

// The club's share of a reward set (value record).
struct ClubRewardSetData {
  SharedTextMap<std::int32_t> achievementStats;
  std::shared_ptr<ItemInstanceMap> items;
};
LV_JSON_STRUCT(ClubRewardSetData, (), (achievementStats, items))

// The answer of a remote procedure that changes the player (value record).
struct CommonResponse {
  ::Lumaville::PlayerInfo PlayerInfo;                          // the empty record when the answer has none
  std::shared_ptr<::Lumaville::RewardSetData> RewardSetData;   // absent when the answer has none
  std::shared_ptr<::Lumaville::ClubInfo> ClubInfo;             // absent unless a club call
  ClubRewardSetData ClubRewardSet;

  bool IsPlayerInfoValid() const { return true; }
  bool IsRewardSetDataValid() const { return RewardSetData != nullptr; }
  bool IsClubInfoValid() const { return ClubInfo != nullptr; }
  bool IsClubRewardSetValid() const { return true; }
};
LV_JSON_STRUCT(CommonResponse, (), (PlayerInfo, RewardSetData, ClubInfo, ClubRewardSet))
LV_JSON_RENAME(CommonResponse, {"PlayerInfo", "playerInfo"}, {"RewardSetData", "rewardSet"}, {"ClubInfo", "clubInfo"},
               {"ClubRewardSet", "clubRewardSet"})

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::RewardSetData, Lumaville::ClubRewardSetData, Lumaville::CommonResponse)
