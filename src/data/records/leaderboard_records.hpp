#pragma once
// The leaderboard records (a board of the master data as the game uses it, and as stored) and the
// payload of mail requests.
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "protocol/request_records.hpp"
#include "protocol/master_records.hpp"

namespace Lumaville {

// startAt, endAt and isLeaderboard are filled by the leaderboard container, not read from JSON.
struct LeaderboardMasterData {
  std::string id;
  std::string unit;
  std::string group;
  lv::DateTimeOffset startAt;
  lv::DateTimeOffset endAt;
  bool isLeaderboard = false;

  LeaderboardMasterData() = default;
  explicit LeaderboardMasterData(std::string id_) : id(std::move(id_)) {}
};
LV_JSON_STRUCT(LeaderboardMasterData, (), (id, unit, group))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::LeaderboardMasterData)
