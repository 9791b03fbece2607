#pragma once
// Screen fitting for cameras: ScreenFit and HorizontalScreenFit sit on camera objects and, when
// they start, set the orthographic size of a camera (or of a follow-camera rig's lens) so that a
// fixed width of the world fills the screen at any aspect ratio.
#include "engine/camera.hpp"
#include "engine/component.hpp"
#include "engine/follow_camera.hpp"
#include "engine/object.hpp"

namespace Lumaville {

class ScreenFit : public lv::engine::Cloneable<ScreenFit> {
 public:
  // In the editor: apply the size whenever a setting changes (OnValidate).
  bool preview = false;
  // False: size a plain camera; true: size the lens of a follow-camera rig.
  bool useCinemachine = false;
  // The world width to show.
  float sizeInMeters = 5;
  // The smallest orthographic size.
  float minSize = 10;
  lv::engine::Ref<lv::engine::Camera> targetCamera;
  lv::engine::Ref<lv::engine::VirtualCamera> virtualCamera;

  // sizeInMeters x screen height / screen width x 0.5 (the half-height that shows sizeInMeters of
  // world across the screen), raised to minSize.
  float GetSize() const;

  // Plain camera: targetCamera, else the main camera, else the camera on this object; then
  // ApplyGeneralCamera.
  void GeneralCameraInitialize();
  // The target camera's orthographic size := GetSize (nothing without a camera).
  void ApplyGeneralCamera();
  // Rig: virtualCamera, else the rig on this object; then VirtualCamera.
  void VirtualCameraInitialize();
  // The rig's lens orthographic size := GetSize (nothing without a rig).
  void VirtualCamera();

  // The editor's validation hook: with preview on, applies the size to the configured camera or
  // rig (without looking one up).
  void OnValidate();

 protected:
  // Plain camera first (when useCinemachine is off), then the rig (when it is on).
  void Start() override;
};

class HorizontalScreenFit : public lv::engine::Cloneable<HorizontalScreenFit> {
 public:
  // The world width to show.
  float sceneWidth = 10;
  lv::engine::Ref<lv::engine::Camera> targetCamera;

  // The camera's orthographic size := sceneWidth / screen width x 0.5 x screen height (no lower
  // bound; nothing without a camera).
  void Apply();

 protected:
  // targetCamera, else the main camera, else the camera on this object; then Apply.
  void Start() override;
};

}  // namespace Lumaville
