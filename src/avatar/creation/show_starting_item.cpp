/*
 * Fills the item grid of character creation and ties it to the preview. Init reads the offered
 * items into one list per type; SetupType then picks the tabs for a kind and a gender, and each
 * tab goes through ShowItemBySubtype to either the grid or the skin palette. A tap comes back
 * through OnSelectItem, which puts the item on the preview. The preview's equip data is the record
 * of what is chosen, so the selected cell and the colour panel's item are both looked up from
 * there. SetComponents has to come before Init, which hands the preview and the confirm button on.
 */
#include "avatar/creation/show_starting_item.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "avatar/avatar_town.hpp"
#include "avatar/creation/create_character_gender.hpp"
#include "avatar/preview/preview_avatar.hpp"
#include "base/exception_text.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "engine/ui/text.hpp"
#include "data/item_id.hpp"
#include "data/item_utils.hpp"
#include "data/ui_data_container.hpp"
#include "engine/debug.hpp"

namespace Lumaville::CreateCharacter {

namespace {

// A menu file's entry in the tabs' form (the file's types; each type's subtypes in file order).
BaseShowItem::TypeMenu ToTypeMenu(const ItemUtils::TypeMenu& menu) {
  BaseShowItem::TypeMenu tabs;
  for (const auto& [type, subtypes] : menu) {
    // operator[] makes the list on first use and the insert appends, so a type met twice would
    // gather the subtypes of both entries.
    std::vector<ItemSubtype>& into = tabs[type];
    into.insert(into.end(), subtypes.begin(), subtypes.end());
  }
  return tabs;
}

bool SameTab(const CategoryData& a, const CategoryData& b) {
  return a.category == b.category && a.type == b.type && a.subtype == b.subtype;
}

}  // namespace

void ShowStartingItem::SetComponents(CreateCharacterGender* gender, Avatar::PreviewAvatar* preview,
                                     lv::engine::ui::Button* confirmButton, std::function<void(bool)> onShowHideColorPanel) {
  // The gender and preview pointers are kept as they are, without ownership: both objects must
  // outlive their use here. The preview may be null, and the methods below test for it.
  createCharacterGender_ = gender;
  previewAvatar_ = preview;
  confirmButton_ = confirmButton;
  onShowHideColorPanel_ = std::move(onShowHideColorPanel);
}

void ShowStartingItem::Init() {
  // The scroll comes first because GetPreviewAvatarData reads its content. The offered items are
  // loaded before the preview and the base start.
  SetupScroll();
  InitStartAvatarData();
  if (previewAvatar_ != nullptr) previewAvatar_->SetComponent(GetPreviewAvatarData());
  BaseShowItem::Init();
}

void ShowStartingItem::InitStartAvatarData() {
  // Empties the lists but keeps the three keys, which decide below what types are accepted. A
  // second call therefore starts afresh and doubles nothing.
  for (auto& [type, items] : itemTypeToRawDataDict) items.clear();
  std::vector<std::string> ids;
  try {
    ids = AvatarTown::Database().UiDataContainer().GetCreateCharacterStartPartItems();
  } catch (const std::exception& error) {
    // Without the file creation offers no parts; the default avatar can still be confirmed.
    lv::engine::Debug::LogError(std::string("The parts character creation offers did not load: ") + error.what());
  }
  const ItemDataContainer& container = AvatarTown::Database().ItemDataContainer();
  for (const std::string& id : ids) {
    std::shared_ptr<const RawItemData> item = container.GetItemDataByItemId(id);
    if (!item) {
      lv::engine::Debug::LogWarning("Character creation offers an unknown item: " + id);
      continue;
    }
    // find is used instead of operator[], which would add a list for a type creation does not
    // offer. The type is read here, before the item is moved into its list.
    const auto list = itemTypeToRawDataDict.find(item->CategoryData().type);
    if (list == itemTypeToRawDataDict.end()) continue;
    list->second.push_back(std::move(item));
  }
  // Runs after a failed load as well, so the tabs exist and IsInitData turns true even when the
  // lists are empty.
  InitUIData();
  isInitData_ = true;
}

PreviewAvatarData ShowStartingItem::GetPreviewAvatarData() {
  PreviewAvatarData data;
  // The preview gets the address of the picker and, below, a callback that captures this, so this
  // object must stay in place while the preview uses the data.
  data.ItemPicker = &itemPicker;
  data.ContentTransform = verticalScrollController.Content();
  if (lv::engine::ui::Button* confirm = confirmButton_.Get()) data.ConfirmButtonObject = confirm->gameObject();
  data.IsClearOnChangeSubtype = false;
  data.IsAppearance = true;
  data.GetCurrentEquipItemData = [this] { return GetCurrentEquipItemData(); };
  data.IsSkinShowOverlay = false;
  data.OnShowHideColorPanel = onShowHideColorPanel_;
  return data;
}

void ShowStartingItem::InitUIData() {
  costumeUIData = ToTypeMenu(ItemUtils::GetCategoryUIDataByCategory(ItemCategory::avatar).value_or(ItemUtils::TypeMenu{}));
  appearanceUIData.clear();
  if (const auto appearance = ItemUtils::GetAppearanceUIDataByCategory()) {
    for (const auto& [category, types] : *appearance) {
      if (category == ItemCategory::avatar) appearanceUIData = ToTypeMenu(types);
    }
  }
  // Leaves the avatar category without tabs; SetupType fills it once the kind is known.
  uiData.clear();
  uiData[ItemCategory::avatar] = {};
}

void ShowStartingItem::SetupType(ItemType type, Gender currentGender) {
  // Set before the tabs are made, because the grid filters its items by this gender.
  currentGender_ = currentGender;
  shownKind_ = type;
  if (type == ItemType::appearance) {
    // The list is edited in place and kept between calls. Going from male to female and back turns
    // (a, mustache, b) into (a, b) and then (a, b, mustache): the tab returns at the end. The find
    // keeps it from being added twice.
    std::vector<ItemSubtype>& subtypes = appearanceUIData[ItemType::appearance];
    const auto mustache = std::find(subtypes.begin(), subtypes.end(), ItemSubtype::mustache);
    if (currentGender == Gender::female) {
      if (mustache != subtypes.end()) subtypes.erase(mustache);
    } else if (mustache == subtypes.end()) {
      subtypes.push_back(ItemSubtype::mustache);
    }
    uiData[ItemCategory::avatar] = appearanceUIData;
  } else if (type == ItemType::costume) {
    uiData[ItemCategory::avatar] = costumeUIData;
  }
  // The tabs are made anew: their first one is shown even when it names the tab shown before (the
  // gender may have changed what it offers).
  hasShownTab_ = false;
  CreateNewSubtypeButtonsByCategoryAndSelectFirst(ItemCategory::avatar);
}

// The current category alone is not enough: after SetupType or Dispose it may still name the old
// tab, and the flag makes it count as not shown.
bool ShowStartingItem::IsShown(const CategoryData& categoryData) const {
  return hasShownTab_ && SameTab(CurrentShowCategoryData(), categoryData);
}

void ShowStartingItem::ShowItemBySubtype(const CategoryData& categoryData) {
  // Compares with the tab that was current before this call, so it has to come before
  // UpdateSubtype. A repeated tap on the shown tab leaves grid and palette alone.
  if (IsShown(categoryData)) return;
  UpdateSubtype(categoryData);
  hasShownTab_ = true;
  // The former tab's palette is closed before the skin tab sets up its own; the other way round
  // would close the one just opened.
  TryHidePreviewColor();
  const bool skin = categoryData.type == ItemType::skin;
  if (skin) {
    SetupOnSeletSkin(categoryData);
  } else {
    ShowItems(categoryData);
  }
  if (lv::engine::ui::Text* hint = skinHintText.Get()) hint->gameObject()->SetActive(skin);
  SetupAvatarColorOnChangeSubtype(categoryData);
}

// Null without a preview or without a palette behind the reference; each caller tests the result.
AvatarColor* ShowStartingItem::Palette() const {
  return previewAvatar_ != nullptr ? previewAvatar_->previewAvatarColor.avatarColor.Get() : nullptr;
}

void ShowStartingItem::TryHidePreviewColor() {
  AvatarColor* palette = Palette();
  if (palette != nullptr && palette->IsActive()) palette->HideColorPanel(false);
}

void ShowStartingItem::SetupOnSeletSkin(const CategoryData& categoryData) {
  verticalScrollController.ClearCells();
  HideNoItem();
  itemPicker.SetData(categoryData, nullptr, false, "");
  if (AvatarColor* palette = Palette()) palette->SetDataToColorPanel();
}

void ShowStartingItem::ShowItems(const CategoryData& categoryData) {
  const RawItemList items = GetRawItemDataBySubtypeAndGender(categoryData.type, categoryData.subtype);
  if (items.empty()) {
    // The picker keeps the tab, so that the colour button names what is shown.
    itemPicker.SetData(categoryData, nullptr, false, "");
    ClearItemAndShowNoItem();
    return;
  }
  ItemId chosen;
  // An empty string stands for no choice, so a tab whose part was never chosen opens with no id to
  // mark.
  const std::string selected = TryGetEquipItemId(categoryData, chosen) ? chosen.RawId : std::string();
  HideNoItem();
  itemPicker.SetPickerData(items, categoryData, [this](const UsableItemButtonDataPtr& data) { OnSelectItem(data); }, true,
                           selected, "", "");
  verticalScrollController.SetAndFillScrollByData(itemPicker.GetButtonData(false));
}

void ShowStartingItem::SetupAvatarColorOnChangeSubtype(const CategoryData& categoryData) {
  const bool skin = categoryData.type == ItemType::skin;
  if (AvatarColor* palette = Palette()) palette->SetActiveColorButton(!skin);
  // Called on each change of tab, with true for skin and false for the others, so leaving the skin
  // tab also reports the panel as hidden.
  if (onShowHideColorPanel_) onShowHideColorPanel_(skin);
  if (previewAvatar_ != nullptr) previewAvatar_->UpdateAvatarTransform(categoryData.subtype);
}

RawItemList ShowStartingItem::GetRawItemDataBySubtypeAndGender(ItemType type, ItemSubtype subtype) const {
  RawItemList items;
  const auto list = itemTypeToRawDataDict.find(type);
  if (list == itemTypeToRawDataDict.end()) return items;
  for (const auto& item : list->second) {
    if (item->CategoryData().subtype != subtype) continue;
    // With a male avatar, items marked male or all pass and female ones are left out. The list's
    // order is kept.
    const Gender gender = item->masterItem.gender;
    if (gender == Gender::all || gender == currentGender_) items.push_back(item);
  }
  return items;
}

// Also false without a preview or when the id does not parse; itemId is meant to be read only
// after true.
bool ShowStartingItem::TryGetEquipItemId(const CategoryData& categoryData, ItemId& itemId) const {
  if (previewAvatar_ == nullptr) return false;
  const std::string id = previewAvatar_->AvatarEquipData().GetEquipItemId(categoryData);
  if (id.empty()) return false;
  return ItemId::TryParse(id, itemId);
}

void ShowStartingItem::OnSelectItem(const UsableItemButtonDataPtr& data) {
  if (!data || !data->CategoryData) return;
  const CategoryData& category = *data->CategoryData;
  if (category.category == ItemCategory::avatar) {
    if (previewAvatar_ != nullptr) {
      previewAvatar_->GetIsEquipAndEquipItemByItemId(data->ItemId, category, category.type == ItemType::costume);
    }
    // Told after the preview has taken the item, so a listener that reads the equip data finds the
    // new state.
    if (onChosenPartsChanged) onChosenPartsChanged();
    return;
  }
  if (itemPicker.CurrentSelectItemId() != data->ItemId) DeselectCurrentItem();
}

void ShowStartingItem::DeselectCurrentItem() {
  itemPicker.DeselectCurrentShowItem(itemPicker.CurrentSelectItemId(), verticalScrollController.Content());
}

AvatarColor::CurrentEquipItem ShowStartingItem::GetCurrentEquipItemData() const {
  const CategoryData& tab = CurrentShowCategoryData();
  ItemId chosen;
  if (!TryGetEquipItemId(tab, chosen)) return std::nullopt;
  const auto list = itemTypeToRawDataDict.find(tab.type);
  if (list == itemTypeToRawDataDict.end()) return std::nullopt;
  // Offered items are matched by their master id, whatever colour was chosen. A choice with
  // MasterId "m" and ColorId "c" looks for the item "m__" and gives ("c", that item, tab); without
  // a colour the first value is empty.
  const std::string master = chosen.MasterId + "__";
  for (const auto& item : list->second) {
    if (item->itemId == master) return std::make_tuple(chosen.ColorId.value_or(""), item, tab);
  }
  return std::nullopt;
}

void ShowStartingItem::Dispose() {
  BaseShowItem::Dispose();
  // Without this, the same tab asked for after a Dispose would be taken as already shown and stay
  // unfilled.
  hasShownTab_ = false;
}

}  // namespace Lumaville::CreateCharacter
