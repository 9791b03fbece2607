#pragma once
// The client's screens are designed on the 1920 x 1080 reference canvas. On a screen of another
// shape a screen-space canvas is scaled so that the whole reference fits on it: a 4:3 screen gets a
// taller canvas, a 19.5:9 one a wider canvas, and the widgets anchored to an edge or a corner keep
// to it while those in the middle keep their places about it.
#include "engine/math.hpp"

namespace lv::engine {
class GameObject;
}  // namespace lv::engine

namespace Lumaville::setting_page {

inline constexpr lv::engine::Vector2 kReferenceCanvas{1920, 1080};

// Gives the canvas on `canvasRoot` the screen fitting (a canvas nested in another follows its root).
void FitToScreen(lv::engine::GameObject* canvasRoot);

}  // namespace Lumaville::setting_page
