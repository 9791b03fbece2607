#pragma once
// NakamaLeaderboardManager: reads the game server's leaderboards and writes a score, calling the
// client directly (no request executor: no retry, no classification); a failed call is a warning in
// the log and the read yields nothing (the guild read lets the error reach its caller).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/tasks.hpp"
#include "services/gameserver/records.hpp"

namespace Lumaville {

// A board as the client shows it: its id on the server, its localized name and description, the
// unit of its scores (a UnitType name) and its 1-based place among the boards of its kind.
struct NakamaLeaderboard {
  std::string id;
  std::string name;
  std::string description;
  std::string unit;
  std::int32_t order = 0;
};

class NakamaLeaderboardManager {
 public:
  template <class T>
  using Task = lv::engine::Task<T>;
  using RecordList = lv::services::gameserver::LeaderboardRecordList;

  static NakamaLeaderboardManager& Instance();

  // The board's records (no owner filter), with the network overlay shown during the call.
  Task<std::optional<RecordList>> GetLeaderboardAsync(NakamaLeaderboard board, std::int32_t limit,
                                                      std::string cursor);
  // The board's records of one owner; no overlay.
  Task<std::optional<RecordList>> GetLeaderboardAsync(std::string leaderboardId,
                                                      std::string ownerId, std::int32_t limit,
                                                      std::string cursor);
  // The signed-in player's own record(s) on the board.
  Task<std::optional<RecordList>> GetOwnLeaderboardAsync(std::string leaderboardId,
                                                         std::int32_t limit, std::string cursor);
  Task<std::optional<RecordList>> GetOwnLeaderboarsAsync(NakamaLeaderboard board,
                                                         std::int32_t limit, std::string cursor);
  // The records around the signed-in player (the cursor is not used).
  Task<std::optional<RecordList>> GetLeaderboardAroundOwnerAsync(NakamaLeaderboard board,
                                                                 std::int32_t limit,
                                                                 std::string cursor);
  // The records of the group's first 20 members; a failure faults the task.
  Task<RecordList> GetGuildLeaderboarsAsync(NakamaLeaderboard board,
                                            lv::services::gameserver::Group guild,
                                            std::int32_t limit, std::string cursor);
  // The records of the friends (by user id) and of the signed-in player, in one call.
  Task<std::optional<RecordList>> GetFriendsLeaderboarsAsync(NakamaLeaderboard board,
                                                             std::vector<std::string> friendUserIds,
                                                             std::int32_t limit,
                                                             std::string cursor);
  // Writes the score (sub-score 0, no metadata) to the board by its id; false on failure.
  Task<bool> SubmitScoreLeaderboardAsync(NakamaLeaderboard board, std::int64_t score);
};

}  // namespace Lumaville
