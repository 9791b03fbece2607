/*
 * Each mask change reads the camera's whole culling mask, alters the one bit LayerBit gives and
 * writes the mask back. The ByLayerName forms only look up the index and hand it on, so the null
 * check sits in the ByLayer forms.
 */
#include "core/camera_extension.hpp"

#include "engine/layer_mask.hpp"

namespace Lumaville::Tools {

using lv::engine::Camera;

std::int32_t CameraExtension::LayerBit(int layer) {
  // Shifting an unsigned one keeps layer 31 well defined, where the result is the sign bit. Layer
  // 5 gives 32; layer 35 wraps to 3 and gives 8.
  return static_cast<std::int32_t>(std::uint32_t{1} << (static_cast<std::uint32_t>(layer) & 31u));
}

void CameraExtension::SetLayerVisibleByLayer(Camera* camera, int layer) {
  if (camera == nullptr) return;
  camera->SetCullingMask(camera->cullingMask() | LayerBit(layer));
}

void CameraExtension::SetLayerVisibleByLayerName(Camera* camera, std::string_view layerName) {
  SetLayerVisibleByLayer(camera, lv::engine::LayerMask::NameToLayer(layerName));
}

void CameraExtension::SetLayerHiddenByLayer(Camera* camera, int layer) {
  if (camera == nullptr) return;
  // The inverted bit keeps the other layers: mask 7 with layer 1 hidden becomes 5.
  camera->SetCullingMask(camera->cullingMask() & ~LayerBit(layer));
}

void CameraExtension::SetLayerHiddenByLayerName(Camera* camera, std::string_view layerName) {
  SetLayerHiddenByLayer(camera, lv::engine::LayerMask::NameToLayer(layerName));
}

void CameraExtension::ToggleLayerVisibilityByLayer(Camera* camera, int layer) {
  if (camera == nullptr) return;
  camera->SetCullingMask(camera->cullingMask() ^ LayerBit(layer));
}

void CameraExtension::ToggleLayerVisibilityByLayerName(Camera* camera, std::string_view layerName) {
  ToggleLayerVisibilityByLayer(camera, lv::engine::LayerMask::NameToLayer(layerName));
}

void AnimatorExtension::RestartCurrentState(lv::engine::Animator* animator) {
  // Leaves before the state is read, as the restart needs a current state's hash.
  if (animator == nullptr || !animator->isInitialized()) return;
  const lv::engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
  animator->CrossFade(state.fullPathHash, 0.0f, 0, 0.0f);
}

void AnimatorExtension::ResetToDefault(lv::engine::Animator* animator) {
  if (animator == nullptr) return;
  animator->Rebind();
  animator->Update(0.0f);
}

}  // namespace Lumaville::Tools
