/*
 * Hangs objects under an avatar's bone followers by slot type. Initialize copies the slot list
 * into a map and the other methods look only there, so it must run first, and again after the list
 * changes. Failed lookups are logged and leave everything as it was.
 */
#include "avatar/helpers/avatar_bone_container.hpp"

#include "base/format.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"

namespace Orvenic::Hollowmere::Avatar {

void AvatarBoneContainer::Initialize() {
  slotsDict.clear();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const BoneSlot& slot = slots[i];
    // Comes before the duplicate check, so the follower of a rejected slot is switched on as well.
    if (slot._follower) slot._follower->SetFollowX(true);
    if (slotsDict.contains(slot._type)) {
      lv::engine::Debug::LogError(lv::Format(
          "can't setup slot index <{0}> of bone <{1}> type <{2}> because this type has aready setup on anathor slot", i,
          slot._follower ? slot._follower->gameObject()->name() : std::string("null"), BoneAttachmentName(slot._type)));
      continue;
    }
    // A slot without a follower still takes its type: GetBone finds it, while SetChild and
    // SetFollowerX log an error.
    slotsDict.emplace(slot._type, slot);
  }
}

void AvatarBoneContainer::SetChild(lv::engine::GameObject* child, BoneAttachment type) {
  auto it = slotsDict.find(type);
  if (it == slotsDict.end() || !it->second._follower || !child) {
    lv::engine::Debug::LogError(lv::Format("Can't add child <{0}> to slot type <{1}> because this type is not setup or exist in dictionary",
                                           child ? child->name() : std::string("null"), BoneAttachmentName(type)));
    return;
  }
  lv::engine::Transform* t = child->transform();
  t->SetParent(it->second._follower->transform(), false);
  t->SetLocalPosition({0, 0, 0});
  t->SetLocalEulerAngles({0, 0, 0});
  t->SetLocalScale({1, 1, 1});
}

void AvatarBoneContainer::SetFollowerX(BoneAttachment type, bool isFollow) {
  auto it = slotsDict.find(type);
  if (it == slotsDict.end() || !it->second._follower) {
    lv::engine::Debug::LogError(lv::Format(
        "Can't set follow x to slot type <{0}> because this type is not setup or exist in dictionary", BoneAttachmentName(type)));
    return;
  }
  it->second._follower->SetFollowX(isFollow);
}

const BoneSlot* AvatarBoneContainer::GetBone(BoneAttachment boneAttachment) const {
  auto it = slotsDict.find(boneAttachment);
  if (it == slotsDict.end()) {
    lv::engine::Debug::LogError(lv::Format("Bone <{0}> is not exist", BoneAttachmentName(boneAttachment)));
    return nullptr;
  }
  // Points into the map, so it holds only until the next Initialize clears it.
  return &it->second;
}

}  // namespace Orvenic::Hollowmere::Avatar
