#pragma once
// SceneRenderer: draws what the cameras see, on the GPU (OpenGL ES 3 through GlDraw, with a depth
// buffer): every enabled renderer on an active object whose layer is in the camera's culling mask
// and whose box lies in the camera's view, placed by its transform and seen through the camera's
// projection (perspective or orthographic, field of view, clip planes, viewport). Without a GPU
// context (UseGpu) it draws nothing, logged once.
//
// - Meshes (a MeshFilter's mesh drawn by a MeshRenderer, a SkinnedMeshRenderer's own mesh) take
//   one light from above, each face from its own slope: its material's colour ("_BaseColor", else
//   "_Color") times its texture ("_MainTex", else "_BaseMap", filtered and mipmapped) when the
//   texture has pixels to read. Unlit and sprite shaders take no light. Triangles are seen from
//   both sides.
// - Sprites (SpriteRenderer) are quads of their drawn size around their pivot, in the object's
//   plane, with the sprite's pixels times the renderer's colour, flipped as asked.
// - Skeletons (SkeletonAnimation, drawn by the object's MeshRenderer; a SkeletonPartsRenderer's
//   part of one) stand in the plane facing the camera at their object's place, sized by its scale
//   (a flat figure turns to whoever looks at it; its own rotation is not drawn), and show their
//   visible slots in draw order: each region attachment a rectangle of its own offset, rotation
//   and scale, its width and height in pixels at kAttachmentPixelsPerUnit, on its bone as posed
//   (each bone's translation, rotation and scale within its parent's); each mesh attachment its
//   triangles on its bone the same way. Their colour is the slot's times the attachment's, times
//   the region's pixels when it has some.
// - Opaque meshes are drawn first; then everything with transparency (sprites, skeletons, meshes
//   whose colour is not opaque) by sorting layer, sorting order and distance, far to near, blended
//   over what is there and hidden by what stands in front of it; a run of them sharing a picture
//   is one draw.
//
// A sprite whose texture has no pixels shows the picture the picture source gives for its name
// (the content's icon of that name, as the canvases show it), when it gives one. A mesh without
// triangles, a texture or sprite without pixels otherwise draws as a tile in its tint (a checker of
// two shades) and is logged once; a mesh's texture whose pixels are all clear (a picture of its
// size only, as a bundle's texture record gives, never painted) counts as one without pixels. A
// camera whose view is empty, or a renderer no camera sees, costs nothing beyond its box test.
// Drawing reads the scene and never changes it.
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
  // Draw calls: a run of blended sprites and figures sharing a picture is one.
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
  // active objects, lowest depth first, each followed by its overlay stack) over opaque black and
  // reads the frame back into a picture of width x height 32-bit pixels 0xAARRGGBB (premultiplied
  // and opaque: the layout of the canvas renderer's surface), `stride` bytes a row, the top row
  // first. The screen's size maps onto the picture. A camera whose picture a later one covers
  // wholly (its whole viewport cleared to an opaque colour) is not drawn: nothing of it would
  // show. Without a GPU the pixels are left as they are.
  void DrawScreen(std::uint8_t* pixels, int stride, int width, int height);
  // Whether the last DrawScreen left the camera out, beneath a camera that covers the whole screen
  // (its overlay stack too): what it would show, world-space canvases included, does not show.
  bool Hides(const Camera* camera) const;
  // Draws the camera's picture into its target texture over what the target holds (the camera's
  // clear has run). False and no change when it has no target, the target is a temporary that
  // was handed back to the pool, or there is no GPU.
  bool DrawToTarget(const Camera& camera);
  // Every enabled camera with a live target texture draws into it (what a frame of a real engine
  // does before the canvases show those targets).
  void DrawTargets();

  // Draws on the GPU in the context from now on; null draws nothing again. False, drawing
  // nothing, when the context cannot draw (logged).
  bool UseGpu(GlContext* context);
  // The GPU's side while the scene has one, else null.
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
