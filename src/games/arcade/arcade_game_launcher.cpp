/*
 * Keeps one record of the loaded arcade game and swaps the main game out and back around it. Play
 * fills the record, hides the main HUD, loads the scene and starts its music. UnloadGame, or a
 * load that fails, restores the main game, clears the record and tells the caller through its
 * callback. The event for other listeners is separate and is raised by a call to OnUnloadGame.
 */
#include "games/arcade/arcade_game_launcher.hpp"

#include <exception>
#include <utility>

#include "content/additive_scene_handler.hpp"
#include "data/records/arcade_records.hpp"
#include "engine/audio.hpp"
#include "engine/debug.hpp"
#include "engine/scene_manager.hpp"
#include "engine/tasks/cancellation.hpp"
#include "games/arcade/arcade_town.hpp"
#include "ui/sound/sound_manager.hpp"
#include "world/input/raycast_controller.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::Task;

namespace {

std::string CurrentBgmName() {
  SoundManager* sound = ArcadeTown::Sound();
  if (sound == nullptr) return {};
  const std::shared_ptr<lv::engine::AudioClip>& clip = sound->currentBgmClip();
  return clip ? clip->name : std::string();
}

void PlayBgm(const std::string& name) {
  if (SoundManager* sound = ArcadeTown::Sound()) sound->PlayBGM(name);
}

// Rethrows to get at the exception's type. The pointer must not be null, which both callers check
// first.
std::string DescribeFailure(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "an unknown error";
  }
}

void SetMainGameShown(bool shown) {
  if (MainSceneDoors* doors = ArcadeTown::MainScene()) doors->ShowMainGameUi(shown);
  RaycastController::AllowInteractable = shown;
}

}  // namespace

std::string ArcadeGameLauncher::ScenePath(const std::string& sceneKey) {
  return sceneKey + std::string(ArcadeGameSceneKey::kSceneExtension);
}

void ArcadeGameLauncher::RestoreMainGame(const std::string& bgm) {
  SetMainGameShown(true);
  PlayBgm(bgm);
}

// The record is filled before the load is awaited, so a second Play during loading finds
// currentPlayingGameId_ set and gives false.
Task<bool> ArcadeGameLauncher::Play(std::string gameId, std::function<void(bool)> onUnloaded) {
  ArcadeGameLauncher* self = Instance();
  Debug::Log("Current Play is <" + (self ? self->currentPlayingGameId_ : std::string()) + ">");
  const ArcadeGameInfo* game = ArcadeGameTable::Find(gameId);
  if (self == nullptr || !self->currentPlayingGameId_.empty() || game == nullptr) co_return false;
  // A game whose scene this client cannot build is not started at all.
  lv::engine::SceneManager* scenes = lv::engine::SceneManager::Current();
  if (scenes == nullptr || !scenes->IsSceneRegistered(game->sceneKey)) {
    Debug::LogWarning("The arcade game <" + gameId + "> is not in this client");
    co_return false;
  }
  Debug::Log("Start play arcade game <" + gameId + ">");
  // Read before the game's own music starts, which would otherwise be taken for the music to come
  // back to.
  self->mainGameBGM_ = CurrentBgmName();
  self->currentPlayingGameId_ = gameId;
  self->onUnloadedGameCallback_ = std::move(onUnloaded);
  self->currentSceneKey_ = game->sceneKey;
  SetMainGameShown(false);
  const std::string path = ScenePath(game->sceneKey);
  std::exception_ptr failure;
  try {
    co_await AdditiveSceneHandler::LoadAddressableScene(path);
  } catch (const lv::engine::OperationCanceled&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // The game never came: the main game comes back and the caller hears of the end.
    Debug::LogError("The arcade game <" + gameId + "> did not load: " + DescribeFailure(failure));
    // The launcher is looked up again after the wait. Callback and music name are taken out before
    // Clear, which drops the callback.
    ArcadeGameLauncher* launcher = Instance();
    std::function<void(bool)> callback = launcher ? std::move(launcher->onUnloadedGameCallback_) : nullptr;
    const std::string bgm = launcher ? launcher->mainGameBGM_ : std::string();
    Clear();
    RestoreMainGame(bgm);
    // Called last, with the record already cleared, so the callback can start another game.
    if (callback) callback(true);
    co_return false;
  }
  PlayBgm(game->bgmName);
  co_return true;
}

Task<void> ArcadeGameLauncher::UnloadGame(bool isAutoClose) {
  ArcadeGameLauncher* self = Instance();
  if (self == nullptr) co_return;
  Debug::Log("Stop play arcade game <" + self->currentPlayingGameId_ + ">");
  const std::string path = ScenePath(self->currentSceneKey_);
  std::exception_ptr failure;
  try {
    co_await AdditiveSceneHandler::UnLoadAddressableScene(path);
  } catch (const lv::engine::OperationCanceled&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  // A failed unload is logged and the rest still runs; otherwise the record would stay set and
  // block later games.
  if (failure) Debug::LogError("The arcade game's scene " + path + " did not unload: " + DescribeFailure(failure));
  self = Instance();
  if (self == nullptr) co_return;
  std::function<void(bool)> callback = std::move(self->onUnloadedGameCallback_);
  const std::string bgm = self->mainGameBGM_;
  // A moved-from std::function has an unspecified state, so the slot is emptied explicitly.
  self->onUnloadedGameCallback_ = nullptr;
  // The record is still set here, unlike in Play's failure path: a Play that runs inside this
  // callback gives false.
  if (callback) callback(isAutoClose);
  // Without a main scene there is no HUD, no world and no music of its own to bring back.
  const MainSceneDoors* mainScene = ArcadeTown::MainScene();
  if (mainScene != nullptr && mainScene->MainSceneStarted()) RestoreMainGame(bgm);
  Clear();
}

// The callback is dropped without being called, so whoever needs it must take it out first. The
// running game's pointer and the event's listeners stay.
void ArcadeGameLauncher::Clear() {
  ArcadeGameLauncher* self = Instance();
  if (self == nullptr) return;
  self->currentPlayingGameId_.clear();
  self->currentSceneKey_.clear();
  self->onUnloadedGameCallback_ = nullptr;
}

lv::Connection ArcadeGameLauncher::AddOnUnloadedGameCallback(std::function<void(bool)> callback) {
  ArcadeGameLauncher* self = Instance();
  return self ? self->onUnloadedGameEvent_.Add(std::move(callback)) : lv::Connection();
}

// UnloadGame and a failed Play do not raise the event;
// ArcadeExternalGameManagerBase::UnLoadGameScene calls this after the unload.
void ArcadeGameLauncher::OnUnloadGame(bool isAutoClose) {
  if (ArcadeGameLauncher* self = Instance()) self->onUnloadedGameEvent_.Invoke(isAutoClose);
}

ArcadeExternalGameManagerBase* ArcadeGameLauncher::RunningGame() {
  ArcadeGameLauncher* self = Instance();
  return self ? self->runningGame_ : nullptr;
}

void ArcadeGameLauncher::SetRunningGame(ArcadeExternalGameManagerBase* game) {
  if (ArcadeGameLauncher* self = Instance()) self->runningGame_ = game;
}

// True from the moment Play accepts a game, so also while its scene still loads.
bool ArcadeGameLauncher::IsPlaying() { return !CurrentPlayingGameId().empty(); }

std::string ArcadeGameLauncher::CurrentPlayingGameId() {
  ArcadeGameLauncher* self = Instance();
  return self ? self->currentPlayingGameId_ : std::string();
}

std::string ArcadeGameLauncher::CurrentSceneKey() {
  ArcadeGameLauncher* self = Instance();
  return self ? self->currentSceneKey_ : std::string();
}

// Clear keeps this name, so with no game running it is that of the last start, or empty before the
// first.
std::string ArcadeGameLauncher::MainGameBgm() {
  ArcadeGameLauncher* self = Instance();
  return self ? self->mainGameBGM_ : std::string();
}

}  // namespace Lumaville
