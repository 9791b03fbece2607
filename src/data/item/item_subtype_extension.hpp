#pragma once
// ItemSubtypeExtension: what a subtype tells about its items (their item type, hair, whether the
// icon is a prepared picture or drawn from the avatar skin, furniture without an action).
#include "data/item/category_data.hpp"
#include "protocol/item_enums.hpp"

namespace Lumaville {

class ItemSubtypeExtension {
 public:
  ItemSubtypeExtension() = delete;

  // head and neck: skin; hair to mustache and eyesclose: appearance; hat to spirit: costume;
  // table to background: indoor; consume, food: consume; material: material; action to symbol:
  // chat; quest, special: item; anything else (all, unknown, above 51, negative): unknown.
  static ItemType ToItemType(ItemSubtype subtype);
  // hair and hairback.
  static bool IsHair(ItemSubtype subtype);
  // True for a hat or an item that is not an avatar item; otherwise only for toolR, toolL, wing,
  // bag and flag.
  static bool IsUseSpriteIcon(ItemSubtype subtype, ItemCategory itemCategory);
  // True when the category is not avatar; otherwise only for hat, toolR, toolL, wing, bag and flag.
  static bool IsUseSpriteIcon(const CategoryData& categoryData);
  // plant only.
  static bool IsSkipActionFurniture(ItemSubtype subtype);
};

}  // namespace Lumaville
