#pragma once
// The activity part of the player record: daily missions, reward-board claim counters, gacha
// counters and pools, event pages and points, the sticker book, received skills, VIP points, NPC
// relationship claims, running work actions and unlocks, with their merges and period resets.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "data/records/work_records.hpp"
#include "player/player_json.hpp"

namespace Lumaville {

// A received skill effect (value record). Two entries are equal when their skill ids are the same
// text and both starts and both ends are the same instants (whatever the offsets).
struct SkillRecieveLog {
  std::string SkillId;
  lv::DateTimeOffset EffectStartAt;
  lv::DateTimeOffset EffectEndAt;

  friend bool operator==(const SkillRecieveLog&, const SkillRecieveLog&) = default;
};
LV_JSON_STRUCT(SkillRecieveLog, (), (SkillId, EffectStartAt, EffectEndAt))
LV_JSON_RENAME(SkillRecieveLog, {"SkillId", "skillId"}, {"EffectStartAt", "effectStartAt"},
               {"EffectEndAt", "effectEndAt"})

// Claims of one reward of an event (value record).
struct EventClaimCount {
  std::int32_t ClaimCount = 0;
};
LV_JSON_STRUCT(EventClaimCount, (), (ClaimCount))
LV_JSON_RENAME(EventClaimCount, {"ClaimCount", "claim"})

// The daily missions assigned in one category (shared record).
struct PlayerAssignedDailyMission {
  std::string CategoryId;
  std::vector<std::string> MissionIds;
  std::vector<std::string> FinishedIds;  // claimed missions
  std::int32_t AccumulatedPoint = 0;
  std::int32_t ClaimedPoint = 0;

  void ResetDaily() { FinishedIds.clear(); }
};
LV_JSON_STRUCT(PlayerAssignedDailyMission, (), (CategoryId, MissionIds, FinishedIds, AccumulatedPoint, ClaimedPoint))
LV_JSON_RENAME(PlayerAssignedDailyMission, {"CategoryId", "categoryId"}, {"MissionIds", "missionIds"},
               {"FinishedIds", "claimed"}, {"AccumulatedPoint", "point"}, {"ClaimedPoint", "rewardBar"})

// The claim counter of one reward board (shared record).
struct PlayerDailyClaimRewardCount {
  std::int32_t Number = 0;   // rewards claimed so far: the index of the next one
  std::int32_t Claimed = 0;  // claims in the current period; below 1: the next can be claimed

  void Reset() { Claimed = 0; }
  void HardReset() {
    Number = 0;
    Claimed = 0;
  }
};
LV_JSON_STRUCT(PlayerDailyClaimRewardCount, (), (Number, Claimed))
LV_JSON_RENAME(PlayerDailyClaimRewardCount, {"Number", "number"}, {"Claimed", "claimed"})

// The guarantee counter of one gacha (value record).
struct GachaMachineCount {
  std::string target;
  std::int32_t counter = 0;
};
LV_JSON_STRUCT(GachaMachineCount, (), (target, counter))

// Relationship points and today's claim level of one NPC relationship (value record).
struct NpcRelationshipClaimed {
  std::int32_t Count = 0;
  std::int32_t ClaimLevel = 0;

  void ResetClaim() { ClaimLevel = 0; }
};
LV_JSON_STRUCT(NpcRelationshipClaimed, (), (Count, ClaimLevel))
LV_JSON_RENAME(NpcRelationshipClaimed, {"Count", "count"}, {"ClaimLevel", "claimLevel"})

struct EventNewYear2025Data {
  std::int32_t Point01 = 0;
  std::int32_t Point02 = 0;
  std::vector<std::int32_t> CardIds;
  std::vector<std::int32_t> RevealCards;
  std::int32_t CurrentSet = 0;
  std::string PendingCard;
};
LV_JSON_STRUCT(EventNewYear2025Data, (), (Point01, Point02, CardIds, RevealCards, CurrentSet, PendingCard))
LV_JSON_RENAME(EventNewYear2025Data, {"Point01", "point01"}, {"Point02", "point02"}, {"CardIds", "cardIds"},
               {"RevealCards", "revealCards"}, {"CurrentSet", "currentSet"}, {"PendingCard", "pendingCard"})

struct EventValentine2025Data {
  std::vector<std::int32_t> NumberIds;
  std::int32_t Point01 = 0;
  std::vector<std::int32_t> RevealedNumbers;
  std::vector<std::string> Claimed;
};
LV_JSON_STRUCT(EventValentine2025Data, (), (NumberIds, Point01, RevealedNumbers, Claimed))
LV_JSON_RENAME(EventValentine2025Data, {"NumberIds", "numberIds"}, {"Point01", "point01"},
               {"RevealedNumbers", "revealedNumbers"}, {"Claimed", "claimed"})

// Sticker-book progress (shared record); of the date maps only the presence of a key matters.
struct StickerBookActivityInfo {
  SharedTextMap<std::int32_t> Stats;
  SharedTextMap<lv::DateTimeOffset> Purchased;
  SharedTextMap<lv::DateTimeOffset> ClaimedPieces;
  SharedTextMap<lv::DateTimeOffset> ClaimedPremiumPieces;
  SharedTextMap<lv::DateTimeOffset> ClaimedImages;
  SharedTextMap<lv::DateTimeOffset> ClaimedPremiumImages;

  bool IsPremium(std::string_view bookId) const { return Purchased && Purchased->ContainsKey(bookId); }
  bool IsPieceClaimed(std::string_view id) const { return ClaimedPieces && ClaimedPieces->ContainsKey(id); }
  bool IsPiecePremiumClaimed(std::string_view id) const {
    return ClaimedPremiumPieces && ClaimedPremiumPieces->ContainsKey(id);
  }
  bool IsImageClaimed(std::string_view id) const { return ClaimedImages && ClaimedImages->ContainsKey(id); }
  bool IsImagePremiumClaimed(std::string_view id) const {
    return ClaimedPremiumImages && ClaimedPremiumImages->ContainsKey(id);
  }
  // The Stats value; 0 when the key or the map is absent.
  std::int32_t GetStatValue(std::string_view key) const;

  void MarkPurchased(const std::string& bookId);
  void MarkPieceClaimed(const std::string& pieceId, bool isPremium);
  void MarkImageClaimed(const std::string& imageId, bool isPremium);
};
LV_JSON_STRUCT(StickerBookActivityInfo, (),
               (Stats, Purchased, ClaimedPieces, ClaimedPremiumPieces, ClaimedImages, ClaimedPremiumImages))
LV_JSON_RENAME(StickerBookActivityInfo, {"Stats", "stats"}, {"Purchased", "purchased"},
               {"ClaimedPieces", "claimPieces"}, {"ClaimedPremiumPieces", "premiumPieces"},
               {"ClaimedImages", "claimImages"}, {"ClaimedPremiumImages", "premiumImages"})

using DailyMissionMap = TextMap<std::shared_ptr<PlayerAssignedDailyMission>>;
using DailyClaimMap = TextMap<std::shared_ptr<PlayerDailyClaimRewardCount>>;
using Event1YearMap = lv::OrderedMap<std::int32_t, EventClaimCount>;

// The activity record of the player (PlayerInfo.Activity, shared record).
struct PlayerActivityInfo {
  std::shared_ptr<DailyMissionMap> DailyMissions;
  SharedTextMap<GachaMachineCount> GachaMachine;
  SharedTextMap<TextMap<std::int32_t>> GachaPools;
  std::shared_ptr<EventNewYear2025Data> EventNewYear2025;
  std::shared_ptr<EventValentine2025Data> EventValentine2025;
  SharedTextMap<std::int64_t> EventPoint;
  std::shared_ptr<DailyClaimMap> DailyClaimedRewards;
  std::shared_ptr<StickerBookActivityInfo> StickerBook;
  SharedTextMap<SkillRecieveLog> ActiveSkills;
  std::int32_t PurchasedFloor = 0;
  std::int32_t VipPoint = 0;
  std::int32_t VipActivityPoint = 0;
  SharedTextMap<NpcRelationshipClaimed> NpcRelationships;
  // Running work actions; present (even empty) while the player works.
  std::shared_ptr<std::vector<WorkBoardAction>> WorkboardActions;
  SharedTextList CraftUnlocked;
  SharedTextList Unlocked;
  SharedTextList SuggestFriends;
  std::shared_ptr<Event1YearMap> Event1YearRewards;
  std::int32_t WelcomeBack = 0;

  // Merges.
  void SetDailyMissions(const std::shared_ptr<DailyMissionMap>& dailyMissions,
                        const std::shared_ptr<DailyClaimMap>& dailyRewards);
  // Entries of categories already present replace them; other categories are left out.
  void UpdateDailyMissions(const std::shared_ptr<DailyMissionMap>& updatedMissions);
  void UpdateDailyClaimedRewards(const std::shared_ptr<DailyClaimMap>& updatedRewardActivities,
                                 const std::shared_ptr<Event1YearMap>& event1YearReward);
  void SetStickerBook(const std::shared_ptr<StickerBookActivityInfo>& newStickerBookActivity);
  void UpdateStickerBookStat(const SharedTextMap<std::int32_t>& updatedPieceStat);

  // Resets.
  void DailyReset();
  void ResetDailyMission();
  void ResetDailyRewards();
  void WeeklyReset();
  void ResetWeeklyRewards();
  void ResetWeeklyMission() {}

  // Queries.
  // The board's counter, or a new zero counter (not stored).
  std::shared_ptr<PlayerDailyClaimRewardCount> GetRewardProgress(std::string_view boardId) const;
  std::int64_t GetRewardAmount(std::string_view keyString) const;
  bool IsCraftUnlocked(std::string_view craftId) const;
  // The unlocked ids that have a craft recipe, in order; empty when none are unlocked.
  std::vector<std::string> GetCraftUnlockedItemId() const;
  // The hub's activity record has running work actions (an empty list counts).
  static bool IsWorking();

  // The store gachapon's pools (GachaPools: gacha id -> item id -> count left). The item's count
  // left; without a pool for the gacha, the item's Guarantee count in the master data (0 when the
  // gacha does not list it).
  std::int32_t GetAvailblePullsByPooledGachaId(std::string_view gachaId, std::string_view itemId) const;
  // The items with a count above 0; without a pool, every reward item of the gacha.
  std::vector<std::string> GetPossibleRewardsItemIdByPooledGachaId(std::string_view gachaId) const;
  // The counts left together; without a pool, a full pool's (every reward's Guarantee count).
  std::int32_t GetTotalsPoolLeftByPooledGachaId(std::string_view gachaId) const;
  // The guarantee target of the player's gacha: the counter's target while the gacha guarantees
  // it, with its pull count; otherwise the gacha's first guaranteed reward and 0 ("" without one).
  std::string GetActiveGachaGuaranteeId(std::string_view gachaId, std::int32_t& pullCount) const;
};
LV_JSON_STRUCT(PlayerActivityInfo, (),
               (DailyMissions, GachaMachine, GachaPools, EventNewYear2025, EventValentine2025, EventPoint,
                DailyClaimedRewards, StickerBook, ActiveSkills, PurchasedFloor, VipPoint, VipActivityPoint,
                NpcRelationships, WorkboardActions, CraftUnlocked, Unlocked, SuggestFriends, Event1YearRewards,
                WelcomeBack))
LV_JSON_RENAME(PlayerActivityInfo, {"DailyMissions", "dailyMissions"}, {"GachaMachine", "gachaMachine"},
               {"GachaPools", "gachaPools"}, {"EventNewYear2025", "eventNewYear2025"},
               {"EventValentine2025", "eventValentine2025"}, {"EventPoint", "eventPoints"},
               {"DailyClaimedRewards", "dailyRewards"}, {"StickerBook", "stickerbook"},
               {"ActiveSkills", "activeSkills"}, {"PurchasedFloor", "purchasedFloor"}, {"VipPoint", "vipPoint"},
               {"VipActivityPoint", "vipActivityPoint"}, {"NpcRelationships", "npcRelationships"},
               {"WorkboardActions", "workboardActions"}, {"CraftUnlocked", "craftUnlocked"},
               {"Unlocked", "unlocked"}, {"SuggestFriends", "suggestFriends"},
               {"Event1YearRewards", "event1YearReward"}, {"WelcomeBack", "welcomback"})

}  // namespace Lumaville

LV_PLAYER_JSON_ANY_CASE(Lumaville::SkillRecieveLog)
LV_PLAYER_JSON_ANY_CASE(Lumaville::EventClaimCount)
LV_PLAYER_JSON_ANY_CASE(Lumaville::PlayerAssignedDailyMission)
LV_PLAYER_JSON_ANY_CASE(Lumaville::PlayerDailyClaimRewardCount)
LV_PLAYER_JSON_ANY_CASE(Lumaville::GachaMachineCount)
LV_PLAYER_JSON_ANY_CASE(Lumaville::NpcRelationshipClaimed)
LV_PLAYER_JSON_ANY_CASE(Lumaville::EventNewYear2025Data)
LV_PLAYER_JSON_ANY_CASE(Lumaville::EventValentine2025Data)
LV_PLAYER_JSON_ANY_CASE(Lumaville::StickerBookActivityInfo)
LV_PLAYER_JSON_ANY_CASE(Lumaville::PlayerActivityInfo)
LV_JSON_EXTERN(Lumaville::SkillRecieveLog, Lumaville::EventClaimCount, Lumaville::PlayerAssignedDailyMission,
               Lumaville::PlayerDailyClaimRewardCount, Lumaville::GachaMachineCount, Lumaville::NpcRelationshipClaimed,
               Lumaville::EventNewYear2025Data, Lumaville::EventValentine2025Data, Lumaville::StickerBookActivityInfo,
               Lumaville::PlayerActivityInfo)
