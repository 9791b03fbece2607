/*
 * Holds two process-wide loaders, one for the in-game colours and one for the avatar effect data,
 * and runs them on request. A setter stores a function, the matching Load call starts it and hands
 * back its task, and PlayerDataContainer::InitAsync awaits both. With no loader set, Load gives a
 * task that does nothing, so awaiting it needs no check first.
 */
#include "data/player_asset_hooks.hpp"

#include "core/slot_list.hpp"

#include <utility>

namespace Lumaville {
namespace {

PlayerAssetHooks::Loader& ColorLoader() {
  static PlayerAssetHooks::Loader loader;
  return loader;
}

PlayerAssetHooks::Loader& VfxLoader() {
  static PlayerAssetHooks::Loader loader;
  return loader;
}

// Stands in for an absent loader, because calling an empty std::function would throw.
lv::engine::Task<void> Nothing() { co_return; }

}  // namespace

void PlayerAssetHooks::SetInGameColorLoader(Loader loader) { ColorLoader() = std::move(loader); }

bool PlayerAssetHooks::HasInGameColorLoader() { return static_cast<bool>(ColorLoader()); }

// The loader's own task is returned, so its failure reaches whoever awaits it. No result is kept
// here: a second call runs the loader again.
lv::engine::Task<void> PlayerAssetHooks::LoadInGameColors() {
  if (!ColorLoader()) return Nothing();
  return ColorLoader()();
}

void PlayerAssetHooks::SetAvatarVfxLoader(Loader loader) { VfxLoader() = std::move(loader); }

bool PlayerAssetHooks::HasAvatarVfxLoader() { return static_cast<bool>(VfxLoader()); }

lv::engine::Task<void> PlayerAssetHooks::LoadAvatarVfx() {
  if (!VfxLoader()) return Nothing();
  return VfxLoader()();
}

void PlayerAssetHooks::ResetForTests() {
  ColorLoader() = nullptr;
  VfxLoader() = nullptr;
}

void PlayerAssetHooks::AddSlots(SlotList& list) {
  list.Add("`PlayerAssetHooks` in-game colours", "data",
           "`PlayerAssetHooks::SetInGameColorLoader(&LoadInGameColors);` (`InGameColorConst::LoadData` while a "
           "content system runs; without one a warning and no colours)",
           &HasInGameColorLoader, [] { SetInGameColorLoader(nullptr); });
  list.Add("`PlayerAssetHooks` avatar effect data", "data",
           "`PlayerAssetHooks::SetAvatarVfxLoader(&LoadAvatarVfx);` (`AvatarVfxConst::LoadData` of the content assets "
           "\"AvatarVfx\" and \"AvatarUIVfx\" while a content system runs; without one a warning and no effects)",
           &HasAvatarVfxLoader, [] { SetAvatarVfxLoader(nullptr); });
}

}  // namespace Lumaville
