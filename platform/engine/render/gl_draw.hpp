#pragma once
// GlDraw: the GPU's side of the scene and the frame, over OpenGL ES 3 in a GlContext. It keeps
// off-screen targets (a colour texture and a depth buffer each; the screen's frame is one of
// them, kept top row first in the surface's byte order so that it is read back as it stands), the
// textures of the pictures drawn (filtered and mipmapped, or filtered from their full size alone
// for a draw that asks; uploaded again when their version changes, forgotten after a few frames
// unused) and one program: vertices placed by a model matrix and, for figures, by their bones'
// matrices; colour times texture; light from each face's slope (its normal turned into the
// world), taken once a face; blended or depth-written. Main thread, the context current.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.hpp"

namespace lv::engine::render {

class GlContext;

// One vertex: position (model units), texture coordinates, colour, the bone that places it (the
// bones' list of the draw; ignored without bones) and the normal of its face (model units; what a
// lit draw's light follows: the three vertices of a face carry the same one).
struct GlVertex {
  float x = 0, y = 0, z = 0;
  float u = 0, v = 0;
  float r = 1, g = 1, b = 1, a = 1;
  float bone = 0;
  float nx = 0, ny = 0, nz = 0;
};

// A picture to draw with: `key` names it from frame to frame and `version` tells when its pixels
// changed; width x height colours (straight RGBA) bottom row first.
struct GlPicture {
  const void* key = nullptr;
  long long version = 0;
  int width = 0;
  int height = 0;
  const Color32* pixels = nullptr;
};

// A bone's place as a 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct GlBone {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

// A 4 x 4 matrix, column by column (as GL reads it).
struct GlMatrix {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
  float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
  GlMatrix operator*(const GlMatrix& o) const;
  // Translation, then rotation, then scale (as an object's transform places its points).
  static GlMatrix Place(Vector3 position, const Quaternion& rotation, Vector3 scale);
};

// How one draw colours its pixels.
struct GlDrawState {
  GlMatrix model;
  Color tint = Color::white();
  unsigned texture = 0;  // 0: none
  bool lit = false;
  bool blend = false;     // blended over what is there, no depth written
  bool tile = false;      // the checker of something without pixels
  bool alphaCut = false;  // texture pixels below half alpha are not drawn
  bool vertexColors = true;  // false: the vertices' colours are all white (a mesh's)
  bool fullSize = false;     // the texture is filtered from its full size alone, without its mipmaps
  const GlBone* bones = nullptr;
  int boneCount = 0;
};

class GlDraw {
 public:
  // The most bones a draw places on the GPU.
  static constexpr int kMaxBones = 120;
  // A vertex of a textured draw whose `u` is this shows its colour alone, so that shapes without a
  // picture share a draw with the pictured ones around them.
  static constexpr float kNoTexture = -1.0e6f;

  explicit GlDraw(GlContext& context);
  ~GlDraw();
  GlDraw(const GlDraw&) = delete;
  GlDraw& operator=(const GlDraw&) = delete;

  // False when the program could not be built (the reason logged): nothing draws then.
  bool ok() const;
  GlContext& context() const;

  // Draws from now on into the target of `key` (made or resized to width x height). Key null is
  // the screen's frame.
  void BeginTarget(const void* key, int width, int height);
  // Fills the target's colour with pixels (straight RGBA, bottom row first), width x height.
  void LoadTarget(const Color32* pixels);
  // The part of the target drawn into, in its pixels from the bottom left.
  void SetViewport(int x, int y, int width, int height);
  // Over the viewport: the colour (blended over what is there when not opaque); the depth.
  void ClearColor(Color color);
  void ClearDepth();
  // The camera's projection times its view, and the direction towards the light (world).
  void SetCamera(const GlMatrix& viewProjection, Vector3 towardsLight);

  // The texture of the picture, uploaded when new or its version changed. 0 without pixels.
  unsigned TextureOf(const GlPicture& picture);
  // Triangles: three vertices each.
  void Draw(const GlVertex* vertices, std::size_t count, const GlDrawState& state);

  // The target's pixels as 0xAARRGGBB words, top row first, `stride` bytes a row.
  void ReadArgb(std::uint8_t* out, int stride);
  // The target's pixels as straight RGBA, bottom row first.
  void ReadColors(std::vector<Color32>& out);
  // Ends a frame: textures unused for a few frames go.
  void EndFrame();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lv::engine::render
