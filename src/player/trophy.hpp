#pragma once
// Trophy: the trophies of a player, derived from the finished achievements that name a trophy
// (the common personal achievements of the master data), with their localized names and
// descriptions, and the bookkeeping of the trophies not seen yet: the seen ids are kept in the
// local save, in the badge store's form (badge category "trophy" under "notiPoint").
#include <string>
#include <string_view>
#include <vector>

#include "data/records/community_records.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class Trophy {
 public:
  static constexpr std::string_view BadgeSaveKey = "notiPoint";
  static constexpr std::string_view BadgeCategory = "trophy";

  // The trophy ids of the list built last (also another player's, after viewing it).
  const std::vector<std::string>& TrophyList();
  // The local player's trophies in the order of the finished-achievement map; with
  // showNotiForNewTrophy, trophies not seen yet are marked new and saved as seen at once.
  std::vector<TrophyData> GetMyTrophies(bool showNotiForNewTrophy);
  // Another player's trophies, from the finished-achievement list of its account metadata
  // (sorted as texts), without new marks. A failed read faults the task.
  lv::engine::Task<std::vector<TrophyData>> GetTrophiesByUserId(std::string userId);
  // Whether the local player has a trophy the badge has not seen.
  bool CheckHasNewTrophyNoti();
  // Rebuilds the local list.
  void RefreshMyTrophiesNoti();

  // The trophy ids seen so far (in the local save; empty when nothing is saved).
  static std::vector<std::string> GetSeenTrophyIds();
  // Appends the ids to the seen ids and saves them; the other badge categories' ids stay as saved.
  static void SaveSeenTrophyIds(const std::vector<std::string>& ids);

 private:
  std::vector<TrophyData> CreateTrophyData(const std::vector<std::string>& achievementIdList,
                                           bool showNotiForNewTrophy);
  // Appends the ids of trophyList missing from savedNoti (each once) to the seen list; gives them.
  std::vector<std::string> SaveNotiList(const std::vector<std::string>& savedNoti);

  std::vector<std::string> trophyList;
  bool built_ = false;
};

}  // namespace Lumaville
