/*
 * Plays one round of an arcade game unattended, from launch to unload, and reports each stage
 * through the print callback. PlayArcadeGame is a coroutine that checks the launcher's running
 * game once per frame, presses the panels' own buttons and taps the playfield at a steady pace
 * while the state is Play. A shared flag, set by the launcher's unload callback, tells it when the
 * game has gone. One deadline, counted from the start of the call, bounds the frame-by-frame
 * waits.
 */
#include "app/script_arcade_actions.hpp"

#include <memory>
#include <utility>

#include "data/records/arcade_records.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/button.hpp"
#include "games/arcade/arcade_external_game_manager.hpp"
#include "games/arcade/arcade_game_launcher.hpp"
#include "games/arcade/arcade_panels.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

using Clock = std::chrono::steady_clock;
using lv::engine::Task;

namespace {

constexpr std::chrono::milliseconds kTapEvery{800};

const char* StateName(ArcadeGameState state) {
  switch (state) {
    case ArcadeGameState::Victory: return "Victory";
    case ArcadeGameState::Lose: return "Lose";
    case ArcadeGameState::Play: return "Play";
    case ArcadeGameState::Intro: return "Intro";
    default: return "None";
  }
}

ArcadeExternalGameManagerBase* Running() { return ArcadeGameLauncher::RunningGame(); }

}  // namespace

Task<void> PlayArcadeGame(std::function<void(const std::string&)> print, std::string gameId, std::chrono::seconds limit) {
  const auto started = Clock::now();
  const auto expired = [started, limit] { return Clock::now() - started > limit; };
  const ArcadeGameInfo* info = ArcadeGameTable::Find(gameId);
  if (info == nullptr) {
    print("No arcade game " + gameId);
    co_return;
  }
  // Shared with the callback, so the flag stays valid if the game unloads after this coroutine has
  // already returned.
  auto closed = std::make_shared<bool>(false);
  std::function<void(bool)> onUnloaded = [closed](bool) { *closed = true; };
  const bool playing = co_await ArcadeGameLauncher::Play(gameId, std::move(onUnloaded));
  if (!playing) {
    print("The arcade game " + gameId + " did not start");
    co_return;
  }
  // Timeout ends this loop too, which is why the pointers are tested again below before use.
  while ((Running() == nullptr || Running()->state.Current() != ArcadeGameState::Intro) && !expired()) {
    co_await lv::engine::NextFrame();
  }
  ArcadeExternalUIManager* ui = ArcadeExternalUIManager::Instance();
  ArcadeExternalGameManagerBase* game = Running();
  if (game == nullptr || ui == nullptr || !ui->introductionPanel || !ui->alertPopup) {
    print("The arcade game " + gameId + " has no introduction");
    co_return;
  }
  print("Arcade " + gameId + ": " + std::to_string(PlayerData::Inventory.GetItemAmount(info->ticketId)) + " ticket(s)");
  if (ui->introductionPanel->startButton) ui->introductionPanel->startButton->Click();
  // Copied before the confirm click, so the question can still be reported if play does not begin.
  const std::string question = ui->alertPopup->Shown().message;
  if (ui->alertPopup->IsShowing() && ui->alertPopup->confirmButton) ui->alertPopup->confirmButton->Click();
  if (game->state.Current() != ArcadeGameState::Play) {
    print("Arcade " + gameId + ": no play (" + question + ")");
    game->Quit();
  } else {
    // Backdated by one interval, so the first tap falls on the first frame of play and not 800 ms
    // into it.
    auto lastTap = Clock::now() - kTapEvery;
    // The pointer comparison comes first: once the launcher drops or replaces this game, the loop
    // stops before reading its state.
    while (Running() == game && game->state.Current() == ArcadeGameState::Play && !expired()) {
      if (Clock::now() - lastTap >= kTapEvery && ui->mainGamePanel) {
        lastTap = Clock::now();
        ui->mainGamePanel->OnMouseDown(lv::engine::Vector2(540, 960));
      }
      co_await lv::engine::NextFrame();
    }
    // Without a result panel the wait below is skipped and the score prints as 0.
    ArcadeGameResultPanel* result = ui->resultPanel.Get();
    while (Running() == game && result != nullptr && !result->IsDraining() && !expired()) co_await lv::engine::NextFrame();
    if (Running() == game) {
      print("Arcade " + gameId + ": " + StateName(game->state.Current()) + " with " +
            std::to_string(result ? result->TotalScore() : 0) + " points, tickets left " +
            std::to_string(PlayerData::Inventory.GetItemAmount(info->ticketId)));
      // The first press skips the count-up, the second quits.
      if (result != nullptr && result->closeButton) result->closeButton->Click();
      // Asked again because the first click may already have ended the game.
      if (Running() == game && result != nullptr && result->closeButton) result->closeButton->Click();
    }
  }
  while (!*closed && !expired()) co_await lv::engine::NextFrame();
  print(*closed ? "Arcade " + gameId + " closed" : "Arcade " + gameId + " did not close");
}

}  // namespace Lumaville
