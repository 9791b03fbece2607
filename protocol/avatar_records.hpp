#pragma once
// AvatarData: an avatar's look as it is stored, sent and read from local files: maps of item ids
// by item subtype (JSON objects keyed by the subtypes' member names), the skin and the gender. The
// world reads the avatar's saves as this record; the client works on it through AvatarDataV2 and
// reads its slots by item category (data/records/avatar_data.hpp).
#include <string>
#include <string_view>

#include "base/json/json.hpp"
#include "protocol/item_enums.hpp"

namespace Lumaville {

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
};
LV_JSON_STRUCT(AvatarData::Info, (), (gender))
LV_JSON_STRUCT(AvatarData, (), (costumes, info, appearances, skin))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::AvatarData::Info, Lumaville::AvatarData)
