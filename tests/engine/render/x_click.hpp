#pragma once
// A person's click on a window, as the X server delivers it: the pointer moved to the window point
// (x, y from the upper-left corner), then the left button pressed and released there. Apart from
// the tests that use it because the window system's headers define macros that clash with the
// engine's names.
#include <string>

namespace lv::test {

// False when the display cannot be reached. Button 1 is the left button; 4 and 5 turn the wheel
// up and down one click.
bool ClickInWindow(const std::string& display, unsigned long window, int x, int y, unsigned button = 1);

// The colour the X server shows at the window point (x, y from the upper-left corner), as
// 0xRRGGBB; -1 when the display or the window cannot be read.
long WindowPixel(const std::string& display, unsigned long window, int x, int y);

}  // namespace lv::test
