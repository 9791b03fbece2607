#pragma once
// The sprite name an item's icon is shown by: the loaded icon's own name, else the atlas address of
// the item's icon ("Material[mat00002__]"), which the view draws as the item's icon while the
// atlas is not on the device; empty for an item without a category.
#include <optional>
#include <string>

#include "data/item/category_data.hpp"

namespace Lumaville {

std::string ItemIconName(const std::string& itemId, std::optional<CategoryData> categoryData = std::nullopt);

}  // namespace Lumaville
