#pragma once
// ItemDataContainer: the master data of the item prototypes, categories, 3D assets and item sets;
// it asks for "Static"/"ItemPrototypes", "Static"/"Categories", "Static"/"Asset3Ds",
// "Static"/"ItemSets" and keeps each value as read, with the category records by three-letter code.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "data/item/category_data.hpp"
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class ItemDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  ItemDataContainer() : RawStorageDataContainer({"ItemPrototypes", "Categories", "Asset3Ds", "ItemSets"}) {}

  // Registers (or replaces) the category of a three-letter code.
  void SetCategory(std::string code, CategoryData data) {
    data.categoryId = code;
    categories_[std::move(code)] = std::move(data);
  }
  // The category registered for the id's first three characters; none for an empty id, one
  // shorter than 3 characters or an unknown code.
  std::optional<CategoryData> TryGetCategoryFromItemId(std::string_view itemId) const {
    if (itemId.size() < 3) return std::nullopt;
    auto it = categories_.find(itemId.substr(0, 3));
    if (it == categories_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::map<std::string, CategoryData, std::less<>> categories_;
};

}  // namespace Lumaville
