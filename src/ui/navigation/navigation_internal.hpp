#pragma once
// What the navigator's panel and scene bases share.
#include <string>
#include <string_view>
#include <utility>

#include "data/sfx_data.hpp"

namespace Lumaville::navigation_internal {

// The sound effect through the registered sound feature.
void PlaySfx(SfxEnum sfx);
// The main scene is in a minigame or working: opening a screen sends no main-scene message.
bool IsMainGameBusy();

// Registers fn under the key of a registry by name; an empty fn removes the key.
template <class Map, class Fn>
void PutOrErase(Map& map, std::string_view key, Fn fn) {
  if (!fn) {
    if (auto it = map.find(key); it != map.end()) map.erase(it);
    return;
  }
  map.insert_or_assign(std::string(key), std::move(fn));
}

}  // namespace Lumaville::navigation_internal
