#pragma once
// The catalogue of the game server's ranked boards: the permanent rankings ("leaderboard" kind, ids
// beginning "rank") and the time-boxed contests ("tournament" kind) listed now by the leaderboard
// prototypes, their order within each kind, the board shown last and the one remembered per kind,
// stepping to the next or previous board (wrapping around), and the reads of a board's first 100
// records. A board kind is a bool: true = leaderboard, false = tournament. Main thread.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.hpp"
#include "base/json/ordered_map.hpp"
#include "core/singleton.hpp"
#include "data/records/leaderboard_records.hpp"
#include "engine/tasks.hpp"
#include "net/nakama_leaderboard_manager.hpp"

namespace Lumaville {

// The filter groups of the leaderboard kind; a filter selects the boards whose prototype's group is
// the value's name in lower case.
enum class LeaderboardSortType : std::int32_t {
  Unknow = 0,
  Personal = 1,
  Club = 2,
  Party = 3,
  Craft = 4,
  Arcade = 5,
  Activity = 6,
  House = 7,
};
// "unknow", "personal", "club", …
std::string LeaderboardSortGroupName(LeaderboardSortType type);

// The boards of one kind by id, in the order they were added (order 1, 2, 3, …).
class NakamaLeaderboardGroup {
 public:
  // Stores the board under its id; a board of the same id replaces the stored one in place.
  void AddLeaderboard(NakamaLeaderboard board);
  // None (logged "Cannot find leaderboard wth id: <id>") for an id not in the group.
  std::optional<NakamaLeaderboard> GetLeaderboardById(std::string_view id) const;
  // The board after (before) the given one, wrapping from the last to the first (the first to the
  // last); none without a board or in an empty group.
  std::optional<NakamaLeaderboard> GetNextLeaderboard(const std::optional<NakamaLeaderboard>& board) const;
  std::optional<NakamaLeaderboard> GetPreviousLeaderboard(const std::optional<NakamaLeaderboard>& board) const;

  lv::OrderedMap<std::string, NakamaLeaderboard> leaderboards;
};

class LeaderboardManager : public Singleton<LeaderboardManager> {
 public:
  template <class T>
  using Task = lv::engine::Task<T>;
  using RecordList = NakamaLeaderboardManager::RecordList;
  static constexpr std::int32_t RecordLimit = 100;

  LeaderboardManager() = default;
  ~LeaderboardManager();

  // Follows the language (names and descriptions are rebuilt in it), builds the boards without a
  // filter and forgets the remembered boards.
  void Initialize();
  // Rebuilds without a filter.
  void Reintialize();
  // Rebuilds with the group filter on the leaderboard kind (none = no filter); tournaments are never
  // filtered.
  void SelectLeaderboardSortItem(std::optional<LeaderboardSortType> group);
  bool HasTournamentBoard() const { return !tournamentBoardList.empty(); }
  const std::optional<NakamaLeaderboard>& GetCurrentLeaderboard() const { return currentBoard; }
  void SetCurrentBoard(bool kind, const std::optional<NakamaLeaderboard>& board);

  // The first board of the kind becomes current and remembered; its first 100 records. None for an
  // empty kind or a failed read.
  Task<std::optional<RecordList>> GetDefaultLeaderboardAsync(bool kind);
  // The kind's board after (before) the current one becomes current and remembered; none (nothing
  // changed) when there is none.
  Task<std::optional<RecordList>> GetNextLeaderboardAsync(bool kind);
  Task<std::optional<RecordList>> GetPreviousLeaderboardAsync(bool kind);
  // Back to the board remembered for the kind, looked up again by id in the rebuilt group; none
  // when it is no longer listed.
  Task<std::optional<RecordList>> GetCurrentBeforeSwapAsyn(bool kind);
  // The board's first 100 records, the current board unchanged.
  Task<std::optional<RecordList>> GetLeaderboardAsync(NakamaLeaderboard board);
  // The signed-in player's own record of the board.
  Task<std::optional<RecordList>> GetOwnerRecordAsync(NakamaLeaderboard board);
  // Writes the player's score to the board (by its id); false on failure.
  Task<bool> SubmitScoreAsync(NakamaLeaderboard board, std::int64_t score);

  NakamaLeaderboardGroup leaderboardGroup;
  NakamaLeaderboardGroup tournamentGroup;
  std::optional<NakamaLeaderboard> currentBoard;
  std::vector<LeaderboardMasterData> leaderBoardList;
  std::vector<LeaderboardMasterData> tournamentBoardList;
  std::map<bool, NakamaLeaderboard> currentBoardMap;
  // The kind the leaderboard panel shows (true: leaderboards), across its openings.
  bool isLeaderboardType = false;

 private:
  void CreateBoardList(std::optional<LeaderboardSortType> group);
  void Clear();
  NakamaLeaderboardGroup& GroupOf(bool kind) { return kind ? leaderboardGroup : tournamentGroup; }
  const std::vector<LeaderboardMasterData>& ListOf(bool kind) const { return kind ? leaderBoardList : tournamentBoardList; }
  // Makes the board current and remembered for the kind, then reads its first 100 records.
  Task<std::optional<RecordList>> ShowBoardAsync(bool kind, std::optional<NakamaLeaderboard> board);

  lv::Connection languageChange_;
};

}  // namespace Lumaville
