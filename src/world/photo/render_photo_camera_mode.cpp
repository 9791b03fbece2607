/*
 * Turns the current screen into a picture object and gives the caller an off-screen camera framed
 * on it. CaptureScreen starts a task that waits for the frame's end, runs GetTexture and passes
 * its camera to the callback. The methods share renderObject: GetTexture replaces it, and the
 * setters for ratio, frame and sticker act on it and do nothing while there is none.
 */
#include "world/photo/render_photo_camera_mode.hpp"

#include <memory>
#include <utility>

#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"
#include "core/texture_by_camera.hpp"

namespace Lumaville {

void RenderPhotoCameraMode::CaptureScreen(lv::engine::Behaviour* owner, CaptureComplete onCapScreenComplete) {
  CaptureAfterFrame(lv::engine::Ref<lv::engine::Behaviour>(owner), this, std::move(onCapScreenComplete)).Forget();
}

// self is a bare pointer held across the wait, and afterwards only owner is checked, so the owner
// must not outlive this object.
lv::engine::Task<void> RenderPhotoCameraMode::CaptureAfterFrame(lv::engine::Ref<lv::engine::Behaviour> owner,
                                                                RenderPhotoCameraMode* self,
                                                                CaptureComplete onCapScreenComplete) {
  co_await lv::engine::WaitForEndOfFrame();
  // The capture belongs to its owner: once the owner is gone, so is this object.
  if (!owner) co_return;
  lv::engine::Camera* camera = self->GetTexture();
  if (camera != nullptr && onCapScreenComplete) onCapScreenComplete(camera);
}

lv::engine::Camera* RenderPhotoCameraMode::GetTexture() {
  std::shared_ptr<lv::engine::Texture2D> screen = lv::engine::ScreenCapture::CaptureScreenshotAsTexture();
  const int width = screen->width();
  const int height = screen->height();
  auto copy = std::make_shared<lv::engine::Texture2D>(width, height, lv::engine::TextureFormat::RGBA32, false);
  copy->SetPixels32(screen->GetPixels32());
  copy->Apply();
  PhotoSprite sprite = lv::engine::Sprite::Create(
      copy, lv::engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), {0.5f, 0.5f},
      kSpritePixelsPerUnit);
  // The old picture goes before the new one is made at the same position; otherwise the camera
  // could see both.
  ClearRenderObject();
  RenderObject* object = RenderObject::Create(kRenderObjectPosition);
  renderObject = object;
  object->SetPhoto(sprite, static_cast<float>(width), static_cast<float>(height));
  // Half the visible height in world units, picture plus border: 1080 pixels give (10.8 + 0.8) *
  // 0.5 = 5.8. UnitPerPixel must stay the inverse of kSpritePixelsPerUnit, or the view no longer
  // fits the sprite.
  const float orthographicSize = (static_cast<float>(height) * RenderObject::UnitPerPixel + RenderObject::BoundSize) * 0.5f;
  return TextureByCamera::GetRenderObjectContinuous(object->gameObject(), orthographicSize, kCameraOffset, width,
                                                    height);
}

void RenderPhotoCameraMode::SetRatio(float ratio) {
  if (RenderObject* object = renderObject.Get()) object->ApplyRatio(ratio);
}

void RenderPhotoCameraMode::SetFrameSprite(PhotoSprite sprite) {
  if (RenderObject* object = renderObject.Get()) object->SetFrame(std::move(sprite));
}

void RenderPhotoCameraMode::SetSticker(PhotoSprite sprite, const lv::engine::RectTransform* rectTransform,
                                       const lv::engine::RectTransform* stickerRectTransform) {
  if (RenderObject* object = renderObject.Get()) object->AddSticker(std::move(sprite), rectTransform, stickerRectTransform);
}

void RenderPhotoCameraMode::ClearRenderObject() {
  if (RenderObject* object = renderObject.Get()) {
    // Out of the camera's view at once; the object goes at the end of the frame.
    object->gameObject()->SetActive(false);
    lv::engine::Object::Destroy(object->gameObject());
  }
  renderObject = nullptr;
}

}  // namespace Lumaville
