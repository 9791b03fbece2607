#pragma once
// CategoryData: the category record of one three-letter item code (its category, type and subtype).
#include <string>

#include "data/item_enums.hpp"

namespace Lumaville {

struct CategoryData {
  std::string categoryId;
  ItemCategory category = ItemCategory::unknown;
  ItemType type = ItemType::skin;
  ItemSubtype subtype = ItemSubtype::head;

  CategoryData() = default;
  CategoryData(ItemCategory category, ItemType type, ItemSubtype subtype)
      : category(category), type(type), subtype(subtype) {}
};

}  // namespace Lumaville
