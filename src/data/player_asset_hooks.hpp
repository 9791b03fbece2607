#pragma once
// The asset loaders the player container awaits at the end of its initialisation (in-game colours,
// default avatar animations, avatar effects); the UI and avatar folders install them, else no-ops.
#include <functional>

#include "engine/tasks.hpp"

namespace Lumaville {

class PlayerAssetHooks {
 public:
  using Loader = std::function<lv::engine::Task<void>()>;
  struct Hooks {
    // InGameColorConst.LoadData.
    Loader LoadInGameColors;
    // DefaultAnimation.InitDataAsync.
    Loader InitDefaultAnimations;
    // AvatarVfxConst.LoadData.
    Loader LoadAvatarVfx;
  };

  // Installs the loaders; an empty one keeps its default. Main thread.
  static void Install(Hooks hooks);
  static void ResetForTests();

  // Each runs its loader (an error of the loader fails the task) or completes at once. Main thread.
  static lv::engine::Task<void> LoadInGameColors();
  static lv::engine::Task<void> InitDefaultAnimations();
  static lv::engine::Task<void> LoadAvatarVfx();
};

}  // namespace Lumaville
