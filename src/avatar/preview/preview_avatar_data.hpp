#pragma once
// PreviewAvatarData: the settings a shop or character creation passes to its try-on preview.
#include <functional>
#include <string>

#include "avatar/panel/avatar_color.hpp"
#include "avatar/preview/avatar_equip_data.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/transform.hpp"
#include "data/shop_extension.hpp"

namespace Orvenic::Hollowmere::Avatar {
class AvatarUiManager;
}

namespace Lumaville {

class BaseItemPicker;

class PreviewAvatarData {
 public:
  ::Lumaville::ShopType ShopType = ::Lumaville::ShopType::None;
  BaseItemPicker* ItemPicker = nullptr;  // the shop's picker; it outlives the preview
  lv::engine::Ref<lv::engine::Transform> ContentTransform;
  lv::engine::Ref<lv::engine::GameObject> ConfirmButtonObject;
  bool IsClearOnChangeSubtype = true;  // the tries are cleared on a tab change
  bool IsUseDefault = false;           // a slot shows the player's own item instead of the chosen one
  bool IsEquip = true;                 // choosing an avatar item tries it on
  bool IsAppearance = false;
  bool IsResetHairColor = false;
  AvatarColor::GetCurrentEquipItemData GetCurrentEquipItemData;
  bool IsSkinShowOverlay = true;
  std::function<void(bool)> OnShowHideColorPanel;
  // Set by the preview (SetPreviewColorComponent).
  lv::engine::Ref<::Orvenic::Hollowmere::Avatar::AvatarUiManager> AvatarUiManager;
  std::function<const ShopAndExchange::AvatarEquipData::SubtypeItems&()> GetNewEquipItemDict;
  std::function<void(ItemSubtype, const std::string&)> UpdateEquipData;

  bool IsShowAppearance() const { return ShopExtension::IsAppearance(ShopType) || IsAppearance; }
};

}  // namespace Lumaville
