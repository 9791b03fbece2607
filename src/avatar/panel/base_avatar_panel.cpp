/*
 * Runs the avatar customise panel: subtype tabs choose a category, the grid lists the matching
 * items, and a click on one changes the avatar. The look being edited lives in
 * equipItemByCategoryDataDict, keyed by type and then subtype; ShowItemBySubtype reads it to mark
 * the selected item and EquipItemByItemId writes it through UpdateData. startAvatarData holds the
 * look the panel starts from and supplies the gender filter. InitEquipData can copy worn items
 * only once startAvatarData is set, which InitAvatarAsync does when it is still empty.
 */
#include "avatar/panel/base_avatar_panel.hpp"

#include <algorithm>

#include "avatar/avatar_town.hpp"
#include "avatar/preview/avatar_equip_data.hpp"
#include "avatar/ui/avatar_ui_manager.hpp"
#include "data/item_utils.hpp"
#include "engine/transform.hpp"
#include "player/player_data.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/widgets/button_binding.hpp"

namespace Lumaville {

using ::Orvenic::Hollowmere::Avatar::AvatarUiManager;

namespace {

// A free coroutine with by-value parameters: the Ref, id and category live in its own frame, so
// they outlast the lambda that starts it. The avatar is looked up when the body runs, and a
// missing one ends the task quietly.
lv::engine::Task<void> SwapPartOf(lv::engine::Ref<AvatarUiManager> avatar, std::string id, CategoryData category) {
  if (AvatarUiManager* a = avatar.Get()) co_await a->ReplacePartAvatarAsync(id, category);
}

}  // namespace

BaseAvatarPanel::BaseAvatarPanel() : itemPicker(std::make_unique<AvatarItemPicker>()) {}

BaseAvatarPanel::~BaseAvatarPanel() = default;

void BaseAvatarPanel::WhenOpen() {
  ShowItemNode::WhenOpen();
  InitButton();
}

void BaseAvatarPanel::InitButton() {
  for (auto [button, forward] : {std::pair{rotateLButton.Get(), true}, std::pair{rotateRButton.Get(), false}}) {
    if (button == nullptr) continue;
    BindOnlyClick(button, [avatar = avatarUiManager, forward = forward] {
      if (AvatarUiManager* a = avatar.Get()) a->RotateAvatar(forward);
    });
  }
}

void BaseAvatarPanel::WhenClose() {
  if (AvatarUiManager* avatar = avatarUiManager.Get()) avatar->Clear();
  // Forgetting the shown category makes the first tab shown after reopening fill the grid instead
  // of being skipped as already shown.
  shownCategory_ = nullptr;
  ShowItemNode::WhenClose();
}

lv::engine::Task<void> BaseAvatarPanel::InitAvatarAsync() {
  newEquipItemDict = {};
  // A start look that is already set is kept. Otherwise the player's data is cloned, or a default
  // AvatarData is used when the player has none.
  if (!startAvatarData) startAvatarData = PlayerData::AvatarData ? PlayerData::AvatarData->Clone() : AvatarData{};
  // The Ref is copied to a local so that nothing after the co_await touches the panel, and it is
  // looked up again there because the avatar may have gone during the wait.
  lv::engine::Ref<AvatarUiManager> avatar = avatarUiManager;
  if (!avatar) co_return;
  co_await avatar->ReplaceAvatarDataAsync(AvatarDataV2::From(*startAvatarData), false);
  if (AvatarUiManager* a = avatar.Get()) a->SetColorToSkeletonGraphic(lv::engine::Color::white());
}

void BaseAvatarPanel::InitEquipData(bool initEquipData) {
  // The whole look is replaced first, so choices from an earlier session do not survive, even when
  // nothing is copied in afterwards.
  equipItemByCategoryDataDict = ShopAndExchange::NewWholeLook();
  if (initEquipData) CopySaveEquipSkin();
}

void BaseAvatarPanel::CopySaveEquipSkin() {
  if (!startAvatarData) return;
  ShopAndExchange::CopyWornItems(*startAvatarData, equipItemByCategoryDataDict);
  ShopAndExchange::CopySkin(*startAvatarData, equipItemByCategoryDataDict);
}

void BaseAvatarPanel::InitSubtypeButton(ItemCategory category, ItemType panelType, const std::string& shopId) {
  auto entry = uiData.find(category);
  // A category without UI data returns before ClearSubtypeButton, so the tabs already on screen
  // stay.
  if (entry == uiData.end()) return;
  ClearSubtypeButton();
  for (auto& [itemType, subtypes] : entry->second) {
    std::stable_sort(subtypes.begin(), subtypes.end());
    for (ItemSubtype subtype : subtypes) {
      CreateSubtypeButton(
          CategoryData(category, itemType, subtype),
          [this, panelType, shopId](const CategoryData& data) { ShowItemBySubtype(data, panelType, shopId); },
          GetNotiStatusByCategoryData(category, subtype));
    }
  }
  if (subtypeButtonScrollRect) subtypeButtonScrollRect->SetVerticalNormalizedPosition(1);
}

void BaseAvatarPanel::ShowSubtypeItemByType(ItemType type, const std::string& shopId) {
  CategoryData current = CurrentCategoryData();
  current.type = type;
  SetCurrentCategoryData(current);
  const auto& tabs = CurrentSubtypeButtonList();
  // With no tabs the grid is left alone, but the current category already carries the new type.
  if (tabs.empty() || !tabs.front()) return;
  ShowItemBySubtype(tabs.front()->CategoryData(), type, shopId);
}

void BaseAvatarPanel::ShowItemBySubtype(const CategoryData& categoryData, ItemType type, const std::string& shopId) {
  // This compares addresses, not values: the same CategoryData object is skipped unless
  // isUpdateData asks for a refill, while an equal category held in another object fills the grid
  // again.
  if (&categoryData == shownCategory_ && !isUpdateData) return;
  isUpdateData = false;
  shownCategory_ = &categoryData;
  SetCurrentCategoryData(categoryData);
  // The items are looked up by the panel's type, but the selected id below by the category's own
  // type. The two can differ, as on a shop panel, where type is ItemType::shop.
  const auto offered = itemDictionaryDict.find(type);
  const RawItemList items = offered == itemDictionaryDict.end()
                                ? RawItemList{}
                                : GetRawItemDataListBySubtypeAndCurrentGender(offered->second, categoryData.subtype);
  std::string selected;
  if (const SubtypeItems* slots = equipItemByCategoryDataDict.Find(categoryData.type)) {
    if (const std::string* id = slots->Find(categoryData.subtype)) selected = *id;
  }
  if (items.empty()) {
    ShowNoItem();
    startInfiniteLoop.ClearCells();
  } else {
    HideNoItem();
    itemPicker->SetPickerData(items, categoryData, [this](const UsableItemButtonDataPtr& d) { EquipItem(d); }, true,
                              selected, shopId, "");
    std::vector<UsableItemButtonDataPtr> buttons =
        type == ItemType::shop ? itemPicker->GetShopButtonDatas(false) : itemPicker->GetButtonData(false);
    startInfiniteLoop.InitOwnOrItemButton(std::move(buttons));
  }
  UpdateAvatarTransform();
  UpdateSubtypeButton(CurrentCategoryData());
}

RawItemList BaseAvatarPanel::GetRawItemDataListBySubtypeAndCurrentGender(const ItemInstanceList& instances,
                                                                         ItemSubtype subtype) const {
  // Without a start look the gender is Gender::all, so only items meant for all genders pass the
  // filter below. Developers see items of every gender.
  const Gender gender = startAvatarData ? startAvatarData->info.gender : Gender::all;
  const bool everyGender = PlayerData::IsDeveloper();
  RawItemList items;
  for (const auto& instance : instances) {
    if (!instance) continue;
    auto raw = instance->RawItemData();
    if (!raw || raw->CategoryData().subtype != subtype) continue;
    const Gender itemGender = raw->masterItem.gender;
    if (!everyGender && itemGender != Gender::all && itemGender != gender) continue;
    items.push_back(std::move(raw));
  }
  return items;
}

void BaseAvatarPanel::UpdateAvatarTransform() {
  if (AvatarUiManager* avatar = avatarUiManager.Get()) {
    avatar->UpdateAvatarTransformBySubtype(CurrentCategoryData().subtype, StartAvatarScale, NormalY, ZoomScale, ZoomY);
  }
}

void BaseAvatarPanel::EquipItem(const UsableItemButtonDataPtr& data) {
  if (!data || !data->CategoryData) return;
  EquipItemByItemId(data->ItemId, *data->CategoryData, data->IsShopItem);
}

// Works out the id to wear, then swaps the part and records it. Costume ids are used as they come;
// appearance items keep the colour now worn. Types other than these two change nothing.
void BaseAvatarPanel::EquipItemByItemId(const std::string& itemId, const CategoryData& categoryData, bool) {
  std::string current;
  if (const SubtypeItems* slots = equipItemByCategoryDataDict.Find(categoryData.type)) {
    if (const std::string* id = slots->Find(categoryData.subtype)) current = *id;
  }
  lv::engine::Transform* content = loopScrollRect ? loopScrollRect->content() : nullptr;
  std::string id = itemId;
  if (categoryData.type == ItemType::costume) {
    if (!current.empty() && current == itemId) return;
    itemPicker->DeselectCurrentShowItem(current, content);
  } else if (categoryData.type == ItemType::appearance) {
    if (!current.empty()) {
      // The grid lists appearance items without colour while the worn id carries one, so the worn
      // id is reduced before comparing. Wearing "m1_red_" and clicking "m2__" deselects "m1__" and
      // equips "m2_red_"; clicking "m1__" does nothing.
      const std::string oldGridId = ShopAndExchange::ColourlessItemId(current);
      const std::string colour = ShopAndExchange::ItemColorPart(current);
      if (oldGridId == itemId) return;
      itemPicker->DeselectCurrentShowItem(oldGridId, content);
      if (!colour.empty()) id = ItemUtils::ItemIdToMasterId(itemId) + "_" + colour + "_";
    }
  } else {
    return;
  }
  SwapPart(id, categoryData);
  // The choice is recorded whether or not there is an avatar to redraw, since SwapPart simply
  // returns without one.
  UpdateData(categoryData, id);
}

void BaseAvatarPanel::SwapPart(const std::string& id, const CategoryData& categoryData) {
  if (!avatarUiManager) return;
  // The task function owns copies of the id and category, so it does not depend on the caller's
  // references when the overlay runs it.
  OverlayUITaskExecute::TaskFunction<void> swap = [avatar = avatarUiManager, id, categoryData] {
    return SwapPartOf(avatar, id, categoryData);
  };
  AvatarTown::Overlays().ExecuteWithAlphaOverlayVoid(std::move(swap));
}

void BaseAvatarPanel::UpdateData(const CategoryData& categoryData, const std::string& id) {
  equipItemByCategoryDataDict[categoryData.type].Set(categoryData.subtype, id);
}

}  // namespace Lumaville
