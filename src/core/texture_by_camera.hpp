#pragma once
// TextureByCamera: the one off-screen camera that renders a hidden picture object into a render
// target (the photo mode's framed picture, the avatar save panel's picture). The camera is made on
// first need and kept; each call takes a new temporary target, and the target taken before goes
// back to the pool then, so captures never pile up targets. Main thread.
#include <memory>

#include "engine/math.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class Camera;
class GameObject;
class RenderTexture;
}  // namespace lv::engine

namespace Lumaville {

class TextureByCamera {
 public:
  TextureByCamera() = delete;

  static constexpr const char* kCameraObjectName = "checkContinuousCameara";
  static constexpr lv::engine::Vector3 kCameraPosition{0, -9999, 0};
  static constexpr float kCameraDepth = -10;
  static constexpr int kDepthBits = 32;

  // Sets the camera up over the object: a new width x height target (32-bit depth) becomes the
  // camera's, the camera at (0, -9999, 0), depth -10, orthographic with the size, clearing only
  // depth; the object under the camera at the offset, scale 1, no rotation. Null for a null object
  // or a size the engine refuses (an error line).
  static lv::engine::Camera* GetRenderObjectContinuous(lv::engine::GameObject* gameObject, float orthographicSize,
                                                       lv::engine::Vector3 cameraOffset, int width, int height);

  // The camera (null before the first call or once its object is gone) and its current target.
  static lv::engine::Camera* ContinuousCamera();
  static const std::shared_ptr<lv::engine::RenderTexture>& CurrentRenderTexture();

  // Gives the current target back to the pool; the camera keeps none. Safe to call again.
  static void ReleaseRenderTexture();

  static void ResetForTests();
};

}  // namespace Lumaville
