/*
 * Resolves the canvas and the default camera in Start, then applies the default mode. Until Start
 * has found a canvas, the switching methods do nothing.
 */
#include "world/photo/canvas_render_converter.hpp"

#include "engine/camera.hpp"
#include "engine/game_object.hpp"

namespace Lumaville {

using lv::engine::ui::RenderMode;

void CanvasRenderConverter::Start() {
  canvas = GetComponent<lv::engine::ui::Canvas>();
  if (!defaultCamera) {
    // The main camera is taken only when cameraName is empty. A name that matches no object leaves
    // defaultCamera empty.
    if (cameraName.empty()) {
      defaultCamera = lv::engine::Camera::main();
    } else if (lv::engine::GameObject* named = lv::engine::GameObject::Find(cameraName)) {
      defaultCamera = named->GetComponent<lv::engine::Camera>();
    }
  }
  SetToDefaultRenderMode();
}

void CanvasRenderConverter::ChangeToScreenSpaceOverlay() {
  lv::engine::ui::Canvas* target = canvas.Get();
  if (target == nullptr || target->renderMode() == RenderMode::ScreenSpaceOverlay) return;
  target->SetRenderMode(RenderMode::ScreenSpaceOverlay);
}

void CanvasRenderConverter::ChangeToScreenSpaceCamera(lv::engine::Camera* targetCamera, float distance) {
  lv::engine::ui::Canvas* target = canvas.Get();
  if (target == nullptr) return;
  // A canvas in camera mode without a camera still passes, so a later call can supply one. Once it
  // has a camera, a call with another camera or distance changes neither; the canvas has to leave
  // the mode first.
  if (target->renderMode() == RenderMode::ScreenSpaceCamera && target->worldCamera() != nullptr) return;
  target->SetRenderMode(RenderMode::ScreenSpaceCamera);
  target->SetWorldCamera(lv::engine::Ref<lv::engine::Camera>(targetCamera));
  target->SetPlaneDistance(distance);
}

void CanvasRenderConverter::ChangeToWorldSpace() {
  lv::engine::ui::Canvas* target = canvas.Get();
  if (target == nullptr || target->renderMode() == RenderMode::WorldSpace) return;
  target->SetRenderMode(RenderMode::WorldSpace);
}

// Can be called again to undo a temporary switch, with the camera and distance then taken from the
// defaults.
void CanvasRenderConverter::SetToDefaultRenderMode() {
  switch (defaultRenderMode) {
    case RenderMode::ScreenSpaceOverlay:
      ChangeToScreenSpaceOverlay();
      break;
    case RenderMode::ScreenSpaceCamera:
      ChangeToScreenSpaceCamera(defaultCamera.Get(), defaultDistance);
      break;
    case RenderMode::WorldSpace:
      ChangeToWorldSpace();
      break;
  }
}

}  // namespace Lumaville
