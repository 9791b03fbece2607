#pragma once
// The asset loaders that the player container runs at the end of its initialisation (the in-game
// colours, the avatars' default animations, the avatar visual effects), so that they are ready when
// the game database reports itself loaded. The UI and avatar folders install them at start-up;
// until then each completes at once.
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
