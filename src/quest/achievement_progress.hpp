#pragma once
// AchievementProgress: the active achievements of a category with their targets, and the counts the
// player (or the whole server) has made toward them. The event manager reads the event achievements
// of the master data and the local player's own counts; the server-wide manager reads the server
// achievements and the counts the server last gave it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/ordered_map.hpp"
#include "data/achievement_records.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class AchievementManager {
 public:
  // One active achievement: its id, the count that completes it and the stat that counts toward it.
  struct ActiveAchievement {
    std::string id;
    std::int32_t target = 0;
    std::string statId;
  };

  explicit AchievementManager(bool serverWide) : serverWide_(serverWide) {}

  // The event achievements (or, server-wide, the server achievements) of the master data whose
  // type belongs to the category, sorted by id.
  std::vector<ActiveAchievement> GetActiveAchievementProgressByCategory(AchievementCategory category) const;
  // The count of a stat; 0 when there is none.
  std::int32_t GetStat(std::string_view statId) const;
  // The server-wide counts: kept as given (the server's achievement answer).
  void SetServerStats(lv::OrderedMap<std::string, std::int32_t> stats) { serverStats_ = std::move(stats); }
  // Reads the counts again. The event counts are the local player's and need no read; the
  // server-wide ones come with the server's answers.
  lv::engine::Task<void> RefeshData();

  static AchievementManager& Event();
  static AchievementManager& Server();
  // Whether the player's own achievements (type 999: any type) hold one whose conditions are all
  // met. The client does not count them yet: nothing to claim.
  static bool HasFinishableByType(std::uint32_t type) {
    (void)type;
    return false;
  }

  // The periodic reset of counters last counted at lastActivityAt: nothing without counters,
  // before the server's clock is known, or when lastActivityAt is at or after today's daily reset; else every counter whose key holds
  // "daily" goes to 0, "weekly" too when lastActivityAt is before this week's reset, and "monthly"
  // when before this month's.
  static void CheckAndResetPeriodicStats(lv::OrderedMap<std::string, std::int32_t>* stats,
                                         const lv::DateTimeOffset& lastActivityAt);

  // The category named `text` (its member name, "Player", "EventGoldenPie2506" ...); Player for an
  // unknown text.
  static AchievementCategory GetCategoryString(std::string_view text);
  // The member name of a category; "" for a number that is no category.
  static std::string_view CategoryName(AchievementCategory category);

 private:
  bool serverWide_;
  lv::OrderedMap<std::string, std::int32_t> serverStats_;
};

}  // namespace Lumaville
