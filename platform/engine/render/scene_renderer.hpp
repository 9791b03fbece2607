#pragma once
// SceneRenderer: draws what the cameras see. A small software rasteriser of the engine's own, with
// a depth buffer: every enabled renderer on an active object whose layer is in the camera's culling
// mask and whose box lies in the camera's view, placed by its transform and seen through the
// camera's projection (perspective or orthographic, field of view, clip planes, viewport), clipped
// at the near and far planes and at the viewport's edges.
//
// - Meshes (a MeshFilter's mesh drawn by a MeshRenderer, a SkinnedMeshRenderer's own mesh) are
//   flat-shaded, one light from above: each triangle in its material's colour ("_BaseColor", else
//   "_Color") times its texture ("_MainTex", else "_BaseMap") when the texture has pixels to read.
//   Unlit and sprite shaders take no light. Triangles are seen from both sides.
// - Sprites (SpriteRenderer) are quads of their drawn size around their pivot, in the object's
//   plane, with the sprite's pixels times the renderer's colour, flipped as asked.
// - Skeletons (SkeletonAnimation, drawn by the object's MeshRenderer; a SkeletonPartsRenderer's
//   part of one) stand in the plane facing the camera at their object's place, sized by its scale
//   (a flat figure turns to whoever looks at it; its own rotation is not drawn), and show their
//   visible slots in draw order: each region attachment a rectangle of its own offset, rotation
//   and scale, its width and height in pixels at kAttachmentPixelsPerUnit, on its bone as posed
//   (the bone's world transform: turns and scales composed along the bone chain); each mesh
//   attachment its triangles on its bone the same way. Their colour is the slot's times the
//   attachment's, times the region's pixels when it has some.
// - Opaque meshes are drawn first; then everything with transparency (sprites, skeletons, meshes
//   whose colour is not opaque) by sorting layer, sorting order and distance, far to near, blended
//   over what is there and hidden by what stands in front of it.
//
// A sprite whose texture has no pixels shows the picture the picture source gives for its name
// (the content's icon of that name, as the canvases show it), when it gives one. A mesh without
// triangles, a texture or sprite without pixels otherwise draws as a tile in its tint (a checker of
// two shades) and is logged once; a mesh's texture whose pixels are all clear (a picture of its
// size only, as a bundle's texture record gives, never painted) counts as one without pixels. A camera whose view is
// empty, or a renderer no camera sees, costs nothing beyond its box test. Drawing reads the scene and never changes it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lv::engine {
class Camera;
}

namespace lv::engine::render {

class GlContext;
class GlDraw;
struct Picture;

// What the last frame drew (for tests and the benchmark).
struct SceneStats {
  int cameras = 0;
  int renderersDrawn = 0;
  int renderersCulled = 0;
  int trianglesDrawn = 0;
  // Draw calls on the GPU (0 on the CPU): a run of blended sprites and figures sharing a picture
  // is one.
  int gpuDraws = 0;
};

class SceneRenderer {
 public:
  // Region attachments of skeletons keep their size in pixels of their pictures.
  static constexpr float kAttachmentPixelsPerUnit = 100;

  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // The pictures of sprite names (the canvas renderer's picture source): a pointer it gives stays
  // valid while one frame is drawn. Null: none.
  void SetPictureSource(std::function<const Picture*(const std::string& name)> source);

  // Draws the cameras that draw to the screen (enabled base cameras without a target texture, on
  // active objects, lowest depth first, each followed by its overlay stack) into a picture of
  // width x height 32-bit pixels 0xAARRGGBB (premultiplied and opaque: the layout of the canvas
  // renderer's surface), `stride` bytes a row, the top row first. The screen's size maps onto the
  // picture. What no camera clears is left as it is (on the GPU: opaque black; the frame drawn
  // there is read back into the pixels). A camera whose picture a later one covers
  // wholly (its whole viewport cleared to an opaque colour) is not drawn: nothing of it would show.
  void DrawScreen(std::uint8_t* pixels, int stride, int width, int height);
  // Whether the last DrawScreen left the camera out, beneath a camera that covers the whole screen
  // (its overlay stack too): what it would show, world-space canvases included, does not show.
  bool Hides(const Camera* camera) const;
  // Draws the camera's picture into its target texture over what the target holds (the camera's
  // clear has run). False and no change when it has no target, or the target is a temporary that
  // was handed back to the pool.
  bool DrawToTarget(const Camera& camera);
  // Every enabled camera with a live target texture draws into it (what a frame of a real engine
  // does before the canvases show those targets).
  void DrawTargets();

  // Draws on the GPU in the context from now on (its pictures the same as on the CPU but for the
  // textures' filtering and mip levels, the light taken per pixel, and figures' bones placed
  // within their parents'); null draws on the CPU again. False, drawing on the CPU, when the
  // context cannot draw (logged).
  bool UseGpu(GlContext* context);
  // The GPU's side while the scene draws there, else null.
  GlDraw* gpu() const;

  // Makes Camera::Render() draw through this renderer until the renderer is destroyed or another
  // one is installed; null uninstalls.
  static void InstallForCameras(SceneRenderer* renderer);

  const SceneStats& stats() const;

 private:
  std::vector<Camera*> ScreenCameras();
  // The screen's cameras into the GPU's frame of width x height, over opaque black.
  void DrawScreenOnGpu(int width, int height);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lv::engine::render
