#include "engine/render/skeleton_geometry.hpp"

#include <cmath>

#include "engine/skeleton/attachment.hpp"
#include "engine/skeleton/skeleton.hpp"

namespace lv::engine::render {

BonePlaces PlaceBones(const skeleton::Skeleton& skeleton) {
  const std::vector<skeleton::Bone>& bones = skeleton.bones();
  BonePlaces places{std::vector<Vector2>(bones.size()), std::vector<float>(bones.size())};
  for (std::size_t i = 0; i < bones.size(); ++i) {
    places.position[i] = Vector2{bones[i].worldX, bones[i].worldY};
    places.rotation[i] = bones[i].worldRotation();
  }
  return places;
}

std::array<Vector2, 4> RegionCorners(const skeleton::RegionAttachment& region, Vector2 origin, float boneAngle,
                                     float pixelsPerUnit) {
  const float w = region.width * region.scaleX / pixelsPerUnit;
  const float h = region.height * region.scaleY / pixelsPerUnit;
  const float angle = (boneAngle + region.rotation) * Mathf::Deg2Rad;
  const float ca = std::cos(angle);
  const float sa = std::sin(angle);
  const float ba = boneAngle * Mathf::Deg2Rad;
  const Vector2 offset{region.x * std::cos(ba) - region.y * std::sin(ba), region.x * std::sin(ba) + region.y * std::cos(ba)};
  const Vector2 centre = origin + offset - region.pivotOffset * (1.0f / pixelsPerUnit);
  const auto corner = [&](float x, float y) { return centre + Vector2{x * ca - y * sa, x * sa + y * ca}; };
  return {corner(-w / 2, -h / 2), corner(w / 2, -h / 2), corner(w / 2, h / 2), corner(-w / 2, h / 2)};
}

}  // namespace lv::engine::render
