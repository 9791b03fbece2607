#pragma once
// Trophy: the trophies of a player, derived from the finished achievements that name a trophy,
// with the bookkeeping of the badge for trophies not seen yet.
#include <string>
#include <vector>

#include "data/records/community_records.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class Trophy {
 public:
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
  // Rebuilds the local list and refreshes the profile badge.
  void RefreshMyTrophiesNoti();

 private:
  std::vector<TrophyData> CreateTrophyData(const std::vector<std::string>& achievementIdList,
                                           bool showNotiForNewTrophy);
  // Appends the ids of trophyList missing from savedNoti (each once) to the seen list; gives them.
  std::vector<std::string> SaveNotiList(const std::vector<std::string>& savedNoti);

  std::vector<std::string> trophyList;
  bool built_ = false;
};

}  // namespace Lumaville
