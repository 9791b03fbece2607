#pragma once
// The main camera and its stack of overlay cameras (cameras drawn over its picture, such as the UI
// camera), and the camera components placed in scenes: StackCameraApplyer (puts its camera on the
// main camera's stack while it exists), MainCameraValueFollower (keeps a second camera aligned
// with the main camera) and WorldCanvasEventAssigner (gives a world-space canvas its event camera).
// Missing cameras make these helpers do nothing. Main thread, in the frame loop.
#include "engine/camera.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/transform.hpp"

namespace Lumaville {

class MainCameraModiflyer {
 public:
  MainCameraModiflyer() = delete;

  // The main camera (Camera::main()), cached; looked up again once the cached camera is destroyed.
  static lv::engine::Camera* MainCamera();
  // The render data of the main camera that holds its overlay stack (null without a main camera).
  static lv::engine::CameraStack* UniversalMainCameraData();

  // Adds the camera to the main camera's overlay stack: inserted at position `layer` (0 is drawn
  // first), appended for -1; a camera already in the stack is added again. Nothing when either
  // camera is missing. A position beyond the stack's count is a caller error (std::out_of_range).
  static void AddStackingCamera(lv::engine::Camera* camera, int layer);
  // Removes the first occurrence of the camera from the main camera's stack.
  static void RemoveStackingCamera(lv::engine::Camera* camera);

 private:
  static inline lv::engine::Ref<lv::engine::Camera> mainCamera;
};

// On an overlay camera: on Start, takes the camera of its own object when targetCamera is not set
// and Apply()s it; destroyed while enabled, it UnApply()s (a component disabled when destroyed
// leaves its camera in the stack).
class StackCameraApplyer : public lv::engine::Cloneable<StackCameraApplyer> {
 public:
  lv::engine::Ref<lv::engine::Camera> targetCamera;
  int layer = -1;  // the stack position to insert at; -1 appends

  void Apply();
  void UnApply();

 protected:
  void Start() override;
  void OnDestroy() override;
};

// Keeps `follower` on the main camera: every frame (in LateUpdate, after the cameras were moved)
// its position, rotation and orthographic size become the main camera's as taken at Start.
class MainCameraValueFollower : public lv::engine::Cloneable<MainCameraValueFollower> {
 public:
  lv::engine::Ref<lv::engine::Camera> follower;

  lv::engine::Ref<lv::engine::Camera> m_target;
  lv::engine::Ref<lv::engine::Transform> m_followerTransform;
  lv::engine::Ref<lv::engine::Transform> m_targetTransform;

 protected:
  void Start() override;
  void LateUpdate() override;
};

// What the assigner needs of a canvas: its event camera, the camera through which a world-space
// canvas receives pointer input. The canvas widget implements it.
class ICanvasEventCamera {
 public:
  virtual ~ICanvasEventCamera() = default;
  virtual lv::engine::Camera* worldCamera() const = 0;
  virtual void SetWorldCamera(lv::engine::Camera* camera) = 0;
};

// On a canvas: on Start, takes the canvas of its own object (a component implementing
// ICanvasEventCamera) when `canvas` is not set, and the main camera when targetCamera is not set;
// then, when a camera is present, makes it the canvas's event camera.
class WorldCanvasEventAssigner : public lv::engine::Cloneable<WorldCanvasEventAssigner> {
 public:
  // A component that implements ICanvasEventCamera.
  lv::engine::Ref<lv::engine::Component> canvas;
  lv::engine::Ref<lv::engine::Camera> targetCamera;

 protected:
  void Start() override;
};

}  // namespace Lumaville
