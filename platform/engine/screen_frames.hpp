#pragma once
// The frames a view draws, for the captures of the screen: while a frame source is set,
// ScreenCapture's frame buffer is the frame the source draws (a screenshot of the screen as it is
// now); without one (headless) it stays Screen::width() x Screen::height() pixels of opaque black.
// A source that cannot draw, or gives pixels of another count, leaves the black frame, with an
// error line. Main thread.
#include <functional>
#include <vector>

#include "engine/math.hpp"

namespace lv::engine {

// Draws the screen as it is now at width x height into `pixels` (width x height colours, rows from
// the bottom up, as textures keep them); false when it cannot.
using ScreenFrameSource = std::function<bool(int width, int height, std::vector<Color32>& pixels)>;

// The view's frames from now on; null: the headless frame buffer again.
void SetScreenFrameSource(ScreenFrameSource source);

}  // namespace lv::engine
