/*
 * Builds the lists of boards open at this moment and steps through them for the panel. Each
 * rebuild empties both groups and both lists and fills them again from the prototypes, numbering
 * the boards of a kind from 1. Every way of choosing a board but the return after a swap ends in
 * ShowBoardAsync, which notes the board and then reads its records from the server manager. The
 * current board is dropped by a rebuild, while the remembered board of each kind outlives it and
 * is looked up again by id.
 */
#include "event/leaderboard/leaderboard_manager.hpp"

#include <utility>

#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "engine/debug.hpp"
#include "event/event_town.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

// The names are compared as they stand with the group field of the prototypes, so changing one
// empties its filter. A value outside the enum gives an empty text.
std::string LeaderboardSortGroupName(LeaderboardSortType type) {
  switch (type) {
    case LeaderboardSortType::Unknow: return "unknow";
    case LeaderboardSortType::Personal: return "personal";
    case LeaderboardSortType::Club: return "club";
    case LeaderboardSortType::Party: return "party";
    case LeaderboardSortType::Craft: return "craft";
    case LeaderboardSortType::Arcade: return "arcade";
    case LeaderboardSortType::Activity: return "activity";
    case LeaderboardSortType::House: return "house";
  }
  return "";
}

// ---- the group

void NakamaLeaderboardGroup::AddLeaderboard(NakamaLeaderboard board) {
  // The id is copied out first, because the board is moved in the same call and its id could
  // already be gone when the key is read.
  std::string id = board.id;
  leaderboards.Set(std::move(id), std::move(board));
}

std::optional<NakamaLeaderboard> NakamaLeaderboardGroup::GetLeaderboardById(std::string_view id) const {
  if (const NakamaLeaderboard* board = leaderboards.Find(std::string(id))) return *board;
  lv::engine::Debug::Log("Cannot find leaderboard wth id: " + std::string(id));
  return std::nullopt;
}

std::optional<NakamaLeaderboard> NakamaLeaderboardGroup::GetNextLeaderboard(
    const std::optional<NakamaLeaderboard>& board) const {
  if (!board || leaderboards.empty()) return std::nullopt;
  // Orders run from 1 to the number of boards, so an order equal to the size marks the last one.
  // With three boards, 3 wraps to the first and 1 moves to 2.
  if (board->order == static_cast<std::int32_t>(leaderboards.size())) return leaderboards.begin()->second;
  for (const auto& [id, candidate] : leaderboards) {
    if (candidate.order > board->order) return candidate;
  }
  return std::nullopt;
}

std::optional<NakamaLeaderboard> NakamaLeaderboardGroup::GetPreviousLeaderboard(
    const std::optional<NakamaLeaderboard>& board) const {
  if (!board || leaderboards.empty()) return std::nullopt;
  std::optional<NakamaLeaderboard> found;
  if (board->order == 1) {
    // The walk leaves the last entry in found. For any other order the loop below keeps the latest
    // lower one: from 3 it takes 1, then 2, and returns 2.
    for (const auto& entry : leaderboards) found = entry.second;
    return found;
  }
  for (const auto& [id, candidate] : leaderboards) {
    if (candidate.order < board->order) found = candidate;
  }
  return found;
}

// ---- the manager

LeaderboardManager::~LeaderboardManager() { languageChange_.Disconnect(); }

void LeaderboardManager::Initialize() {
  // Disconnecting first keeps a repeated Initialize from leaving two handlers that would each
  // rebuild the lists.
  languageChange_.Disconnect();
  languageChange_ = LocalizationSystem::AddEventOnLanguageChange([this](auto&&...) { CreateBoardList(std::nullopt); });
  CreateBoardList(std::nullopt);
  // The only place where remembered boards are forgotten; other rebuilds keep them for the return
  // after a swap.
  currentBoardMap.clear();
}

void LeaderboardManager::Reintialize() { CreateBoardList(std::nullopt); }

void LeaderboardManager::SelectLeaderboardSortItem(std::optional<LeaderboardSortType> group) { CreateBoardList(group); }

void LeaderboardManager::SetCurrentBoard(bool kind, const std::optional<NakamaLeaderboard>& board) {
  // Without a board the one remembered before stays.
  if (board) currentBoardMap.insert_or_assign(kind, *board);
}

void LeaderboardManager::Clear() {
  // Leaves currentBoardMap alone on purpose of the lookup in GetCurrentBeforeSwapAsyn, which needs
  // the remembered id after a rebuild.
  leaderboardGroup = NakamaLeaderboardGroup();
  tournamentGroup = NakamaLeaderboardGroup();
  currentBoard.reset();
  leaderBoardList.clear();
  tournamentBoardList.clear();
}

void LeaderboardManager::CreateBoardList(std::optional<LeaderboardSortType> group) {
  Clear();
  const std::optional<std::vector<LeaderboardMasterData>>& records =
      EventTown::Database().LeaderboardDataContainer().LeaderboardMasterDatas;
  // Without prototypes both kinds stay empty, since Clear has already run.
  if (!records) return;
  const std::optional<std::string> groupName =
      group ? std::optional<std::string>(LeaderboardSortGroupName(*group)) : std::nullopt;
  for (const LeaderboardMasterData& record : *records) {
    const lv::DateTimeOffset unset = lv::DateTimeOffset::MinValue();
    // MinValue marks a date that was not set; a board needs both dates to be listed.
    if (record.startAt == unset || record.endAt == unset) continue;
    // The period is checked only while building, so a board that ends later stays listed until the
    // next rebuild.
    if (!TimeUtils::IsNowInRange(record.startAt, record.endAt)) continue;
    // Texts are fetched in the language of the moment and stored, which is why a language change
    // has to rebuild.
    std::string name = LocalizationSystem::GetLeaderBoardName(record.id);
    std::string description = LocalizationSystem::GetLeaderBoardDescription(record.id);
    if (record.isLeaderboard) {
      if (groupName && *groupName != record.group) continue;
      // Counted after the filter, so the orders have no gaps: if the second and fifth records
      // pass, they become 1 and 2. Stepping relies on this when it compares an order with the
      // size.
      const auto order = static_cast<std::int32_t>(leaderBoardList.size()) + 1;
      leaderboardGroup.AddLeaderboard(NakamaLeaderboard{record.id, std::move(name), std::move(description), record.unit, order});
      leaderBoardList.push_back(record);
    } else {
      const auto order = static_cast<std::int32_t>(tournamentBoardList.size()) + 1;
      tournamentGroup.AddLeaderboard(NakamaLeaderboard{record.id, std::move(name), std::move(description), record.unit, order});
      tournamentBoardList.push_back(record);
    }
  }
}

lv::engine::Task<std::optional<LeaderboardManager::RecordList>> LeaderboardManager::ShowBoardAsync(
    bool kind, std::optional<NakamaLeaderboard> board) {
  if (!board) co_return std::nullopt;
  // Both notes are made before the read, so a further step starts from this board even while its
  // records are under way, and a failed read leaves it current.
  SetCurrentBoard(kind, board);
  currentBoard = board;
  NakamaLeaderboard shown = *board;
  std::optional<RecordList> records = co_await GetLeaderboardAsync(std::move(shown));
  co_return records;
}

lv::engine::Task<std::optional<LeaderboardManager::RecordList>> LeaderboardManager::GetDefaultLeaderboardAsync(bool kind) {
  const std::vector<LeaderboardMasterData>& list = ListOf(kind);
  if (list.empty() || list.front().id.empty()) co_return std::nullopt;
  std::optional<NakamaLeaderboard> board = GroupOf(kind).GetLeaderboardById(list.front().id);
  std::optional<RecordList> records = co_await ShowBoardAsync(kind, std::move(board));
  co_return records;
}

lv::engine::Task<std::optional<LeaderboardManager::RecordList>> LeaderboardManager::GetNextLeaderboardAsync(bool kind) {
  std::optional<NakamaLeaderboard> board = GroupOf(kind).GetNextLeaderboard(currentBoard);
  std::optional<RecordList> records = co_await ShowBoardAsync(kind, std::move(board));
  co_return records;
}

lv::engine::Task<std::optional<LeaderboardManager::RecordList>> LeaderboardManager::GetPreviousLeaderboardAsync(bool kind) {
  std::optional<NakamaLeaderboard> board = GroupOf(kind).GetPreviousLeaderboard(currentBoard);
  std::optional<RecordList> records = co_await ShowBoardAsync(kind, std::move(board));
  co_return records;
}

lv::engine::Task<std::optional<LeaderboardManager::RecordList>> LeaderboardManager::GetCurrentBeforeSwapAsyn(bool kind) {
  if (ListOf(kind).empty()) co_return std::nullopt;
  const auto remembered = currentBoardMap.find(kind);
  const std::string id = remembered != currentBoardMap.end() ? remembered->second.id : std::string();
  std::optional<NakamaLeaderboard> board = GroupOf(kind).GetLeaderboardById(id);
  // Set even when the lookup finds nothing; with no current board, stepping to the next or
  // previous one then gives none too.
  currentBoard = board;
  if (!board) co_return std::nullopt;
  NakamaLeaderboard shown = *board;
  std::optional<RecordList> records = co_await GetLeaderboardAsync(std::move(shown));
  co_return records;
}

lv::engine::Task<std::optional<LeaderboardManager::RecordList>> LeaderboardManager::GetLeaderboardAsync(NakamaLeaderboard board) {
  std::optional<RecordList> records =
      co_await NakamaLeaderboardManager::Instance().GetLeaderboardAsync(std::move(board), RecordLimit, std::string());
  co_return records;
}

lv::engine::Task<std::optional<LeaderboardManager::RecordList>> LeaderboardManager::GetOwnerRecordAsync(NakamaLeaderboard board) {
  std::optional<RecordList> records =
      co_await NakamaLeaderboardManager::Instance().GetOwnLeaderboarsAsync(std::move(board), 1, std::string());
  co_return records;
}

lv::engine::Task<bool> LeaderboardManager::SubmitScoreAsync(NakamaLeaderboard board, std::int64_t score) {
  const bool written = co_await NakamaLeaderboardManager::Instance().SubmitScoreLeaderboardAsync(std::move(board), score);
  co_return written;
}

}  // namespace Lumaville
