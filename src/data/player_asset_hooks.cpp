#include "data/player_asset_hooks.hpp"

#include <utility>

namespace Lumaville {

namespace {

PlayerAssetHooks::Hooks& State() {
  static PlayerAssetHooks::Hooks hooks;
  return hooks;
}

// A loader that throws before it returns its task fails the task all the same.
lv::engine::Task<void> RunOrComplete(PlayerAssetHooks::Loader loader) {
  if (!loader) co_return;
  co_await loader();
}

}  // namespace

void PlayerAssetHooks::Install(Hooks hooks) {
  Hooks& state = State();
  if (hooks.LoadInGameColors) state.LoadInGameColors = std::move(hooks.LoadInGameColors);
  if (hooks.InitDefaultAnimations) state.InitDefaultAnimations = std::move(hooks.InitDefaultAnimations);
  if (hooks.LoadAvatarVfx) state.LoadAvatarVfx = std::move(hooks.LoadAvatarVfx);
}

void PlayerAssetHooks::ResetForTests() { State() = Hooks{}; }

lv::engine::Task<void> PlayerAssetHooks::LoadInGameColors() { return RunOrComplete(State().LoadInGameColors); }
lv::engine::Task<void> PlayerAssetHooks::InitDefaultAnimations() {
  return RunOrComplete(State().InitDefaultAnimations);
}
lv::engine::Task<void> PlayerAssetHooks::LoadAvatarVfx() { return RunOrComplete(State().LoadAvatarVfx); }

}  // namespace Lumaville
