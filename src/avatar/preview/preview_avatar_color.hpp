#pragma once
// PreviewAvatarColor: the colour part of the try-on preview: hair, other appearance parts and skin
// recoloured from the palette's swatches, the two hair parts sharing one colour.
#include <functional>
#include <optional>
#include <string>

#include "avatar/preview/preview_avatar_data.hpp"
#include "engine/math.hpp"

namespace Lumaville::ShopAndExchange {

class PreviewAvatarColor {
 public:
  lv::engine::Ref<AvatarColor> avatarColor;
  ShopType shopType = ShopType::None;
  BaseItemPicker* itemPicker = nullptr;
  lv::engine::Ref<::Orvenic::Hollowmere::Avatar::AvatarUiManager> avatarUiManager;
  std::function<const AvatarEquipData::SubtypeItems&()> getNewEquipItemDict;
  lv::engine::Ref<lv::engine::GameObject> confirmButtonObject;
  bool isUseDefault = false;
  bool isEquip = true;
  std::function<void(ItemSubtype, const std::string&)> updateEquipData;
  std::function<void(bool)> onShowHideColorPanel;
  std::string CurrentHairColorId;  // the colour both hair parts wear

  void SetComponent(const PreviewAvatarData& data);
  // A swatch was chosen; a code that is not a colour is ignored.
  void OnSelectNewColor(const std::string& code);
  // The colour button: the palette of the current tab's item, or "no_item_select" without one.
  void TryUpdateColorPanel();
  void OnShowHideColorPanel(bool isOpen);
  void SetColorToSkin(const std::string& code);
  void ApplyColorToAppearance(ItemSubtype subtype, const std::string& code, lv::engine::Color color);
  // A tried part of the subtype takes CurrentHairColorId.
  void UpdateHairData(ItemSubtype subtype);
  // The try of the subtype; else, when not trying on and (on a colour change or showing the
  // player's own items), the player's own appearance of the subtype; else none.
  std::optional<std::string> GetEquipItem(ItemSubtype subtype, bool isOnChangeColor) const;
  // Empty for a costume or an id without "_"; else the text after the first "_" up to the next.
  static std::string GetColorCode(const std::string& itemId, const CategoryData& category);
  void Dispose();
};

}  // namespace Lumaville::ShopAndExchange
