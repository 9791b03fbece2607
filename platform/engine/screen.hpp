#pragma once
// The device's screen as the game reads it: size in pixels, safe area, orientation, sleep time-out,
// refresh rate and density. The headless client has no display, so every value is a setting (a
// 1920 x 1080 landscape screen by default) that the host or a test changes; a size change is
// raised as an event, as a window resize or a rotation would be.
#include <cstdint>

#include "base/event.hpp"
#include "engine/math.hpp"

namespace lv::engine {

enum class ScreenOrientation {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
};

// Values of Screen::sleepTimeout besides a number of seconds.
struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 60;  // hertz
};

class Screen {
 public:
  Screen() = delete;

  static int width();
  static int height();
  // Sets the size in pixels (each at least 1; smaller values are raised to 1 with a warning) and
  // raises sizeChanged when it differs. The safe area keeps its distances from the edges.
  static void SetResolution(int width, int height);

  // The part of the screen not covered by notches and rounded corners, in pixels from the
  // lower-left corner; the whole screen unless set. Setting keeps the distances from the four
  // edges, so a later size change moves the area with the edges. A rectangle reaching outside the
  // screen is clipped to it.
  static Rect safeArea();
  static void SetSafeArea(Rect area);

  // The current orientation. Setting a landscape orientation on a screen taller than wide (or a
  // portrait one on a wider screen) turns the screen: width and height swap, the safe area turns
  // with it, and sizeChanged is raised. AutoRotation keeps the current shape.
  static ScreenOrientation orientation();
  static void SetOrientation(ScreenOrientation value);

  // Seconds of inactivity before the display dims, or a SleepTimeout value (SystemSetting at start).
  static int sleepTimeout();
  static void SetSleepTimeout(int value);

  // The display mode: the screen size and the refresh rate in hertz (60 by default; at least 1).
  static Resolution currentResolution();
  static void SetRefreshRate(int hertz);

  // Dots per inch (96 by default).
  static float dpi();
  static void SetDpi(float value);

  // Raised with the new width and height after the size changed.
  static Event<int, int>& sizeChanged();

  // Back to the defaults; handlers of sizeChanged are kept (tests).
  static void ResetForTests();
};

}  // namespace lv::engine
