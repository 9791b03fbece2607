/*
 * Offsets the camera state's position correction by a fresh random amount at each Body-stage
 * callback; the switch and strength are static, so every rig carrying the extension shares them.
 */
#include "world/camera/camera_shake.hpp"

#include "engine/random.hpp"

namespace Lumaville {

void CameraShake::PostPipelineStageCallback(lv::engine::VirtualCamera& /*rig*/, lv::engine::CameraStage stage,
                                            lv::engine::CameraState& state, float /*deltaTime*/) {
  if (stage != lv::engine::CameraStage::Body || !toggleShake) return;
  const lv::engine::Vector3 r = lv::engine::Random::insideUnitSphere();
  // Adds to the correction already present; with magnitude 0.5 the z part lies between -10.5 and
  // -9.5.
  state.positionCorrection = state.positionCorrection + lv::engine::Vector3{r.x * magnitude, r.y * magnitude,
                                                                            r.z * magnitude - 10};
}

}  // namespace Lumaville
