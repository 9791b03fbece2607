#include "world/camera_follow.hpp"

#include "engine/camera.hpp"
#include "engine/follow_camera.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"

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
  auto* ui = lv::engine::GameObject::Create("UICamera", root->transform());
  follow->UICamera = ui->AddComponent<lv::engine::Camera>();
  return root;
}

}  // namespace

void CameraFollow::Init(lv::engine::Transform* mainCharacter) {
  if (virtualCamera == nullptr) return;
  virtualCamera->follow = lv::engine::Ref<lv::engine::Transform>(mainCharacter);
  virtualCamera->OnTargetObjectWarped();
}

lv::engine::Transform* CameraFollow::Target() const {
  return virtualCamera == nullptr ? nullptr : virtualCamera->follow.Get();
}

void CameraFollow::RegisterTemplate() { lv::engine::PrefabRegistry::Register(kTemplatePath, &BuildTemplate); }

}  // namespace Lumaville
