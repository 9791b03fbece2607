#pragma once
// PartyGameHallOfFrame: the statue of a party game's best player in the game's scene: the top
// player of the game's leaderboard from ("Configs", "TopLeaderboards"), handed to the statue with
// its interaction off (a tap in a party game opens no profile). A leaderboard without a record
// leaves the statue as the scene placed it.
#include <string>

#include "core/lifetime.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "event/leader_statue.hpp"

namespace Lumaville {

class PartyGameHallOfFrame : public lv::engine::Cloneable<PartyGameHallOfFrame>, public lv::core::WithLifetime {
 public:
  static constexpr std::string_view Collection = TopLeaderboardFurniture::Collection;
  static constexpr std::string_view Key = TopLeaderboardFurniture::Key;

  lv::engine::Ref<TopLeaderboardFurniture> topLeaderboardFurniture;

  // Starts the read-and-show and returns at once.
  void Initialize(std::string leaderboardId);
  // The record of that leaderboard; the empty record when there is none (or no document).
  static lv::engine::Task<TopLeaderboardEntry> GetTopLeaderboardStorage(std::string key);

 protected:
  void OnDestroy() override { EndLifetime(); }

 private:
  lv::engine::Task<void> ReadAndShow(std::string leaderboardId, lv::core::LifetimeToken alive);
};

}  // namespace Lumaville
