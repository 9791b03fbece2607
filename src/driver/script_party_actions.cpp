/*
 * Runs one "party" command. RunPartyAction chooses by the second word and the number of words, and
 * what fits none of its forms goes to UseLobby. List, find and join ask the match manager through
 * ListPartyGames without opening the board, while board and create are handed to UsePartyBoard.
 * The lobby commands act at once on the current root and do not wait for the effect. The
 * coroutines take their strings by value, so the text outlives the pauses.
 */
#include "driver/script_party_actions.hpp"

#include <cstdint>
#include <optional>
#include <utility>

#include "world/match/main_game_match_manager.hpp"
#include "world/match/match_player_manager.hpp"
#include "base/culture.hpp"
#include "data/kkr_game_config.hpp"
#include "driver/script_party_board_actions.hpp"
#include "engine/tasks/awaiters.hpp"
#include "games/party/party_game_lobby_root.hpp"
#include "games/party/party_game_match_connector.hpp"
#include "games/rudirudivove/mtf_game_root.hpp"

namespace Lumaville {

namespace {

using Clock = std::chrono::steady_clock;
using lv::engine::Task;

// A private room "Den" with 1 of 4 players in hideandseek reads "Den (1/4, hideandseek, private)".
std::string DescribeMatch(const PartyGameMatchData& match) {
  std::string line = match.meta.matchName + " (" + std::to_string(match.population) + "/" +
                     std::to_string(match.meta.maxPlayer) + ", " + match.meta.gameId;
  if (match.meta.hasPassword) line += ", private";
  if (match.isPlaying) line += ", playing";
  return line + ")";
}

// Without a match manager the list is empty, which callers report just like a query that found
// nothing. Find and join pass no game id and pick by name from what comes back.
Task<std::vector<PartyGameMatchData>> ListPartyGames(std::string gameId) {
  MainGameMatchManager* matches = MainGameMatchManager::Current();
  if (matches == nullptr) co_return std::vector<PartyGameMatchData>();
  QueryMinigameMatchRequest request;
  request.gameId = std::move(gameId);
  std::vector<PartyGameMatchData> listed = co_await matches->PartyGameMatchManager().QueryPartyGameMatch(request);
  co_return listed;
}

Task<void> ShowPartyGames(ScriptPrint print, std::string gameId) {
  const std::vector<PartyGameMatchData> listed = co_await ListPartyGames(gameId);
  std::string line;
  for (const PartyGameMatchData& match : listed) line += (line.empty() ? "" : ", ") + DescribeMatch(match);
  print("Party matches: " + (line.empty() ? std::string("(none)") : line));
}

// Lists the party matches once a second until one named `name` (private when asked) is there.
Task<void> FindPartyGame(ScriptPrint print, std::string name, bool privateRoom, std::chrono::seconds limit) {
  const auto started = Clock::now();
  for (;;) {
    const std::vector<PartyGameMatchData> listed = co_await ListPartyGames(std::string());
    for (const PartyGameMatchData& match : listed) {
      // The name must match exactly. "private" only narrows the search: without it a room with a
      // password is found too.
      if (match.meta.matchName == name && (!privateRoom || match.meta.hasPassword)) {
        print("Party match found: " + DescribeMatch(match));
        co_return;
      }
    }
    // Tested after a listing, so at least one query is made whatever the limit, and the time the
    // queries take counts towards it.
    if (Clock::now() - started > limit) {
      print("No party match " + name + " within " + std::to_string(limit.count()) + " seconds");
      co_return;
    }
    co_await lv::engine::Delay(std::chrono::seconds(1), true);
  }
}

// Waits until the game's lobby shows, or the player is back in the main game; true for the lobby.
Task<bool> UntilLobbyOrHome(std::chrono::seconds limit) {
  const auto started = Clock::now();
  for (;;) {
    co_await lv::engine::Delay(std::chrono::milliseconds(200), true);
    if (MatchPlayerManager::gameMode == GameMode::ExternalGame) {
      PartyGameLobbyRoot* root = PartyGameLobbyRoot::Current();
      // A root still in Init does not count as a lobby yet. The RuDiruDivove game is recognized by
      // its own joined flag instead, so either test can end the wait.
      if (root != nullptr && root->CurrentState() != PartyGameLobbyRoot::State::Init) co_return true;
      if (MTFGameRoot::IsJoined()) co_return true;
    } else if (Clock::now() - started > std::chrono::seconds(2)) {
      // Being outside an external game is put up with for the first two seconds and read as being
      // home only after that: at 0.2 s the loop goes on, at 2.2 s it answers false.
      co_return false;
    }
    if (Clock::now() - started > limit) co_return false;
  }
}

Task<void> JoinPartyGame(ScriptPrint print, std::string name, std::string password, std::chrono::seconds limit) {
  const std::vector<PartyGameMatchData> listed = co_await ListPartyGames(std::string());
  const PartyGameMatchData* found = nullptr;
  for (const PartyGameMatchData& match : listed) {
    // There is no break, so among matches of the same name the last one listed is joined.
    if (match.meta.matchName == name) found = &match;
  }
  if (found == nullptr) {
    print("No party match " + name);
    co_return;
  }
  // found points into listed, which is const, so the match is copied here before it is moved into
  // Join.
  PartyGameMatchData target = *found;
  PartyGameMatchConnector connector;
  const bool loaded = co_await connector.Join(std::move(target), std::move(password));
  bool lobby = false;
  // The limit starts anew here; the time spent on listing and connecting is not counted. If the
  // connector did not load, there is no wait and the join is reported as failed.
  if (loaded) lobby = co_await UntilLobbyOrHome(limit);
  print(lobby ? "Joined party match " + name : "Did not join party match " + name);
}

// A lobby step of the running party game: its Ready, Start and Leave buttons, the host's kick of
// a row and password.
void UseLobby(const ScriptPrint& print, const std::vector<std::string>& words) {
  const std::string& what = words[1];
  PartyGameLobbyRoot* root = MatchPlayerManager::gameMode == GameMode::ExternalGame ? PartyGameLobbyRoot::Current() : nullptr;
  // The root can be there without a lobby panel. Start and leave then go to the root itself, ready
  // does nothing, and kick finds no row.
  PartyGameFrameLobbyPanel* lobby = root != nullptr ? root->lobby.Get() : nullptr;
  if (root == nullptr) {
    print("Not in a party game");
  } else if (what == "ready" && words.size() == 2) {
    if (lobby != nullptr) lobby->OnReadyTrigger();
  } else if (what == "start" && words.size() == 2) {
    if (lobby != nullptr) {
      lobby->OnRequestStartGame();
    } else {
      root->RequestStart();
    }
  } else if (what == "password" && words.size() <= 3) {
    // The lobby has no password field: the host's edit of the room, as its settings send it.
    root->EditPassword(words.size() == 3 ? words[2] : std::string());
  } else if (what == "kick" && words.size() == 3) {
    // The host's kick button on the row that shows the player's name.
    std::string kicked;
    if (lobby != nullptr) {
      for (const PartyGamePlayerLobbyInfo& row : lobby->Rows()) {
        // The script knows the shown name but the kick needs the row's id. With equal names the
        // last row is taken.
        if (row.name == words[2]) kicked = row.id;
      }
    }
    if (kicked.empty()) {
      print("No lobby row of " + words[2]);
    } else {
      // kicked is filled only from the rows of a lobby, so lobby cannot be null here.
      lobby->TryKickPlayer(kicked);
    }
  } else if (what == "leave" && words.size() == 2) {
    if (lobby != nullptr) {
      lobby->OnLeaveTrigger();
    } else {
      root->Leave();
    }
  } else {
    print("Not a party action: " + what);
  }
}

// "party create GAME NAME N [GHOST]" checked as before, then made by the board's create form.
Task<void> CreateOnTheBoard(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  const std::optional<ePartyGame> game = EnumPartyGameExtention::Parse(words[2]);
  const std::optional<std::int32_t> players = lv::TryParseInt32(words[4]);
  // The boss of a VuduvAdido room, one of the create form's choices.
  const std::string ghost = words.size() == 6 ? words[5] : std::string();
  // No ghost at all passes. A named one needs the game vuduvadidorun and an index above 0, so a
  // ghost given with hideandseek is turned down before the board is opened.
  const bool ghostKnown =
      ghost.empty() || (game && *game == ePartyGame::vuduvadidorun && KKRGameConfig::GetCurrentGhostIndex(ghost) > 0);
  if (!game || *game == ePartyGame::All || !players || !ghostKnown) {
    print("A party match is made by \"party create vuduvadidorun|hideandseek NAME PLAYERS [GHOST]\"");
    co_return;
  }
  // The board's form has one word more in front, which moves GAME from words[2] to words[3]:
  // "party create hideandseek Den 4" becomes "party board create hideandseek Den 4". The number
  // was parsed only as a check; its text is what goes on.
  std::vector<std::string> board{"party", "board", "create", words[2], words[3], words[4]};
  if (!ghost.empty()) board.push_back(ghost);
  co_await UsePartyBoard(print, std::move(board), limit);
}

}  // namespace

Task<void> RunPartyAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  // Needs at least two words, since words[1] is read unchecked. It is copied because words is
  // moved away in some branches.
  const std::string what = words[1];
  if (what == "board") {
    co_await UsePartyBoard(print, std::move(words), limit);
  } else if (what == "create" && (words.size() == 5 || words.size() == 6)) {
    co_await CreateOnTheBoard(print, std::move(words), limit);
  } else if (what == "list" && words.size() <= 3) {
    std::string game;
    if (words.size() == 3) game = words[2];
    co_await ShowPartyGames(print, std::move(game));
  } else if (what == "find" && (words.size() == 3 || (words.size() == 4 && words[3] == "private"))) {
    const bool privateRoom = words.size() == 4;
    co_await FindPartyGame(print, words[2], privateRoom, limit);
  } else if (what == "join" && (words.size() == 3 || words.size() == 4)) {
    std::string password;
    if (words.size() == 4) password = words[3];
    co_await JoinPartyGame(print, words[2], std::move(password), limit);
  } else {
    // Known commands with a wrong number of words end here as well: "party join" alone prints "Not
    // in a party game" outside a game and "Not a party action: join" inside one.
    UseLobby(print, words);
  }
}

}  // namespace Lumaville
