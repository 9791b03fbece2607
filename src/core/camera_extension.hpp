#pragma once
// Camera and animator helpers: one render layer shown, hidden or flipped in a camera's culling
// mask (the photo mode flips "NameText", the names above characters, on the UI camera), and an
// animator's current state restarted or the animator reset to its defaults. A missing camera or
// animator makes them do nothing.
#include <cstdint>
#include <string_view>

#include "engine/animator.hpp"
#include "engine/camera.hpp"

namespace Lumaville::Tools {

class CameraExtension {
 public:
  CameraExtension() = delete;

  // The mask bit of a layer: 1 shifted left by the layer's low five bits (so -1, the index of an
  // unknown layer name, is layer 31).
  static std::int32_t LayerBit(int layer);

  static void SetLayerVisibleByLayer(lv::engine::Camera* camera, int layer);             // mask | bit
  static void SetLayerVisibleByLayerName(lv::engine::Camera* camera, std::string_view layerName);
  static void SetLayerHiddenByLayer(lv::engine::Camera* camera, int layer);              // mask & ~bit
  static void SetLayerHiddenByLayerName(lv::engine::Camera* camera, std::string_view layerName);
  static void ToggleLayerVisibilityByLayer(lv::engine::Camera* camera, int layer);       // mask ^ bit
  static void ToggleLayerVisibilityByLayerName(lv::engine::Camera* camera, std::string_view layerName);
};

class AnimatorExtension {
 public:
  AnimatorExtension() = delete;

  // Cross-fades layer 0 into its own current state (by full path hash, no transition time, from
  // normalised time 0), so the state plays again from its start.
  static void RestartCurrentState(lv::engine::Animator* animator);
  // Rebinds the animator (every parameter and the state back to the controller's defaults), then
  // updates it by 0 so the defaults apply at once.
  static void ResetToDefault(lv::engine::Animator* animator);
};

}  // namespace Lumaville::Tools
