#pragma once
// The party-game scenes' cameras. PartyGameCameraControl drives the scene's two follow rigs (the
// main one on the focused character, the offset one on its zoom point), the overlay camera stacked
// on the main camera, and a screen shake that dies away by itself. PartyGameCameraVolumeController
// pans the main rig with one finger and zooms its lens with two, within limits.
// BlindfoldController keeps RuDiruDivove's blindfold mask on the local character. Main thread.
#include <string_view>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class Camera;
class GameObject;
class Transform;
class VirtualCamera;
}  // namespace lv::engine

namespace Lumaville {

class PlayerCharacter;

class PartyGameCameraControl : public lv::engine::Cloneable<PartyGameCameraControl> {
 public:
  lv::engine::Ref<lv::engine::VirtualCamera> virtualCamera;
  lv::engine::Ref<lv::engine::VirtualCamera> offsetCamera;
  float defaultOrthorgraphicSize = 4;
  // The shake's damping (clamped to 0..1 when used) and its current amplitude.
  float _shakeSmoothTime = 0;
  float _shakeAmlitudeGain = 0;
  lv::engine::Ref<PlayerCharacter> currentTargetFocus;

  // The main rig's lens size (0 without a rig); a write sets both rigs' lens and the overlay
  // camera's size.
  float OrthographicSize() const;
  void SetOrthographicSize(float size);
  void UpdateStackingCameraOrthographicSize();
  void ResetToDefaultOrthorGraphicSize();

  float ShakeAmplitudeGain() const { return _shakeAmlitudeGain; }
  // Stores the gain and sets it on the noise of each rig there is.
  void SetShakeAmplitudeGain(float gain);
  void Shake(float intensity, float smoothTime);
  // Gain 2, damping 0.2.
  void SampleShake();
  // The part of the gain a frame takes away: s = 3t^2 - 2t^3 with t the damping clamped to 0..1.
  static float ShakeDecay(float smoothTime);

  // Follows the character (the main rig its transform, the offset rig its zoom point); the current
  // target changes nothing.
  void SetFollowTarget(PlayerCharacter* playerCharacter);
  bool IsCurrentFocusTarget(std::string_view userId) const;
  bool IsFocusLocalPlayer() const;
  // Shows or hides the offset rig's object.
  void ActiveCameraOffset(bool active);

  // How a scene's two rigs see: pitch and turn in degrees, the distance from what they follow, the
  // lens size the scene starts from and the main rig's priority (the offset rig one above it).
  struct RigView {
    float pitch = 45;
    float yaw = 315;
    float distance = 30;
    float lensSize = 4;
    int priority = 20;
  };
  // The scene's main follow rig and its offset rig under parent ("<name>FollowCamera",
  // "<name>OffsetCamera", the offset one inactive until ActiveCameraOffset), aimed a little above
  // what they follow; the control takes both and the lens size as its default.
  void BuildRigs(lv::engine::Transform* parent, std::string_view name, const RigView& view);

  // The pan offset of the main rig (zero without a rig).
  lv::engine::Vector3 CameraOffset() const;
  void SetCameraOffset(lv::engine::Vector3 offset);

  // The overlay camera: the camera on the main camera's first child, looked up again while none
  // is kept.
  lv::engine::Camera* StackingCamera();

 protected:
  // The shake's decay.
  void Update() override;

 private:
  lv::engine::Ref<lv::engine::Camera> _stackingCamera;
};

class PartyGameCameraVolumeController : public lv::engine::Cloneable<PartyGameCameraVolumeController> {
 public:
  static constexpr float zoomOutMin = 2;
  static constexpr float zoomOutMax = 8;
  static constexpr float zoomDefault = 4;
  // The part of the distance from the pan's origin that moves the offset each frame.
  static constexpr float kPanSpeed = 0.2f;
  // Lens units per pixel of a pinch.
  static constexpr float kPinchSpeed = 0.01f;

  lv::engine::Ref<PartyGameCameraControl> cameraControl;
  lv::engine::Ref<lv::engine::GameObject> checkBoundObject;
  lv::engine::Vector3 minOffset;
  lv::engine::Vector3 maxOffset;
  bool m_Paning = false;
  lv::engine::Vector3 m_originPanTap;
  lv::engine::Vector3 m_differencePan;

  // Size = clamp(size - increment, 2, 8).
  void PitchZoom(float increment);
  void ResetZoom();
  // Ends the pan and puts the offset back to zero.
  void ResetPaning();
  // Ends the pan; the offset stays.
  void ResetPanValue();

  void MobilePanInput();
  void MobileZoom();
  void PanCameraOffset();
  // Desktop forms, not run each frame: the mouse button pans, the wheel zooms.
  void PCPanInput();
  void PCZoom();

  // One axis of the pan: the offset moved by the distance between the origin's and the current
  // point's distances from zero, against the finger, within the limits.
  static float PanAxis(float offset, float origin, float current, float min, float max);

 protected:
  void Update() override;

 private:
  bool AnyTouchOverWidget() const;
  static lv::engine::Vector3 WorldPointOf(lv::engine::Vector3 screenPoint);
};

class BlindfoldController : public lv::engine::Cloneable<BlindfoldController> {
 public:
  lv::engine::Ref<lv::engine::GameObject> renderCamera;
  lv::engine::Ref<lv::engine::Transform> mask;

  void SetTarget(lv::engine::Transform* target) { m_taret = target; }
  lv::engine::Transform* Target() const { return m_taret.Get(); }
  void Show();
  void Hide();

 protected:
  // The mask goes to the target's position.
  void LateUpdate() override;

 private:
  lv::engine::Ref<lv::engine::Transform> m_taret;
};

}  // namespace Lumaville
