/*
 * Keeps the screen's settings in one process-wide record and answers the getters from it, without
 * asking a device. SetResolution and SetOrientation both change the size through Resize, the one
 * place that raises the size event. The safe area is held as four edge distances, not as a
 * rectangle; safeArea rebuilds the rectangle from them and the current size on each call.
 */
#include "engine/screen.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/debug.hpp"

namespace lv::engine {
namespace {

struct ScreenState {
  int width = 1920;
  int height = 1080;
  // Distances of the safe area from the left, right, bottom and top edges.
  float insetLeft = 0, insetRight = 0, insetBottom = 0, insetTop = 0;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  int sleepTimeout = SleepTimeout::SystemSetting;
  int refreshRate = 60;
  float dpi = 96;
};

ScreenState& ScreenData() {
  static ScreenState s;
  return s;
}

// Lives apart from ScreenState, so replacing the whole record in ResetForTests leaves the
// subscribed handlers in place.
Event<int, int>& SizeEvent() {
  static Event<int, int> e;
  return e;
}

bool IsLandscape(ScreenOrientation o) {
  return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}
bool IsPortrait(ScreenOrientation o) {
  return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}

void Resize(int width, int height) {
  ScreenState& s = ScreenData();
  if (s.width == width && s.height == height) return;
  // Both sides are stored before the event goes out, so a handler that reads the size or the safe
  // area gets the new values.
  s.width = width;
  s.height = height;
  SizeEvent().Invoke(width, height);
}

}  // namespace

int Screen::width() { return ScreenData().width; }
int Screen::height() { return ScreenData().height; }

void Screen::SetResolution(int width, int height) {
  if (width < 1 || height < 1) {
    Debug::LogWarning("Screen.SetResolution: a size of " + std::to_string(width) + " x " +
                      std::to_string(height) + " is raised to at least 1 x 1.");
  }
  Resize(std::max(width, 1), std::max(height, 1));
}

Rect Screen::safeArea() {
  const ScreenState& s = ScreenData();
  // The insets stay when the screen shrinks and can then exceed it: 100 left and 120 right on a
  // width of 200 give 0 here, not -20.
  const float w = std::max(0.f, static_cast<float>(s.width) - s.insetLeft - s.insetRight);
  const float h = std::max(0.f, static_cast<float>(s.height) - s.insetBottom - s.insetTop);
  return {std::min(s.insetLeft, static_cast<float>(s.width)),
          std::min(s.insetBottom, static_cast<float>(s.height)), w, h};
}

void Screen::SetSafeArea(Rect area) {
  ScreenState& s = ScreenData();
  const float w = static_cast<float>(s.width);
  const float h = static_cast<float>(s.height);
  const float x0 = Mathf::Clamp(area.xMin(), 0.f, w);
  const float x1 = Mathf::Clamp(area.xMax(), 0.f, w);
  const float y0 = Mathf::Clamp(area.yMin(), 0.f, h);
  const float y1 = Mathf::Clamp(area.yMax(), 0.f, h);
  // On a 1920 wide screen an area from x 100 to 1800 gives the insets 100 and 120; at a width of
  // 1280 the same insets give an area from 100 to 1160.
  s.insetLeft = x0;
  s.insetRight = w - x1;
  s.insetBottom = y0;
  s.insetTop = h - y1;
}

ScreenOrientation Screen::orientation() { return ScreenData().orientation; }

void Screen::SetOrientation(ScreenOrientation value) {
  ScreenState& s = ScreenData();
  if (value == ScreenOrientation::Unknown) {
    Debug::LogWarning("Screen.orientation: Unknown is not an orientation a screen can be set to.");
    return;
  }
  // A square screen does not turn, nor does any screen for AutoRotation, which is neither
  // landscape nor portrait; then only the orientation value changes.
  const bool turn = (IsLandscape(value) && s.height > s.width) || (IsPortrait(value) && s.width > s.height);
  s.orientation = value;
  if (!turn) return;
  // A quarter turn: the left inset becomes the bottom one, and so on around the screen.
  const float l = s.insetLeft, r = s.insetRight, b = s.insetBottom, t = s.insetTop;
  s.insetLeft = t;
  s.insetRight = b;
  s.insetBottom = l;
  s.insetTop = r;
  // Comes last so that handlers find the orientation and the insets already turned. The two sizes
  // are passed by value, so Resize can overwrite the record while swapping them.
  Resize(s.height, s.width);
}

int Screen::sleepTimeout() { return ScreenData().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { ScreenData().sleepTimeout = value; }

Resolution Screen::currentResolution() {
  const ScreenState& s = ScreenData();
  return {s.width, s.height, s.refreshRate};
}

void Screen::SetRefreshRate(int hertz) {
  if (hertz < 1) {
    Debug::LogWarning("Screen: a refresh rate of " + std::to_string(hertz) + " Hz is raised to 1 Hz.");
  }
  ScreenData().refreshRate = std::max(hertz, 1);
}

float Screen::dpi() { return ScreenData().dpi; }
// Zero, negative values and NaN all end up as 0, without a warning.
void Screen::SetDpi(float value) { ScreenData().dpi = value > 0 ? value : 0; }

Event<int, int>& Screen::sizeChanged() { return SizeEvent(); }

// Writes the record directly instead of through Resize, so no size event is raised even when the
// size changes.
void Screen::ResetForTests() { ScreenData() = ScreenState{}; }

}  // namespace lv::engine
