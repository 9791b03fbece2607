/*
 * Points one lazily made camera at a temporary render target and hangs the given object under it,
 * so the object's picture lands in that texture. The camera reference and the shared target live
 * in one function-local state that the static methods read and change. A set-up call takes its new
 * target first, then gives back the old one through ReleaseRenderTexture, and only then rewires
 * the camera.
 */
#include "core/texture_by_camera.hpp"

#include <exception>
#include <utility>

#include "engine/camera.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/texture.hpp"
#include "engine/transform.hpp"

namespace Lumaville {

namespace {

struct ContinuousState {
  // Reads as null once the camera's object is gone, which makes the next set-up call build a new
  // camera.
  lv::engine::Ref<lv::engine::Camera> camera;
  std::shared_ptr<lv::engine::RenderTexture> target;
};

ContinuousState& TextureByCameraState() {
  static ContinuousState state;
  return state;
}

}  // namespace

lv::engine::Camera* TextureByCamera::GetRenderObjectContinuous(lv::engine::GameObject* gameObject,
                                                               float orthographicSize, lv::engine::Vector3 cameraOffset,
                                                               int width, int height) {
  if (gameObject == nullptr) return nullptr;
  ContinuousState& state = TextureByCameraState();
  std::shared_ptr<lv::engine::RenderTexture> target;
  try {
    // Taken before anything else changes: if the engine refuses the size, the earlier target and
    // the camera's settings stay as they were.
    target = lv::engine::RenderTexture::GetTemporary(width, height, kDepthBits);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError(std::string("The picture camera cannot take its target: ") + error.what());
    return nullptr;
  }
  // Has to run before state.target is overwritten below, because it returns whatever that field
  // holds to the pool.
  ReleaseRenderTexture();
  if (!state.camera) {
    auto* object = lv::engine::GameObject::Create(kCameraObjectName);
    state.camera = object->AddComponent<lv::engine::Camera>();
  }
  lv::engine::Camera* camera = state.camera.Get();
  state.target = std::move(target);
  camera->SetTargetTexture(state.target);
  camera->transform()->SetPosition(kCameraPosition);
  camera->SetDepth(kCameraDepth);
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(orthographicSize);
  camera->SetClearFlags(lv::engine::CameraClearFlags::Depth);
  lv::engine::Transform* object = gameObject->transform();
  object->SetParent(camera->transform(), false);
  object->SetLocalPosition(cameraOffset);
  object->SetLocalScale({1, 1, 1});
  object->SetLocalRotation(lv::engine::Quaternion::identity());
  return camera;
}

lv::engine::Camera* TextureByCamera::ContinuousCamera() { return TextureByCameraState().camera.Get(); }

const std::shared_ptr<lv::engine::RenderTexture>& TextureByCamera::CurrentRenderTexture() {
  return TextureByCameraState().target;
}

void TextureByCamera::ReleaseRenderTexture() {
  ContinuousState& state = TextureByCameraState();
  if (!state.target) return;
  // The camera is detached only if it still draws into this target; a different target set on it
  // elsewhere is left alone.
  if (lv::engine::Camera* camera = state.camera.Get(); camera && camera->targetTexture() == state.target) {
    camera->SetTargetTexture(nullptr);
  }
  lv::engine::RenderTexture::ReleaseTemporary(state.target);
  state.target.reset();
}

void TextureByCamera::ResetForTests() {
  ContinuousState& state = TextureByCameraState();
  if (lv::engine::Camera* camera = state.camera.Get()) lv::engine::Object::DestroyImmediate(camera->gameObject());
  state.camera = nullptr;
  state.target.reset();
}

}  // namespace Lumaville
