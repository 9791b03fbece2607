#include "player/trophy.hpp"

#include <algorithm>
#include <utility>

#include "base/json/json.hpp"
#include "player/player_data.hpp"
#include "player/player_server.hpp"
#include "player/social_services.hpp"

namespace Lumaville {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

const std::vector<std::string>& Trophy::TrophyList() {
  if (!built_) GetMyTrophies(false);
  return trophyList;
}

std::vector<TrophyData> Trophy::GetMyTrophies(bool showNotiForNewTrophy) {
  std::vector<std::string> ids;
  const auto& quest = PlayerData::Quest();
  if (quest && quest->AchievementFinishes) {
    for (const auto& entry : *quest->AchievementFinishes) ids.push_back(entry.first);
  }
  return CreateTrophyData(ids, showNotiForNewTrophy);
}

lv::engine::Task<std::vector<TrophyData>> Trophy::GetTrophiesByUserId(std::string userId) {
  const std::string text = co_await PlayerServer::Get().ReadMetadata(std::move(userId));
  Metadata metadata;
  if (!text.empty()) metadata = lv::json::Parse<Metadata>(text);
  std::vector<std::string> ids = metadata.Quest.AchievementFinishes;
  std::sort(ids.begin(), ids.end());
  co_return CreateTrophyData(ids, false);
}

bool Trophy::CheckHasNewTrophyNoti() {
  GetMyTrophies(false);
  const std::vector<std::string> seen = SocialServices::Trophies().GetSeenTrophyIds();
  return std::any_of(trophyList.begin(), trophyList.end(), [&](const std::string& id) { return !Contains(seen, id); });
}

void Trophy::RefreshMyTrophiesNoti() {
  GetMyTrophies(false);
  SocialServices::Trophies().RefreshAvatarProfileBadge();
}

std::vector<TrophyData> Trophy::CreateTrophyData(const std::vector<std::string>& achievementIdList,
                                                 bool showNotiForNewTrophy) {
  ITrophyServices& services = SocialServices::Trophies();
  const std::vector<std::string> seen = services.GetSeenTrophyIds();
  trophyList.clear();
  built_ = true;
  std::vector<TrophyData> result;
  bool hasNew = false;
  for (const std::string& id : achievementIdList) {
    const std::optional<TrophyAchievement> achievement = services.GetAchievement(id);
    if (!achievement || achievement->trophyId.empty()) continue;
    TrophyData data;
    data.id = achievement->trophyId;
    data.name = services.GetTrophyName(achievement->trophyId);
    data.desc = services.GetAchievementDescription(achievement->questId);
    data.achievementId = achievement->questId;
    if (showNotiForNewTrophy && !Contains(seen, data.id)) {
      data.isNew = true;
      hasNew = true;
    }
    trophyList.push_back(data.id);
    result.push_back(std::move(data));
  }
  if (hasNew) SaveNotiList(seen);
  return result;
}

std::vector<std::string> Trophy::SaveNotiList(const std::vector<std::string>& savedNoti) {
  std::vector<std::string> added;
  for (const std::string& id : trophyList) {
    if (!Contains(savedNoti, id) && !Contains(added, id)) added.push_back(id);
  }
  SocialServices::Trophies().SaveSeenTrophyIds(added);
  return added;
}

}  // namespace Lumaville
