/*
 * Works the party board through its own widgets: it presses buttons, sets drop-downs and fills in
 * fields instead of sending requests itself. UsePartyBoard opens the board, prints its boxes and
 * then goes on to BoardCreate or BoardJoin, or stops there for the plain two-word command. One
 * deadline, taken at the start, is handed through all these steps. Once create or join is pressed,
 * an alert counts as a refusal and is printed; without one, BoardUntilLobbyOrHome decides which
 * result is reported.
 */
#include "driver/script_party_board_actions.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "app/detail/small_buttons.hpp"
#include "world/match/match_player_manager.hpp"
#include "base/culture.hpp"
#include "data/kkr_game_config.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/toggle.hpp"
// The drop-down needs its item's widgets complete.
#include "engine/ui/dropdown.hpp"
#include "engine/ui/input_field.hpp"
#include "games/party/party_game_board.hpp"
#include "games/party/party_game_create_panel.hpp"
#include "games/party/party_game_lobby_root.hpp"
#include "games/party/party_game_match_box.hpp"
#include "games/rudirudivove/mtf_game_root.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

using Clock = std::chrono::steady_clock;
using lv::engine::Task;

std::string BoardDescribe(const PartyGameMatchData& match) {
  std::string line = match.meta.matchName + " (" + std::to_string(match.population) + "/" +
                     std::to_string(match.meta.maxPlayer) + ", " + match.meta.gameId;
  if (match.meta.hasPassword) line += ", private";
  if (match.isPlaying) line += ", playing";
  return line + ")";
}

void BoardPrintBoard(const ScriptPrint& print, const PrivateGameBoardPanel& board) {
  std::string line;
  for (const MatchBox* box : board.Boxes()) line += (line.empty() ? "" : ", ") + BoardDescribe(box->data());
  print("Party board: " + (line.empty() ? std::string("(none)") : line));
}

// The board when it is the open screen, done with its opening.
PrivateGameBoardPanel* BoardOpenBoard() {
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  // The stack must be known to hold something before its top node is asked for below.
  if (navigator == nullptr || navigator->IsStackEmpty()) return nullptr;
  NodeData& top = navigator->GetCurrentNode();
  // Null means more than closed: the board also counts as not open while another node is on top or
  // the alpha overlay is shown.
  if (top.node != Node::PrivateGameBoard || NavigatorState::IsAlphaOverlayShown()) return nullptr;
  return dynamic_cast<PrivateGameBoardPanel*>(top.nodeObject);
}

GoToNavigationNodeButton* BoardBoardButton() {
  for (GoToNavigationNodeButton* button : lv::engine::Object::FindObjectsOfType<GoToNavigationNodeButton>(true)) {
    // An entry whose inner button is not set is passed over, so the caller can press the result
    // without a further check.
    if (button->node == Node::PrivateGameBoard && button->button) return button;
  }
  return nullptr;
}

// Opens the board with the HUD's button and waits for its first list.
Task<PrivateGameBoardPanel*> BoardOpenWithButton(ScriptPrint print, Clock::time_point deadline) {
  // A board that is already open is used as it is, without pressing the HUD's button.
  if (BoardOpenBoard() == nullptr) {
    GoToNavigationNodeButton* opener = BoardBoardButton();
    if (opener == nullptr) {
      print("No party board button on the HUD");
      co_return nullptr;
    }
    opener->button->onClick.Invoke();
  }
  for (;;) {
    PrivateGameBoardPanel* board = BoardOpenBoard();
    // Being open is not enough: the boxes are read by the caller right after this, so a refresh
    // under way must end first.
    if (board != nullptr && !board->IsRefreshing()) co_return board;
    if (Clock::now() > deadline) {
      print("The party board did not open");
      co_return nullptr;
    }
    co_await lv::engine::NextFrame();
  }
}

// The alert shown now ("" for none), confirmed.
std::string BoardTakeAlert() {
  if (!NavigatorState::AlertPopup().IsShowing()) return std::string();
  // The message is copied out before the popup is closed, and the callers take an empty result to
  // mean that nothing was refused.
  std::string message = NavigatorState::AlertPopup().alertPopupData().message;
  NavigatorState::AlertPopup().HidePopup();
  return message;
}

// Waits until the game's lobby shows (true) or the player is back in the main game. The board's
// create and join run behind the loading screen (the world's answer and the town's leave come
// before the game is entered, however long they take): only once it is down is the player home.
Task<bool> BoardUntilLobbyOrHome(Clock::time_point deadline) {
  const auto started = Clock::now();
  for (;;) {
    co_await lv::engine::Delay(std::chrono::milliseconds(200), true);
    if (MatchPlayerManager::gameMode == GameMode::ExternalGame) {
      PartyGameLobbyRoot* root = PartyGameLobbyRoot::Current();
      if (root != nullptr && root->CurrentState() != PartyGameLobbyRoot::State::Init) co_return true;
      if (MTFGameRoot::IsJoined()) co_return true;
    } else if (!NavigatorState::IsLoadingShown() && Clock::now() - started > std::chrono::seconds(2)) {
      co_return false;
    }
    // Applies in either mode, so a lobby that never leaves Init ends the wait too.
    if (Clock::now() > deadline) co_return false;
  }
}

// Picks the option by its exact text and sets its position, not its number: with the options "2",
// "3" and "4", the text "4" sets the value 2. A missing drop-down gives false, the same as a text
// not offered.
bool BoardSelectOption(lv::engine::ui::Dropdown* dropdown, const std::string& text) {
  if (dropdown == nullptr) return false;
  for (std::size_t i = 0; i < dropdown->options().size(); ++i) {
    if (dropdown->options()[i].text == text) {
      dropdown->SetValue(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

// Fills in the form in a fixed order: game, name, players, boss. The game must come first, because
// the size limits and the boss list are read from the form's current element, which has to be the
// chosen game's. Each refusal returns before the form's create button is pressed.
Task<void> BoardCreate(ScriptPrint print, PrivateGameBoardPanel* board, ePartyGame game, std::string name, std::string players,
                       std::string ghost, Clock::time_point deadline) {
  lv::engine::Ref<PrivateGameBoardPanel> ref(board);
  ButtonWidthLabel* create = board->createButton.Get();
  CreatePartyGamePanel* form = board->createRoomPanel.Get();
  if (create == nullptr || form == nullptr) {
    print("The party board has no create form");
    co_return;
  }
  create->onClick().Invoke();
  int index = -1;
  for (std::size_t i = 0; i < form->s_elements.size(); ++i) {
    if (const CreatePartyGameElement* element = form->s_elements[i].Get(); element && element->GameType() == game) {
      index = static_cast<int>(i);
    }
  }
  // Takes the drop-down's options to stand in the order of s_elements, so the third element is
  // chosen by the value 2. An index of -1, when no element is of this game, leaves the drop-down
  // alone.
  if (index >= 0 && form->gameTypeOption) form->gameTypeOption->dropdown->SetValue(index);
  if (form->nameRoomInput) form->nameRoomInput->input->SetText(name);
  if (!form->playerCountOption || !BoardSelectOption(form->playerCountOption->dropdown.Get(), players)) {
    // The sizes the chosen game allows, which the form offers.
    const CreatePartyGameElement* chosen = form->CurrentElement();
    print("The create form offers no " + players + " players" +
          (chosen != nullptr ? ": the game takes " + std::to_string(chosen->MinPlayerSize()) + " to " +
                                   std::to_string(chosen->MaxPlayerSize()) + " players"
                             : std::string()));
    co_return;
  }
  // A VuduvAdido room's boss, chosen in its part of the form (the first, "ghost_030", without one).
  if (!ghost.empty()) {
    // The cast gives null when the current element belongs to another game, and the boss is then
    // refused below.
    const auto* kkr = dynamic_cast<const CreateKKRGameElement*>(form->CurrentElement());
    lv::engine::ui::Dropdown* ghosts = kkr != nullptr && kkr->ghostTypeDropdown ? kkr->ghostTypeDropdown->dropdown.Get() : nullptr;
    const std::int32_t index = KKRGameConfig::GetCurrentGhostIndex(ghost);
    // The config counts bosses from 1 and the drop-down from 0. With twelve options the indexes 1
    // to 12 pass, and index 12 sets the value 11.
    if (ghosts == nullptr || index < 1 || static_cast<std::size_t>(index) > ghosts->options().size()) {
      print("The create form offers no ghost " + ghost);
      co_return;
    }
    ghosts->SetValue(index - 1);
  }
  form->createButton->onClick().Invoke();
  // A frame passes between the press and the look for an alert, so one raised in that time is seen
  // too.
  co_await lv::engine::NextFrame();
  const std::string refused = BoardTakeAlert();
  if (!refused.empty()) {
    print("Party board alert: " + refused);
    co_return;
  }
  const bool lobby = co_await BoardUntilLobbyOrHome(deadline);
  print(lobby ? "Party match created: " + name : "Party match " + name + " was not created");
}

// Works in three steps: it looks for the box by name, refreshing the board until it is there; it
// presses the join buttons; then it deals with alerts and the password panel until the board gives
// way. The board can close during any pause, so it is read through ref again after each one.
Task<void> BoardJoin(ScriptPrint print, PrivateGameBoardPanel* board, std::string name, std::string password,
                Clock::time_point deadline) {
  lv::engine::Ref<PrivateGameBoardPanel> ref(board);
  MatchBox* found = nullptr;
  for (;;) {
    PrivateGameBoardPanel* open = ref.Get();
    if (open == nullptr) {
      print("The party board closed");
      co_return;
    }
    // During a refresh the boxes are left alone and only frames pass.
    if (!open->IsRefreshing()) {
      for (MatchBox* box : open->Boxes()) {
        if (box->data().meta.matchName == name) found = box;
      }
      if (found != nullptr) break;
      if (Clock::now() > deadline) {
        print("No party match " + name + " on the board");
        co_return;
      }
      co_await lv::engine::Delay(std::chrono::seconds(1), true);
      // The board is looked up again because a second has gone by. The loop then waits for this
      // refresh to end before it reads the new boxes.
      if (PrivateGameBoardPanel* again = ref.Get()) again->refreshButton->onClick().Invoke();
    }
    co_await lv::engine::NextFrame();
  }
  // No pause lies between the find and this line, so ref still gives the board that found came
  // from.
  BoardPrintBoard(print, *ref.Get());
  // Two presses in this order: the button of the found box, then the board's own Join.
  found->joinButton->onClick.Invoke();
  ref->joinButton->onClick().Invoke();
  for (;;) {
    co_await lv::engine::NextFrame();
    const std::string refused = BoardTakeAlert();
    // Looked at before the password panel in each pass, so a refusal ends the join before anything
    // more is typed.
    if (!refused.empty()) {
      print("Party board alert: " + refused);
      co_return;
    }
    PrivateGameBoardPanel* open = ref.Get();
    if (open != nullptr && BoardOpenBoard() == open) {
      EnterPasswordPanel* panel = open->passwordPanel.Get();
      // The password is used only if the board opens its panel; for a room that does not ask, the
      // word given has no effect.
      if (panel != nullptr && panel->IsOpen()) {
        print("The board asks the password of " + name);
        panel->inputPassword->SetText(password);
        panel->joinButton->onClick.Invoke();
      }
    } else if (MatchPlayerManager::gameMode == GameMode::ExternalGame || BoardOpenBoard() == nullptr) {
      // Leaving the loop is not yet success. It says only that the game mode has changed or that
      // the board is no longer the open, uncovered screen; the wait below settles the result.
      break;
    }
    if (Clock::now() > deadline) {
      print("The join of " + name + " did not start");
      co_return;
    }
  }
  const bool lobby = co_await BoardUntilLobbyOrHome(deadline);
  print(lobby ? "Joined party match " + name : "Did not join party match " + name);
}

}  // namespace

Task<void> UsePartyBoard(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  // Fixed before the opening, so a slow opening leaves less time for the search and the lobby.
  const Clock::time_point deadline = Clock::now() + limit;
  PrivateGameBoardPanel* board = co_await BoardOpenWithButton(print, deadline);
  if (board == nullptr) co_return;
  BoardPrintBoard(print, *board);
  // "party board" takes up the first two words, so create has six words, or seven with a ghost,
  // and join four, or five with a password. By now the board is open and printed, even for a
  // command that ends in the usage line.
  if ((words.size() == 6 || words.size() == 7) && words[2] == "create") {
    const std::optional<ePartyGame> game = EnumPartyGameExtention::Parse(words[3]);
    std::string ghost;
    if (words.size() == 7) ghost = words[6];
    // Checks only that a ghost goes with vuduvadidorun; whether the form offers that ghost is
    // found out in BoardCreate.
    if (!game || *game == ePartyGame::All || (!ghost.empty() && *game != ePartyGame::vuduvadidorun)) {
      print("A board's match is made by \"party board create vuduvadidorun|hideandseek NAME PLAYERS [GHOST]\"");
      co_return;
    }
    const ePartyGame chosen = *game;
    std::string name = words[4];
    // Stays text because it is compared with the drop-down's option texts: "04" would not find the
    // option "4".
    std::string players = words[5];
    co_await BoardCreate(print, board, chosen, std::move(name), std::move(players), std::move(ghost), deadline);
  } else if ((words.size() == 4 || words.size() == 5) && words[2] == "join") {
    std::string name = words[3];
    std::string password;
    if (words.size() == 5) password = words[4];
    co_await BoardJoin(print, board, std::move(name), std::move(password), deadline);
  } else if (words.size() != 2) {
    print("The party board does \"party board\", \"party board create GAME NAME PLAYERS [GHOST]\" or \"party board join NAME "
          "[PASSWORD]\"");
  }
}

}  // namespace Lumaville
