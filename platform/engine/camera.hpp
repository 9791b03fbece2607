#pragma once
// Camera: the component through which the world is seen. The headless engine draws nothing, but a
// camera keeps everything the game sets and reads (projection, viewport, culling mask, depth,
// clear flags, target texture, the stack of overlay cameras drawn over a base camera) and converts
// points between world, viewport and screen space exactly as a renderer would, so input, aiming and
// layout code work. Camera::main() is the first enabled camera whose object is tagged "MainCamera".
//
// Spaces: a camera looks along its transform's forward axis (+z), with its up axis as up. Viewport
// space runs from (0, 0) at the lower-left to (1, 1) at the upper-right of the camera's viewport;
// screen space is in pixels from the lower-left of the screen (or of the target texture); the z of
// a viewport or screen point is the distance in front of the camera along its forward axis.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/component.hpp"
#include "engine/layer_mask.hpp"
#include "engine/math.hpp"
#include "engine/ray.hpp"
#include "engine/texture.hpp"

namespace lv::engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
// A base camera draws its own picture; an overlay camera draws over a base camera's picture when it
// is in that camera's stack.
enum class CameraRenderType { Base = 0, Overlay = 1 };

class Camera;

// The overlay cameras a base camera draws over its picture, in drawing order (0 first). Destroyed
// cameras drop out of the stack by themselves. A camera may appear more than once.
class CameraStack {
 public:
  int Count() const;
  // Throws std::out_of_range for an index outside [0, Count).
  Camera* At(int index) const;
  std::vector<Camera*> cameras() const;
  bool Contains(const Camera* camera) const;

  // Null cameras are ignored.
  void Add(Camera* camera);
  // Inserts at index 0..Count (Count appends); throws std::out_of_range for another index, as a
  // list insert does.
  void Insert(int index, Camera* camera);
  // Removes the first occurrence; false when the camera is not in the stack.
  bool Remove(const Camera* camera);
  void Clear() { items_.clear(); }

 private:
  void Prune() const;
  mutable std::vector<Ref<Camera>> items_;
};

class Camera : public Cloneable<Camera> {
 public:
  Camera() = default;
  Camera(const Camera&) = default;  // the copy of Instantiate; the copy is in no registry yet

  // The first enabled camera (in the order cameras were enabled) on an active object tagged
  // "MainCamera" (Tags::MainCamera); null when there is none.
  static Camera* main();
  // Every enabled camera on an active object, in the order they were enabled.
  static std::vector<Camera*> allCameras();
  static int allCamerasCount();

  // Projection. Perspective by default (field of view 60 degrees, vertical); orthographicSize is
  // half the viewport's height in world units (5 by default).
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool value) { orthographic_ = value; }
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float value) { orthographicSize_ = value; }
  // Clamped to 1e-5..179 degrees.
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);
  float nearClipPlane() const { return nearClipPlane_; }
  void SetNearClipPlane(float value) { nearClipPlane_ = value; }
  float farClipPlane() const { return farClipPlane_; }
  void SetFarClipPlane(float value) { farClipPlane_ = value; }
  // Width over height of the viewport in pixels, unless set; ResetAspect goes back to that.
  float aspect() const;
  void SetAspect(float value);
  void ResetAspect() { aspectSet_ = false; }

  // The viewport in normalised coordinates of the screen or target texture ((0, 0, 1, 1) by
  // default; each edge clamped to 0..1 on use), and in pixels.
  Rect rect() const { return rect_; }
  void SetRect(Rect value) { rect_ = value; }
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  // Bit i set: objects on layer i are drawn. Everything (-1) by default.
  std::int32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(std::int32_t mask) { cullingMask_ = mask; }
  // Drawing order among cameras: lower first.
  float depth() const { return depth_; }
  void SetDepth(float value) { depth_ = value; }
  // Skybox by default; the background colour is clear black unless set.
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags value) { clearFlags_ = value; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color value) { backgroundColor_ = value; }

  // Where the camera draws: a render texture, or the screen when null. The pixel size of the
  // viewport follows it.
  const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }

  CameraRenderType renderType() const { return renderType_; }
  void SetRenderType(CameraRenderType value) { renderType_ = value; }
  // The overlay cameras drawn over this camera's picture.
  CameraStack& cameraStack() { return stack_; }
  const CameraStack& cameraStack() const { return stack_; }

  // Draws one frame now. Headless: a camera with a target texture that clears to a colour (Skybox
  // or SolidColor) fills the target with its background colour; Depth and Nothing leave the
  // target's pixels as they are. Every call is counted.
  // A target that is a temporary handed back to the pool is not drawn into. With a picture drawer
  // installed (SetPictureDrawer: the view's scene renderer), the camera's picture is then drawn
  // over the clear.
  void Render();
  int renderCount() const { return renderCount_; }
  using PictureDrawer = std::function<void(const Camera&)>;
  static void SetPictureDrawer(PictureDrawer drawer);

  // Conversions (see the header's note on spaces). The transform's position and rotation place
  // the camera; its scale is not used. A point on the camera's plane (z = 0) of a perspective
  // camera projects as if it were 1e-6 in front.
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // A ray from the near plane through the point: along the camera's forward axis for an
  // orthographic camera, away from the camera's position for a perspective one. The z of the
  // point is ignored.
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Half the viewport's width and height in world units at distance z in front of the camera.
  Vector2 HalfExtents(float z) const;

  bool orthographic_ = false;
  float orthographicSize_ = 5;
  float fieldOfView_ = 60;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000;
  float aspect_ = 1;
  bool aspectSet_ = false;
  Rect rect_{0, 0, 1, 1};
  std::int32_t cullingMask_ = -1;
  float depth_ = 0;
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color backgroundColor_ = Color::clear();
  std::shared_ptr<RenderTexture> targetTexture_;
  CameraRenderType renderType_ = CameraRenderType::Base;
  CameraStack stack_;
  int renderCount_ = 0;
};

}  // namespace lv::engine
