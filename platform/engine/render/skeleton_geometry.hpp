#pragma once
// Where a skeleton's region attachments and mesh vertices stand, in the skeleton's units, the same
// for the scene's draw on the GPU and a canvas's figure.
#include <array>
#include <cstddef>

#include "engine/math.hpp"

namespace lv::engine::skeleton {
class Skeleton;
struct Bone;
class RegionAttachment;
}  // namespace lv::engine::skeleton

namespace lv::engine::render {

// The skeleton's bone at the index, or null when it has none there.
const skeleton::Bone* BoneAt(const skeleton::Skeleton& skeleton, std::size_t index);

// A point of the bone's own space in the skeleton's space: through the bone's world transform (its
// turn and scale composed along its chain); unchanged without a bone.
Vector2 OnBone(const skeleton::Bone* bone, Vector2 local);

// A region attachment's four corners in its bone's own space, in the order (-,-), (+,-), (+,+),
// (-,+): its offset, rotation and scale, its size in pictures' pixels at `pixelsPerUnit`.
std::array<Vector2, 4> RegionCorners(const skeleton::RegionAttachment& region, float pixelsPerUnit);

// The same corners on the posed bone (null: in the skeleton's space as they are).
std::array<Vector2, 4> RegionCornersOnBone(const skeleton::RegionAttachment& region, const skeleton::Bone* bone,
                                           float pixelsPerUnit);

}  // namespace lv::engine::render
