#pragma once
// AvatarBoneContainer: the bone followers of an avatar by bone-slot type; tools and effects are
// hung under them.
#include <map>
#include <vector>

#include "avatar/tools/tool_objects.hpp"

namespace Orvenic::Hollowmere::Avatar {

struct BoneSlot {
  BoneAttachment _type = BoneAttachment::none;
  lv::engine::Ref<ToolBoneFollower> _follower;
  BoneAttachment type() const { return _type; }
  ToolBoneFollower* Follower() const { return _follower.Get(); }
};

class AvatarBoneContainer final : public lv::engine::Cloneable<AvatarBoneContainer> {
 public:
  std::vector<BoneSlot> slots;

  // Every follower follows its bone's depth; a type set up twice keeps the first and logs an error.
  void Initialize();
  // The child under the slot's follower at the local origin, unrotated, unscaled; a type not set up
  // is logged.
  void SetChild(lv::engine::GameObject* child, BoneAttachment type);
  void SetFollowerX(BoneAttachment type, bool isFollow);
  // The slot, or null with "Bone <{0}> is not exist".
  const BoneSlot* GetBone(BoneAttachment boneAttachment) const;

 private:
  std::map<BoneAttachment, BoneSlot> slotsDict;
};

}  // namespace Orvenic::Hollowmere::Avatar
