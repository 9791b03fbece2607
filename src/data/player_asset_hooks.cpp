#include "data/player_asset_hooks.hpp"

#include <utility>

namespace Lumaville {
namespace {

PlayerAssetHooks::Loader& ColorLoader() {
  static PlayerAssetHooks::Loader loader;
  return loader;
}

lv::engine::Task<void> Nothing() { co_return; }

}  // namespace

void PlayerAssetHooks::SetInGameColorLoader(Loader loader) { ColorLoader() = std::move(loader); }

bool PlayerAssetHooks::HasInGameColorLoader() { return static_cast<bool>(ColorLoader()); }

lv::engine::Task<void> PlayerAssetHooks::LoadInGameColors() {
  if (!ColorLoader()) return Nothing();
  return ColorLoader()();
}

void PlayerAssetHooks::ResetForTests() { ColorLoader() = nullptr; }

}  // namespace Lumaville
