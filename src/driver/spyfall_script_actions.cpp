/*
 * Plays Spyfall for the script and takes the player in and out of board-game matches. A waiting
 * step polls frame by frame until the game reaches a fitting state or the step's deadline passes,
 * then clicks the matching button, or calls the game manager directly where no usable button is
 * found. Two cursors on the game object carry over from step to step: one counts the journal lines
 * printed, the other those searched by an await. The game can disappear during a wait, so it is
 * looked up again afterwards. The board-game actions work on the match itself and take no time
 * limit.
 */
#include "driver/spyfall_script_actions.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include "app/detail/small_buttons.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "world/match/match_player_manager.hpp"
#include "base/culture.hpp"
#include "core/extensions.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "games/board/board_game_collection_panel.hpp"
#include "games/board/board_game_match_controller.hpp"
#include "player/player_data.hpp"
#include "ui/navigation/node.hpp"
#include "world/travel_controller.hpp"
#include "games/board/spyfall/spyfall_panels.hpp"
#include "games/board/spyfall/spyfall_voice_mode.hpp"

namespace Lumaville {

using lv::engine::Task;
using Clock = std::chrono::steady_clock;
using Phase = SpyfallGameState;

namespace {

// Prints the game's lines not shown yet.
void ShowJournal(const ScriptPrint& print) {
  SpyfallGameManagerBase* game = CurrentSpyfallManager();
  if (game == nullptr) return;
  const std::vector<std::string>& journal = game->Journal();
  // The cursor lives on the game, so the next step goes on where this one stopped and no line is
  // printed twice; a new game object brings its own cursor.
  for (; game->journalShown < journal.size(); ++game->journalShown) print(journal[game->journalShown]);
}

// The frames until `done` holds (true) or the limit passes (false), the game's lines shown meanwhile.
template <class Done>
Task<bool> Until(ScriptPrint print, Done done, Clock::time_point deadline) {
  for (;;) {
    ShowJournal(print);
    // The condition is tested before the deadline, so it is tried at least once and still wins in
    // the frame in which time runs out.
    if (done()) co_return true;
    if (Clock::now() >= deadline) co_return false;
    co_await lv::engine::NextFrame();
  }
}

std::string Lower(std::string text) {
  // Takes unsigned char because std::tolower is undefined for negative values, which plain char
  // can give for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The user id of the player the script names: a name, a user id or "@N" (the N-th seat).
std::string PlayerNamed(SpyfallGameManagerBase& game, const std::string& named) {
  // Seats count from 1: "@3" gives index 2. A seat of 0, one beyond the list or a text that is no
  // number names nobody, while a lone "@" is treated as a name.
  if (named.size() > 1 && named.front() == '@') {
    const std::optional<std::int32_t> seat = lv::TryParseInt32(named.substr(1));
    if (seat && *seat >= 1 && static_cast<std::size_t>(*seat) <= game.sortingPlayerList.size()) {
      return game.sortingPlayerList[static_cast<std::size_t>(*seat - 1)];
    }
    return {};
  }
  // An exact user id goes before any display name.
  if (game.playerInfosDict.count(named)) return named;
  for (const auto& [id, info] : game.playerInfosDict) {
    // Names are compared without regard to case, and of several equal ones the first in the
    // dictionary's order is taken.
    if (Lower(info.name) == Lower(named)) return id;
  }
  return {};
}

// The collection panel open on the navigator, or none.
BoardGameCollectionPanel* OpenCollection() {
  for (BoardGameCollectionPanel* panel : lv::engine::Object::FindObjectsOfType<BoardGameCollectionPanel>()) {
    if (panel != nullptr) return panel;
  }
  return nullptr;
}

// The player taps the HUD's board-game button, Spyfall's box and the variant's box; the panel starts
// the game, and the action is done in its lobby.
Task<void> Play(ScriptPrint print, BoardGameType type, Clock::time_point deadline) {
  // Clicks through the same controls a player would use, waiting after the HUD button for the
  // collection and after the variant for the lobby. Each missing control ends the step with its
  // own line.
  GoToNavigationNodeButton* opener = nullptr;
  for (GoToNavigationNodeButton* button : lv::engine::Object::FindObjectsOfType<GoToNavigationNodeButton>(true)) {
    if (button->node == Node::BoardGameCollection && button->button) opener = button;
  }
  if (opener == nullptr) {
    print("No board-game button on the HUD");
    co_return;
  }
  opener->button->onClick.Invoke();
  const auto opened = [] { return OpenCollection() != nullptr; };
  const bool shown = co_await Until(print, opened, deadline);
  // Fetched anew, since the wait returns only whether a panel was seen, not which one.
  BoardGameCollectionPanel* panel = OpenCollection();
  if (!shown || panel == nullptr || panel->elementBoxes.empty() || !panel->elementBoxes.front()) {
    print("The board-game collection did not open");
    co_return;
  }
  print("Board-game collection opened");
  // The collection's first box is taken as Spyfall's without a check of its type.
  BoardGameElementBox* spyfall = panel->elementBoxes.front().Get();
  if (spyfall->playButton) spyfall->playButton->onClick.Invoke();
  BoardGamePlayOption* option = spyfall->playOption.Get();
  BoardGameElementBox* variant = nullptr;
  if (option != nullptr) {
    for (const lv::engine::Ref<BoardGameElementBox>& box : option->elementBoxes) {
      // The variant is chosen by its game type, so the order of the boxes in the option does not
      // matter.
      if (box && box->gameType == type) variant = box.Get();
    }
  }
  if (variant == nullptr || !variant->playButton) {
    print("No Spyfall variant " + lv::EnumToString(type) + " in the collection");
    co_return;
  }
  variant->playButton->onClick.Invoke();
  const auto inLobby = [] {
    SpyfallGameManagerBase* game = CurrentSpyfallManager();
    return game != nullptr && game->State.Current() == BoardGameState::Lobby;
  };
  const bool lobby = co_await Until(print, inLobby, deadline);
  MainGameMatchManager* now = MainGameMatchManager::Current();
  // The match manager may be absent, in which case the id stays empty instead of being read
  // through null.
  const std::string match = now != nullptr ? now->BoardGameMatchController().MatchId() : std::string();
  print(lobby ? "Spyfall lobby joined: " + match : std::string("Spyfall lobby not reached"));
}

Task<void> Ready(ScriptPrint print, bool ready, Clock::time_point deadline) {
  const auto known = [] {
    SpyfallGameManagerBase* game = CurrentSpyfallManager();
    // A missing game ends the wait at once rather than using up the limit. An existing one must be
    // in its lobby and know the local player, whose readiness is compared further down.
    return game == nullptr ||
           (game->State.Current() == BoardGameState::Lobby && game->LocalPlayerInfo() != nullptr);
  };
  const bool lobby = co_await Until(print, known, deadline);
  SpyfallGameManagerBase* game = CurrentSpyfallManager();
  if (!lobby || game == nullptr) {
    print("No Spyfall lobby to ready in");
    co_return;
  }
  // Through the lobby panel's button when the scene has it: the click tells the manager.
  SpyfallLobbyPanel* lobbyPanel = SpyfallGameManagerBase::LobbyPanel();
  lv::engine::ui::Button* button = nullptr;
  if (lobbyPanel != nullptr) button = ready ? lobbyPanel->readyButton.Get() : lobbyPanel->unreadyButton.Get();
  // A button hidden in the scene cannot be used like a visible one, so the manager is then told
  // directly.
  if (button == nullptr || !button->gameObject()->activeInHierarchy()) {
    co_await game->OnReadyChange(ready);
    ShowJournal(print);
    co_return;
  }
  button->Click();
  const auto shown = [ready] {
    SpyfallGameManagerBase* now = CurrentSpyfallManager();
    // A game or player that has gone ends the wait as well, so the message about the limit appears
    // only while both are still there.
    return now == nullptr || now->LocalPlayerInfo() == nullptr || now->LocalPlayerInfo()->isReady == ready;
  };
  const bool changed = co_await Until(print, shown, deadline);
  if (!changed) print("Spyfall: the readiness did not change within the limit");
  ShowJournal(print);
}

// The voted-out spy's answer and the end: no hint or vote is asked for any more.
bool RoundsOver(Phase phase) { return phase == Phase::SpyAnswer || phase == Phase::SpyAnswerResult || phase == Phase::End; }

// Waits for the phase the move belongs to; the game, or none when the move has no place any more
// (said so).
Task<SpyfallGameManagerBase*> UntilMove(ScriptPrint print, std::string what, Phase phase, Clock::time_point deadline) {
  // Holds when the move can be made and also when it never can be, so that a script does not sit
  // out its limit for nothing. The checks after the wait sort out which case it was.
  const auto placed = [phase] {
    SpyfallGameManagerBase* game = CurrentSpyfallManager();
    if (game == nullptr || game->GameOverForReadyPlayer()) return true;
    if (game->State.Current() != BoardGameState::GamePlay) return false;
    // The guess is exempt from this and the next test, because it is made by a voted-out spy after
    // the rounds are over.
    if (phase != Phase::SpyAnswer && game->IsLocalOutcast()) return true;
    if (phase != Phase::SpyAnswer && RoundsOver(game->Phase())) return true;
    // A hint already given this round does not count, so a second hint step waits for the next
    // round. Votes work the same way below.
    if (phase == Phase::HintKeyword) return game->Phase() == phase && !game->HintedThisRound();
    if (phase == Phase::Vote) return game->Phase() == phase && !game->VotedThisVote();
    // The end of the game also stops the wait for a guess, which would otherwise last until the
    // deadline.
    if (phase == Phase::SpyAnswer) return game->Phase() == phase || game->Phase() == Phase::End;
    return game->Phase() == phase;
  };
  const bool arrived = co_await Until(print, placed, deadline);
  SpyfallGameManagerBase* game = CurrentSpyfallManager();
  if (!arrived) {
    print("Spyfall: no " + what + " within the limit");
    co_return nullptr;
  }
  if (game == nullptr) {
    print("Spyfall: no game for the " + what);
    co_return nullptr;
  }
  // The end of the game is tested before the local player's exclusion, so someone voted out of a
  // finished game is told that the game is over.
  if (game->GameOverForReadyPlayer() || game->Phase() == Phase::End ||
      (phase != Phase::SpyAnswer && RoundsOver(game->Phase()))) {
    print("Spyfall: the game is over, no " + what);
    co_return nullptr;
  }
  if (phase != Phase::SpyAnswer && game->IsLocalOutcast()) {
    print("Spyfall: out of the game, no " + what);
    co_return nullptr;
  }
  co_return game;
}

Task<void> Hint(ScriptPrint print, std::string hint, Clock::time_point deadline) {
  SpyfallGameManagerBase* game = co_await UntilMove(print, "hint", Phase::HintKeyword, deadline);
  if (game == nullptr) co_return;
  // Typed into the hint panel and sent with its button when the panel is up.
  SpyfallMainPanel* main = SpyfallGameManagerBase::MainPanel();
  SpyfallHintPanel* panel = main != nullptr ? main->HintPanel.Get() : nullptr;
  // The panel must be active and have both its field and its button; otherwise the text goes
  // straight to the manager, which needs no panel.
  if (panel != nullptr && panel->gameObject()->activeInHierarchy() && panel->inputField && panel->ButtonSentHint) {
    panel->inputField->SetText(hint);
    panel->ButtonSentHint->Click();
  } else {
    co_await game->OnSendHintKeyWord(hint);
  }
  print("Spyfall hint sent: " + hint);
}

// The voice mode: waits for the local player's turn and taps its finish button once the player has
// spoken (the turn would end by itself after 10 s).
Task<void> Speak(ScriptPrint print, Clock::time_point deadline) {
  // Like the wait for other moves, this also ends when no turn can come any more: without a voice
  // game, after the rounds, or for an excluded player.
  const auto turn = [] {
    SpyfallGameManagerVoiceMode* game = SpyfallGameManagerVoiceMode::Current();
    if (game == nullptr || game->GameOverForReadyPlayer() || game->IsLocalOutcast()) return true;
    if (game->State.Current() != BoardGameState::GamePlay) return false;
    if (RoundsOver(game->Phase())) return true;
    SpyfallMainPanel* main = SpyfallGameManagerBase::MainPanel();
    // With a main panel present, the turn counts only once its finish button is shown. Without one
    // there is no button to wait for, so the turn alone is enough.
    const bool shown = main == nullptr || (main->HintVoicePanel && main->HintVoicePanel->IsFinishShown());
    return game->IsLocalTurn() && shown;
  };
  const bool arrived = co_await Until(print, turn, deadline);
  SpyfallGameManagerVoiceMode* game = SpyfallGameManagerVoiceMode::Current();
  if (!arrived || game == nullptr) {
    print(game == nullptr ? "Spyfall: no voice-mode game to speak in" : "Spyfall: no voice turn within the limit");
    co_return;
  }
  // The wait succeeded, but perhaps only because no turn can come; a turn that is not the local
  // player's means just that.
  if (!game->IsLocalTurn()) {
    print(game->IsLocalOutcast() ? "Spyfall: out of the game, no turn" : "Spyfall: the game is over, no turn");
    co_return;
  }
  SpyfallMainPanel* main = SpyfallGameManagerBase::MainPanel();
  SpyfallHintVoicePanel* panel = main != nullptr ? main->HintVoicePanel.Get() : nullptr;
  // The click happens inside the condition. When it returns false, control falls through to the
  // manager call below.
  if (panel != nullptr && panel->ButtonSentHint && panel->ButtonSentHint->Click()) {
    print("Spyfall voice turn finished");
    co_return;
  }
  co_await game->OnPlayerFinishHint();
  print("Spyfall voice turn finished");
}

Task<void> Vote(ScriptPrint print, std::string named, Clock::time_point deadline) {
  SpyfallGameManagerBase* game = co_await UntilMove(print, "vote", Phase::Vote, deadline);
  if (game == nullptr) co_return;
  const std::string target = PlayerNamed(*game, named);
  const SpyfallPlayerInfo* info = game->PlayerInfo(target);
  // A name that matched nobody and a player already voted out get the same answer, and no vote is
  // sent.
  if (info == nullptr || info->isOutcast) {
    print("Spyfall: no player " + named + " to vote for");
    co_return;
  }
  // Copied now, because the call below may suspend and `info` points to data that belongs to the
  // game.
  const std::string name = info->name;
  // The vote button of the player's card when the cards show it.
  SpyfallPlayerPanel* cards = SpyfallGameManagerBase::Cards();
  SpyfallPlayerSlot* card = nullptr;
  // The slot is asked for only when the cards hold this player, so a missing card leads to the
  // direct vote.
  if (cards != nullptr && cards->initedPlayerSlot.count(target)) card = cards->GetPlayerSlot(target);
  // Evaluated from left to right: a missing card or button, or a click that returns false, sends
  // the vote through the manager, and a click that succeeds skips it.
  if (card == nullptr || !card->buttonVote || !card->buttonVote->Click()) co_await game->OnVotedPlayer(target);
  print("Spyfall voted for " + name);
}

Task<void> Guess(ScriptPrint print, std::string answer, Clock::time_point deadline) {
  SpyfallGameManagerBase* game = co_await UntilMove(print, "guess", Phase::SpyAnswer, deadline);
  if (game == nullptr) co_return;
  // Reaching the answer phase is not enough; only the player who was voted out may answer.
  if (game->outcastVotedPlayerId != game->LocalPlayerId) {
    print("Spyfall: not the spy who answers");
    co_return;
  }
  std::string word = answer;
  if (const std::optional<std::int32_t> n = lv::TryParseInt32(answer);
      n && *n >= 1 && static_cast<std::size_t>(*n) <= game->spyAnswerGroup.size()) {
    // Choices count from 1, so "2" takes the word at index 1. A number outside the list stays as
    // typed and is treated as a word.
    word = game->spyAnswerGroup[static_cast<std::size_t>(*n - 1)];
  }
  // The word's choice on the answer panel, once the panel has built it.
  const auto built = [word] {
    SpyfallMainPanel* main = SpyfallGameManagerBase::MainPanel();
    SpyfallGameManagerBase* now = CurrentSpyfallManager();
    // Without an answer panel, or once the phase has passed, no choice will be built, so the wait
    // ends early.
    if (main == nullptr || !main->spyAnswerPanel || now == nullptr || now->Phase() != Phase::SpyAnswer) return true;
    // A word that is not among the offered answers would never get a choice either, and waiting
    // for it would only use up the deadline.
    if (std::find(now->spyAnswerGroup.begin(), now->spyAnswerGroup.end(), word) == now->spyAnswerGroup.end()) return true;
    return main->spyAnswerPanel->choicesDict.count(word) > 0;
  };
  const bool ready = co_await Until(print, built, deadline);
  SpyfallMainPanel* main = SpyfallGameManagerBase::MainPanel();
  SpyfallChoiceElement* choice = nullptr;
  if (ready && main != nullptr && main->spyAnswerPanel) {
    const auto it = main->spyAnswerPanel->choicesDict.find(word);
    if (it != main->spyAnswerPanel->choicesDict.end()) choice = it->second.Get();
  }
  // The wait may have outlived the game; in that case the step ends without a line.
  game = CurrentSpyfallManager();
  if (game == nullptr) co_return;
  // A usable choice is clicked. If the panel was not built in time or the click returns false, the
  // word goes to the manager instead.
  if (choice == nullptr || !choice->selectButton || !choice->selectButton->Click()) co_await game->OnSpySelectChoice(word);
  print("Spyfall guessed: " + word);
}

Task<void> Await(ScriptPrint print, std::string text, Clock::time_point deadline) {
  std::string line;
  // The captured references stay valid because `text` and `line` live in this coroutine's frame,
  // which is suspended but alive until the wait returns.
  const auto seen = [&text, &line] {
    SpyfallGameManagerBase* game = CurrentSpyfallManager();
    // No game yet is no reason to stop, so an await may be given before the game exists.
    if (game == nullptr) return false;
    const std::vector<std::string>& journal = game->Journal();
    // This cursor is separate from the printing one, so lines already printed can still be found.
    // For lines "A", "B", "A2", a first await of "A" takes index 0 and a second one index 2. An
    // await that finds nothing leaves every line it searched behind for later ones.
    for (; game->journalAwaited < journal.size(); ++game->journalAwaited) {
      if (journal[game->journalAwaited].find(text) != std::string::npos) {
        line = journal[game->journalAwaited];
        // Moves past the match before returning, or the next await would find the same line again.
        ++game->journalAwaited;
        return true;
      }
    }
    return false;
  };
  const bool found = co_await Until(print, seen, deadline);
  print(found ? "Spyfall saw: " + line : "Spyfall: no line holding \"" + text + "\"");
}

}  // namespace

Task<void> RunSpyfallAction(ScriptPrint print, std::vector<std::string> words, std::string rest,
                            std::chrono::seconds limit) {
  // A single deadline covers all waits of the step, so time spent opening the collection is no
  // longer there for reaching the lobby.
  const Clock::time_point deadline = Clock::now() + limit;
  const std::string what = words.size() >= 2 ? words[1] : std::string();
  if (what == "play" && words.size() <= 3) {
    // Only the word "voice" selects the voice mode; any other third word gives the text mode.
    const bool voice = words.size() == 3 && words[2] == "voice";
    co_await Play(print, voice ? BoardGameType::SpyfallVoiceMode : BoardGameType::SpyfallTextMode, deadline);
  } else if (what == "ready" && words.size() <= 3) {
    co_await Ready(print, !(words.size() == 3 && words[2] == "off"), deadline);
  } else if (what == "hint" && !rest.empty()) {
    // Free text is passed on as `rest`, not as single words, so a hint, guess, message or awaited
    // text may hold several words.
    co_await Hint(print, rest, deadline);
  } else if (what == "speak" && words.size() == 2) {
    co_await Speak(print, deadline);
  } else if (what == "vote" && words.size() == 3) {
    // Exactly one word is accepted, so a player whose name splits into several is voted for by id
    // or by seat, as in "@2".
    co_await Vote(print, words[2], deadline);
  } else if (what == "guess" && !rest.empty()) {
    co_await Guess(print, rest, deadline);
  } else if (what == "chat" && !rest.empty()) {
    SpyfallGameManagerBase* game = CurrentSpyfallManager();
    if (game == nullptr) {
      print("No Spyfall game to chat in");
      co_return;
    }
    co_await game->OnSubmitChatMessage(rest);
    ShowJournal(print);
  } else if (what == "await" && !rest.empty()) {
    co_await Await(print, rest, deadline);
  } else if (what == "quit" && words.size() == 2) {
    SpyfallGameManagerBase* game = CurrentSpyfallManager();
    if (game == nullptr) {
      print("No Spyfall game to quit");
      co_return;
    }
    // The remaining lines are printed first, while the game is still there to be read.
    ShowJournal(print);
    co_await game->Quit(nullptr);
    print("Left Spyfall for the own room");
  } else {
    print("A Spyfall action is \"spyfall play [voice]|ready [off]|hint TEXT|speak|vote NAME|guess WORD|chat TEXT|await TEXT|quit\"");
  }
}

Task<void> RunBoardGameAction(ScriptPrint print, std::vector<std::string> words) {
  MainGameMatchManager* matches = MainGameMatchManager::Current();
  if (matches == nullptr) {
    print("No main game to leave for a board game");
    co_return;
  }
  BoardGameMatchController& boards = matches->BoardGameMatchController();
  // Refers into the coroutine's own copy of the words, so it stays valid across the waits. The
  // caller must pass at least two words.
  const std::string& what = words[1];
  if (what == "join") {
    const std::optional<BoardGameType> type = lv::TryParseEnum<BoardGameType>(words.size() == 3 ? words[2] : std::string());
    // Checked before anything is left, so a wrong type keeps the player in the current match.
    if (!type || *type == BoardGameType::None) {
      print("A board game is joined by \"boardgame join SpyfallTextMode|SpyfallVoiceMode\"");
      co_return;
    }
    // The current match is left before the mode changes. The result is ignored, and joining goes
    // on either way.
    const bool left = co_await matches->LeaveMatch();
    (void)left;
    MatchPlayerManager::gameMode = GameMode::ExternalGame;
    const bool prepared = co_await boards.CheckAndPrepareMatch(*type);
    MatchJoinOutcome outcome;
    if (prepared) {
      std::map<std::string, std::string> metadata;
      outcome = co_await matches->JoinMatchAsync(std::move(metadata));
    }
    // Also reached when preparing failed: no join was tried then, and the outcome is still the one
    // built by default.
    if (!outcome.joined) {
      print("Can't create or join match" + (outcome.refusal.empty() ? std::string() : ": " + outcome.refusal));
      // Undoes the steps above: the prepared match is cleared, the mode goes back to the main game
      // and the player is sent to the own room, since the old match has already been left.
      boards.Clear();
      MatchPlayerManager::gameMode = GameMode::MainGame;
      TravelController::GoToMyRoom(PlayerData::UserId, 1, false);
      co_return;
    }
    matches->OnMatchJoinedWithoutCharacter();
    // A successful join does not return here but runs on to the host query below, so it prints the
    // host as well.
    print("Board-game match joined: " + boards.MatchId());
  } else if (what == "quit") {
    // The board match and the mode are reset before the match is left, so the trip home already
    // starts in main-game mode.
    boards.Clear();
    MatchPlayerManager::gameMode = GameMode::MainGame;
    const bool left = co_await matches->LeaveMatch();
    (void)left;
    const bool home = co_await TravelController::TravelToMyRoom(PlayerData::UserId, 1, false, nullptr, false);
    print(home ? "Left the board game for the own room" : "Left the board game; the way home failed");
    co_return;
  } else if (what != "host") {
    // The word "host" has no branch of its own; it passes this chain and goes straight to the
    // query below.
    print("Not a board-game action: " + what);
    co_return;
  }
  // The host query waits at most ten seconds; a second try follows an unanswered first.
  bool answered = co_await boards.UpdateHost();
  if (!answered) answered = co_await boards.UpdateHost();
  if (!answered) {
    print("No board-game host named");
    co_return;
  }
  print("Board-game host: " + boards.HostId() + (boards.IsHost() ? " (this player)" : ""));
}

}  // namespace Lumaville
