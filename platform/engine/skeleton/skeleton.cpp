/*
 * Builds a live, posable copy of shared skeleton data and keeps its bones and slots up to date.
 * The constructor makes one Bone and one Slot per data entry, in the same order, so an index from
 * the data also addresses the live vectors. Skin changes and SetAttachment choose what each slot
 * shows, while UpdateWorldTransform turns local bone poses into skeleton space. Code that edits
 * local poses must call UpdateWorldTransform before it reads world values.
 */
#include "engine/skeleton/skeleton.hpp"

#include <cmath>

#include "engine/debug.hpp"
#include "engine/skeleton/skin.hpp"

namespace lv::engine::skeleton {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (!data_) throw std::invalid_argument("Skeleton: no skeleton data");
  bones_.reserve(data_->bones.size());
  // Each Bone and Slot keeps a bare pointer into the data's vectors. Holding data_ keeps those
  // entries alive, but the vectors must not grow or shrink while a Skeleton uses them.
  for (const auto& b : data_->bones) bones_.push_back(Bone{&b});
  slots_.reserve(data_->slots.size());
  for (const auto& s : data_->slots) slots_.push_back(Slot{&s});
  drawOrder_.reserve(data_->slots.size());
  SetToSetupPose();
}

Slot* Skeleton::FindSlot(std::string_view name) {
  for (auto& s : slots_) {
    if (s.data->name == name) return &s;
  }
  return nullptr;
}

const Slot* Skeleton::FindSlot(std::string_view name) const {
  return const_cast<Skeleton*>(this)->FindSlot(name);
}

Bone* Skeleton::FindBone(std::string_view name) {
  for (auto& b : bones_) {
    if (b.data->name == name) return &b;
  }
  return nullptr;
}

void Skeleton::SetSkin(std::shared_ptr<Skin> skin) {
  if (skin == skin_) return;
  if (skin) {
    if (skin_) {
      // Only the new skin is asked here, without the default skin as a fallback, so a slot whose
      // name it lacks keeps what it has.
      for (auto& slot : slots_) {
        if (!slot.attachment) continue;
        if (auto a = skin->GetAttachment(slot.index(), slot.attachment->name())) slot.attachment = std::move(a);
      }
    } else {
      for (auto& slot : slots_) {
        if (slot.data->attachmentName.empty()) continue;
        if (auto a = skin->GetAttachment(slot.index(), slot.data->attachmentName)) slot.attachment = std::move(a);
      }
    }
  }
  skin_ = std::move(skin);
}

bool Skeleton::SetSkin(std::string_view skinName) {
  auto skin = data_->FindSkin(skinName);
  if (!skin) {
    Debug::LogError("Skeleton: no skin named '" + std::string(skinName) + "'");
    return false;
  }
  SetSkin(std::move(skin));
  return true;
}

std::shared_ptr<Attachment> Skeleton::GetAttachment(int slotIndex, std::string_view name) const {
  if (skin_) {
    if (auto a = skin_->GetAttachment(slotIndex, name)) return a;
  }
  if (const auto& def = data_->defaultSkin()) return def->GetAttachment(slotIndex, name);
  return nullptr;
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
  Slot* slot = FindSlot(slotName);
  if (!slot) {
    Debug::LogError("Skeleton: no slot named '" + std::string(slotName) + "'");
    return false;
  }
  // The empty name is handled before any look-up, so hiding a slot succeeds whatever the skins
  // hold.
  if (attachmentName.empty()) {
    slot->attachment = nullptr;
    return true;
  }
  auto a = GetAttachment(slot->index(), attachmentName);
  if (!a) {
    Debug::LogError("Skeleton: no attachment '" + std::string(attachmentName) + "' for slot '" + std::string(slotName) + "'");
    return false;
  }
  slot->attachment = std::move(a);
  return true;
}

// (a, c) is where the bone's x axis points after the transform, so a = 0 and c = 1 gives 90
// degrees.
float Bone::worldRotation() const { return std::atan2(c, a) * Mathf::Rad2Deg; }

// The skeleton's own scaleX and scaleY are not applied here; a reader of world values must add
// them.
void Skeleton::UpdateWorldTransform() {
  for (auto& bone : bones_) {
    const float r = bone.rotation * Mathf::Deg2Rad;
    const float cs = std::cos(r);
    const float sn = std::sin(r);
    const float la = cs * bone.scaleX, lb = -sn * bone.scaleY, lc = sn * bone.scaleX, ld = cs * bone.scaleY;
    const int parent = bone.data->parent;
    // A parent must come earlier in the list, because its matrix has to be finished in this same
    // pass. A bone with any other parent index is placed as a root.
    if (parent < 0 || parent >= bone.data->index) {
      bone.a = la, bone.b = lb, bone.c = lc, bone.d = ld;
      bone.worldX = bone.x;
      bone.worldY = bone.y;
      continue;
    }
    // With a parent turned 90 degrees at (10, 0), its matrix is [0 -1; 1 0], so a child at local
    // (5, 0) lands on (10, 5).
    const Bone& p = bones_[static_cast<std::size_t>(parent)];
    bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
    bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
    bone.a = p.a * la + p.b * lc;
    bone.b = p.a * lb + p.b * ld;
    bone.c = p.c * la + p.d * lc;
    bone.d = p.c * lb + p.d * ld;
  }
}

void Skeleton::SetBonesToSetupPose() {
  for (auto& b : bones_) {
    b.x = b.data->x;
    b.y = b.data->y;
    b.rotation = b.data->rotation;
    b.scaleX = b.data->scaleX;
    b.scaleY = b.data->scaleY;
  }
  UpdateWorldTransform();
}

void Skeleton::SetSlotsToSetupPose() {
  // The order is rebuilt from nothing, which puts the slots back in data order and drops any
  // reordering.
  drawOrder_.clear();
  for (auto& s : slots_) {
    drawOrder_.push_back(s.index());
    s.color = s.data->color;
    s.hasDarkColor = s.data->hasDarkColor;
    s.darkColor = s.data->darkColor;
    s.attachment = s.data->attachmentName.empty() ? nullptr : GetAttachment(s.index(), s.data->attachmentName);
  }
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

}  // namespace lv::engine::skeleton
