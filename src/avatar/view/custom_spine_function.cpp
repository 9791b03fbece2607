/*
 * Both merges bring bones and constraints over first and then copy attachments slot by slot; they
 * differ in which side wins when both skins hold the same slot and name. The resets work on a live
 * skeleton instead, one slot at a time.
 */
#include "avatar/view/custom_spine_function.hpp"

#include <algorithm>

#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skin.hpp"

namespace Orvenic::Hollowmere::Avatar {

namespace sk = lv::engine::skeleton;

namespace {
bool Skipped(const std::vector<int>& skip, int index) { return std::find(skip.begin(), skip.end(), index) != skip.end(); }
}  // namespace

void CustomSpineFunction::SetSlotsToSetupPose(sk::Skeleton& skeleton, bool setColor) {
  auto& order = skeleton.drawOrder();
  order.clear();
  for (const auto& slot : skeleton.slots()) order.push_back(slot.index());
  for (auto& slot : skeleton.slots()) SetToSetupPose(skeleton, slot, setColor);
}

void CustomSpineFunction::SetToSetupPose(sk::Skeleton& skeleton, sk::Slot& slot, bool setColor) {
  if (setColor) {
    slot.color = slot.data->color;
    if (slot.hasDarkColor) slot.darkColor = slot.data->darkColor;
  }
  // Emptied first, so a slot whose setup names no attachment ends up bare instead of keeping the
  // last one shown.
  slot.attachment.reset();
  if (!slot.data->attachmentName.empty()) slot.attachment = skeleton.GetAttachment(slot.index(), slot.data->attachmentName);
}

void CustomSpineFunction::AddBoneAndConstraint(sk::Skin& customSkin, const sk::Skin& baseSkin) {
  for (const auto& bone : baseSkin.bones()) {
    // The search before each add keeps the list free of duplicates, so merging the same base twice
    // adds nothing.
    if (std::find(customSkin.bones().begin(), customSkin.bones().end(), bone) == customSkin.bones().end()) customSkin.AddBone(bone);
  }
  for (const auto& c : baseSkin.constraints()) {
    if (std::find(customSkin.constraints().begin(), customSkin.constraints().end(), c) == customSkin.constraints().end()) {
      customSkin.AddConstraint(c);
    }
  }
}

void CustomSpineFunction::AddDefaultAttachment(sk::Skin& customSkin, const sk::Skin& baseSkin, const std::vector<int>& skipIndex) {
  // The skip list filters attachments only; bones and constraints of skipped slots still come
  // across.
  AddBoneAndConstraint(customSkin, baseSkin);
  for (const auto& e : baseSkin.GetAttachments()) {
    if (Skipped(skipIndex, e.slotIndex) || customSkin.GetAttachment(e.slotIndex, e.name)) continue;
    customSkin.SetAttachment(e.slotIndex, e.name, e.attachment);
  }
}

void CustomSpineFunction::AddSkinBySkipSomeAttachment(sk::Skin& customSkin, const sk::Skin& baseSkin, const std::vector<int>* skipIndex) {
  // A null list leaves even the bones unmerged, whereas an empty list skips no slot: with {4},
  // only slot 4's entries stay out.
  if (!skipIndex) return;
  AddBoneAndConstraint(customSkin, baseSkin);
  for (const auto& e : baseSkin.GetAttachments()) {
    if (!Skipped(*skipIndex, e.slotIndex)) customSkin.SetAttachment(e.slotIndex, e.name, e.attachment);
  }
}

}  // namespace Orvenic::Hollowmere::Avatar
