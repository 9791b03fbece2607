/*
 * Places a region attachment's corners by scaling, turning and shifting them in the bone's own
 * space, then passing each one through the posed bone. A missing bone counts as no transform, so a
 * null from BoneAt can go straight into the functions that take a bone.
 */
#include "engine/render/skeleton_geometry.hpp"

#include <cmath>

#include "engine/skeleton/attachment.hpp"
#include "engine/skeleton/skeleton.hpp"

namespace lv::engine::render {

const skeleton::Bone* BoneAt(const skeleton::Skeleton& skeleton, std::size_t index) {
  const std::vector<skeleton::Bone>& bones = skeleton.bones();
  return index < bones.size() ? &bones[index] : nullptr;
}

Vector2 OnBone(const skeleton::Bone* bone, Vector2 local) { return bone ? bone->LocalToWorld(local) : local; }

std::array<Vector2, 4> RegionCorners(const skeleton::RegionAttachment& region, float pixelsPerUnit) {
  // A width of 200 with scaleX 0.5 at 100 pixels per unit gives w = 1, so the corners start at
  // -0.5 and 0.5 before the turn.
  const float w = region.width * region.scaleX / pixelsPerUnit;
  const float h = region.height * region.scaleY / pixelsPerUnit;
  const float angle = region.rotation * Mathf::Deg2Rad;
  const float ca = std::cos(angle);
  const float sa = std::sin(angle);
  // Only pivotOffset is divided by pixelsPerUnit; x and y are taken as units already.
  const Vector2 centre = Vector2{region.x, region.y} - region.pivotOffset * (1.0f / pixelsPerUnit);
  const auto corner = [&](float x, float y) { return centre + Vector2{x * ca - y * sa, x * sa + y * ca}; };
  return {corner(-w / 2, -h / 2), corner(w / 2, -h / 2), corner(w / 2, h / 2), corner(-w / 2, h / 2)};
}

std::array<Vector2, 4> RegionCornersOnBone(const skeleton::RegionAttachment& region, const skeleton::Bone* bone,
                                           float pixelsPerUnit) {
  std::array<Vector2, 4> corners = RegionCorners(region, pixelsPerUnit);
  for (Vector2& c : corners) c = OnBone(bone, c);
  return corners;
}

}  // namespace lv::engine::render
