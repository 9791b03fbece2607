#pragma once
// The follow-camera rig: VirtualCamera components describe shots (what to follow, the lens, how
// softly to follow), and a CameraBrain on a real camera's object places that camera on the live
// shot every frame. The live shot is the enabled virtual camera with the highest priority (on a
// tie, the one enabled last). Cuts only: a change of live shot takes effect at once, without a
// blend.
//
// Following: each frame (the LateUpdate of the brain) every enabled virtual camera moves its own
// object towards follow's position + followOffset. damping (seconds, per axis) is the time in which
// it covers 99% of the way: each frame it covers the fraction 1 - exp(-dt * ln(100) / damping) of
// the remaining distance; 0 follows rigidly. A virtual camera snaps to the target in the first
// frame it is updated, and after OnTargetObjectWarped. The camera is then placed at the virtual
// camera's position plus cameraOffset (in the virtual camera's axes) with its rotation, and takes
// the lens: orthographic size for an orthographic camera, field of view otherwise, and the clip
// planes. lookAt and the noise settings are kept for the game to read; the headless rig does not
// aim the camera.
//
// Extensions: CameraRigExtension behaviours on a virtual camera's object are called, while
// enabled, after each stage of its update (Body, once the rig is placed; then Aim, Noise and
// Finalize) with the update's state; the position correction they add (world axes, started at zero
// each update) moves the camera on top of the rig's position and cameraOffset.
#include <cstdint>
#include <vector>

#include "engine/camera.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"

namespace lv::engine {

struct LensSettings {
  float orthographicSize = 5;
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
};

struct NoiseSettings {
  float amplitudeGain = 0;
  float frequencyGain = 0;
};

enum class CameraStage { Body = 0, Aim = 1, Noise = 2, Finalize = 3 };

// What one update of a rig made: the correction added to the camera position.
struct CameraState {
  Vector3 positionCorrection;
};

class VirtualCamera;

class CameraRigExtension : public Behaviour {
 public:
  virtual void PostPipelineStageCallback(VirtualCamera& rig, CameraStage stage, CameraState& state,
                                         float deltaTime) = 0;
};

class VirtualCamera : public Cloneable<VirtualCamera> {
 public:
  Ref<Transform> follow;
  Ref<Transform> lookAt;
  LensSettings lens;
  int priority = 10;
  Vector3 followOffset{0, 0, -10};
  Vector3 damping{1, 1, 1};
  // The camera-offset extension: a shift of the final camera position in the rig's own axes.
  Vector3 cameraOffset;
  NoiseSettings noise;

  // The enabled virtual cameras in the order they were enabled.
  static std::vector<VirtualCamera*> activeCameras();
  // The live shot: highest priority, the one enabled last on a tie; null when none is enabled.
  static VirtualCamera* live();

  // Where the camera goes for this shot: the rig's position plus cameraOffset plus the last
  // update's position correction.
  Vector3 CameraPosition() const;
  // The state of the last update (the extensions' corrections).
  const CameraState& State() const { return state_; }
  // The follow target jumped: the next update places the rig without damping.
  void OnTargetObjectWarped() { snap_ = true; }
  // Moves the rig one step of deltaTime towards its target (once per frame; later calls within the
  // same frame do nothing). The brain calls it; tests may too.
  void UpdateCameraState(float deltaTime);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RunExtensions(float deltaTime);

  bool snap_ = true;
  std::int64_t lastFrame_ = -1;
  CameraState state_;
};

class CameraBrain : public Cloneable<CameraBrain> {
 public:
  // Follow in unscaled time (true) or game time (false, the default).
  bool ignoreTimeScale = false;

  // The camera on the brain's object (null when there is none).
  Camera* outputCamera() const { return GetComponent<Camera>(); }
  // The shot the camera was placed on in the last update.
  VirtualCamera* activeVirtualCamera() const { return active_.Get(); }
  // Updates the rigs and places the camera; LateUpdate runs it each frame.
  void ManualUpdate(float deltaTime);

 protected:
  void LateUpdate() override;

 private:
  Ref<VirtualCamera> active_;
};

}  // namespace lv::engine
