#pragma once
// The colour palettes offered for colouring items: one entry per colour, with the kind of palette
// (default or neon) and the item type it colours.
#include <cstdint>
#include <string>

#include "base/json/json.hpp"
#include "protocol/item_enums.hpp"

namespace Lumaville {

enum class ColorPalettetType : std::int32_t {
  Unknown = 0,
  Default = 1,
  Neon = 2,
};
LV_JSON_ENUM(ColorPalettetType, Unknown, Default, Neon)

// One palette entry. Entries are told apart by identity: two entries with the same contents are two
// entries.
struct ColorPalettetData {
  std::string paletteId;
  std::string name;
  std::string description;
  std::string code;
  ItemCategory category{};
  ItemType type{};
  ItemSubtype subtype{};
  ColorPalettetType colorPaletteType = ColorPalettetType::Unknown;
};
LV_JSON_STRUCT(ColorPalettetData, (), (paletteId, name, description, code, category, type, subtype, colorPaletteType))

}  // namespace Lumaville
