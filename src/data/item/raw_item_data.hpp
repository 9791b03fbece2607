#pragma once
// RawItemData: the prototype of one item (value of "Static"/"ItemPrototypes", keyed by the canonical
// item id): its master record, ids, and its category resolved from the item container on first use.
#include <optional>
#include <string>

#include "base/json/json.hpp"
#include "data/item/category_data.hpp"
#include "data/item/master_item_data.hpp"

namespace Lumaville {

class ItemDataContainer;

struct RawItemData {
  MasterItemData masterItem;
  std::string masterItemId;
  // The canonical item id ("fob00001__").
  std::string itemId;
  std::string colorId;
  std::string patternId;
  bool indexFlag = false;

  // The master record's name key.
  const std::string& ItemName() const { return masterItem.name; }

  // The category of masterItem.categoryId: on the first read it is resolved through the game
  // database's item container (GetCategoryFromPrefix; an unknown code gives the empty category)
  // and kept for later reads. Safe from any thread.
  const ::Lumaville::CategoryData& CategoryData() const;
  // The same, resolved through `container` when nothing is kept yet (the container's own lists use
  // it, so a container outside the database answers from its own categories).
  const ::Lumaville::CategoryData& CategoryDataFrom(const ItemDataContainer& container) const;

 private:
  mutable std::optional<::Lumaville::CategoryData> categoryData;
};
LV_JSON_STRUCT(RawItemData, (), (masterItem, masterItemId, itemId, colorId, patternId, indexFlag))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::RawItemData)
