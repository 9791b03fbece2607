#pragma once
// What the navigator's panel and scene bases share.
#include "data/sfx_data.hpp"

namespace Lumaville::navigation_internal {

// The sound effect through the registered sound feature.
void PlaySfx(SfxEnum sfx);
// The main scene is in a minigame or working: opening a screen sends no main-scene message.
bool IsMainGameBusy();

}  // namespace Lumaville::navigation_internal
