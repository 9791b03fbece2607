/*
 * Compares, empties and searches avatar looks, and compiles their JSON conversions.
 */
#include "protocol/avatar_records.hpp"

namespace Lumaville {

bool AvatarData::Equals(const AvatarData* other) const {
  if (!other) return false;
  // Covers just the members listed in LV_JSON_STRUCT; one left out there would not count.
  return lv::json::WriteText(*this) == lv::json::WriteText(*other);
}

void AvatarData::Clear() {
  costumes = {};
  appearances = {};
  info = Info{};
  skin.clear();
}

bool AvatarData::IsEquipped(std::string_view itemId) const {
  // The maps are keyed by subtype, so finding an id means scanning the values.
  for (const auto& [subtype, id] : costumes) {
    if (id == itemId) return true;
  }
  for (const auto& [subtype, id] : appearances) {
    if (id == itemId) return true;
  }
  return false;
}

}  // namespace Lumaville

LV_JSON_INSTANTIATE(Lumaville::AvatarData::Info, Lumaville::AvatarData)
