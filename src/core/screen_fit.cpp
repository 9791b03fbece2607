/*
 * Computes an orthographic size from the screen's aspect ratio and writes it to a camera or to a
 * rig's lens. The lookup steps store what they find in the reference fields, so the apply steps
 * can run again later without searching.
 */
#include "core/screen_fit.hpp"

#include "engine/screen.hpp"

namespace Lumaville {

float ScreenFit::GetSize() const {
  // On a 1080 x 1920 screen a width of 12 gives 12 x 1920 / 1080 x 0.5 = 10.67, which is kept; a
  // width of 5 gives 4.44 and is raised to a minSize of 10.
  const float size = sizeInMeters * static_cast<float>(lv::engine::Screen::height()) /
                     static_cast<float>(lv::engine::Screen::width()) * 0.5f;
  return size < minSize ? minSize : size;
}

void ScreenFit::Start() {
  if (!useCinemachine) GeneralCameraInitialize();
  if (useCinemachine) VirtualCameraInitialize();
}

void ScreenFit::GeneralCameraInitialize() {
  if (!targetCamera) targetCamera = lv::engine::Camera::main();
  if (!targetCamera) targetCamera = GetComponent<lv::engine::Camera>();
  ApplyGeneralCamera();
}

void ScreenFit::ApplyGeneralCamera() {
  if (lv::engine::Camera* camera = targetCamera.Get()) camera->SetOrthographicSize(GetSize());
}

void ScreenFit::VirtualCameraInitialize() {
  if (!virtualCamera) virtualCamera = GetComponent<lv::engine::VirtualCamera>();
  VirtualCamera();
}

void ScreenFit::VirtualCamera() {
  if (lv::engine::VirtualCamera* rig = virtualCamera.Get()) rig->lens.orthographicSize = GetSize();
}

void ScreenFit::OnValidate() {
  if (!preview) return;
  if (useCinemachine) {
    VirtualCamera();
  } else {
    ApplyGeneralCamera();
  }
}

void HorizontalScreenFit::Start() {
  if (!targetCamera) targetCamera = lv::engine::Camera::main();
  if (!targetCamera) targetCamera = GetComponent<lv::engine::Camera>();
  Apply();
}

void HorizontalScreenFit::Apply() {
  lv::engine::Camera* camera = targetCamera.Get();
  if (!camera) return;
  // For example, a width of 10 on a 1080 x 1920 screen gives about 8.89.
  camera->SetOrthographicSize(sceneWidth / static_cast<float>(lv::engine::Screen::width()) * 0.5f *
                              static_cast<float>(lv::engine::Screen::height()));
}

}  // namespace Lumaville
