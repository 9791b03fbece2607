#pragma once
// CategoryData: the category record of one three-letter item code (its category, type and subtype,
// and how the bag and room placement treat its items), read from the master data.
#include <optional>
#include <string>

#include "base/json/json.hpp"
#include "protocol/item_enums.hpp"

namespace Lumaville {

struct CategoryBagData {
  bool consumable = false;
  bool deletable = false;
  bool stackable = false;
  bool tradable = false;
};
LV_JSON_STRUCT(CategoryBagData, (), (consumable, deletable, stackable, tradable))

struct CategoryFurnitureData {
  bool under = false;
  bool top = false;
};
LV_JSON_STRUCT(CategoryFurnitureData, (), (under, top))

struct CategoryData {
  // The three-letter code; empty in a category made without data.
  std::string categoryId;
  ItemCategory category = ItemCategory::unknown;
  ItemType type = ItemType::skin;
  ItemSubtype subtype = ItemSubtype::head;
  // Absent in a category made without data.
  std::optional<CategoryBagData> bag;
  std::optional<CategoryFurnitureData> furniture;

  // The empty category: unknown, skin, head, no code, bag or furniture record.
  CategoryData() = default;
  // Sets only the three enumerations.
  CategoryData(ItemCategory category_, ItemType type_, ItemSubtype subtype_)
      : category(category_), type(type_), subtype(subtype_) {}
};
LV_JSON_STRUCT(CategoryData, (), (categoryId, category, type, subtype, bag, furniture))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::CategoryBagData, Lumaville::CategoryFurnitureData, Lumaville::CategoryData)
