/*
 * Stores a skin's attachments in one ordered map keyed by slot and name, so lookups, removals and
 * per-slot listings all rely on the same key order. Merging another skin goes through the same
 * map, where the incoming entry wins, while bone and constraint names are only added when absent.
 */
#include "engine/skeleton/skin.hpp"

#include <algorithm>

namespace lv::engine::skeleton {

namespace {

// A key looked up without making a text of its name: it orders against the entries' keys as their
// (slot, name) pairs order among themselves.
struct KeyProbe {
  int slotIndex;
  std::string_view name;
};

// Both directions are needed because the map's std::less<> compares key with probe and probe with
// key. They must match the pair order: slot first, then name, so (1, "z") comes before (2, "a").
bool operator<(const std::pair<int, std::string>& key, const KeyProbe& probe) {
  return key.first != probe.slotIndex ? key.first < probe.slotIndex : std::string_view(key.second) < probe.name;
}

bool operator<(const KeyProbe& probe, const std::pair<int, std::string>& key) {
  return probe.slotIndex != key.first ? probe.slotIndex < key.first : probe.name < std::string_view(key.second);
}

}  // namespace

void Skin::SetAttachment(int slotIndex, std::string name, std::shared_ptr<Attachment> attachment) {
  // Keeps null out of the map; CopySkin dereferences each stored attachment without a check.
  if (!attachment) {
    RemoveAttachment(slotIndex, name);
    return;
  }
  entries_.insert_or_assign(std::pair{slotIndex, std::move(name)}, std::move(attachment));
}

std::shared_ptr<Attachment> Skin::GetAttachment(int slotIndex, std::string_view name) const {
  auto it = entries_.find(KeyProbe{slotIndex, name});
  return it == entries_.end() ? nullptr : it->second;
}

void Skin::RemoveAttachment(int slotIndex, std::string_view name) {
  if (auto it = entries_.find(KeyProbe{slotIndex, name}); it != entries_.end()) entries_.erase(it);
}

std::vector<Skin::Entry> Skin::GetAttachments() const {
  std::vector<Entry> out;
  out.reserve(entries_.size());
  for (const auto& [key, attachment] : entries_) out.push_back({key.first, key.second, attachment});
  return out;
}

std::vector<Skin::Entry> Skin::GetAttachments(int slotIndex) const {
  std::vector<Entry> out;
  // The empty string sorts before other names, so the walk starts at the slot's first entry and
  // stops at the next slot; a slot without entries gives an empty list.
  for (auto it = entries_.lower_bound(std::pair{slotIndex, std::string()});
       it != entries_.end() && it->first.first == slotIndex; ++it) {
    out.push_back({it->first.first, it->first.second, it->second});
  }
  return out;
}

void Skin::Clear() {
  entries_.clear();
  bones_.clear();
  constraints_.clear();
}

void Skin::AddBone(std::string bone) {
  // The linear search keeps names unique and in the order they were first added.
  if (std::find(bones_.begin(), bones_.end(), bone) == bones_.end()) bones_.push_back(std::move(bone));
}

void Skin::AddConstraint(std::string constraint) {
  if (std::find(constraints_.begin(), constraints_.end(), constraint) == constraints_.end()) {
    constraints_.push_back(std::move(constraint));
  }
}

void Skin::MergeNames(const Skin& other) {
  for (const auto& b : other.bones_) AddBone(b);
  for (const auto& c : other.constraints_) AddConstraint(c);
}

void Skin::AddSkin(const Skin& other) {
  MergeNames(other);
  for (const auto& [key, attachment] : other.entries_) entries_.insert_or_assign(key, attachment);
}

void Skin::CopySkin(const Skin& other) {
  MergeNames(other);
  for (const auto& [key, attachment] : other.entries_) {
    std::shared_ptr<Attachment> copy;
    // Meshes need their own branch, since they are duplicated as linked meshes rather than through
    // Copy().
    if (const auto* mesh = dynamic_cast<const MeshAttachment*>(attachment.get())) {
      copy = mesh->NewLinkedMesh();
    } else {
      copy = attachment->Copy();
    }
    entries_.insert_or_assign(key, std::move(copy));
  }
}

}  // namespace lv::engine::skeleton
