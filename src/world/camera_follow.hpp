#pragma once
// CameraFollow: the main scene's follow camera. A camera with its rig follows the local
// character; a second camera (UICamera) renders the HUD and mirrors the rig's lens size. Made once
// under the main-scene controller from the template "Prefabs/CameraFollow"; Init binds it again to
// the current segment's rig at every segment change.
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"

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
  // The zoom routines: over 0.1 s the size moves from 4.4 toward the zoom size (in) or from it back
  // to 4.4 (out), one step a frame, on the lens and the UI camera. Zooming in resets the camera
  // and follows the Player again; zooming out follows the target, or without one the Player's
  // child "ZoomOffset". A zoom started while another runs replaces it.
  void CameraZoomIn();
  void CameraZoomOut(float targetOrthographic, lv::engine::Transform* target = nullptr);
  // The zoom tweens over lerpTime seconds (t clamped to [0, 1]): from 4.4 toward orthographicSize;
  // from the zoom size back to 4.4; from the zoom size toward orthographicSize. The size goes to
  // the lens and the UI camera: the rig gives the camera its lens size every frame.
  void CameraZoomInLerp(float orthographicSize, float lerpTime);
  void CameraZoomOutLerp(float lerpTime);
  void CameraZoomOutLerp(float orthographicSize, float lerpTime);
  // The camera noise is not used: nothing happens.
  void Noise(float amplitudeGain, float frequencyGain);
  // The camera among the follow camera's children (the world camera), found on first use.
  lv::engine::Camera* GetCamera();
  // Flips the UI camera's culling bit of the layer (layer mod 32).
  void ToggleLayerFromStackCamera(int layer);
  // The UI camera faces a 2D panel's preview, and back.
  void SetStackCameraFacing2dCamera();
  void ResetStackCameraFacing();

  // The template under kTemplatePath (composition root).
  static void RegisterTemplate();

  // The zoom routines take this long, in seconds.
  static constexpr float kZoomSeconds = 0.1f;

 protected:
  // While enabled, the navigator's canvas renders with the UI camera.
  void OnEnable() override;
  void OnDisable() override;

 private:
  // One zoom routine from `from` to `to`: each frame's size, then the end size.
  void StartZoomRoutine(float from, float to);
  void StartZoomTween(float from, float to, float lerpTime);

  lv::engine::Vector3 _cameraFacingRotation{-30, -315, -20.8f};
  Segment* _currentSegment = nullptr;
  lv::engine::Camera* _camera = nullptr;
  float _minOrthographicSize = kNormalOrthographicSize;
  lv::engine::Routine zoomRoutine_;
};

}  // namespace Lumaville
