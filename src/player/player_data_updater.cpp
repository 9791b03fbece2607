/*
 * Takes an arriving player record along one fixed path. A trim gathers the collections to merge,
 * the refresher completes the arriving counters, the record is stored with the hub's own
 * collections, and the updaters then merge the trim and renew the components. The updaters work on
 * PlayerData's statics, so the record has to be stored before they run. The work hook and the
 * finish event come last. A full update empties the hub's record first and then takes the same
 * path.
 */
#include "player/player_data_updater.hpp"

#include <array>
#include <set>
#include <string>

#include "core/time_utils.hpp"
#include "data/default_animation.hpp"
#include "engine/debug.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/player_social.hpp"

namespace Lumaville::Data {

namespace {

// The pipeline's steps, in their order, and the work folder's hooks.
struct Pipeline {
  RewardCountUpdater rewardCount;
  PlayerDataComponentUpdater components;
  ActivitiesUpdater activities;
  InventoryUpdater inventory;
  QuestUpdater quest;
  ResetRewardUpdater resets;
  // These arrays point at members of this same object, so a copied Pipeline would still run the
  // steps of the original.
  std::array<IPlayerDataRefresher*, 1> refreshers{&rewardCount};
  // The order matters: the resets come last so that they also clear outdated daily values which
  // the activities step has just merged.
  std::array<IPlayerDataUpdater*, 5> updaters{&components, &activities, &inventory, &quest, &resets};
  PlayerWorkHooks work;
};

Pipeline& ThePipeline() {
  // Built at first use, so hooks can be set at any point of start-up without depending on the
  // order of static initialisation.
  static Pipeline pipeline;
  return pipeline;
}

const std::array<IPlayerDataRefresher*, 1>& Refreshers() { return ThePipeline().refreshers; }
const std::array<IPlayerDataUpdater*, 5>& Updaters() { return ThePipeline().updaters; }

// The ordered union of the lists (first occurrence kept, absent lists skipped); absent when all are.
SharedTextList UnionAll(std::initializer_list<const SharedTextList*> lists) {
  bool any = false;
  // A new list is built, so the source lists, which other records may share, stay unchanged. For
  // example [a, b], an absent list and [b, c] give [a, b, c].
  auto result = std::make_shared<std::vector<std::string>>();
  std::set<std::string, std::less<>> seen;
  for (const SharedTextList* list : lists) {
    if (!*list) continue;
    any = true;
    for (const std::string& id : **list) {
      if (seen.insert(id).second) result->push_back(id);
    }
  }
  // A list that is present but empty still counts, so the result is then an empty list rather than
  // an absent one.
  return any ? result : nullptr;
}

}  // namespace

TrimUpdatePlayerData RewardSetDataExtension::GetTrimData(const std::shared_ptr<RewardSetData>& rewardSet) {
  TrimUpdatePlayerData trim;
  if (!rewardSet) return trim;
  trim.UpdatedFinalItems = rewardSet->FinalItems;
  trim.UpdatedAchievementStats = rewardSet->AchievementStat;
  trim.UpdatedQuestLogs = rewardSet->QuestLogs;
  trim.UpdatedQuestKeys = rewardSet->QuestKeys;
  trim.UpdatedFinishQuests = rewardSet->QuestFinishes;
  trim.UpdatedReceivedQuestReward = rewardSet->QuestRewardeds;
  trim.UpdatedDailyMissions = rewardSet->DailyMissions;
  trim.UpdatedRewardActivity = rewardSet->RewardsActivity;
  trim.PlayerRewardCount = rewardSet->PlayerRewardCount;
  trim.Event1YearReward = rewardSet->Event1YearRewards;
  trim.UpdatedStickerbook = rewardSet->StickerbookStat;
  return trim;
}

TrimUpdatePlayerData PlayerInfoExtension::GetTrimData(const PlayerInfo& playerInfo) {
  TrimUpdatePlayerData trim;
  // A full record needs this trim because SetUpdatePlayerInfo swaps its items, quests and
  // activities for those of the hub, which UpdatePlayerInfoDataAll has just emptied. The updaters
  // bring the arriving entries back from here.
  trim.UpdatedFinalItems = playerInfo.ItemInventoryDict;
  if (const auto& quest = playerInfo.Quest) {
    trim.UpdatedAchievementStats = quest->AchievementStats;
    trim.UpdatedAchievementFinishes = quest->AchievementFinishes;
    trim.UpdatedQuestLogs = quest->QuestLogs;
    trim.UpdatedQuestKeys = quest->QuestKeys;
    trim.UpdatedFinishQuests = quest->QuestFinishes;
    trim.UpdatedReceivedQuestReward = quest->QuestRewardeds;
  }
  if (const auto& activity = playerInfo.Activity) {
    trim.UpdatedDailyMissions = activity->DailyMissions;
    trim.UpdatedRewardActivity = activity->DailyClaimedRewards;
    trim.Event1YearReward = activity->Event1YearRewards;
    if (activity->StickerBook) trim.UpdatedStickerbook = activity->StickerBook->Stats;
  }
  trim.PlayerRewardCount = playerInfo.RewardCount;
  return trim;
}

void RewardCountUpdater::Refresh(PlayerInfo& playerInfo, const TrimUpdatePlayerData& trim) {
  // Still the record from before this update, as refreshers run ahead of SetUpdatePlayerInfo. In a
  // full update it already carries the arriving counters.
  const auto& current = PlayerData::PlayerInfo.RewardCount;
  if (!playerInfo.RewardCount) {
    if (!current) return;
    // A record without counters would drop the local ones (and the lists of ids counted today).
    lv::engine::Debug::LogWarning("The player record has no reward counters; the local counters are kept");
    // From here the arriving and the local counters are one object, so the changes below reach the
    // hub's counters directly.
    playerInfo.RewardCount = current;
  }
  PlayerRewardCount& arriving = *playerInfo.RewardCount;
  if (trim.PlayerRewardCount) arriving.PartyGame = trim.PlayerRewardCount->PartyGame;
  const PlayerRewardCount* fromTrim = trim.PlayerRewardCount.get();
  const PlayerRewardCount* fromHub = current.get();
  // Stands in for a missing source, so that UnionAll gets a valid pointer to an absent list and
  // skips it.
  static const SharedTextList kNone;
  auto unite = [&](SharedTextList PlayerRewardCount::*list) {
    // UnionAll finishes the new list before it is assigned, so this also works when the arriving
    // and the hub's counters are the same object. Ids of the arriving list keep their place at the
    // front.
    arriving.*list = UnionAll({&(arriving.*list), fromTrim ? &(fromTrim->*list) : &kNone,
                               fromHub ? &(fromHub->*list) : &kNone});
  };
  unite(&PlayerRewardCount::SelfieUid);
  unite(&PlayerRewardCount::LastGiftUids);
  unite(&PlayerRewardCount::LastVisitUids);
  unite(&PlayerRewardCount::EventSongkran2025Uids);
}

void PlayerDataComponentUpdater::Update(const PlayerInfo&, const TrimUpdatePlayerData&) {
  const PlayerInfo& stored = PlayerData::PlayerInfo;
  // Cloned so that the hub's avatar and the one inside the stored record are separate objects.
  PlayerData::AvatarData = stored.AvatarData ? std::make_shared<AvatarData>(stored.AvatarData->Clone()) : nullptr;
  if (PlayerData::AvatarData) DefaultAnimation::CheckCostumeAnimationSet(*PlayerData::AvatarData);
  PlayerHub::Stamina().Init(stored.Stamina);
  PlayerData::LevelAndExp.Init(stored.BaseLevel, stored.JobLevels);
  PlayerSocial::Popular().Init(stored.RewardCount ? stored.RewardCount->Popular : 0);
  // Marry.Info() reads the record stored just before, so the metadata takes over the arriving
  // marriage state.
  PlayerData::Metadata.UpdateMainPlayerMarryInfo(PlayerData::Marry.Info());
}

void ActivitiesUpdater::Update(const PlayerInfo&, const TrimUpdatePlayerData& trim) {
  const auto& activity = PlayerData::PlayerInfo.Activity;
  if (!activity) return;
  activity->UpdateDailyMissions(trim.UpdatedDailyMissions);
  activity->UpdateDailyClaimedRewards(trim.UpdatedRewardActivity, trim.Event1YearReward);
  activity->UpdateStickerBookStat(trim.UpdatedStickerbook);
}

void InventoryUpdater::Update(const PlayerInfo&, const TrimUpdatePlayerData& trim) {
  auto merged = PlayerData::Inventory.Init(PlayerData::PlayerInfo.ItemInventoryDict, trim.UpdatedFinalItems);
  // The map returned by the inventory goes back into the stored record, so later readers of the
  // record find the result of the merge.
  PlayerData::PlayerInfo.SetItemInventoryDict(std::move(merged));
}

void QuestUpdater::Update(const PlayerInfo&, const TrimUpdatePlayerData& trim) {
  const auto& quest = PlayerData::PlayerInfo.Quest;
  if (!quest) return;
  quest->UpdateAchievements(trim.UpdatedAchievementStats);
  quest->UpdateQuestLogs(trim.UpdatedQuestLogs);
  quest->UpdateQuestFinish(trim.UpdatedQuestKeys, trim.UpdatedFinishQuests, trim.UpdatedReceivedQuestReward);
}

void ResetRewardUpdater::Update(const PlayerInfo&, const TrimUpdatePlayerData&) {
  const PlayerInfo& stored = PlayerData::PlayerInfo;
  const lv::DateTimeOffset resetTime = stored.ResetTimer;
  // The three periods are tested separately, and a timer exactly at a period's start triggers
  // nothing. With daily, weekly and monthly starts on days 8, 5 and 1, a timer on day 6 runs the
  // daily resets, and one on day 3 the daily and weekly ones.
  if (resetTime < TimeUtils::ResetTimeDaily()) {
    if (stored.RewardCount) stored.RewardCount->DailyReset();
    if (stored.Club) stored.Club->DailyReset();
    if (stored.Activity) stored.Activity->DailyReset();
  }
  if (resetTime < TimeUtils::ResetTimeWeekly()) {
    if (stored.RewardCount) stored.RewardCount->WeeklyReset();
    if (stored.Activity) stored.Activity->WeeklyReset();
  }
  if (resetTime < TimeUtils::ResetTimeMonthly()) {
    if (stored.RewardCount) stored.RewardCount->MonthlyReset();
  }
}

bool PlayerDataUpdater::UpdatePlayerInfoData(PlayerInfo updatePlayerInfo,
                                             const std::shared_ptr<RewardSetData>& rewardSet) {
  const TrimUpdatePlayerData trim = RewardSetDataExtension::GetTrimData(rewardSet);
  return UpdatePlayerInfoData(std::move(updatePlayerInfo), trim);
}

bool PlayerDataUpdater::UpdatePlayerInfoDataAll(PlayerInfo updatePlayerInfo) {
  // This happens before the record is checked, so a refused full update still leaves the arriving
  // ban in the hub. PlayerHub::Init relies on that to find the ban it must wait for.
  PlayerData::PlayerInfo = PlayerInfo().GetValuesWithInjectionOf(updatePlayerInfo.SoftBan, updatePlayerInfo.RewardCount);
  // Must be taken before the move below. The trim shares the collections, so they outlive the
  // record they came from.
  const TrimUpdatePlayerData trim = PlayerInfoExtension::GetTrimData(updatePlayerInfo);
  return UpdatePlayerInfoData(std::move(updatePlayerInfo), trim);
}

void PlayerDataUpdater::SetWorkHooks(PlayerWorkHooks hooks) { ThePipeline().work = std::move(hooks); }

const PlayerWorkHooks& PlayerDataUpdater::WorkHooks() { return ThePipeline().work; }

std::int32_t PlayerDataUpdater::EffectValueInt(SkillAndEffect::RawEffectValueType type) {
  const auto& read = ThePipeline().work.effectValueInt;
  return read ? read(type) : 0;
}

bool PlayerDataUpdater::IsValidToUpdate(const PlayerInfo& updatePlayerInfo) {
  if (updatePlayerInfo.IsEmpty()) return false;
  return !(updatePlayerInfo.SoftBan && updatePlayerInfo.SoftBan->IsBanned());
}

void PlayerDataUpdater::SetUpdatePlayerInfo(PlayerInfo updatePlayerInfo) {
  const PlayerInfo& current = PlayerData::PlayerInfo;
  // Shared parts a partial record leaves out keep the local ones rather than being dropped.
  if (!updatePlayerInfo.Club && current.Club) {
    lv::engine::Debug::LogWarning("The player record has no club part; the local club part is kept");
    updatePlayerInfo.Club = current.Club;
  }
  if (!updatePlayerInfo.AvatarData && current.AvatarData) {
    lv::engine::Debug::LogWarning("The player record has no avatar; the local avatar is kept");
    updatePlayerInfo.AvatarData = current.AvatarData;
  }
  // Keeps a partial record from wiping the hub's big collections; new entries follow through the
  // trim. With items A and B in the hub and C in the reward set, the record holds A and B here,
  // and InventoryUpdater then passes C to the inventory.
  updatePlayerInfo.GetValuesWithInjectionOf(current.ItemInventoryDict, current.Quest, current.Activity);
  PlayerData::PlayerInfo = std::move(updatePlayerInfo);
}

bool PlayerDataUpdater::UpdatePlayerInfoData(PlayerInfo updatePlayerInfo, const TrimUpdatePlayerData& trim) {
  // Checked before anything else changes, so a refused partial update leaves the hub as it was.
  if (!IsValidToUpdate(updatePlayerInfo)) return false;
  for (IPlayerDataRefresher* refresher : Refreshers()) refresher->Refresh(updatePlayerInfo, trim);
  SetUpdatePlayerInfo(updatePlayerInfo);
  // A reference, so the updaters and the work hook see what earlier steps wrote into the stored
  // record.
  const PlayerInfo& stored = PlayerData::PlayerInfo;
  for (IPlayerDataUpdater* updater : Updaters()) updater->Update(stored, trim);
  if (const PlayerWorkHooks& work = ThePipeline().work; work.applied) work.applied(stored);
  if (!PlayerData::OnFinishUpdatePlayerInfo.Empty()) PlayerData::OnFinishUpdatePlayerInfo.Invoke();
  return true;
}

}  // namespace Lumaville::Data
