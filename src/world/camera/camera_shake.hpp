#pragma once
// CameraShake: a rig extension that, while toggleShake is set, adds a random jitter of magnitude
// to the camera position in the rig's body stage (and pulls it 10 units back on the depth axis).
#include "engine/follow_camera.hpp"

namespace Lumaville {

class CameraShake : public lv::engine::Cloneable<CameraShake, lv::engine::CameraRigExtension> {
 public:
  static inline bool toggleShake = false;
  static inline float magnitude = 0.5f;

  void PostPipelineStageCallback(lv::engine::VirtualCamera& rig, lv::engine::CameraStage stage,
                                 lv::engine::CameraState& state, float deltaTime) override;
};

}  // namespace Lumaville
