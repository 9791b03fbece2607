/*
 * Stack changes and main-camera lookups go through MainCameraModiflyer, whose cached reference the
 * components share. The components do their setup in Start, and only the follower works again each
 * frame.
 */
#include "core/camera_helpers.hpp"

namespace Lumaville {

using lv::engine::Camera;

// ---- MainCameraModiflyer ----

Camera* MainCameraModiflyer::MainCamera() {
  // The cache is refreshed only when its reference is empty, so while the cached camera lives, a
  // different Camera::main() is not picked up.
  if (!mainCamera) mainCamera = Camera::main();
  return mainCamera.Get();
}

lv::engine::CameraStack* MainCameraModiflyer::UniversalMainCameraData() {
  Camera* main = MainCamera();
  return main ? &main->cameraStack() : nullptr;
}

void MainCameraModiflyer::AddStackingCamera(Camera* camera, int layer) {
  lv::engine::CameraStack* stack = UniversalMainCameraData();
  if (stack == nullptr || camera == nullptr || !camera->IsAlive()) return;
  if (layer != -1) {
    // With stack [A, B], layer 1 gives [A, C, B]; -1 gives [A, B, C].
    stack->Insert(layer, camera);
  } else {
    stack->Add(camera);
  }
}

void MainCameraModiflyer::RemoveStackingCamera(Camera* camera) {
  lv::engine::CameraStack* stack = UniversalMainCameraData();
  if (stack == nullptr || camera == nullptr) return;
  stack->Remove(camera);
}

// ---- StackCameraApplyer ----

void StackCameraApplyer::Apply() {
  if (targetCamera) MainCameraModiflyer::AddStackingCamera(targetCamera.Get(), layer);
}

void StackCameraApplyer::UnApply() {
  if (targetCamera) MainCameraModiflyer::RemoveStackingCamera(targetCamera.Get());
}

void StackCameraApplyer::Start() {
  if (!targetCamera) targetCamera = GetComponent<Camera>();
  Apply();
}

void StackCameraApplyer::OnDestroy() {
  if (enabled()) UnApply();
}

// ---- MainCameraValueFollower ----

void MainCameraValueFollower::Start() {
  // Taken once: a main camera that appears or changes later is not followed.
  m_target = MainCameraModiflyer::MainCamera();
  m_followerTransform = follower ? follower->transform() : nullptr;
  m_targetTransform = m_target ? m_target->transform() : nullptr;
}

void MainCameraValueFollower::LateUpdate() {
  // Any of the four references being empty, such as after a scene camera is destroyed, skips the
  // frame.
  if (!follower || !m_target || !m_followerTransform || !m_targetTransform) return;
  m_followerTransform->SetPositionAndRotation(m_targetTransform->position(), m_targetTransform->rotation());
  follower->SetOrthographicSize(m_target->orthographicSize());
}

// ---- WorldCanvasEventAssigner ----

void WorldCanvasEventAssigner::Start() {
  if (!canvas) {
    for (lv::engine::Component* c : GetComponents<lv::engine::Component>()) {
      // The interface is not itself a Component, so it is found by cast; the first match wins.
      if (dynamic_cast<ICanvasEventCamera*>(c) != nullptr) {
        canvas = c;
        break;
      }
    }
  }
  if (!targetCamera) targetCamera = MainCameraModiflyer::MainCamera();
  // Cast again because canvas may have been set beforehand to a component without the interface;
  // the result is then null and nothing is assigned.
  auto* eventCanvas = dynamic_cast<ICanvasEventCamera*>(canvas.Get());
  if (targetCamera && eventCanvas != nullptr) eventCanvas->SetWorldCamera(targetCamera.Get());
}

}  // namespace Lumaville
