/*
 * Merges partial updates into the player's quest and achievement collections, resets the
 * per-period counters and checks the account ban. The merges build a new collection and swap the
 * shared pointer, so whoever holds the old one keeps an unchanged snapshot.
 * UpdateAchievementFinishedEntry and ResetPackageLimits write into the stored map instead, which
 * every holder of it sees.
 */
#include "player/quest_records.hpp"

#include <algorithm>
#include <set>

#include "base/format.hpp"
#include "core/config.hpp"
#include "core/main_game_message.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "player/player_data.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

// A copy of `current` (empty when absent) with every entry of `updates` replacing or added.
template <class V>
SharedTextMap<V> MergedCopy(const SharedTextMap<V>& current, const TextMap<V>& updates) {
  // Keys missing from the updates survive: {a:1, b:2} merged with {b:5, c:1} gives {a:1, b:5,
  // c:1}. The copy is shallow, so shared-pointer values still point to the same records as before.
  auto copy = current ? std::make_shared<TextMap<V>>(*current) : std::make_shared<TextMap<V>>();
  for (const auto& [key, value] : updates) copy->Set(key, value);
  return copy;
}

template <class V>
void EnsureMap(SharedTextMap<V>& map) {
  if (!map) map = std::make_shared<TextMap<V>>();
}

}  // namespace

void PlayerQuestInfo::UpdateAchievements(const SharedTextMap<std::int32_t>& updatedStats) {
  // Done before the early return, so AchievementFinishes is non-null after any call;
  // AchievementStats may still be null when no stats were given.
  EnsureMap(AchievementFinishes);
  if (!updatedStats || updatedStats == AchievementStats) return;
  if (!AchievementStats) {
    AchievementStats = std::make_shared<TextMap<std::int32_t>>(*updatedStats);
  } else {
    // Incoming values are totals, not increments: a stored 3 updated with 4 becomes 4.
    AchievementStats = MergedCopy(AchievementStats, *updatedStats);
  }
}

void PlayerQuestInfo::UpdateQuestLogs(const std::shared_ptr<std::vector<QuestLog>>& updatedLogs) {
  if (!QuestLogs) QuestLogs = std::make_shared<std::vector<QuestLog>>();
  if (!updatedLogs || updatedLogs == QuestLogs) return;
  auto copy = std::make_shared<std::vector<QuestLog>>(*QuestLogs);
  for (const QuestLog& log : *updatedLogs) {
    // Searches the growing copy, so if one update holds the same QuestId twice, the later log
    // wins. A replaced log keeps its position; new ones go to the end.
    auto it = std::find_if(copy->begin(), copy->end(), [&](const QuestLog& q) { return q.QuestId == log.QuestId; });
    if (it != copy->end()) {
      *it = log;
    } else {
      copy->push_back(log);
    }
  }
  QuestLogs = std::move(copy);
}

void PlayerQuestInfo::UpdateQuestFinish(const SharedTextMap<lv::DateTimeOffset>& updatedKeys,
                                        const SharedTextMap<std::shared_ptr<RewardClaimed>>& updatedFinishQuests,
                                        const SharedTextMap<lv::DateTimeOffset>& updatedRecievedReward) {
  EnsureMap(QuestKeys);
  EnsureMap(QuestFinishes);
  EnsureMap(QuestRewardeds);
  if (updatedKeys && updatedKeys != QuestKeys) QuestKeys = MergedCopy(QuestKeys, *updatedKeys);
  std::set<std::string, std::less<>> finished;
  if (updatedFinishQuests && updatedFinishQuests != QuestFinishes) {
    QuestFinishes = MergedCopy(QuestFinishes, *updatedFinishQuests);
    // Only the ids of this update are collected, not all of QuestFinishes. A quest finished
    // earlier and running again keeps its log unless this update names it.
    for (const auto& entry : *updatedFinishQuests) finished.insert(entry.first);
  }
  if (updatedRecievedReward && updatedRecievedReward != QuestRewardeds) {
    QuestRewardeds = MergedCopy(QuestRewardeds, *updatedRecievedReward);
  }
  if (finished.empty() || !QuestLogs) return;
  auto copy = std::make_shared<std::vector<QuestLog>>(*QuestLogs);
  std::erase_if(*copy, [&](const QuestLog& log) { return finished.contains(log.QuestId); });
  QuestLogs = std::move(copy);
}

void PlayerQuestInfo::UpdateAchievementFinishedEntry(const std::string& achievementId) {
  EnsureMap(AchievementFinishes);
  // Changes the stored map in place, unlike the merges above.
  AchievementFinishes->Set(achievementId, TimeUtils::Now());
}

void PlayerQuestInfo::UpdateFinalActiveQuestInfo(const std::shared_ptr<std::vector<QuestLog>>& questLogs) {
  QuestLogs = questLogs ? std::make_shared<std::vector<QuestLog>>(*questLogs) : std::make_shared<std::vector<QuestLog>>();
}

bool PlayerQuestInfo::HasRewardKey(std::string_view rewardKey) const {
  return QuestKeys && QuestKeys->ContainsKey(rewardKey);
}

bool PlayerQuestInfo::HasProgressKey(std::string_view dialogKey) const {
  if (!QuestLogs) return false;
  for (const QuestLog& log : *QuestLogs) {
    // Only Keys is searched; Progresses plays no part.
    if (std::find(log.Keys.begin(), log.Keys.end(), dialogKey) != log.Keys.end()) return true;
  }
  return false;
}

std::int32_t PlayerRewardCount::RemainingPartyGame() const {
  // Subtracted in 64 bits and clamped before narrowing, so an extreme PartyGame cannot overflow.
  // With 5 tickets a day and 7 used the result is -2.
  const std::int64_t remaining = static_cast<std::int64_t>(Config::PartyGameTicketPerDay()) - PartyGame;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(remaining, INT32_MIN, INT32_MAX));
}

void PlayerRewardCount::DailyReset() {
  Ads = 0;
  PartyGame = 0;
  Popular = 0;
  DrawTarot = 0;
  SelfieUid.reset();
  LastGiftUids.reset();
  LastOnsenDuration = 0;
  // Static, so resetting one record clears the flag for the whole process.
  IsMaxOnsen = false;
  ComplimentPlayer = 0;
  ComplimentClub = 0;
  ComplimentMarry = 0;
  LastVisitUids.reset();
  VipGift = 0;
  EventSongkran2025Uids.reset();
  ResetPackageLimits(eStorePackageLimitBy::Day);
  // Raised last, so handlers already read the cleared counters and package limits.
  OnDailyReset.Invoke();
}

void PlayerRewardCount::WeeklyReset() { ResetPackageLimits(eStorePackageLimitBy::Week); }

// Periods do not cascade: this leaves the daily and weekly limits alone, so a caller that crosses
// several boundaries has to call each reset.
void PlayerRewardCount::MonthlyReset() { ResetPackageLimits(eStorePackageLimitBy::Month); }

void PlayerRewardCount::ResetPackageLimits(eStorePackageLimitBy resetPeriod) {
  if (!PackageLimits) return;
  const StorePurchaseDataContainer& store = GameDatabase::Instance().StorePurchaseContainer();
  for (auto& [packageId, count] : *PackageLimits) {
    // Fresh for each package, so no result carries over from the previous lookup. On a Day reset,
    // a daily package at 3 goes to 0 while a weekly one at 2 stays at 2.
    eStorePackageLimitBy limitBy = eStorePackageLimitBy::None;
    std::int32_t limitCount = -1;
    if (store.TryGetDisplayConditionByProductId(packageId, limitBy, limitCount) && limitBy == resetPeriod) count = 0;
  }
}

bool PlayerAccountBanInfo::IsBanned() const {
  // Returns before any popup is built, so asking about an account that is not banned has no
  // visible effect.
  if (!IsBannedAt(TimeUtils::Now())) return false;
  UIAlertPopupData popup;
  popup.title = LocalizationSystem::GetText("account_banned_title");
  popup.message = lv::Format(LocalizationSystem::GetText("account_banned_reason"), PlayerData::Name,
                             TimeUtils::GetDateTimeTextFull(BanUntil, false, true, false, " "));
  popup.canClose = false;
  NavigatorState::ShowAlertPopup(popup);
  return true;
}

namespace {

// A free coroutine that takes the end time by value: its frame owns the copy, so the ban record
// may be replaced or destroyed during the wait.
lv::engine::Task<void> WaitForBanEnd(lv::DateTimeOffset banUntil) {
  const lv::DateTimeOffset now = TimeUtils::Now();
  if (banUntil <= now) co_return;
  // The division drops the fraction: 2.5 ms left waits 2 ms, so the wait may end just under a
  // millisecond early.
  const std::int64_t remainingMs = (banUntil.UtcTicks() - now.UtcTicks()) / lv::TimeSpan::TicksPerMillisecond;
  co_await lv::engine::Delay(remainingMs, true);
  // The message state is read after the delay because it can change while waiting.
  if (MainGameMessageState::CurrentMessage() != MainGameMessage::Error) NavigatorState::HideAlertPopup();
}

}  // namespace

lv::engine::Task<void> PlayerAccountBanInfo::WaitUntilBanExpire() const { return WaitForBanEnd(BanUntil); }

}  // namespace Lumaville
