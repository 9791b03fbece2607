/*
 * Classifies a subtype by its number or by fixed lists, with no state of its own. ToItemType
 * compares ranges, so its answers depend on the order in which ItemSubtype numbers its members,
 * and both IsUseSpriteIcon forms share one list of avatar pieces.
 */
#include "data/item/item_subtype_extension.hpp"

#include <cstdint>

namespace Lumaville {
namespace {

std::int32_t N(ItemSubtype s) { return static_cast<std::int32_t>(s); }

// Leaves out hat, which both callers test themselves.
bool IsSpriteIconCostume(ItemSubtype subtype) {
  switch (subtype) {
    case ItemSubtype::toolR:
    case ItemSubtype::toolL:
    case ItemSubtype::wing:
    case ItemSubtype::bag:
    case ItemSubtype::flag:
      return true;
    default:
      return false;
  }
}

}  // namespace

ItemType ItemSubtypeExtension::ToItemType(ItemSubtype subtype) {
  const std::int32_t n = N(subtype);
  if (subtype == ItemSubtype::head || subtype == ItemSubtype::neck) return ItemType::skin;
  // eyesclose is named separately because its number lies outside the hair to mustache range.
  if ((n >= N(ItemSubtype::hair) && n <= N(ItemSubtype::mustache)) || subtype == ItemSubtype::eyesclose)
    return ItemType::appearance;
  if (n >= N(ItemSubtype::hat) && n <= N(ItemSubtype::spirit)) return ItemType::costume;
  // Gives indoor for the whole range; no subtype leads to ItemType::outdoor.
  if (n >= N(ItemSubtype::table) && n <= N(ItemSubtype::background)) return ItemType::indoor;
  if (subtype == ItemSubtype::consume || subtype == ItemSubtype::food) return ItemType::consume;
  if (subtype == ItemSubtype::material) return ItemType::material;
  if (n >= N(ItemSubtype::action) && n <= N(ItemSubtype::symbol)) return ItemType::chat;
  if (subtype == ItemSubtype::quest || subtype == ItemSubtype::special) return ItemType::item;
  return ItemType::unknown;
}

bool ItemSubtypeExtension::IsHair(ItemSubtype subtype) {
  return subtype == ItemSubtype::hair || subtype == ItemSubtype::hairback;
}

// The category settles items that are not avatar items: hair with category furniture gives true,
// hair with category avatar gives false.
bool ItemSubtypeExtension::IsUseSpriteIcon(ItemSubtype subtype, ItemCategory itemCategory) {
  if (subtype == ItemSubtype::hat || itemCategory != ItemCategory::avatar) return true;
  return IsSpriteIconCostume(subtype);
}

bool ItemSubtypeExtension::IsUseSpriteIcon(const CategoryData& categoryData) {
  if (categoryData.category != ItemCategory::avatar) return true;
  return categoryData.subtype == ItemSubtype::hat || IsSpriteIconCostume(categoryData.subtype);
}

bool ItemSubtypeExtension::IsSkipActionFurniture(ItemSubtype subtype) { return subtype == ItemSubtype::plant; }

}  // namespace Lumaville
