#pragma once
// CanvasRenderer: draws the widgets of the loaded scenes into a picture. Every canvas that sorts on
// its own (a root canvas, or a nested one with overrideSorting) is drawn in the order the pointer
// sees them reversed (canvases with a camera first, then by sorting layer, order and hierarchy),
// each canvas's objects parent first, in hierarchy order. Images show their sprites' pixels (from
// the picture source; a sprite without pixels is a tinted rectangle with its name), raw images
// their textures (by name, or a render target's or picture's pixels as they are now), texts are
// shaped and broken into lines by Pango with their size, style, colour, alignment, line spacing, rich text and overflow; masks and rect masks clip what lies below
// them, canvas groups fade it, and the renderer tint of the selectables (their interactable look)
// and of the toggles' graphics is applied. Drawing reads the widgets and never changes them: it
// runs no UI pass and builds no mesh, so the picture is what the last frame laid out.
//
// The picture covers the canvases' screen (Canvas::ScreenSize()), scaled to the size asked for.
// Beneath every canvas lies what the cameras see (SceneRenderer: first into the cameras' render
// targets, then the screen's cameras) on opaque black. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/bytes.hpp"
#include "engine/math.hpp"

namespace lv::engine::render {

class GlContext;
class SceneRenderer;

// A picture by name: width x height colours, rows from the bottom up (as textures keep them).
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Color32> rgba;
};

// Gives the pixels of a sprite or texture name, or null when the name has none. The pointer stays
// valid while the renderer draws one frame.
using PictureSource = std::function<const Picture*(const std::string& name)>;

// One drawn frame: straight (not premultiplied) RGBA, the top row first.
struct Frame {
  int width = 0;
  int height = 0;
  Bytes rgba;

  Color32 At(int x, int y) const;  // x from the left, y from the top
  Bytes EncodePng() const;
};

class CanvasRenderer {
 public:
  CanvasRenderer();
  ~CanvasRenderer();
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;

  // The source of the pictures of names, for the widgets and for the scene's sprites.
  void SetPictureSource(PictureSource source);
  // The scene beneath the canvases.
  SceneRenderer& scene();
  // Draws the scene on the GPU in the context from now on (SceneRenderer::UseGpu): its frame is
  // read back into the drawing surface and the canvases (Cairo and Pango) drawn over it there. A
  // window with a GL context uploads the finished frame and shows it from the GPU. Without a
  // context (null, or one that cannot draw: false, logged) the scene draws nothing and the
  // canvases are drawn over opaque black.
  bool UseGpu(GlContext* context);
  // Forgets the pictures made from the source (after the content behind the names changed).
  void ClearPictureCache();

  // Draws a frame of width x height pixels (1..16384 each; std::invalid_argument otherwise).
  void Draw(int width, int height);
  // The last frame drawn, as straight RGBA.
  Frame ReadFrame() const;
  // Draws a frame of width x height and gives it as a texture keeps its pixels (rows from the
  // bottom up): the screen's frames for ScreenCapture. False, nothing drawn, for a size out of range.
  bool DrawTexturePixels(int width, int height, std::vector<Color32>& pixels);
  // The last frame in the drawing surface's own layout: 32-bit pixels 0xAARRGGBB in the machine's
  // byte order (premultiplied; the frame is opaque), `stride` bytes a row, the top row first.
  const std::uint8_t* SurfaceData() const;
  int SurfaceStride() const;
  int width() const;
  int height() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lv::engine::render
