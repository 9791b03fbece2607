#pragma once
// RenderPhotoCameraMode: the photo mode's capture. At the end of the frame (so that the picture
// holds the finished frame without the hidden controls) the screen becomes a sprite on a new
// picture object far outside the world, and the off-screen camera frames that picture and its
// border exactly in height. The picture object of an earlier capture goes when a new one is taken.
// Main thread.
#include <functional>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "core/photo_sprite.hpp"
#include "world/photo/render_object.hpp"

namespace lv::engine {
class Camera;
class RectTransform;
}  // namespace lv::engine

namespace Lumaville {

class RenderPhotoCameraMode {
 public:
  // Where the picture object is made: far outside the world.
  static constexpr lv::engine::Vector3 kRenderObjectPosition{1000, 1000, 1000};
  static constexpr lv::engine::Vector3 kCameraOffset{0, 0, 1};
  static constexpr float kSpritePixelsPerUnit = 100;

  using CaptureComplete = std::function<void(lv::engine::Camera* camera)>;

  lv::engine::Ref<RenderObject> renderObject;

  // Starts the capture without waiting: once the frame has ended, GetTexture, then
  // onCapScreenComplete with the off-screen camera. Nothing happens once `owner` is gone; a
  // failure is reported as an unobserved task failure.
  void CaptureScreen(lv::engine::Behaviour* owner, CaptureComplete onCapScreenComplete);
  void RenderPhoto(lv::engine::Behaviour* owner, CaptureComplete onCapScreenComplete) {
    CaptureScreen(owner, std::move(onCapScreenComplete));
  }
  // The screenshot onto a new picture object and the camera over it (null when the engine refuses
  // the size).
  lv::engine::Camera* GetTexture();

  void SetRatio(float ratio);
  void SetFrameSprite(PhotoSprite sprite);
  void SetSticker(PhotoSprite sprite, const lv::engine::RectTransform* rectTransform,
                  const lv::engine::RectTransform* stickerRectTransform);
  // Destroys the picture object when there is one.
  void ClearRenderObject();

 private:
  static lv::engine::Task<void> CaptureAfterFrame(lv::engine::Ref<lv::engine::Behaviour> owner,
                                                  RenderPhotoCameraMode* self, CaptureComplete onCapScreenComplete);
};

}  // namespace Lumaville
