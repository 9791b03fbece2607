/*
 * Turns a list of item ids into nested tabs and a filled grid, then reacts to the cell the player
 * picks. GenerateCategoryAndSubTypeButton groups the ids into itemDictionaryDict and uiData, which
 * the tab builders read, so it has to run before them. Control then passes from a category tab to
 * its subtype tabs and on to ShowListedItems, which filters the records, loads the picker and
 * fills the grid. A selected cell comes back through OnSelectItem, which sets the current recipe
 * and decides the confirm button. CurrentCategoryData is the shared mark of what is shown, and
 * isRefresh overrides it once.
 */
#pragma once
// The member definitions of BaseCraftBookPanel: included only by the sources that instantiate a
// kind of it (the craft book's and the exchange shop's).
#include <algorithm>
#include <utility>

#include "base/json/enum_names.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "inventory/craft/base_craft_book_panel.hpp"
#include "inventory/inventory_town.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/widgets/menu_button.hpp"

namespace Lumaville {

namespace craft_book_detail {

// All three fields have to agree, so two tabs of one category and type that differ only in subtype
// still count as different and the grid is filled again.
inline bool SameCategoryData(const CategoryData& a, const CategoryData& b) {
  return a.category == b.category && a.type == b.type && a.subtype == b.subtype;
}

}  // namespace craft_book_detail

template <class TItemData, class TItemPicker>
void BaseCraftBookPanel<TItemData, TItemPicker>::GenerateCategoryAndSubTypeButton(const std::vector<std::string>& itemIdArray,
                                                                                 bool combineAllSubtype) {
  isCombineAllSubtype = combineAllSubtype;
  // Hidden until a selection is made: only ShowSelectedConditions can turn the button back on.
  SetConfirmShown(false);
  itemDictionaryDict.clear();
  uiData.clear();
  ItemDataContainer& items = InventoryTown::Database().ItemDataContainer();
  for (const std::string& id : itemIdArray) {
    std::shared_ptr<const RawItemData> raw = items.GetItemDataByItemId(id);
    if (!raw) {
      lv::engine::Debug::Log("Not found " + id + " in masterdata!!! Please check back with devs.");
      // A skipped id leaves no entry in either map, so a category whose ids are all missing is
      // treated as not listed and its tab is hidden.
      continue;
    }
    const CategoryData category = raw->CategoryData();
    itemDictionaryDict[category.category].push_back(raw);
    std::vector<ItemSubtype>& subtypes = uiData[category.category][category.type];
    // Items are kept one by one but each subtype once per type, since every entry here becomes a
    // tab. Three items of one type with subtypes 4, 4 and 9 give three records and the two
    // subtypes 4 and 9.
    if (std::find(subtypes.begin(), subtypes.end(), category.subtype) == subtypes.end()) subtypes.push_back(category.subtype);
  }
  // Has to follow the loop, because CreateMenuButton looks in itemDictionaryDict to decide which
  // tabs to set up and which to hide.
  CreateMenuButton();
  if (MenuButtons().empty()) return;
  // The tabs in category order: the first category's tab.
  MenuButton* first = nullptr;
  ItemCategory firstCategory{};
  for (const auto& [category, tab] : MenuButtons()) {
    if (tab.Get() == nullptr || itemDictionaryDict.find(category) == itemDictionaryDict.end()) continue;
    // Keeps the lowest category value seen so far, so the result doesn't depend on the order of
    // MenuButtons. With listed categories met as 3, 1, 2, the first pick is 3, then 1 replaces it
    // and 2 does not.
    if (first == nullptr || static_cast<int>(category) < static_cast<int>(firstCategory)) {
      first = tab.Get();
      firstCategory = category;
    }
  }
  if (first != nullptr) ShowSubtypeMenuByMenuButton(first);
}

template <class TItemData, class TItemPicker>
void BaseCraftBookPanel<TItemData, TItemPicker>::CreateMenuButton() {
  // The node's tabs read their dots from the node's marks: the book's new items.
  notiItemDict = notiPointDataDict;
  ShowItemNode::CreateMenuButton();
  for (const auto& [category, tab] : MenuButtons()) {
    MenuButton* button = tab.Get();
    if (button == nullptr) continue;
    const bool listed = itemDictionaryDict.find(category) != itemDictionaryDict.end();
    if (listed) {
      button->Init([this](MenuButton* b) { ShowSubtypeMenuByMenuButton(b); }, category,
                   notiPointDataDict.find(category) != notiPointDataDict.end());
      // The category's numeric value serves as the sibling index, the same order by which
      // GenerateCategoryAndSubTypeButton picks the tab to open.
      button->gameObject()->transform()->SetSiblingIndex(static_cast<int>(category));
    } else {
      button->Hide();
    }
  }
}

template <class TItemData, class TItemPicker>
void BaseCraftBookPanel<TItemData, TItemPicker>::ShowSubtypeMenuByMenuButton(MenuButton* menuButton) {
  if (menuButton == nullptr) return;
  // A matching category alone isn't enough to stop here: while no subtype tabs exist yet, they
  // still have to be built.
  if (menuButton->Category() == CurrentCategoryData().category && !CurrentSubtypeButtonList().empty()) return;
  UpdateMenuButton(menuButton);
  if (isCombineAllSubtype) {
    InitAllSubtypeButton(menuButton->Category());
  } else {
    InitSubtypeButton(menuButton->Category());
  }
}

template <class TItemData, class TItemPicker>
void BaseCraftBookPanel<TItemData, TItemPicker>::InitSubtypeButton(ItemCategory category) {
  // Checked before anything is cleared, so an unknown category leaves the present tabs alone, and
  // the uiData[category] below can't insert an empty entry.
  if (uiData.find(category) == uiData.end()) return;
  ClearSubtypeButton();
  const auto marks = notiPointDataDict.find(category);
  for (auto& [type, subtypes] : uiData[category]) {
    // Sorts the stored list itself, in place, by enum value and within one type only: 7, 2, 5
    // becomes 2, 5, 7, while the types keep the order of uiData.
    std::sort(subtypes.begin(), subtypes.end(), [](ItemSubtype a, ItemSubtype b) { return static_cast<int>(a) < static_cast<int>(b); });
    for (ItemSubtype subtype : subtypes) {
      const bool isNoti = marks != notiPointDataDict.end() && marks->second.find(subtype) != marks->second.end();
      CreateSubtypeButton(CategoryData(category, type, subtype), [this](const CategoryData& data) { ShowItemBySubtype(data); },
                          isNoti);
    }
  }
  if (CurrentSubtypeButtonList().empty()) return;
  if (SubtypeMenuButton* first = CurrentSubtypeButtonList().front().Get()) ShowItemBySubtype(first->CategoryData());
}

template <class TItemData, class TItemPicker>
void BaseCraftBookPanel<TItemData, TItemPicker>::InitAllSubtypeButton(ItemCategory category) {
  ClearSubtypeButton();
  // Stands for the whole category rather than for a real subtype; ShowAllItem therefore matches on
  // the category alone.
  const CategoryData all(category, ItemType::unknown, ItemSubtype::all);
  const auto marks = notiPointDataDict.find(category);
  const bool isNoti = marks != notiPointDataDict.end() && marks->second.find(ItemSubtype::all) != marks->second.end();
  CreateSubtypeButton(all, [this](const CategoryData& data) { ShowAllItem(data); }, isNoti);
  ShowAllItem(all);
}

template <class TItemData, class TItemPicker>
void BaseCraftBookPanel<TItemData, TItemPicker>::ShowItemBySubtype(const CategoryData& categoryData) {
  ShowListedItems(categoryData, false);
}

template <class TItemData, class TItemPicker>
void BaseCraftBookPanel<TItemData, TItemPicker>::ShowAllItem(const CategoryData& categoryData) {
  ShowListedItems(categoryData, true);
}

template <class TItemData, class TItemPicker>
void BaseCraftBookPanel<TItemData, TItemPicker>::ShowListedItems(const CategoryData& categoryData, bool wholeCategory) {
  if (craft_book_detail::SameCategoryData(categoryData, CurrentCategoryData()) && !isRefresh) return;
  // The refresh request is used up here, so it forces a single refill and later calls for the same
  // tab return early again.
  isRefresh = false;
  if (auto* text = subtypeText.Get()) text->SetText(LocalizationSystem::GetText(lv::EnumName(categoryData.subtype)));
  craftItemInfo.ClearItemInfo();
  SetCurrentCategoryData(categoryData);
  RawItemList items;
  const bool developer = PlayerData::IsDeveloper();
  const Gender own = PlayerData::Info();
  for (const auto& [category, list] : itemDictionaryDict) {
    for (const std::shared_ptr<const RawItemData>& raw : list) {
      const CategoryData data = raw->CategoryData();
      // The combined tab compares categories and a subtype tab compares subtypes. For a tab of
      // category 1, subtype 4, an item of category 1, subtype 9 passes in the first case and is
      // dropped in the second.
      if (wholeCategory ? data.category != categoryData.category : data.subtype != categoryData.subtype) continue;
      if (!developer && raw->masterItem.gender != Gender::all && raw->masterItem.gender != own) continue;
      items.push_back(raw);
    }
  }
  std::vector<std::string> newIds = GetNotiItemIdList(categoryData);
  // Only the first showing of a subtype records its new ids; an existing entry is never
  // overwritten. The copy is taken here because newIds is moved into the picker data further down.
  if (!newIds.empty() && selectedNotiItemIds.find(categoryData.subtype) == selectedNotiItemIds.end()) {
    selectedNotiItemIds[categoryData.subtype] = newIds;
  }
  if (items.empty()) {
    ShowNoItem();
    if (itemPicker) {
      itemPicker->ClearPickerData();
      // ShownItems returns this list, so it is emptied along with the grid to keep both in step.
      itemPicker->usableItemDatas.clear();
    }
    startInfiniteLoop.ClearCells();
  } else if (itemPicker) {
    HideNoItem();
    RawItemDataPickerData data;
    data.RawItemlist = std::move(items);
    data.CategoryData = categoryData;
    // The callback holds a plain pointer to this panel, so it must not be called after the panel
    // is gone.
    data.OnItemSelect = [this](const UsableItemButtonDataPtr& cell) { OnSelectItem(cell); };
    data.NotiItemIdList = std::move(newIds);
    data.notiCategory = NotiCategory::craft;
    data.ShopId = GetShopId();
    data.IsUpdateSelect = true;
    data.IsUpdateNoti = false;
    itemPicker->SetPickerData(data);
    // Comes after SetPickerData, since the buttons are read back from the picker.
    ShowItemButtons();
  }
  UpdateSubtypeButton(categoryData);
}

// Requires itemPicker to exist; ShowListedItems checks that before calling. The fill is counted
// even when there is no grid.
template <class TItemData, class TItemPicker>
void BaseCraftBookPanel<TItemData, TItemPicker>::ShowItemButtons() {
  ++fillCount_;
  std::vector<UsableItemButtonDataPtr> buttons = itemPicker->GetButtonData(true);
  lv::engine::ui::LoopScrollRect* grid = startInfiniteLoop.loopScrollRect();
  if (grid == nullptr) return;  // a book without a grid keeps only the records
  if (grid->prefabSource()) {
    startInfiniteLoop.Init(std::move(buttons));
  } else {
    startInfiniteLoop.InitItemButton(std::move(buttons), -1);
  }
}

// The order matters: the first step sets the recipe and resources that the second one tests, and
// the picker learns of the new selection last, so TrackSelection can still read the previous one.
template <class TItemData, class TItemPicker>
void BaseCraftBookPanel<TItemData, TItemPicker>::OnSelectItem(const UsableItemButtonDataPtr& itemData) {
  if (!itemData) return;
  ShowSelectedItemInfo(itemData);
  ShowSelectedConditions();
  TrackSelection(itemData);
}

template <class TItemData, class TItemPicker>
void BaseCraftBookPanel<TItemData, TItemPicker>::ShowSelectedItemInfo(const UsableItemButtonDataPtr& itemData) {
  currentRawItemData = itemData->RawItemData;
  // Without a delegate, or when it returns null, there is no recipe: the resource list becomes
  // empty and ShowSelectedConditions then hides the confirm button.
  currentSelectCraftItemData = GetSelectedItemData ? GetSelectedItemData(itemData) : nullptr;
  currentCraftItemResources = currentSelectCraftItemData ? currentSelectCraftItemData->resources : std::vector<BaseReward>();
  craftItemInfo.InitResources(currentCraftItemResources);
  craftItemInfo.ShowItemInfo(currentRawItemData.get(), true);
}

template <class TItemData, class TItemPicker>
void BaseCraftBookPanel<TItemData, TItemPicker>::ShowSelectedConditions() {
  // The null test comes first, so without a recipe no condition lines are generated and canCraft
  // is false, even though an empty resource list might look like nothing is lacking.
  canCraft = currentSelectCraftItemData != nullptr && craftItemInfo.GenerateConditionNode();
  SetConfirmShown(canCraft);
}

template <class TItemData, class TItemPicker>
void BaseCraftBookPanel<TItemData, TItemPicker>::TrackSelection(const UsableItemButtonDataPtr& itemData) {
  if (!itemPicker) return;
  // Held as a copy, so the id stays usable in both deselect calls whatever they change in the
  // picker. With "a" selected and cell "b" chosen, "a" is deselected and then "b" selected;
  // choosing "a" again skips the deselecting.
  const std::string current = itemPicker->CurrentSelectItemId();
  if (CheckIfCurrentlySelected(current, itemData)) {
    itemPicker->DeselectData(current);
    if (lv::engine::ui::LoopScrollRect* grid = startInfiniteLoop.loopScrollRect()) {
      itemPicker->DeselectCurrentShowItem(current, grid->content());
    }
  }
  itemPicker->OnSelectItem(itemData);
}

// True means that another item holds the selection and must be released first: "a" against cell
// "b" gives true, while "a" against "a", or an empty id, gives false.
template <class TItemData, class TItemPicker>
bool BaseCraftBookPanel<TItemData, TItemPicker>::CheckIfCurrentlySelected(const std::string& currentSelectItemId,
                                                                          const UsableItemButtonDataPtr& itemData) {
  return !currentSelectItemId.empty() && itemPicker && currentSelectItemId != itemPicker->GetItemId(itemData);
}

// Looks up with find so that reading never adds empty marks, and returns a copy, which lets
// ShowListedItems move the result away without touching notiPointDataDict.
template <class TItemData, class TItemPicker>
std::vector<std::string> BaseCraftBookPanel<TItemData, TItemPicker>::GetNotiItemIdList(const CategoryData& categoryData) const {
  const auto category = notiPointDataDict.find(categoryData.category);
  if (category == notiPointDataDict.end()) return {};
  const auto subtype = category->second.find(categoryData.subtype);
  return subtype == category->second.end() ? std::vector<std::string>() : subtype->second;
}

template <class TItemData, class TItemPicker>
const std::vector<UsableItemButtonDataPtr>& BaseCraftBookPanel<TItemData, TItemPicker>::ShownItems() const {
  // Static because the method returns a reference, which must stay valid when there is no picker
  // to refer to.
  static const std::vector<UsableItemButtonDataPtr> kNone;
  return itemPicker ? itemPicker->usableItemDatas : kNone;
}

template <class TItemData, class TItemPicker>
bool BaseCraftBookPanel<TItemData, TItemPicker>::IsConfirmShown() const {
  const lv::engine::ui::Button* button = confirmButton.Get();
  return button != nullptr && button->gameObject()->activeSelf();
}

// Does nothing without a button; canCraft is kept separately and still holds the result of the
// check.
template <class TItemData, class TItemPicker>
void BaseCraftBookPanel<TItemData, TItemPicker>::SetConfirmShown(bool shown) {
  if (lv::engine::ui::Button* button = confirmButton.Get()) button->gameObject()->SetActive(shown);
}

}  // namespace Lumaville
