#include "driver/script_arcade_actions.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "data/records/arcade_records.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/button.hpp"
#include "games/arcade/arcade_external_game_manager.hpp"
#include "games/arcade/arcade_game_launcher.hpp"
#include "games/arcade/arcade_panels.hpp"
#include "games/arcade/arcade_launcher_panel.hpp"
#include "games/arcade/hit_the_duck/hit_the_duck_manager.hpp"
#include "games/arcade/fish_scooping/fish_scooping_manager.hpp"
#include "games/arcade/meow_vs_bo/meow_vs_bo_manager.hpp"
#include "games/arcade/toss_the_goose/toss_the_goose_manager.hpp"
#include "games/arcade/circus_tao_kai/circus_tao_kai_manager.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/camera.hpp"
#include "engine/input.hpp"
#include "engine/player_loop.hpp"
#include "engine/transform.hpp"
#include "player/player_data.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

using Clock = std::chrono::steady_clock;
using lv::engine::Task;

namespace {

constexpr std::chrono::milliseconds kTapEvery{800};
// How long a screen that asks nothing of the play (the introduction, the ticket question, the
// counted result) stands before the answer goes on.
constexpr std::chrono::milliseconds kReadFor{1200};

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

// In the shooting gallery the pointer goes over the first target on the rails that scores.
void ArcadeAimAtTarget(ArcadeExternalGameManagerBase* game) {
  auto* gallery = dynamic_cast<HitTheDuckGameManager*>(game);
  const lv::engine::Camera* camera = gallery != nullptr ? gallery->overlayCamera.Get() : nullptr;
  if (camera == nullptr) return;
  for (const lv::engine::Ref<DuckieObject>& ref : gallery->arrivedObjects) {
    const DuckieObject* target = ref.Get();
    if (target == nullptr || target->Info().scoreBonus <= 0) continue;
    const lv::engine::Vector3 screen = camera->WorldToScreenPoint(target->transform()->position());
    lv::engine::Input::FeedPointerPosition(lv::engine::Vector2(screen.x, screen.y));
    return;
  }
}

// In the fish pool the pointer goes over a fish before the dip (a goldfish when one is left); the
// lift follows in the next frame, so the fish is still under the paper.
bool ArcadeAimAtFish(ArcadeExternalGameManagerBase* game) {
  auto* pool = dynamic_cast<FishScoopingGameManager*>(game);
  if (pool == nullptr) return false;
  const lv::engine::Camera* camera = pool->gameCamera.Get();
  if (camera == nullptr || pool->isScooping) return true;
  const FishController* chosen = nullptr;
  for (const lv::engine::Ref<FishController>& ref : pool->arrivedFishs) {
    const FishController* fish = ref.Get();
    if (fish == nullptr) continue;
    if (chosen == nullptr || (fish->Type() == FishType::Goldfish && chosen->Type() != FishType::Goldfish)) chosen = fish;
  }
  if (chosen != nullptr) {
    const lv::engine::Vector3 screen = camera->WorldToScreenPoint(chosen->transform()->position());
    lv::engine::Input::FeedPointerPosition(lv::engine::Vector2(screen.x, screen.y));
  }
  return true;
}

// In the throwing duel the player presses on his turn and lets go once the charge gives the bone a
// launch speed of 23.5 with the turn's wind, which carries it onto Meow; true for the duel.
bool ArcadeThrowBone(ArcadeExternalGameManagerBase* game, ArcadeMainGamePanel* panel) {
  auto* duel = dynamic_cast<MeowVsBoGameManager*>(game);
  if (duel == nullptr) return false;
  MeowBoCombatManager* combat = MeowBoCombatManager::Instance();
  if (combat == nullptr || panel == nullptr || duel->turnState != MeowBoTurnState::BoTurn || combat->IsAttacked) return true;
  const lv::engine::Vector2 at(540, 960);
  if (!combat->isCharging) {
    panel->OnMouseDown(at);
    return true;
  }
  const float wind = MeowBoWindManager::Instance().GetPowerWind(MeowBoUnitType::Bo);
  const float charge = (23.5f - MeowBoCombatManager::BASE_POWER - wind) / MeowBoCombatManager::INCREASE_POWER;
  if (combat->bonusPower >= charge && combat->powerDrain > 0) panel->OnMouseUp(at);
  return true;
}

// Redi Zav Udidi's throw as a player makes it: the cannon pressed at 40 degrees and held until the
// gauge is near its top, then released; while the goose falls a berry goes down beside it every
// 0.7 s, three in all. What happened is told in `said`.
struct ArcadeGooseDrive {
  bool pressed = false;
  bool fired = false;
  Clock::time_point lastBerry{};
};

bool ArcadeTouchGooseArea(ImageTrigger* area, bool press, lv::engine::Vector2 world) {
  if (area == nullptr || !area->gameObject()->activeInHierarchy()) return false;
  lv::engine::ui::PointerEventData data;
  data.pointerCurrentRaycast.worldPosition = lv::engine::Vector3(world.x, world.y, 0);
  if (press) {
    area->OnPointerDown(data);
  } else {
    area->OnPointerUp(data);
  }
  return true;
}

bool ArcadeDriveGoose(ArcadeExternalGameManagerBase* game, ArcadeGooseDrive& drive, std::string& said) {
  auto* goose = dynamic_cast<TossTheGooseGameManager*>(game);
  if (goose == nullptr) return false;
  TossGooseMainGamePanel* panel = goose->MainGamePanel();
  CannonController* cannon = goose->cannonController.Get();
  if (panel == nullptr || cannon == nullptr || !cannon->pivot) return true;
  const lv::engine::Vector3 pivot = cannon->pivot->position();
  const lv::engine::Vector2 aim(pivot.x + 7.66f, pivot.y + 6.43f);
  if (!drive.pressed) {
    drive.pressed = ArcadeTouchGooseArea(panel->CannonTrigger(), true, aim);
  } else if (!drive.fired && goose->currentCannonPower >= 1950.f) {
    const float power = goose->currentCannonPower;
    drive.fired = ArcadeTouchGooseArea(panel->CannonTrigger(), false, aim);
    if (drive.fired) said = "fired with power " + std::to_string(static_cast<int>(power));
  } else if (drive.fired && Clock::now() - drive.lastBerry >= std::chrono::milliseconds(700)) {
    const GooseController* flying = cannon->CurrentGoose();
    if (flying != nullptr && flying->CurrentState() == GooseStateType::Fall) {
      const lv::engine::Vector3 at = flying->transform()->position();
      if (ArcadeTouchGooseArea(panel->BerryTrigger(), true, lv::engine::Vector2(at.x + 1, at.y))) {
        drive.lastBerry = Clock::now();
        said = "berry at " + std::to_string(static_cast<int>(at.x * 10)) + " m";
      }
    }
  }
  return true;
}

// Dazida Duv Eva's run as a player taps it: the screen pressed while Zav Izi runs with the middle
// of the next obstacle about 2.5 ahead of him, released otherwise. A jump clears every obstacle
// when it starts 1.9 to 3 before it, and it starts a frame or two after the press: the longer the
// frames, the earlier the press.
bool ArcadeDriveCircus(ArcadeExternalGameManagerBase* game) {
  auto* circus = dynamic_cast<CircusTaoKaiGameManager*>(game);
  if (circus == nullptr) return false;
  const TaoKaiController* runner = circus->taoKai.Get();
  if (runner == nullptr) return true;
  const float at = runner->transform()->position().x;
  float next = 1e9f;
  for (const lv::engine::Ref<lv::engine::GameObject>& placed : circus->activeObstacle) {
    if (!placed) continue;
    const float x = placed->transform()->position().x;
    if (x > at - 0.2f) next = std::min(next, x);
  }
  const lv::engine::Vector2 screen(60, 1800);
  if (runner->state.Current() == TaoKaiState::Runing && next - at <= 2.45f + runner->currentSpeed * std::max(lv::engine::Time::DeltaTime(), 1.f / 60.f) * 1.5f) {
    lv::engine::InputDriver::Press(screen);
  } else if (lv::engine::Input::GetMouseButton(0)) {
    lv::engine::InputDriver::Release(screen);
  }
  return true;
}

// The launcher panel when it is the open screen, done with its opening.
ArcadeGameLauncherPanel* ArcadeOpenLauncherPanel() {
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  if (navigator == nullptr || navigator->IsStackEmpty()) return nullptr;
  NodeData& top = navigator->GetCurrentNode();
  if (top.node != Node::ArcadeGameLauncher || NavigatorState::IsAlphaOverlayShown()) return nullptr;
  return dynamic_cast<ArcadeGameLauncherPanel*>(top.nodeObject);
}

// The HUD's launcher button pressed, then the panel's button of the game once the panel is open;
// true once the game runs.
Task<bool> ArcadeStartFromLauncher(const std::function<void(const std::string&)>& print, const std::string& gameId,
                             const std::function<bool()>& expired) {
  // A panel still open from the last game is used as it stands.
  if (ArcadeOpenLauncherPanel() == nullptr) {
    ArcadesGameLauncherButton* opener = lv::engine::Object::FindObjectOfType<ArcadesGameLauncherButton>();
    if (opener == nullptr || !opener->openButton) {
      print("No arcade launcher button on the HUD");
      co_return false;
    }
    opener->openButton->Click();
  }
  ArcadeGameLauncherPanel* panel = nullptr;
  while ((panel = ArcadeOpenLauncherPanel()) == nullptr && !expired()) co_await lv::engine::NextFrame();
  if (panel == nullptr) {
    print("The arcade launcher did not open");
    co_return false;
  }
  print("Arcade launcher open");
  lv::engine::ui::Button* play = panel->PlayButtonOf(gameId);
  if (play == nullptr) {
    print("The arcade launcher has no button for " + gameId);
    co_return false;
  }
  play->Click();
  while (Running() == nullptr && ArcadeGameLauncher::IsPlaying() && !expired()) co_await lv::engine::NextFrame();
  co_return Running() != nullptr;
}

}  // namespace

Task<void> PlayArcadeGame(std::function<void(const std::string&)> print, std::string gameId, std::chrono::seconds limit,
                          bool fromLauncher) {
  const auto started = Clock::now();
  const std::function<bool()> expired = [started, limit] { return Clock::now() - started > limit; };
  const ArcadeGameInfo* info = ArcadeGameTable::Find(gameId);
  if (info == nullptr) {
    print("No arcade game " + gameId);
    co_return;
  }
  auto closed = std::make_shared<bool>(false);
  bool playing = false;
  lv::Connection unloaded;
  if (fromLauncher) {
    unloaded = ArcadeGameLauncher::AddOnUnloadedGameCallback([closed](bool) { *closed = true; });
    playing = co_await ArcadeStartFromLauncher(print, gameId, expired);
  } else {
    std::function<void(bool)> onUnloaded = [closed](bool) { *closed = true; };
    playing = co_await ArcadeGameLauncher::Play(gameId, std::move(onUnloaded));
  }
  if (!playing) {
    unloaded.Disconnect();
    print("The arcade game " + gameId + " did not start");
    co_return;
  }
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
  // The introduction and the ticket question stand a moment, as a player reads them.
  // (A game that ended meanwhile took its panels with its scene.)
  co_await lv::engine::Delay(kReadFor, true);
  std::string question;
  if (Running() == game) {
    if (ui->introductionPanel->startButton) ui->introductionPanel->startButton->Click();
    question = ui->alertPopup->Shown().message;
  }
  if (Running() == game && ui->alertPopup->IsShowing()) co_await lv::engine::Delay(kReadFor, true);
  if (Running() == game && ui->alertPopup->IsShowing() && ui->alertPopup->confirmButton) {
    ui->alertPopup->confirmButton->Click();
  }
  if (Running() != game) {
    print("Arcade " + gameId + " ended before its play");
  } else if (game->state.Current() != ArcadeGameState::Play) {
    print("Arcade " + gameId + ": no play (" + question + ")");
    game->Quit();
  } else {
    auto lastTap = Clock::now() - kTapEvery;
    ArcadeGooseDrive gooseDrive;
    while (Running() == game && game->state.Current() == ArcadeGameState::Play && !expired()) {
      std::string said;
      if (ArcadeDriveGoose(game, gooseDrive, said) || ArcadeDriveCircus(game)) {
        if (!said.empty()) print("Arcade " + gameId + ": " + said);
        co_await lv::engine::NextFrame();
        continue;
      }
      const bool fishPool = dynamic_cast<FishScoopingGameManager*>(game) != nullptr;
      if (!ArcadeThrowBone(game, ui->mainGamePanel.Get()) && (fishPool || Clock::now() - lastTap >= kTapEvery) && ui->mainGamePanel) {
        lastTap = Clock::now();
        if (!ArcadeAimAtFish(game)) ArcadeAimAtTarget(game);
        ui->mainGamePanel->OnMouseDown(lv::engine::Vector2(540, 960));
      }
      co_await lv::engine::NextFrame();
    }
    ArcadeGameResultPanel* result = ui->resultPanel.Get();
    while (Running() == game && result != nullptr && !result->IsDraining() && !expired()) co_await lv::engine::NextFrame();
    // The score counts up to its total before the result is left.
    while (Running() == game && result != nullptr && result->IsDraining() && !expired())
      co_await lv::engine::NextFrame();
    if (Running() == game) co_await lv::engine::Delay(kReadFor, true);
    if (Running() == game) {
      print("Arcade " + gameId + ": " + StateName(game->state.Current()) + " with " +
            std::to_string(result ? result->TotalScore() : 0) + " points, tickets left " +
            std::to_string(PlayerData::Inventory.GetItemAmount(info->ticketId)));
      // The first press skips the count-up, the second quits.
      if (result != nullptr && result->closeButton) result->closeButton->Click();
      if (Running() == game && result != nullptr && result->closeButton) result->closeButton->Click();
    }
  }
  // The scene's unload after the quit has a little time of its own.
  const auto closeBy = Clock::now() + std::chrono::seconds(15);
  while (!*closed && (!expired() || Clock::now() < closeBy)) co_await lv::engine::NextFrame();
  unloaded.Disconnect();
  print(*closed ? "Arcade " + gameId + " closed" : "Arcade " + gameId + " did not close");
  if (fromLauncher) print(ArcadeOpenLauncherPanel() != nullptr ? "Arcade launcher still open" : "Arcade launcher closed");
}

}  // namespace Lumaville
