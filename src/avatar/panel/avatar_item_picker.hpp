#pragma once
// AvatarItemPicker: the item grid model of the wardrobe and the avatar shops. Skin and appearance
// grids list colourless ids, so a selected id is reduced to its master id + "__" there.
#include <string>

#include "avatar/panel/base_item_picker.hpp"

namespace Lumaville {

class AvatarItemPicker : public BaseItemPicker {
 public:
  using BaseItemPicker::SetCurrentSelectItemId;
  using BaseItemPicker::SetPickerData;

  // The base list form, then SetCurrentSelectItemId(selectedItemId).
  void SetPickerData(const RawItemList& rawItemlist, std::optional<CategoryData> categoryData, ItemSelectCallback select,
                     bool isUpdateSelectGraphic, const std::string& selectedItemId, const std::string& shop,
                     const std::string& notiItemId) override;
  // The base record form, then SetCurrentSelectItemId(data.currentSelectItemId).
  void SetPickerData(const RawItemDataPickerData& data) override;
  // Nothing for an empty id; a skin or appearance id is reduced to its master id + "__".
  void SetCurrentSelectItemId(const std::string& selectedItemId);
};

}  // namespace Lumaville
