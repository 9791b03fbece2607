/*
 * Lets the base picker take the data first and sets the selected id afterwards, because the form
 * of that id depends on CurrentCategoryData().
 */
#include "avatar/panel/avatar_item_picker.hpp"

#include "data/item_utils.hpp"

namespace Lumaville {

void AvatarItemPicker::SetPickerData(const RawItemList& rawItemlist, std::optional<CategoryData> categoryData,
                                     ItemSelectCallback select, bool isUpdateSelectGraphic,
                                     const std::string& selectedItemId, const std::string& shop,
                                     const std::string& notiItemId) {
  BaseItemPicker::SetPickerData(rawItemlist, std::move(categoryData), std::move(select), isUpdateSelectGraphic,
                                selectedItemId, shop, notiItemId);
  SetCurrentSelectItemId(selectedItemId);
}

void AvatarItemPicker::SetPickerData(const RawItemDataPickerData& data) {
  BaseItemPicker::SetPickerData(data);
  SetCurrentSelectItemId(data.currentSelectItemId);
}

void AvatarItemPicker::SetCurrentSelectItemId(const std::string& selectedItemId) {
  if (selectedItemId.empty()) return;
  const auto& category = CurrentCategoryData();
  // A skin id "m1_red_" becomes "m1__", while a costume id, or an id set when there is no
  // category, is kept whole.
  const bool colourless = category && (category->type == ItemType::skin || category->type == ItemType::appearance);
  SetCurrentSelectItemIdText(colourless ? ItemUtils::ConvertToNewItemId(selectedItemId, "", "") : selectedItemId);
}

}  // namespace Lumaville
