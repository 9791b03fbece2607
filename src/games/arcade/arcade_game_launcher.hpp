#pragma once
// ArcadeGameLauncher: turns an arcade game's id into its scene and music, loads the scene over the
// main scene with the HUD hidden and world taps blocked while it runs, and undoes all of it when
// the game unloads. One game at a time: the launcher remembers the game that is loaded, the music
// that played before it and the caller's callback for the unload. Main thread only.
//
// The launcher's record lives on one scene object that survives scene changes (made at first use);
// the static operations reach it.
#include <functional>
#include <string>

#include "base/event.hpp"
#include "core/mono_singleton.hpp"
#include "engine/tasks/task.hpp"

namespace Lumaville {

class ArcadeExternalGameManagerBase;

class ArcadeGameLauncher : public MonoSingleton<ArcadeGameLauncher> {
 public:
  // Starts the game of that id: its scene loads over the main scene and onUnloaded runs (with
  // whether the game closed by itself) once it has unloaded. False, with nothing changed, when a
  // game is loaded already or the id is unknown; then onUnloaded never runs. A scene that does not
  // load undoes what the start did (HUD, world taps, music, onUnloaded with true) and gives false.
  static lv::engine::Task<bool> Play(std::string gameId, std::function<void(bool)> onUnloaded);
  // Unloads the game's scene, runs the caller's callback with the flag, shows the HUD again,
  // allows world taps, plays the music of before and forgets the game.
  static lv::engine::Task<void> UnloadGame(bool isAutoClose);
  // Forgets the game without unloading anything (the game's restart); the music of before stays.
  static void Clear();

  // The arcade games' unload event: raised (with isAutoClose) after a game's scene has unloaded.
  static lv::Connection AddOnUnloadedGameCallback(std::function<void(bool)> callback);
  static void OnUnloadGame(bool isAutoClose);

  // The frame of the game whose scene runs (set by the frame's start, cleared with its end).
  static ArcadeExternalGameManagerBase* RunningGame();
  static void SetRunningGame(ArcadeExternalGameManagerBase* game);

  static bool IsPlaying();
  // The game loaded, or "".
  static std::string CurrentPlayingGameId();
  static std::string CurrentSceneKey();
  static std::string MainGameBgm();

 private:
  // The scene's address in the content catalog.
  static std::string ScenePath(const std::string& sceneKey);
  // HUD, world taps and music as they were before the game.
  static void RestoreMainGame(const std::string& bgm);

  std::string currentPlayingGameId_;
  std::string currentSceneKey_;
  std::string mainGameBGM_;
  std::function<void(bool)> onUnloadedGameCallback_;
  lv::Event<bool> onUnloadedGameEvent_;
  ArcadeExternalGameManagerBase* runningGame_ = nullptr;
};

}  // namespace Lumaville
