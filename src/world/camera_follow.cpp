#include "world/camera_follow.hpp"

#include <cstdint>

#include "engine/camera.hpp"
#include "engine/follow_camera.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/transform.hpp"
#include "world/camera/camera_control.hpp"
#include "world/camera/camera_shake.hpp"
#include "world/characters/character.hpp"
#include "world/level/segment.hpp"

namespace Lumaville {

namespace {

lv::engine::GameObject* BuildTemplate() {
  auto* root = lv::engine::GameObject::Create("CameraFollow");
  auto* follow = root->AddComponent<CameraFollow>();
  auto* main = lv::engine::GameObject::Create("MainCamera", root->transform());
  follow->mainCamera = main->AddComponent<lv::engine::Camera>();
  main->AddComponent<lv::engine::CameraBrain>();
  auto* rig = lv::engine::GameObject::Create("FollowRig", root->transform());
  follow->virtualCamera = rig->AddComponent<lv::engine::VirtualCamera>();
  rig->AddComponent<CameraShake>();
  auto* ui = lv::engine::GameObject::Create("UICamera", root->transform());
  follow->UICamera = ui->AddComponent<lv::engine::Camera>();
  return root;
}

}  // namespace

void CameraFollow::Init(Character* player, Segment* segment) {
  _currentSegment = segment;
  if (segment != nullptr) {
    segment->RegisterNewCamera();
    if (segment->CurrentCamera() != nullptr) virtualCamera = segment->CurrentCamera();
  }
  SetOrthographicSize(kNormalOrthographicSize);
  Player = player;
  if (mainCamera != nullptr && segment != nullptr) mainCamera->SetBackgroundColor(segment->SpaceColor());
  if (player != nullptr) SetCameraTarget(player->transform());
  if (virtualCamera != nullptr) virtualCamera->OnTargetObjectWarped();
  if (segment == nullptr) return;
  if (segment->cameraControl == nullptr) {
    // The control lives and dies with its segment.
    segment->cameraControl = segment->gameObject()->AddComponent<CameraControl>();
    segment->cameraControl->segment = segment;
  }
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

void CameraFollow::RegisterTemplate() { lv::engine::PrefabRegistry::Register(kTemplatePath, &BuildTemplate); }

}  // namespace Lumaville
