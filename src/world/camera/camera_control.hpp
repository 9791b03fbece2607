#pragma once
// CameraControl: one per segment. Touches on the world pan the segment rig's camera offset inside
// bounds derived from the safe area, two fingers pinch the lens size between 2 and 8, and the
// camera goes back to the character (offset zero) as soon as the character walks.
#include <functional>
#include <span>

#include "base/event.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"

namespace lv::engine {
class GameObject;
class VirtualCamera;
}  // namespace lv::engine

namespace Lumaville {

class CameraFollow;
class Character;
class Segment;

enum class CameraTouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger of a frame: its screen position, its movement since the last frame and its phase.
struct CameraTouch {
  lv::engine::Vector2 position;
  lv::engine::Vector2 deltaPosition;
  CameraTouchPhase phase = CameraTouchPhase::Began;
};

class CameraControl : public lv::engine::Behaviour {
 public:
  static constexpr float kMinZoom = 2;
  static constexpr float kMaxZoom = 8;
  static constexpr float kWheelZoomStep = 0.5f;
  // The height above the character's feet of the point that anchors the bounds.
  static constexpr float kBoundAnchorHeight = 0.958333f;

  lv::engine::GameObject* checkBoundObject = nullptr;
  float boundWidthLeft = 0;
  float boundWidthRight = 0;
  float boundHeightTop = 0;
  float boundHeightBottom = 0;
  float boundWidth = 0;
  float boundHeight = 0;
  lv::engine::GameObject* newFollowObject = nullptr;
  bool isPlayerMoving = false;
  lv::engine::Vector3 touchStart;
  Character* player = nullptr;
  lv::engine::VirtualCamera* rig = nullptr;
  Segment* segment = nullptr;
  int pointCont = 0;
  CameraFollow* cameraFollow = nullptr;
  std::function<void()> OnDrag;
  bool startTouch = false;
  bool isZoomable = true;

  // Takes the segment's rig, follows the character's walks and derives the bounds.
  void Init(Character* character, CameraFollow* follow);
  // The half-width of the panning bounds for a safe area of w x h pixels.
  static float BoundWidthFor(int width, int height);
  void CalculateBound();

  // A press on the world (not over the UI, not taken by an interaction) and any release; the
  // tap controller hands them over.
  virtual void MouseDownCamera();
  virtual void MouseUpCamera();

  void AnableZoom() { isZoomable = true; }
  void DisableZoom() { isZoomable = false; }
  // Lens and UI camera get the value clamped to [2, 8], zoomable or not.
  void ForceZoom(float zoomValue);
  // Lens size minus the increment, clamped to [2, 8]; nothing while zoom is disabled.
  void PitchZoom(float increment);
  void ResetPointCount() { pointCont = 1; }
  void ResetTouchStart() { SetTouchStart(); }

  // One frame of the fingers on the screen and the pointer's screen position (the input feeds it
  // each frame): pinch with two fingers, pan with one; nothing while the character walks or no
  // finger counted on the world.
  void ApplyTouches(std::span<const CameraTouch> touches, lv::engine::Vector2 pointer);

  // The pointer's screen position before a press or release is counted.
  void SetPointer(lv::engine::Vector2 pointer) { pointer_ = pointer; }

  void OnPlayerMove();
  void OnPlayerStop() { isPlayerMoving = false; }

 protected:
  // Hands the frame's touches (Input) to ApplyTouches while a finger is down, and turns the mouse
  // wheel into a pinch of kWheelZoomStep a click.
  void Update() override;
  void OnDestroy() override;

 private:
  void SetFirstTouch();
  void SetTouchStart();
  void MoveCameraOffset();
  void SetSize(float size);
  lv::engine::Vector3 PointerWorld() const;

  lv::engine::Vector2 pointer_;
  lv::Connection moveConnection_;
  lv::Connection stopConnection_;
};

}  // namespace Lumaville
