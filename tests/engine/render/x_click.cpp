/*
 * Every call opens its own connection to the display and closes it before returning, so calls
 * share nothing. A click moves the pointer, then sends a press and a release as events; a pixel is
 * read from a one by one image.
 */
#include "engine/render/x_click.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <initializer_list>

namespace lv::test {

bool ClickInWindow(const std::string& display, unsigned long window, int x, int y, unsigned button) {
  Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return false;
  XWarpPointer(d, 0, window, 0, 0, 0, 0, x, y);
  XSync(d, False);
  for (const int type : {ButtonPress, ButtonRelease}) {
    XEvent e{};
    e.xbutton.type = type;
    e.xbutton.display = d;
    e.xbutton.window = window;
    e.xbutton.root = DefaultRootWindow(d);
    e.xbutton.x = x;
    e.xbutton.y = y;
    e.xbutton.button = button;
    e.xbutton.same_screen = True;
    // X reports the button state from just before the event, so only the release of button 1
    // carries its mask.
    e.xbutton.state = type == ButtonRelease && button == Button1 ? Button1Mask : 0;
    XSendEvent(d, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
    XSync(d, False);
  }
  XCloseDisplay(d);
  return true;
}

long WindowPixel(const std::string& display, unsigned long window, int x, int y) {
  Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return -1;
  long colour = -1;
  if (XImage* image = XGetImage(d, window, x, y, 1, 1, AllPlanes, ZPixmap)) {
    // Keeping the low 24 bits makes a read colour never negative, so it cannot be taken for -1.
    colour = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
  }
  XCloseDisplay(d);
  return colour;
}

}  // namespace lv::test
