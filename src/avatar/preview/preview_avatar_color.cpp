/*
 * Turns a picked colour into a new item id among the tries and a repaint of the avatar. The tries
 * belong to the caller and are reached through the getNewEquipItemDict and updateEquipData
 * callbacks that SetComponent stores. Hair and back hair share CurrentHairColorId, so a change to
 * one is carried over to the other. The picker's current category decides which slot a pick or a
 * press of the colour button applies to.
 */
#include "avatar/preview/preview_avatar_color.hpp"
#include "avatar/avatar_town.hpp"
#include "ui_state/navigator_state.hpp"

#include "avatar/panel/base_item_picker.hpp"
#include "avatar/ui/avatar_ui_manager.hpp"
#include "core/color_utils.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"
#include "engine/debug.hpp"
#include "player/player_data.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville::ShopAndExchange {

void PreviewAvatarColor::SetComponent(const PreviewAvatarData& data) {
  shopType = data.ShopType;
  itemPicker = data.ItemPicker;
  avatarUiManager = data.AvatarUiManager;
  getNewEquipItemDict = data.GetNewEquipItemDict;
  confirmButtonObject = data.ConfirmButtonObject;
  isUseDefault = data.IsUseDefault;
  isEquip = data.IsEquip;
  updateEquipData = data.UpdateEquipData;
  onShowHideColorPanel = data.OnShowHideColorPanel;
  AvatarColor* colour = avatarColor.Get();
  // The fields above are set first, so painting and recording work without a colour panel. The
  // handlers below capture this object, which must outlive their use.
  if (colour == nullptr) return;
  colour->SetComponent([this](bool open) { OnShowHideColorPanel(open); },
                       [this](const std::string& code) { OnSelectNewColor(code); }, data.GetCurrentEquipItemData,
                       data.IsSkinShowOverlay);
  colour->SetOnClickShowColorButton([this] { TryUpdateColorPanel(); });
  colour->ShowColorButton();
}

void PreviewAvatarColor::OnSelectNewColor(const std::string& code) {
  lv::engine::Color color;
  // A code that does not parse is dropped before any state changes.
  if (!ColorUtils::TryGetRGBColor(code, color)) return;
  if (itemPicker == nullptr || !itemPicker->CurrentCategoryData()) return;
  const CategoryData category = *itemPicker->CurrentCategoryData();
  if (IsHairSubtype(category.subtype)) CurrentHairColorId = code;
  // Passing true lets the player's own appearance item take the colour when isEquip is off and
  // nothing is tried; the recoloured id then becomes a try.
  if (const auto current = GetEquipItem(category.subtype, true); current && updateEquipData) {
    updateEquipData(category.subtype, ItemUtils::ConvertToNewItemId(*current, code, ""));
  }
  if (category.type == ItemType::appearance) {
    ApplyColorToAppearance(category.subtype, code, color);
  } else if (auto* avatar = avatarUiManager.Get()) {
    avatar->SetColorToSkin(color);
  }
}

void PreviewAvatarColor::ApplyColorToAppearance(ItemSubtype subtype, const std::string& code, lv::engine::Color color) {
  auto* avatar = avatarUiManager.Get();
  if (IsHairSubtype(subtype)) {
    CurrentHairColorId = code;
    // The other hair part is updated: a hairback pick rewrites the tried hair, and the reverse.
    // CurrentHairColorId must be set before this call, which reads it.
    UpdateHairData(subtype == ItemSubtype::hairback ? ItemSubtype::hair : ItemSubtype::hairback);
    if (avatar) avatar->SetColorToAvatar(color, ItemSubtype::hair);
    return;
  }
  if (avatar) avatar->SetColorToAvatar(color, subtype);
}

void PreviewAvatarColor::UpdateHairData(ItemSubtype subtype) {
  if (!getNewEquipItemDict || !updateEquipData) return;
  const std::string* tried = getNewEquipItemDict().Find(subtype);
  // An untried part is left out; adding it would put an item the player did not choose among the
  // tries.
  if (tried == nullptr) return;
  updateEquipData(subtype, ItemUtils::ConvertToNewItemId(ItemUtils::ItemIdToMasterId(*tried), CurrentHairColorId, ""));
}

// A try wins. The player's own item is considered when isEquip is off, and for the panel
// (isOnChangeColor false) isUseDefault must be on as well. The fallback looks in appearances
// alone, so an untried skin gives nullopt.
std::optional<std::string> PreviewAvatarColor::GetEquipItem(ItemSubtype subtype, bool isOnChangeColor) const {
  if (getNewEquipItemDict) {
    if (const std::string* tried = getNewEquipItemDict().Find(subtype)) return *tried;
  }
  if (!isEquip && (isOnChangeColor || isUseDefault) && PlayerData::AvatarData) {
    if (const std::string* own = PlayerData::AvatarData->appearances.Find(subtype)) return *own;
  }
  return std::nullopt;
}

void PreviewAvatarColor::TryUpdateColorPanel() {
  if (itemPicker == nullptr || !itemPicker->CurrentCategoryData()) return;
  const CategoryData category = *itemPicker->CurrentCategoryData();
  const std::optional<std::string> item = GetEquipItem(category.subtype, false);
  if (!item) {
    NavigatorState::ShowNotification(LocalizationSystem::GetText("no_item_select"), true, true);
    return;
  }
  // An id without "_" has no colour part, so the panel stays as it is, with no message.
  if (item->find('_') == std::string::npos) return;
  AvatarColor* colour = avatarColor.Get();
  if (colour == nullptr) return;
  // The lookup uses the colourless id, so a try finds the same record whatever its colour.
  const auto master = AvatarTown::Database().ItemDataContainer().GetItemDataByItemId(ColourlessItemId(*item));
  if (!master) {
    lv::engine::Debug::LogWarning("No master record to colour for " + *item);
    return;
  }
  colour->UpdateColorPanel(category, *master, IsHairSubtype(category.subtype) ? CurrentHairColorId : ItemColorPart(*item));
}

void PreviewAvatarColor::OnShowHideColorPanel(bool isOpen) {
  if (onShowHideColorPanel) onShowHideColorPanel(isOpen);
}

// Paints without touching the tries; an empty or unreadable code leaves the present skin colour.
void PreviewAvatarColor::SetColorToSkin(const std::string& code) {
  lv::engine::Color color;
  if (!ColorUtils::TryGetRGBColor(code, color)) return;
  if (auto* avatar = avatarUiManager.Get()) avatar->SetColorToSkin(color);
}

// Costume ids are not read for a colour, even if they contain "_".
std::string PreviewAvatarColor::GetColorCode(const std::string& itemId, const CategoryData& category) {
  if (category.type == ItemType::costume) return {};
  return ItemColorPart(itemId);
}

void PreviewAvatarColor::Dispose() {
  if (AvatarColor* colour = avatarColor.Get()) colour->Dispose();
}

}  // namespace Lumaville::ShopAndExchange
