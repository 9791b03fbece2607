/*
 * Carries out one "mtf" command against the running game and prints what came of it. UseMtf takes
 * the game root through MtfRoot and chooses a branch by the second word. The lobby, await and
 * printing commands and the card end inside their own branch, while hide, unhide, break and skill
 * go on to the last loop, which waits until the root has no pending request. The game can end
 * during any pause, so the loops hold the root in a Ref and read it again after each one.
 */
#include "driver/script_mtf_actions.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "world/match/match_player_manager.hpp"
#include "base/culture.hpp"
#include "engine/game_object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "games/party/party_game_lobby_view.hpp"
#include "games/rudirudivove/mtf_game_root.hpp"
#include "games/rudirudivove/mtf_panels.hpp"
#include "games/rudirudivove/mtf_scene.hpp"

namespace Lumaville {

namespace {

using MtfClock = std::chrono::steady_clock;
using lv::engine::Task;

// Gives the root only in an external game whose manager reports the join or initialization as
// succeeded, otherwise null. UseMtf asks it at entry, and "await" asks it again in each pass.
MTFGameRoot* MtfRoot() {
  if (MatchPlayerManager::gameMode != GameMode::ExternalGame) return nullptr;
  MTFGameRoot* root = MTFGameRoot::Current();
  return root != nullptr && root->gameManager && root->gameManager->isJoinOrInitializeSuccess() ? root : nullptr;
}

// The lobby's Ready or Start as the player taps it; the lobby's own action where its panel does not
// show the button.
void MtfTapLobby(MTFGameRoot& root, bool start) {
  const MTFUIManager* ui = MTFUIManager::Of(root);
  const PartyGameLobbyView* view = ui != nullptr ? ui->lobbyView.Get() : nullptr;
  lv::engine::ui::Button* button = view == nullptr ? nullptr
                                   : start         ? view->startButton.Get()
                                                   : view->readyButton.Get();
  // A click that reports success ends the tap here. A missing or hidden button, or a click that
  // returns false, goes on to the lobby's own call below.
  if (button != nullptr && button->gameObject()->activeInHierarchy() && button->Click()) return;
  if (!root.lobby) return;
  if (start) {
    root.lobby->OnRequestStartGame();
  } else {
    root.lobby->OnReadyTrigger();
  }
}

// A missing word and a word that is no 32-bit integer both give nullopt, so "mtf hide" and "mtf
// hide x" reach Hide with the same argument.
std::optional<std::int32_t> MtfNumber(const std::vector<std::string>& words, std::size_t at) {
  if (words.size() <= at) return std::nullopt;
  return lv::TryParseInt32(words[at]);
}

}  // namespace

Task<void> UseMtf(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  const MtfClock::time_point deadline = MtfClock::now() + limit;
  const std::string what = words.size() > 1 ? words[1] : std::string();
  MTFGameRoot* root = MtfRoot();
  if (root == nullptr) {
    print("Not in a RuDiruDivove game");
    co_return;
  }
  // The plain pointer root is used only before a branch's first co_await; after a pause only ref
  // may be asked.
  lv::engine::Ref<MTFGameRoot> ref(root);
  if (what == "await" && words.size() >= 3) {
    std::string text;
    // Joins the words from the third on with single spaces: "mtf await round result" looks for
    // "round result".
    for (std::size_t i = 2; i < words.size(); ++i) text += (i > 2 ? " " : "") + words[i];
    for (;;) {
      MTFGameRoot* now = ref.Get();
      if (now == nullptr || MtfRoot() == nullptr) {
        print("The RuDiruDivove game is over");
        co_return;
      }
      // Any part of the state line matches, with case counted. The look comes before the deadline
      // test, so a text already shown is found even with a limit of zero.
      if (now->Describe().find(text) != std::string::npos) {
        print("RuDiruDivove shows: " + text);
        co_return;
      }
      if (MtfClock::now() > deadline) {
        print("RuDiruDivove never showed " + text);
        co_return;
      }
      co_await lv::engine::NextFrame();
    }
  }
  if (what == "ready" || what == "play") {
    const bool host = root->IsLocalPlayeerIsHost();
    if (!host) {
      MtfTapLobby(*root, false);
      co_return;
    }
    if (what == "ready") co_return;
    // The host starts once every row is ready.
    for (;;) {
      MTFGameRoot* now = ref.Get();
      if (now == nullptr) co_return;
      // Wants at least two rows even if the game requires fewer: a requirement of 1 gives max(2,
      // 1) = 2, one of 4 gives 4.
      if (now->lobby && now->lobby->Rows().size() >= static_cast<std::size_t>(std::max(2, now->lobby->PlayerRequirmenetCount())) &&
          now->lobby->IsAllPlayerAreaReady() && !now->lobby->StartLocked()) {
        break;
      }
      if (MtfClock::now() > deadline) {
        print("The RuDiruDivove lobby never got ready");
        co_return;
      }
      co_await lv::engine::Delay(200, true);
    }
    if (MTFGameRoot* now = ref.Get()) MtfTapLobby(*now, true);
    co_return;
  }
  if (what == "start") {
    MtfTapLobby(*root, true);
    co_return;
  }
  if (what == "leave") {
    root->Leave();
    co_return;
  }
  if (what == "panels") {
    // What the game's panels show now, a line each.
    const MTFUIManager* ui = MTFUIManager::Of(*root);
    const std::vector<std::string> lines = ui != nullptr ? ui->DescribePanels() : std::vector<std::string>();
    if (lines.empty()) print("RuDiruDivove panels: none shown");
    for (const std::string& line : lines) print("RuDiruDivove panel: " + line);
    co_return;
  }
  if (what == "bushes" || what == "characters" || what == "skills") {
    // What the scene shows: the bushes with their marks as this player sees them, the characters,
    // the local player's skills.
    const auto* scene = PartyGame::RuDiruDivove::MTFScene::Of(*root);
    if (scene == nullptr) {
      print("RuDiruDivove: no scene");
      co_return;
    }
    const std::vector<std::string> lines = what == "bushes"       ? scene->DescribeBushes()
                                           : what == "characters" ? scene->DescribeCharacters()
                                                                  : scene->DescribeSkills();
    for (const std::string& line : lines) print(line);
    co_return;
  }
  if (what == "hide") {
    root->Hide(MtfNumber(words, 2));
  } else if (what == "unhide") {
    root->Unhide();
  } else if (what == "break") {
    root->Attack(MtfNumber(words, 2));
  } else if (what == "skill" && words.size() >= 3) {
    root->UseSkill(words[2], MtfNumber(words, 3));
  } else if (what == "card" && words.size() == 3) {
    const std::optional<std::int32_t> card = MtfNumber(words, 2);
    // Pick runs only with a readable number and a reward panel; failing either, or a Pick that
    // returns false, prints the same message.
    if (!card || !root->rewardPanel || !root->rewardPanel->Pick(*card)) print("No card " + words[2] + " to pick");
    co_return;
  } else {
    print("Not a RuDiruDivove action: " + what);
    co_return;
  }
  // The request's answer (or its time-out).
  while (ref.Get() != nullptr && ref.Get()->HasPending()) co_await lv::engine::NextFrame();
}

}  // namespace Lumaville
