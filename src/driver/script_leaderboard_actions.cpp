/*
 * Opens the tournament board or steps the open panel to its next board, then prints the board with
 * its rows and the player's own row. Both the open and the step finish later, so the function
 * polls once a frame until the top screen is a leaderboard panel whose header matches the
 * manager's current board. The manager supplies the board's id, name and description, the panel
 * its rows.
 */
#include "driver/script_leaderboard_actions.hpp"

#include <cstddef>
#include <string>

#include "engine/tasks/awaiters.hpp"
#include "engine/ui/text.hpp"
#include "event/leaderboard/leaderboard_manager.hpp"
#include "event/leaderboard/leaderboard_panel.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

using Clock = std::chrono::steady_clock;
using lv::engine::Task;

Task<void> ShowLeaderboards(ScriptPrint print, bool next, std::chrono::seconds limit) {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) {
    print("No navigator outside the main scene");
    co_return;
  }
  LeaderboardPanel* shown =
      navigator->IsStackEmpty() ? nullptr : dynamic_cast<LeaderboardPanel*>(navigator->GetCurrentNode().nodeObject);
  // The id of the board on show, so that the wait does not mistake it for the new one. Going from
  // board A to B, frames that still report A are passed over; an empty id accepts whichever board
  // comes.
  std::string before = shown != nullptr && LeaderboardManager::Instance().GetCurrentLeaderboard()
                           ? LeaderboardManager::Instance().GetCurrentLeaderboard()->id
                           : std::string();
  if (next && shown != nullptr) {
    // The next board of the kind shown; a kind of one board shows that board again.
    const LeaderboardManager& manager = LeaderboardManager::Instance();
    const std::size_t boards =
        LeaderboardPanel::IsLeaderboardType() ? manager.leaderBoardList.size() : manager.tournamentBoardList.size();
    if (boards <= 1) before.clear();
    shown->LoadNextLeaderboardAsync();
  } else {
    // Also reached by "next" when no leaderboard panel is on top. The board that opens may be the
    // one last current, so its id must not be excluded.
    LeaderboardPanel::OpenTournamentBoard();
    before.clear();
  }
  LeaderboardPanel* panel = nullptr;
  const auto started = Clock::now();
  while (Clock::now() - started <= limit) {
    co_await lv::engine::NextFrame();
    // Looked up again each frame, because the top of the stack can change while the coroutine is
    // suspended.
    panel = navigator->IsStackEmpty() ? nullptr : dynamic_cast<LeaderboardPanel*>(navigator->GetCurrentNode().nodeObject);
    const auto& current = LeaderboardManager::Instance().GetCurrentLeaderboard();
    // The board's rows are in once its header is.
    if (panel != nullptr && current && current->id != before && panel->leaderboardNameText &&
        panel->leaderboardNameText->text() == current->name) {
      break;
    }
    // Clears a panel that is not ready yet, so that after the loop a non-null pointer means every
    // condition held.
    panel = nullptr;
  }
  if (panel == nullptr) {
    const LeaderboardManager& manager = LeaderboardManager::Instance();
    print("The leaderboards show no board (" + std::to_string(manager.leaderBoardList.size()) + " leaderboards, " +
                  std::to_string(manager.tournamentBoardList.size()) + " tournaments listed" +
                  ", " + (navigator->IsStackEmpty() ? std::string("no screen") : std::string(NodeName(navigator->GetCurrentNode().node))) +
                  " on top)");
    co_return;
  }
  // No suspension follows, so the board and the rows printed below belong to the same moment.
  const NakamaLeaderboard board = *LeaderboardManager::Instance().GetCurrentLeaderboard();
  print("Leaderboard " + board.id + " (" + (LeaderboardPanel::IsLeaderboardType() ? "ranking" : "tournament") +
                "): " + board.name + " - " + board.description);
  if (panel->ShownRows().empty()) print("  No records");
  for (const LeaderboardItemData& row : panel->ShownRows()) {
    print("  " + row.rank + ". " + row.data1 + (row.data2.empty() ? "" : " (" + row.data2 + ")") + ": " + row.score);
  }
  const LeaderboardItemData& own = panel->ownerLeaderboardRecord->Shown();
  print("  Own row: " + own.rank + ". " + own.data1 + ": " + own.score);
}

}  // namespace Lumaville
