#pragma once
// CameraFollow: the main scene's follow camera. A camera with its rig follows the local
// character; a second camera (UICamera) renders the HUD and mirrors the rig's lens size. Made once
// under the main-scene controller from the template "Prefabs/CameraFollow"; Init binds it again to
// the current segment's rig at every segment change.
#include "engine/component.hpp"
#include "engine/math.hpp"

namespace lv::engine {
class Camera;
class Transform;
class VirtualCamera;
}  // namespace lv::engine

namespace Lumaville {

class Character;
class Segment;

class CameraFollow : public lv::engine::Behaviour {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/CameraFollow";
  // The lens size of the world camera and of the UI camera outside zooms.
  static constexpr float kNormalOrthographicSize = 4.4f;

  lv::engine::Camera* mainCamera = nullptr;
  lv::engine::Camera* UICamera = nullptr;
  // The rig in use: the current segment's after Init, the template's own before.
  lv::engine::VirtualCamera* virtualCamera = nullptr;
  // The chat panel keeps the lens size here while it is open; -1 when nothing is kept.
  float PreviousOrthographicSize = -1;
  Character* Player = nullptr;

  // Binds the segment's fresh rig to the character: lens and UI camera at 4.4, the background of
  // the segment's colour, the rig following the character, the segment's camera control started.
  void Init(Character* player, Segment* segment);
  // Binds the rig to a transform: it follows it from its next frame, without damping at first.
  void Init(lv::engine::Transform* mainCharacter);
  // The rig follows and looks at the transform; nothing without a rig.
  void SetCameraTarget(lv::engine::Transform* newTarget);
  // The character the camera follows (null before Init).
  lv::engine::Transform* Target() const;
  Segment* CurrentSegment() const { return _currentSegment; }

  // Offset zero, lens and UI camera at 4.4 (before every segment load).
  void ResetCamera();
  // The current segment's camera control counts one finger and anchors a fresh touch.
  void ResetCameraControl();
  // Lens and UI camera get the size.
  void SetOrthographicSize(float targetSize);
  // Flips the UI camera's culling bit of the layer (layer mod 32).
  void ToggleLayerFromStackCamera(int layer);
  // The UI camera faces a 2D panel's preview, and back.
  void SetStackCameraFacing2dCamera();
  void ResetStackCameraFacing();

  // The template under kTemplatePath (composition root).
  static void RegisterTemplate();

 private:
  lv::engine::Vector3 _cameraFacingRotation{-30, -315, -20.8f};
  Segment* _currentSegment = nullptr;
};

}  // namespace Lumaville
