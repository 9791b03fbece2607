#pragma once
// Where a skeleton's bones and region attachments stand, in the skeleton's units, the same for the
// scene's draw and a canvas's figure.
#include <array>
#include <vector>

#include "engine/math.hpp"

namespace lv::engine::skeleton {
class Skeleton;
class RegionAttachment;
}  // namespace lv::engine::skeleton

namespace lv::engine::render {

// Each bone's place and angle (degrees): its world transform, the bones' poses composed along its chain.
struct BonePlaces {
  std::vector<Vector2> position;
  std::vector<float> rotation;

  Vector2 PositionOf(std::size_t bone) const { return bone < position.size() ? position[bone] : Vector2{0, 0}; }
  float RotationOf(std::size_t bone) const { return bone < rotation.size() ? rotation[bone] : 0.0f; }
};
BonePlaces PlaceBones(const skeleton::Skeleton& skeleton);

// A region attachment's four corners on its bone at `origin` turned by `boneAngle` degrees, in the
// order (-,-), (+,-), (+,+), (-,+); its size is in pictures' pixels at `pixelsPerUnit`.
std::array<Vector2, 4> RegionCorners(const skeleton::RegionAttachment& region, Vector2 origin, float boneAngle,
                                     float pixelsPerUnit);

}  // namespace lv::engine::render
