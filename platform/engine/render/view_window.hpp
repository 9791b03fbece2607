#pragma once
// ViewWindow: a window on the desktop (SDL2) that shows the frames a CanvasRenderer draws and
// turns the person's input into the engine's: pointer presses, drags and releases of the left
// button (or a finger) go through InputDriver to Input and the current EventSystem as finger 0 in
// screen pixels (y upwards), the wheel to Input::mouseScrollDelta, typed text,
// backspace and return go to the selected input field, and closing the window asks the
// application to quit. The window is as large as the frames it shows where the display holds
// them, else as large as fits at the frame's shape; several windows tile the display in rows and
// columns, each in its own cell. It may be resized, and the frame is then scaled into it with the
// pointer mapped back. Main thread.
#include <memory>
#include <string>

namespace lv::engine::render {

class CanvasRenderer;
class GlContext;

// A window's place on the display, in the display's pixels.
struct WindowBounds {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowBounds&) const = default;
};

// Which of `count` windows on the display this one is (from 0).
struct WindowTile {
  int index = 0;
  int count = 1;
};

class ViewWindow {
 public:
  // Opens a window for frames of width x height, in the cell of `tile` on the display. Null, with
  // the reason in *reason, when there is no display (or the video system cannot start).
  static std::unique_ptr<ViewWindow> Open(const std::string& title, int width, int height, std::string* reason,
                                          WindowTile tile = {});
  // The place of the window of `tile` for frames of frameWidth x frameHeight on a display whose
  // usable area is `usable`: the area cut into the fewest columns, then rows, that hold `count`
  // cells; the window at the frame's shape, as large as its cell holds but never above the
  // frame's size, centred in its cell.
  static WindowBounds Fit(int frameWidth, int frameHeight, WindowBounds usable, WindowTile tile);
  // Where the window stands now.
  WindowBounds Bounds() const;
  ~ViewWindow();
  ViewWindow(const ViewWindow&) = delete;
  ViewWindow& operator=(const ViewWindow&) = delete;

  // Shows the renderer's last frame (its size becomes the window's logical size): through the
  // window's GL context when it has one (the finished frame uploaded and scaled in on the GPU),
  // else copied by SDL's software renderer.
  void Present(const CanvasRenderer& renderer);
  // The window's OpenGL ES 3 context, null when it has none: the renderer draws its scene in it
  // (CanvasRenderer::UseGpu).
  GlContext* Gpu() const;
  // Hands the input that arrived since the last call to the engine. False once the window was
  // closed.
  bool PumpEvents();
  bool closed() const { return closed_; }
  // The native window's handle for the desktop's own tools (an X11 window id; 0 elsewhere).
  unsigned long NativeHandle() const;

 private:
  struct Impl;
  explicit ViewWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  bool closed_ = false;
};

}  // namespace lv::engine::render
