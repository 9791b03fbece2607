#pragma once
// ArcadeGameLauncher: starts the arcade game of an arcade machine. No arcade game is built into
// the client yet, so every id is unknown: Play starts nothing, never calls back and reports false,
// which lets the machine give its player back at once.
#include <functional>
#include <string>

#include "engine/tasks/task.hpp"

namespace Lumaville {

class ArcadeGameLauncher {
 public:
  ArcadeGameLauncher() = delete;

  // True when the game of that id started (onUnloaded then runs once its scene is unloaded);
  // false, with a log line, when no game started.
  static lv::engine::Task<bool> Play(std::string gameId, std::function<void(bool)> onUnloaded);
  static bool IsPlaying() { return false; }
};

}  // namespace Lumaville
