#pragma once
// The HUD's one way to show and hide a part: an object, or the object of a component, touched
// only when its state differs; a missing part is skipped.
#include "engine/shown.hpp"

namespace Lumaville::hud {

using lv::engine::SetShown;

}  // namespace Lumaville::hud
