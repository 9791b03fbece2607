/*
 * Keeps a player's progress in missions, reward boards, the sticker book and gachas, and answers
 * questions about it. Server updates to missions, reward counters and sticker stats go into a copy
 * of the map that then replaces the old one, so a holder of the old pointer keeps its set of
 * entries. The mission and counter objects inside are shared between such copies, and the daily
 * and weekly resets change them in place. Gacha queries prefer the player's own pool and fall back
 * to the master data.
 */
#include "player/activity_records.hpp"

#include <algorithm>

#include "data/craft_data_container.hpp"
#include "data/gacha_data_container.hpp"
#include "data/game_database.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

namespace {

// Reward-board ids of the master data.
constexpr std::string_view kBoardIdDaily = "rwd00001";
constexpr std::string_view kBoardIdWeekly = "rwd00002";
constexpr std::string_view kEventBoardIdPrefix = "rwe";
// Key texts of the two event-page reward kinds.
constexpr std::string_view kEventPointNewYear2412 = "event_newyear25_01";
constexpr std::string_view kEventPointValentine2502 = "event_valentine2025_01";

// Takes the pointer by reference, so a map created here ends up in the caller's field. Presence of
// the id is the mark, and the stored time is empty. TryAdd leaves an existing entry alone, so a
// time already recorded survives a second mark.
void MarkIn(SharedTextMap<lv::DateTimeOffset>& map, const std::string& id) {
  if (!map) map = std::make_shared<TextMap<lv::DateTimeOffset>>();
  map->TryAdd(id, lv::DateTimeOffset());
}

}  // namespace

std::int32_t StickerBookActivityInfo::GetStatValue(std::string_view key) const {
  if (!Stats) return 0;
  const std::int32_t* value = Stats->Find(key);
  return value ? *value : 0;
}

void StickerBookActivityInfo::MarkPurchased(const std::string& bookId) { MarkIn(Purchased, bookId); }

void StickerBookActivityInfo::MarkPieceClaimed(const std::string& pieceId, bool isPremium) {
  MarkIn(isPremium ? ClaimedPremiumPieces : ClaimedPieces, pieceId);
}

void StickerBookActivityInfo::MarkImageClaimed(const std::string& imageId, bool isPremium) {
  MarkIn(isPremium ? ClaimedPremiumImages : ClaimedImages, imageId);
}

void PlayerActivityInfo::SetDailyMissions(const std::shared_ptr<DailyMissionMap>& dailyMissions,
                                          const std::shared_ptr<DailyClaimMap>& dailyRewards) {
  // A null argument means no news about that part and keeps the stored map.
  if (dailyMissions) DailyMissions = dailyMissions;
  if (dailyRewards) DailyClaimedRewards = dailyRewards;
}

void PlayerActivityInfo::UpdateDailyMissions(const std::shared_ptr<DailyMissionMap>& updatedMissions) {
  if (!updatedMissions) return;
  // Without stored missions this starts from an empty map, and since the loop adds nothing, the
  // result is an empty map rather than null.
  auto copy = DailyMissions ? std::make_shared<DailyMissionMap>(*DailyMissions) : std::make_shared<DailyMissionMap>();
  for (const auto& [categoryId, mission] : *updatedMissions) {
    // Replaces only categories the player already has. With stored categories A and B, an update
    // for B and C changes B and ignores C.
    if (auto* slot = copy->Find(categoryId)) *slot = mission;
  }
  DailyMissions = std::move(copy);
}

void PlayerActivityInfo::UpdateDailyClaimedRewards(const std::shared_ptr<DailyClaimMap>& updatedRewardActivities,
                                                   const std::shared_ptr<Event1YearMap>& event1YearReward) {
  if (updatedRewardActivities) {
    auto copy = DailyClaimedRewards ? std::make_shared<DailyClaimMap>(*DailyClaimedRewards)
                                    : std::make_shared<DailyClaimMap>();
    // Unlike the mission update, this also adds boards that were not stored before.
    for (const auto& [boardId, counter] : *updatedRewardActivities) copy->Set(boardId, counter);
    DailyClaimedRewards = std::move(copy);
  }
  if (!event1YearReward) return;
  if (!Event1YearRewards) {
    // The first map is adopted as it is, so it is shared with the caller; later updates are merged
    // into that same object.
    Event1YearRewards = event1YearReward;
    return;
  }
  // The same map needs no merge, and returning here avoids walking a map while writing to it.
  if (event1YearReward == Event1YearRewards) return;
  for (const auto& [index, claim] : *event1YearReward) {
    EventClaimCount* stored = Event1YearRewards->Find(index);
    if (!stored) {
      Event1YearRewards->Set(index, claim);
    } else if (stored->ClaimCount != claim.ClaimCount) {
      *stored = claim;
    }
  }
}

// Takes over the maps by pointer and skips those that are null, so a partial answer with only
// Stats leaves the purchases and claims as they were.
void PlayerActivityInfo::SetStickerBook(const std::shared_ptr<StickerBookActivityInfo>& given) {
  if (!given) return;
  if (!StickerBook) StickerBook = std::make_shared<StickerBookActivityInfo>();
  if (given.get() == StickerBook.get()) return;
  if (given->Stats) StickerBook->Stats = given->Stats;
  if (given->Purchased) StickerBook->Purchased = given->Purchased;
  if (given->ClaimedPieces) StickerBook->ClaimedPieces = given->ClaimedPieces;
  if (given->ClaimedPremiumPieces) StickerBook->ClaimedPremiumPieces = given->ClaimedPremiumPieces;
  if (given->ClaimedImages) StickerBook->ClaimedImages = given->ClaimedImages;
  if (given->ClaimedPremiumImages) StickerBook->ClaimedPremiumImages = given->ClaimedPremiumImages;
}

void PlayerActivityInfo::UpdateStickerBookStat(const SharedTextMap<std::int32_t>& updatedPieceStat) {
  // Comes before the null check, so the sticker book exists after this call even when there was no
  // update.
  if (!StickerBook) StickerBook = std::make_shared<StickerBookActivityInfo>();
  if (!updatedPieceStat || updatedPieceStat == StickerBook->Stats) return;
  auto copy = StickerBook->Stats ? std::make_shared<TextMap<std::int32_t>>(*StickerBook->Stats)
                                 : std::make_shared<TextMap<std::int32_t>>();
  // The values are new totals, not increments: a stored 3 updated with 5 becomes 5. Keys missing
  // from the update keep their value.
  for (const auto& [key, value] : *updatedPieceStat) copy->Set(key, value);
  StickerBook->Stats = std::move(copy);
}

void PlayerActivityInfo::DailyReset() {
  if (NpcRelationships) {
    // The loop needs the reference: a copied entry would be reset and thrown away, leaving the
    // stored claim.
    for (auto& entry : *NpcRelationships) entry.second.ResetClaim();
  }
  ResetDailyMission();
  ResetDailyRewards();
}

void PlayerActivityInfo::ResetDailyMission() {
  if (!DailyMissions) return;
  for (auto& entry : *DailyMissions) {
    if (entry.second) entry.second->ResetDaily();
  }
}

void PlayerActivityInfo::ResetDailyRewards() {
  if (!DailyClaimedRewards) return;
  for (auto& [boardId, counter] : *DailyClaimedRewards) {
    if (!counter) continue;
    // Only the daily board and boards whose id starts with the event prefix restart each day. An
    // id such as "rwe00003" is reset, while "rwd00002" waits for the weekly reset.
    if (boardId == kBoardIdDaily || std::string_view(boardId).starts_with(kEventBoardIdPrefix)) counter->Reset();
  }
}

void PlayerActivityInfo::WeeklyReset() { ResetWeeklyRewards(); }

void PlayerActivityInfo::ResetWeeklyRewards() {
  if (!DailyClaimedRewards) return;
  if (auto* counter = DailyClaimedRewards->Find(kBoardIdWeekly); counter && *counter) (*counter)->HardReset();
}

// The result is never null. For an unknown board it is a fresh counter that is not stored in the
// map, so changes made to it are not kept.
std::shared_ptr<PlayerDailyClaimRewardCount> PlayerActivityInfo::GetRewardProgress(std::string_view boardId) const {
  if (DailyClaimedRewards) {
    if (const auto* counter = DailyClaimedRewards->Find(boardId); counter && *counter) return *counter;
  }
  return std::make_shared<PlayerDailyClaimRewardCount>();
}

// Two keys read their amount from fields of their own and never reach EventPoint, even when their
// record is absent; other keys are looked up in EventPoint. A missing value counts as 0.
std::int64_t PlayerActivityInfo::GetRewardAmount(std::string_view keyString) const {
  if (keyString == kEventPointNewYear2412) return EventNewYear2025 ? EventNewYear2025->Point01 : 0;
  if (keyString == kEventPointValentine2502) return EventValentine2025 ? EventValentine2025->Point01 : 0;
  if (!EventPoint) return 0;
  const std::int64_t* value = EventPoint->Find(keyString);
  return value ? *value : 0;
}

bool PlayerActivityInfo::IsCraftUnlocked(std::string_view craftId) const {
  return CraftUnlocked && std::find(CraftUnlocked->begin(), CraftUnlocked->end(), craftId) != CraftUnlocked->end();
}

std::vector<std::string> PlayerActivityInfo::GetCraftUnlockedItemId() const {
  std::vector<std::string> ids;
  if (!CraftUnlocked) return ids;
  const CraftDataContainer& crafts = GameDatabase::Instance().CraftDataContainer();
  for (const std::string& id : *CraftUnlocked) {
    // Unlocked ids without craft data are left out, so callers can look up the craft of each
    // returned id. The stored order is kept.
    if (crafts.HasCraftData(id)) ids.push_back(id);
  }
  return ids;
}

bool PlayerActivityInfo::IsWorking() {
  // Looks at the local player's activity in PlayerData, not at the object it is called on.
  const auto& activities = PlayerData::PlayerInfo.Activity;
  return activities && activities->WorkboardActions != nullptr;
}

// ---- the gachas' pools and guarantee counters

namespace {

// Null means the player has no pool for this gacha, which differs from an empty pool. The callers
// use the master data only for null, so a pool that is used up does not look full again.
const TextMap<std::int32_t>* PoolOf(const SharedTextMap<TextMap<std::int32_t>>& pools, std::string_view gachaId) {
  if (!pools) return nullptr;
  const TextMap<std::int32_t>* pool = pools->Find(gachaId);
  return pool;
}

}  // namespace

std::int32_t PlayerActivityInfo::GetAvailblePullsByPooledGachaId(std::string_view gachaId, std::string_view itemId) const {
  if (const TextMap<std::int32_t>* pool = PoolOf(GachaPools, gachaId)) {
    const std::int32_t* left = pool->Find(itemId);
    // Once a pool exists, an item missing from it has 0 pulls left; its guarantee in the master
    // data is not consulted.
    return left ? *left : 0;
  }
  std::int32_t guarantee = 0;
  // The returned flag is not needed: guarantee starts at 0, and that is the answer when the call
  // leaves it unset.
  GameDatabase::Instance().GachaDataContainer().IsItemOnGuaranteedList(gachaId, itemId, guarantee);
  return guarantee;
}

std::vector<std::string> PlayerActivityInfo::GetPossibleRewardsItemIdByPooledGachaId(std::string_view gachaId) const {
  std::vector<std::string> items;
  if (const TextMap<std::int32_t>* pool = PoolOf(GachaPools, gachaId)) {
    for (const auto& [itemId, left] : *pool) {
      if (left > 0) items.push_back(itemId);
    }
    return items;
  }
  const GachaCostData* gacha = GameDatabase::Instance().GachaDataContainer().FindGacha(gachaId);
  if (gacha == nullptr || !gacha->Rewards) return items;
  for (const GachaReward& reward : *gacha->Rewards) {
    // Without a pool, nothing is known to be used up, so each reward that has an item counts as
    // possible.
    if (reward.Reward) items.push_back(reward.Reward->itemId);
  }
  return items;
}

std::int32_t PlayerActivityInfo::GetTotalsPoolLeftByPooledGachaId(std::string_view gachaId) const {
  std::int32_t total = 0;
  if (const TextMap<std::int32_t>* pool = PoolOf(GachaPools, gachaId)) {
    // Negative counts add nothing, so they cannot hide other items: counts of 3, -1 and 2 give 5,
    // not 4.
    for (const auto& [itemId, left] : *pool) total += std::max(left, 0);
    return total;
  }
  const GachaCostData* gacha = GameDatabase::Instance().GachaDataContainer().FindGacha(gachaId);
  if (gacha == nullptr || !gacha->Rewards) return 0;
  for (const GachaReward& reward : *gacha->Rewards) total += std::max(reward.Guarantee, 0);
  return total;
}

std::string PlayerActivityInfo::GetActiveGachaGuaranteeId(std::string_view gachaId, std::int32_t& pullCount) const {
  // Cleared first, so the fallback and the empty result both report 0 pulls. Only a valid stored
  // target brings its own count.
  pullCount = 0;
  const GachaDataContainer& gachas = GameDatabase::Instance().GachaDataContainer();
  if (GachaMachine) {
    if (const GachaMachineCount* counter = GachaMachine->Find(gachaId)) {
      std::int32_t guarantee = 0;
      // The stored target counts only while the gacha still lists it as guaranteed. After a change
      // of the master data, an outdated target gives way to the fallback below.
      if (!counter->target.empty() && gachas.IsItemOnGuaranteedList(gachaId, counter->target, guarantee)) {
        pullCount = counter->counter;
        return counter->target;
      }
    }
  }
  const GachaCostData* gacha = gachas.FindGacha(gachaId);
  if (gacha == nullptr || !gacha->Rewards) return {};
  for (const GachaReward& reward : *gacha->Rewards) {
    // The fallback is the first guaranteed reward in list order that has an item, so the order of
    // the master data decides.
    if (reward.IsGuaranteed() && reward.Reward) return reward.Reward->itemId;
  }
  return {};
}

}  // namespace Lumaville
