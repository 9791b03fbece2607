#pragma once
// The quest, reward-count and ban parts of the player record: running quests and their keys,
// finished and rewarded quests, achievement statistics, the per-period counters with their resets,
// and the time-limited account ban.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "base/event.hpp"
#include "base/json/json.hpp"
#include "engine/tasks.hpp"
#include "player/player_json.hpp"
#include "data/records/shop_records.hpp"

namespace Lumaville {

// One running quest (value record).
struct QuestLog {
  std::string QuestId;
  lv::DateTimeOffset StartTime;
  std::vector<std::string> Keys;        // progress keys (dialog keys) reached in this quest
  std::vector<std::string> Progresses;

  QuestLog() = default;
  QuestLog(std::string questId, lv::DateTimeOffset startTime, std::vector<std::string> keys,
           std::vector<std::string> progresses)
      : QuestId(std::move(questId)), StartTime(startTime), Keys(std::move(keys)), Progresses(std::move(progresses)) {}

  friend bool operator==(const QuestLog&, const QuestLog&) = default;
};
LV_JSON_STRUCT(QuestLog, (), (QuestId, StartTime, Keys, Progresses))
LV_JSON_RENAME(QuestLog, {"QuestId", "questId"}, {"StartTime", "startTime"}, {"Keys", "keys"},
               {"Progresses", "progresses"})

// How often and when something was claimed (shared record).
struct RewardClaimed {
  lv::DateTimeOffset UpdatedAt;
  std::int32_t Count = 0;
};
LV_JSON_STRUCT(RewardClaimed, (), (UpdatedAt, Count))
LV_JSON_RENAME(RewardClaimed, {"UpdatedAt", "updatedAt"}, {"Count", "count"})

// Quests and achievements of the player (PlayerInfo.Quest, shared record).
struct PlayerQuestInfo {
  std::shared_ptr<std::vector<QuestLog>> QuestLogs;
  SharedTextMap<lv::DateTimeOffset> QuestKeys;
  SharedTextMap<std::shared_ptr<RewardClaimed>> QuestFinishes;
  SharedTextMap<lv::DateTimeOffset> QuestRewardeds;
  SharedTextMap<std::int32_t> AchievementStats;
  SharedTextMap<lv::DateTimeOffset> AchievementFinishes;

  // Merges (each builds a new collection and stores it; an absent argument, or the very collection
  // already stored, changes nothing).
  void UpdateAchievements(const SharedTextMap<std::int32_t>& updatedStats);
  void UpdateQuestLogs(const std::shared_ptr<std::vector<QuestLog>>& updatedLogs);
  // Merges keys, finishes and rewards; then removes from QuestLogs the log of every finished quest
  // that was merged (a finished quest is no longer running).
  void UpdateQuestFinish(const SharedTextMap<lv::DateTimeOffset>& updatedKeys,
                         const SharedTextMap<std::shared_ptr<RewardClaimed>>& updatedFinishQuests,
                         const SharedTextMap<lv::DateTimeOffset>& updatedRecievedReward);
  // Stores the achievement as finished now (server clock), replacing an older time.
  void UpdateAchievementFinishedEntry(const std::string& achievementId);
  // QuestLogs becomes the given list (a copy); an empty list when absent.
  void UpdateFinalActiveQuestInfo(const std::shared_ptr<std::vector<QuestLog>>& questLogs);

  // QuestKeys has the key.
  bool HasRewardKey(std::string_view rewardKey) const;
  // Some quest log's Keys holds the key (exact match).
  bool HasProgressKey(std::string_view dialogKey) const;
};
LV_JSON_STRUCT(PlayerQuestInfo, (),
               (QuestLogs, QuestKeys, QuestFinishes, QuestRewardeds, AchievementStats, AchievementFinishes))
LV_JSON_RENAME(PlayerQuestInfo, {"QuestLogs", "questLogs"}, {"QuestKeys", "questKeys"},
               {"QuestFinishes", "questFinishes"}, {"QuestRewardeds", "questRewardeds"},
               {"AchievementStats", "achievementStats"}, {"AchievementFinishes", "achievementFinishes"})

// Counters limiting what the player may do or claim per day, week or month (shared record).
struct PlayerRewardCount {
  std::int32_t VipRank = 0;
  SharedTextMap<std::int32_t> PackageLimits;
  std::int32_t Ads = 0;
  std::int32_t PartyGame = 0;
  std::int32_t Popular = 0;
  std::int32_t DrawTarot = 0;
  SharedTextList SelfieUid;
  SharedTextList LastGiftUids;
  std::int64_t LastOnsenDuration = 0;
  std::int32_t BindAccount = 0;   // 0: the account-binding giveaway was received
  std::int32_t ComplimentPlayer = 0;
  std::int32_t ComplimentClub = 0;
  std::int32_t ComplimentMarry = 0;
  std::int32_t ComplimentPlayerRank = 0;
  std::int32_t ComplimentClubRank = 0;
  std::int32_t ComplimentMarryRank = 0;
  SharedTextList LastVisitUids;
  std::int32_t VipGift = 0;
  SharedTextList EventSongkran2025Uids;

  // Config.PartyGameTicketPerDay minus PartyGame; may be negative.
  std::int32_t RemainingPartyGame() const;
  bool HaveRecieveGivawayMoon() const { return BindAccount == 0; }

  // Raised by DailyReset: the daily-mission panel refreshes its badge state.
  static inline lv::Event<> OnDailyReset;
  // The onsen's day: the soak time of the day has passed the highest reward threshold (set by the
  // effect manager, read by the onsen). Kept for the process, beside the counters, not in the
  // record: the daily reset clears it.
  static inline bool IsMaxOnsen = false;

  // The daily counters to 0 and the daily id lists absent (ranks, VipRank and BindAccount kept),
  // the per-day package limits to 0, then OnDailyReset.
  void DailyReset();
  void WeeklyReset();
  void MonthlyReset();
  // Every package of PackageLimits that the store data knows, enabled, with that limit period,
  // gets 0; unknown packages and those limited per user keep their counts.
  void ResetPackageLimits(eStorePackageLimitBy resetPeriod);
};
LV_JSON_STRUCT(PlayerRewardCount, (),
               (VipRank, PackageLimits, Ads, PartyGame, Popular, DrawTarot, SelfieUid, LastGiftUids,
                LastOnsenDuration, BindAccount, ComplimentPlayer, ComplimentClub, ComplimentMarry,
                ComplimentPlayerRank, ComplimentClubRank, ComplimentMarryRank, LastVisitUids, VipGift,
                EventSongkran2025Uids))
LV_JSON_RENAME(PlayerRewardCount, {"VipRank", "vipRank"}, {"PackageLimits", "packageLimits"}, {"Ads", "ads"},
               {"PartyGame", "partyGame"}, {"Popular", "popular"}, {"DrawTarot", "drawTarot"},
               {"SelfieUid", "selfieUid"}, {"LastGiftUids", "lastGiftUids"},
               {"LastOnsenDuration", "lastOnsenDuration"}, {"BindAccount", "bindAccount"},
               {"ComplimentPlayer", "complimentPlayer"}, {"ComplimentClub", "complimentClub"},
               {"ComplimentMarry", "complimentMarry"}, {"ComplimentPlayerRank", "complimentPlayerRank"},
               {"ComplimentClubRank", "complimentClubRank"}, {"ComplimentMarryRank", "complimentMarryRank"},
               {"LastVisitUids", "lastVisitUids"}, {"VipGift", "vipGift"},
               {"EventSongkran2025Uids", "eventSongkran2025Uids"})

// A time-limited ban of the account (shared record).
struct PlayerAccountBanInfo {
  lv::DateTimeOffset BanUntil;
  std::string Reason;
  std::string Note;
  std::vector<std::string> RefundPackages;

  // BanUntil is later than `now` (a ban ending exactly now is over). No popup.
  bool IsBannedAt(const lv::DateTimeOffset& now) const { return BanUntil > now; }
  // BanUntil is later than the server clock; when it is, the uncloseable ban alert is shown
  // (again on every call).
  bool IsBanned() const;
  // Completes at once when the ban is over; otherwise after the remaining time (whole
  // milliseconds, real time, not time-scaled), then hides the alert popup unless the main scene is
  // in its error state. The ban is not looked at again after the wait.
  lv::engine::Task<void> WaitUntilBanExpire() const;
};
LV_JSON_STRUCT(PlayerAccountBanInfo, (), (BanUntil, Reason, Note, RefundPackages))
LV_JSON_RENAME(PlayerAccountBanInfo, {"BanUntil", "banUntil"}, {"Reason", "reason"}, {"Note", "note"},
               {"RefundPackages", "refundPackages"})

}  // namespace Lumaville

LV_PLAYER_JSON_ANY_CASE(Lumaville::QuestLog)
LV_PLAYER_JSON_ANY_CASE(Lumaville::RewardClaimed)
LV_PLAYER_JSON_ANY_CASE(Lumaville::PlayerQuestInfo)
LV_PLAYER_JSON_ANY_CASE(Lumaville::PlayerRewardCount)
LV_PLAYER_JSON_ANY_CASE(Lumaville::PlayerAccountBanInfo)
LV_JSON_EXTERN(Lumaville::QuestLog, Lumaville::RewardClaimed, Lumaville::PlayerQuestInfo, Lumaville::PlayerRewardCount,
               Lumaville::PlayerAccountBanInfo)
