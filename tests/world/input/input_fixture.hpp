#pragma once
// A world scene under a 1000 x 500 screen: the widget event system with its canvas, an
// orthographic main camera at the origin looking along +z (0.02 world units per pixel, the screen's
// centre on the z axis), the tap controller with a recording camera control, and interactables
// that record what reaches them.
#include <string>
#include <vector>

#include "engine/camera.hpp"
#include "engine/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/screen.hpp"
#include "engine/tags.hpp"
#include "engine/transform.hpp"
#include "support/ui_fixture.hpp"
#include "world/camera/camera_control.hpp"
#include "world/characters/base_interactable_object.hpp"
#include "world/input/raycast_controller.hpp"

namespace Lumaville::test {

class RecordingCamera : public CameraControl {
 public:
  explicit RecordingCamera(std::vector<std::string>* out) : out_(out) {}
  void MouseDownCamera() override { out_->push_back("camera.down"); }
  void MouseUpCamera() override { out_->push_back("camera.up"); }

 private:
  std::vector<std::string>* out_;
};

class RecordingInteractable : public BaseInteractableObject {
 public:
  RecordingInteractable(std::vector<std::string>* out, ExecuteType type, bool takes = true) : out_(out), takes_(takes) {
    executeType = type;
  }
  bool ExecuteInteraction() override {
    out_->push_back(gameObject()->name() + ".execute");
    BaseInteractableObject::ExecuteInteraction();
    return takes_;
  }
  void EndExecuteInteraction() override { out_->push_back(gameObject()->name() + ".end"); }

 private:
  std::vector<std::string>* out_;
  bool takes_;
};

class InputFixture : public lv::test::UiFixture {
 protected:
  InputFixture() {
    lv::engine::Input::ResetForTests();
    RaycastController::ResetForTests();
    lv::engine::Screen::SetResolution(static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
    auto* cameraObject = lv::engine::GameObject::Create("Main Camera");
    cameraObject->SetTag(lv::engine::Tags::MainCamera);
    camera = cameraObject->AddComponent<lv::engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    auto* controllerObject = lv::engine::GameObject::Create("RaycastController");
    controller = controllerObject->AddComponent<RaycastController>();
    controller->RootCanvas = lv::engine::Ref<lv::engine::ui::Canvas>(canvas);
    cameraControl = lv::engine::GameObject::Create("CameraControl")->AddComponent<RecordingCamera>(&log);
    RaycastController::SetCamera(cameraControl);
    Tick();
  }
  ~InputFixture() override {
    RaycastController::ResetForTests();
    lv::engine::Input::ResetForTests();
  }

  // An interactable with a 2 x 2 x 0.2 box whose front lies at `distance` on the z axis, at screen
  // offset (dx, dy) pixels from the centre.
  RecordingInteractable* Object(const std::string& name, ExecuteType type, float distance, bool takes = true) {
    auto* go = lv::engine::GameObject::Create(name);
    go->transform()->SetPosition({0, 0, distance + 0.1f});
    go->AddComponent<lv::engine::BoxCollider>()->size = lv::engine::Vector3{2, 2, 0.2f};
    return go->AddComponent<RecordingInteractable>(&log, type, takes);
  }

  // A press at the screen centre (plus an offset), held for `seconds`, moved by `move` pixels, released.
  void Tap(double seconds = 0.1, lv::engine::Vector2 move = {}, lv::engine::Vector2 at = {500, 250}) {
    lv::engine::InputDriver::Press(at);
    Tick(0.0);
    if (move.x != 0 || move.y != 0) lv::engine::InputDriver::Move(at + move);
    Tick(seconds);
    lv::engine::InputDriver::Release(at + move);
    Tick(0.0);
  }

  lv::engine::Camera* camera = nullptr;
  RaycastController* controller = nullptr;
  RecordingCamera* cameraControl = nullptr;
};

}  // namespace Lumaville::test
