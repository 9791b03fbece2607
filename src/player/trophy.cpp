/*
 * Builds trophy lists by looking up finished achievement ids in the master data, and keeps the
 * seen trophy ids in the local save. The local player's list and another player's both go through
 * CreateTrophyData, which overwrites the shared trophyList with each build. The check for unseen
 * trophies therefore rebuilds the local list before comparing it with the saved ids.
 */
#include "player/trophy.hpp"

#include <algorithm>
#include <utility>

#include "base/json/json.hpp"
#include "data/achievement_data_container.hpp"
#include "data/game_database.hpp"
#include "engine/debug.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"
#include "player/player_json.hpp"
#include "player/player_server.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

namespace {

// The badge store's saved seen ids: badge category name to the ids seen, under "notiPoint".
using BadgeSeenIds = TextMap<std::vector<std::string>>;

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// The saved seen ids of every badge category; none when nothing is saved. A saved value that
// does not read is logged and counts as nothing seen.
BadgeSeenIds LoadBadgeSeenIds() {
  try {
    std::optional<BadgeSeenIds> saved = LocalSaveManager::Instance().LoadObject<BadgeSeenIds>(Trophy::BadgeSaveKey);
    return saved ? std::move(*saved) : BadgeSeenIds();
  } catch (const lv::json::JsonError& error) {
    // Only JSON errors are turned into an empty result; other exceptions pass through. The next
    // SaveSeenTrophyIds then writes a new value over the unreadable one.
    lv::engine::Debug::LogWarning(std::string("The saved badge data does not read: ") + error.what());
    return BadgeSeenIds();
  }
}

// The common personal achievement of the id, as the achievement master data lists it; none when
// there is none.
const AchievementPrototypeData* FindAchievement(const std::string& achievementId) {
  // The result points into the container's records and is not a copy, so use it right away and do
  // not store it.
  const auto& records = GameDatabase::Instance().AchievementDataContainer().GetCommonPersonalRawAchievements();
  auto it = std::find_if(records.begin(), records.end(),
                         [&](const AchievementPrototypeData& record) { return record.id == achievementId; });
  return it == records.end() ? nullptr : &*it;
}

}  // namespace

std::vector<std::string> Trophy::GetSeenTrophyIds() {
  BadgeSeenIds saved = LoadBadgeSeenIds();
  const std::vector<std::string>* seen = saved.Find(std::string(BadgeCategory));
  return seen ? *seen : std::vector<std::string>();
}

void Trophy::SaveSeenTrophyIds(const std::vector<std::string>& ids) {
  // Loads the whole map and writes it back, because all badge categories share one save key. Ids
  // are appended without a duplicate check; SaveNotiList filters them beforehand.
  BadgeSeenIds saved = LoadBadgeSeenIds();
  std::vector<std::string>& seen = saved[std::string(BadgeCategory)];
  seen.insert(seen.end(), ids.begin(), ids.end());
  LocalSaveManager::Instance().Save(BadgeSaveKey, saved);
}

const std::vector<std::string>& Trophy::TrophyList() {
  // The flag tells a list not built yet from one that is empty because the player has no trophies.
  // The returned reference shows the new contents after any later build.
  if (!built_) GetMyTrophies(false);
  return trophyList;
}

std::vector<TrophyData> Trophy::GetMyTrophies(bool showNotiForNewTrophy) {
  std::vector<std::string> ids;
  const auto& quest = PlayerData::Quest();
  // Without a quest record or finished achievements the id list stays empty, and the build still
  // clears trophyList.
  if (quest && quest->AchievementFinishes) {
    for (const auto& entry : *quest->AchievementFinishes) ids.push_back(entry.first);
  }
  return CreateTrophyData(ids, showNotiForNewTrophy);
}

lv::engine::Task<std::vector<TrophyData>> Trophy::GetTrophiesByUserId(std::string userId) {
  const std::string text = co_await PlayerServer::Get().ReadMetadata(std::move(userId));
  Metadata metadata;
  // Empty text leaves the default metadata in place; text that does not parse faults the task. The
  // object must outlive the task, since the build after the wait writes its members.
  if (!text.empty()) metadata = lv::json::Parse<Metadata>(text);
  std::vector<std::string> ids = metadata.Quest.AchievementFinishes;
  std::sort(ids.begin(), ids.end());
  co_return CreateTrophyData(ids, false);
}

bool Trophy::CheckHasNewTrophyNoti() {
  // Passing false matters here: true would save the new trophies as seen before the comparison
  // below and hide them from it.
  GetMyTrophies(false);
  const std::vector<std::string> seen = GetSeenTrophyIds();
  return std::any_of(trophyList.begin(), trophyList.end(), [&](const std::string& id) { return !Contains(seen, id); });
}

void Trophy::RefreshMyTrophiesNoti() { GetMyTrophies(false); }

std::vector<TrophyData> Trophy::CreateTrophyData(const std::vector<std::string>& achievementIdList,
                                                 bool showNotiForNewTrophy) {
  // Read once before the loop, so two achievements that name the same unseen trophy give two
  // entries, both marked new. SaveNotiList then stores that id once.
  const std::vector<std::string> seen = GetSeenTrophyIds();
  trophyList.clear();
  built_ = true;
  std::vector<TrophyData> result;
  bool hasNew = false;
  for (const std::string& id : achievementIdList) {
    const AchievementPrototypeData* achievement = FindAchievement(id);
    if (!achievement || achievement->trophyId.empty()) continue;
    TrophyData data;
    data.id = achievement->trophyId;
    data.name = LocalizationSystem::GetTrophyName(achievement->trophyId);
    data.desc = LocalizationSystem::GetAchievementDescription(achievement->id);
    data.achievementId = achievement->id;
    if (showNotiForNewTrophy && !Contains(seen, data.id)) {
      data.isNew = true;
      hasNew = true;
    }
    trophyList.push_back(data.id);
    result.push_back(std::move(data));
  }
  // Runs after the loop because SaveNotiList works from the complete trophyList. Nothing is
  // written when no trophy is new.
  if (hasNew) SaveNotiList(seen);
  return result;
}

std::vector<std::string> Trophy::SaveNotiList(const std::vector<std::string>& savedNoti) {
  std::vector<std::string> added;
  for (const std::string& id : trophyList) {
    if (!Contains(savedNoti, id) && !Contains(added, id)) added.push_back(id);
  }
  SaveSeenTrophyIds(added);
  return added;
}

}  // namespace Lumaville
