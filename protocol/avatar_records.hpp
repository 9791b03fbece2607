#pragma once
// AvatarData: an avatar's look as it is stored, sent and read from local files: maps of item ids
// by item subtype (JSON objects keyed by the subtypes' member names), the skin and the gender. The
// world reads the avatar's saves as this record; the client works on it through AvatarDataV2
// (data/records/avatar_data.hpp).
#include <optional>
#include <string>
#include <string_view>

#include "base/json/json.hpp"
#include "protocol/item_enums.hpp"

namespace Lumaville {

class AvatarDataV2;
struct CategoryData;

class AvatarData {
 public:
  struct Info {
    // Written and read by member name.
    ::Lumaville::Gender gender = ::Lumaville::Gender::all;
  };

  // Item id worn in each costume slot / used for each appearance slot, in insertion order; in
  // JSON objects keyed by subtype member names.
  lv::OrderedMap<ItemSubtype, std::string> costumes;
  Info info;
  lv::OrderedMap<ItemSubtype, std::string> appearances;
  std::string skin;

  // True when both records written as JSON give the same text (entry order counts); false for
  // an absent record.
  bool Equals(const AvatarData* other) const;
  // A copy of the record. The copy owns its maps: changing it leaves this record as it is.
  AvatarData Clone() const { return *this; }
  // Empties both maps, resets the gender to all and the skin to "".
  void Clear();
  // True when itemId is one of the values of costumes or appearances (the skin is not looked at).
  bool IsEquipped(std::string_view itemId) const;

  // The client's views of the record, defined with AvatarDataV2 in data/records/avatar_data.cpp
  // (the world has no use for them).
  // AvatarDataV2::From(*this).
  AvatarDataV2 ToV2() const;
  // For an avatar category: the skin (type skin), the appearance or costume under its subtype;
  // none for any other category or type, or when the map has no entry.
  std::optional<std::string> GetItemIdByCategoryData(const CategoryData& categoryData) const;
};
LV_JSON_STRUCT(AvatarData::Info, (), (gender))
LV_JSON_STRUCT(AvatarData, (), (costumes, info, appearances, skin))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::AvatarData::Info, Lumaville::AvatarData)
