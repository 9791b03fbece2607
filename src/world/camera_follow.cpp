#include "world/camera_follow.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/camera.hpp"
#include "engine/follow_camera.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/tags.hpp"
#include "engine/player_loop.hpp"
#include "engine/transform.hpp"
#include "engine/tween.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/camera/camera_control.hpp"
#include "world/camera/camera_shake.hpp"
#include "world/characters/character.hpp"
#include "world/level/segment.hpp"

namespace Lumaville {

namespace {

// The world camera's view: its pitch and turn in degrees, its distance from what it follows and
// the height above the feet it aims at.
constexpr float kViewPitch = 30;
constexpr float kViewYaw = 315;
constexpr float kViewDistance = 30;
constexpr float kAimHeight = 0.9f;

lv::engine::GameObject* BuildTemplate() {
  auto* root = lv::engine::GameObject::Create("CameraFollow");
  auto* follow = root->AddComponent<CameraFollow>();
  // The world is seen through the main camera, orthographic, which the taps cast their rays from.
  auto* main = lv::engine::GameObject::Create("MainCamera", root->transform());
  main->SetTag(lv::engine::Tags::MainCamera);
  follow->mainCamera = main->AddComponent<lv::engine::Camera>();
  follow->mainCamera->SetOrthographic(true);
  main->AddComponent<lv::engine::CameraBrain>();
  auto* rig = lv::engine::GameObject::Create("FollowRig", root->transform());
  follow->virtualCamera = rig->AddComponent<lv::engine::VirtualCamera>();
  // The world is seen from above at the isometric turn the joystick's directions follow: the rig
  // looks down at kViewPitch degrees along the world's (-1, 0, 1), from far enough back that the
  // room stands between the clip planes, aimed a little above the character's feet.
  const lv::engine::Quaternion view = lv::engine::Quaternion::Euler(kViewPitch, kViewYaw, 0);
  rig->transform()->SetRotation(view);
  follow->virtualCamera->followOffset = view * lv::engine::Vector3{0, 0, -kViewDistance} + lv::engine::Vector3{0, kAimHeight, 0};
  rig->AddComponent<CameraShake>();
  // The UI camera is stacked over the main camera's picture and moves with it: it draws the layers
  // of the interface (the HUD, the names above characters, the reward popups) and the main camera
  // the rest of the world.
  auto* ui = lv::engine::GameObject::Create("UICamera", main->transform());
  follow->UICamera = ui->AddComponent<lv::engine::Camera>();
  follow->UICamera->SetOrthographic(true);
  follow->UICamera->SetRenderType(lv::engine::CameraRenderType::Overlay);
  follow->UICamera->SetClearFlags(lv::engine::CameraClearFlags::Depth);
  const std::int32_t interfaceLayers = lv::engine::LayerMask::GetMask({"UI", "NameText", "RewardPopup"});
  follow->UICamera->SetCullingMask(interfaceLayers);
  follow->mainCamera->SetCullingMask(~interfaceLayers);
  follow->mainCamera->SetClearFlags(lv::engine::CameraClearFlags::SolidColor);
  follow->mainCamera->cameraStack().Add(follow->UICamera);
  return root;
}

}  // namespace

void CameraFollow::Init(Character* player, Segment* segment) {
  _currentSegment = segment;
  if (segment != nullptr) {
    if (segment->cameraControl == nullptr) {
      // The control lives and dies with its segment; the fresh rig registers it with the taps.
      segment->cameraControl = segment->gameObject()->AddComponent<CameraControl>();
      segment->cameraControl->segment = segment;
    }
    segment->RegisterNewCamera();
    if (segment->CurrentCamera() != nullptr) virtualCamera = segment->CurrentCamera();
  }
  SetOrthographicSize(kNormalOrthographicSize);
  Player = player;
  if (mainCamera != nullptr && segment != nullptr) mainCamera->SetBackgroundColor(segment->SpaceColor());
  if (player != nullptr) SetCameraTarget(player->transform());
  if (virtualCamera != nullptr) virtualCamera->OnTargetObjectWarped();
  if (segment == nullptr) return;
  segment->cameraControl->Init(player, this);
}

void CameraFollow::Init(lv::engine::Transform* mainCharacter) {
  if (virtualCamera == nullptr) return;
  virtualCamera->follow = lv::engine::Ref<lv::engine::Transform>(mainCharacter);
  virtualCamera->OnTargetObjectWarped();
}

void CameraFollow::SetCameraTarget(lv::engine::Transform* newTarget) {
  if (virtualCamera == nullptr) return;
  virtualCamera->follow = lv::engine::Ref<lv::engine::Transform>(newTarget);
  virtualCamera->lookAt = lv::engine::Ref<lv::engine::Transform>(newTarget);
}

lv::engine::Transform* CameraFollow::Target() const {
  return virtualCamera == nullptr ? nullptr : virtualCamera->follow.Get();
}

void CameraFollow::ResetCamera() {
  if (virtualCamera != nullptr) virtualCamera->cameraOffset = lv::engine::Vector3{};
  SetOrthographicSize(kNormalOrthographicSize);
}

void CameraFollow::ResetCameraControl() {
  if (_currentSegment == nullptr || _currentSegment->cameraControl == nullptr) return;
  _currentSegment->cameraControl->ResetPointCount();
  _currentSegment->cameraControl->ResetTouchStart();
}

void CameraFollow::SetOrthographicSize(float targetSize) {
  if (virtualCamera != nullptr) virtualCamera->lens.orthographicSize = targetSize;
  if (UICamera != nullptr) UICamera->SetOrthographicSize(targetSize);
}

void CameraFollow::ToggleLayerFromStackCamera(int layer) {
  if (UICamera == nullptr) return;
  const int bit = ((layer % 32) + 32) % 32;
  const auto mask = static_cast<std::uint32_t>(UICamera->cullingMask()) ^ (std::uint32_t{1} << bit);
  UICamera->SetCullingMask(static_cast<std::int32_t>(mask));
}

void CameraFollow::SetStackCameraFacing2dCamera() {
  if (UICamera != nullptr) UICamera->transform()->SetLocalEulerAngles(_cameraFacingRotation);
}

void CameraFollow::ResetStackCameraFacing() {
  if (UICamera != nullptr) UICamera->transform()->SetLocalEulerAngles(lv::engine::Vector3{});
}

void CameraFollow::CameraZoomIn() {
  ResetCamera();
  _minOrthographicSize = kNormalOrthographicSize;
  SetCameraTarget(Player != nullptr ? Player->transform() : nullptr);
  StartZoomRoutine(kNormalOrthographicSize, _minOrthographicSize);
}

void CameraFollow::CameraZoomOut(float targetOrthographic, lv::engine::Transform* target) {
  _minOrthographicSize = targetOrthographic;
  if (target == nullptr && Player != nullptr) target = Player->transform()->Find("ZoomOffset");
  SetCameraTarget(target);
  StartZoomRoutine(_minOrthographicSize, kNormalOrthographicSize);
}

void CameraFollow::StartZoomRoutine(float from, float to) {
  zoomRoutine_.Stop();
  if (!gameObject()->activeInHierarchy()) {
    // No frames to spread the zoom over: it ends where it would end.
    SetOrthographicSize(to);
    return;
  }
  auto elapsed = std::make_shared<float>(0.0f);
  zoomRoutine_ = lv::engine::Routines::StartLoop(*this, [this, elapsed, from, to] {
    if (*elapsed >= kZoomSeconds) {
      SetOrthographicSize(to);
      return false;
    }
    SetOrthographicSize(from + std::clamp(*elapsed / kZoomSeconds, 0.0f, 1.0f) * (to - from));
    *elapsed += lv::engine::Time::DeltaTime();
    return true;
  });
}

void CameraFollow::CameraZoomInLerp(float orthographicSize, float lerpTime) {
  _minOrthographicSize = orthographicSize;
  StartZoomTween(kNormalOrthographicSize, orthographicSize, lerpTime);
}

void CameraFollow::CameraZoomOutLerp(float lerpTime) {
  StartZoomTween(_minOrthographicSize, kNormalOrthographicSize, lerpTime);
}

void CameraFollow::CameraZoomOutLerp(float orthographicSize, float lerpTime) {
  StartZoomTween(_minOrthographicSize, orthographicSize, lerpTime);
}

void CameraFollow::StartZoomTween(float from, float to, float lerpTime) {
  lv::engine::Ref<CameraFollow> self(this);
  lv::engine::Tweens::Value(0.0f, 1.0f, lerpTime, [self, from, to](float value) {
    CameraFollow* follow = self.Get();
    if (follow == nullptr) return;
    follow->SetOrthographicSize(from + std::clamp(value, 0.0f, 1.0f) * (to - from));
  })->SetTarget(static_cast<const lv::engine::Object*>(this));
}

void CameraFollow::Noise(float amplitudeGain, float frequencyGain) {
  static_cast<void>(amplitudeGain);
  static_cast<void>(frequencyGain);
}

lv::engine::Camera* CameraFollow::GetCamera() {
  if (_camera == nullptr) _camera = mainCamera != nullptr ? mainCamera : GetComponentInChildren<lv::engine::Camera>(true);
  return _camera;
}

void CameraFollow::OnEnable() {
  if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->SetCanvasCamera(UICamera);
}

void CameraFollow::OnDisable() {
  if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->SetCanvasCamera(nullptr);
}

void CameraFollow::RegisterTemplate() { lv::engine::PrefabRegistry::Register(kTemplatePath, &BuildTemplate); }

}  // namespace Lumaville
