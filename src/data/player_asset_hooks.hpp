#pragma once
// What the player tables of the game database await from the content above data: the in-game
// colours (loaded from content once, before any screen reads a colour) and the avatar effect data
// (after the avatar animation table). The composition root
// installs the loader at start-up on the main thread.
#include <functional>

#include "engine/tasks.hpp"

namespace Lumaville {

class SlotList;

class PlayerAssetHooks {
 public:
  // Loads the colours; its failure fails the task. Main thread.
  using Loader = std::function<lv::engine::Task<void>()>;

  // An empty function restores the default: nothing is loaded and the task completes at once.
  static void SetInGameColorLoader(Loader loader);
  static bool HasInGameColorLoader();

  // What the player tables await.
  static lv::engine::Task<void> LoadInGameColors();

  // The avatar effect data; the same defaults.
  static void SetAvatarVfxLoader(Loader loader);
  static bool HasAvatarVfxLoader();
  static lv::engine::Task<void> LoadAvatarVfx();

  static void ResetForTests();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
};

}  // namespace Lumaville
