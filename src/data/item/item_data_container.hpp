#pragma once
// ItemDataContainer: the category records of the item master data by three-letter code, in the
// least form the sprite loaders need (the master-data loading fills it).
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "data/item/category_data.hpp"

namespace Lumaville {

class ItemDataContainer {
 public:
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
