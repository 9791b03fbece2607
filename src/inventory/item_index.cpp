/*
 * Builds a catalogue of flagged item records and shows it as a grid filtered by category and
 * subtype. BuildIndexScene creates the objects and hands their widgets to IndexPanel, whose
 * Initialize starts ShowItemIndex: it loads the catalogue, sets up the scroll and menus, and
 * connects the sort button. A subtype choice then filters one category's list, gives it to the
 * picker and fills the scroll from the picker's button data. The sort button works on that same
 * picker, so both paths end in the same refill.
 */
#include "inventory/item_index.hpp"

#include <utility>

#include "content/sprite_loader.hpp"
#include "inventory/inventory_town.hpp"
#include "services/content/content_system.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/menu_button.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

IndexCatalogue IndexItemData::GetIndexItemDataFromRawData() {
  IndexCatalogue catalogue;
  for (ItemCategory category :
       {ItemCategory::avatar, ItemCategory::furniture, ItemCategory::consume, ItemCategory::material, ItemCategory::etc}) {
    // operator[] creates the empty list. Having an entry is what admits a category below, and it
    // also lets SetData keep the menu of a category for which no record is flagged.
    catalogue[category];
  }
  const std::shared_ptr<const ItemDataContainer::ItemDataMap> items =
      InventoryTown::Database().ItemDataContainer().ItemDataDict();
  if (!items) return catalogue;
  for (const auto& [id, record] : *items) {
    if (!record.indexFlag) continue;
    const auto list = catalogue.find(record.CategoryData().category);
    if (list == catalogue.end()) continue;
    // The record is copied, so the catalogue does not point into the database map, which this
    // function holds only until it returns.
    list->second.push_back(std::make_shared<const RawItemData>(record));
  }
  return catalogue;
}

// ---- the sort button

void UISortItem::Init(BagItemPicker* bagItemPicker, std::function<void()> onSwitchSort) {
  itemPicker_ = bagItemPicker;
  onSwitchSort_ = std::move(onSwitchSort);
  SetCurrentSortText();
  if (switchSortButton) BindOnlyClick(switchSortButton, [this] { SwitchSort(); });
}

void UISortItem::SetCurrentSortText() {
  if (sortText && itemPicker_) {
    // The sort's name is the suffix of both the text key and the icon: a sort named "tier" reads
    // "sort_tier" here and "icon_sort_tier" in SwitchSort.
    sortText->SetText(LocalizationSystem::GetText("sort_" + std::string(SortItemByName(itemPicker_->CurrentSort()))));
  }
}

void UISortItem::SwitchSort() {
  if (itemPicker_ == nullptr) return;
  // The picker must switch first, since the icon and the label below are both derived from
  // CurrentSort().
  itemPicker_->SwitchCurrentSort();
  const std::string icon = std::string(SortIconName) + std::string(SortItemByName(itemPicker_->CurrentSort()));
  if (sortImage) {
    // Without a current ContentSystem no load is tried. Then, or when the loader returns no
    // sprite, the image gets the plain icon name.
    const SpriteLoader::Sprite sprite =
        lv::services::content::ContentSystem::Current() != nullptr ? SpriteLoader::LoadUIIconAndMainSprite(icon) : nullptr;
    sortImage->SetSprite(sprite ? sprite->name() : icon);
  }
  SetCurrentSortText();
  // The picker's data is refreshed before the callback, because the callback set in
  // ShowItemIndex::Init fills the scroll from that data.
  itemPicker_->RefreshData();
  if (onSwitchSort_) onSwitchSort_();
}

// ---- the list

void ShowItemIndex::Init(BaseItemInfo* info) {
  itemInfo = info;
  // SetData comes first: the lists and the menu layout in uiData have to be there before menus are
  // created and the first one is shown.
  SetData();
  SetupScroll();
  CreateMenuButtons();
  ShowFirstMenu();
  // The sort button keeps a pointer to itemPicker and a lambda holding this. Both are tied to this
  // object's address, so it must not be moved or copied after Init.
  uiSortItem.Init(&itemPicker, [this] { verticalScrollController.SetAndFillScrollByData(itemPicker.GetButtonData(true)); });
  BaseShowItem::Init();
}

void ShowItemIndex::SetData() {
  itemDictionaryDict = IndexItemData::GetIndexItemDataFromRawData();
  uiData.clear();
  if (const auto layout = ItemUtils::GetCategoryUIData()) {
    for (const auto& [category, types] : *layout) {
      // The layout may name categories the index does not carry; they get no menu, as there would
      // be no list to show behind them.
      if (!itemDictionaryDict.contains(category)) continue;
      TypeMenu& menu = uiData[category];
      for (const auto& [type, subtypes] : types) menu[type] = subtypes;
    }
  }
}

RawItemList ShowItemIndex::GetItemDictionaryBySubtype(const RawItemList& items, ItemSubtype subtype) {
  RawItemList found;
  for (const auto& item : items) {
    if (item && item->CategoryData().subtype == subtype) found.push_back(item);
  }
  return found;
}

void ShowItemIndex::ShowItemBySubtype(const CategoryData& categoryData) {
  const CategoryData& shown = CurrentShowCategoryData();
  // Choosing the subtype already shown does nothing, which keeps the grid and the item information
  // as they are. shownOnce_ lets the first call through even if the initial category data happens
  // to equal the one asked for; otherwise the grid would never be filled.
  if (shownOnce_ && shown.category == categoryData.category && shown.subtype == categoryData.subtype) return;
  shownOnce_ = true;
  UpdateSubtype(categoryData);
  if (itemInfo) itemInfo->ClearItemInfo();
  const auto list = itemDictionaryDict.find(categoryData.category);
  const RawItemList items = list == itemDictionaryDict.end() ? RawItemList() : GetItemDictionaryBySubtype(list->second, categoryData.subtype);
  if (items.empty()) {
    // ShownItems() reads usableItemDatas, so it is emptied together with the picker's data; the
    // previous subtype's items would still be reported otherwise.
    itemPicker.ClearPickerData();
    itemPicker.usableItemDatas.clear();
    ClearItemAndShowNoItem();
    return;
  }
  HideNoItem();
  RawItemDataPickerData data;
  data.RawItemlist = items;
  data.CategoryData = categoryData;
  data.OnItemSelect = [this](const UsableItemButtonDataPtr& d) { OnSelectItem(d); };
  // The selected id is carried over from the picker, so the new data starts from the selection
  // made before the subtype changed.
  data.currentSelectItemId = itemPicker.CurrentSelectItemId();
  data.IsUpdateSelect = true;
  data.IsUpdateNoti = true;
  itemPicker.SetPickerData(data);
  verticalScrollController.SetAndFillScrollByData(itemPicker.GetButtonData(true));
}

void ShowItemIndex::OnSelectItem(const UsableItemButtonDataPtr& data) {
  if (!data) return;
  if (itemInfo) itemInfo->ShowItemInfo(data->RawItemData.get(), true);
  const std::string& previous = itemPicker.CurrentSelectItemId();
  // Only a different, earlier selection is unmarked. Picking the same item again, or the first
  // pick with an empty id, leaves the grid's cells alone.
  if (!previous.empty() && previous != data->ItemId && verticalScrollController.loopScrollRect) {
    itemPicker.DeselectCurrentShowItem(previous, verticalScrollController.loopScrollRect->content());
  }
}

void ShowItemIndex::Dispose() {
  if (itemInfo) itemInfo->Dispose();
  BaseShowItem::Dispose();
}

// ---- the scene

IndexPanel* IndexPanel::Current() {
  // The loop returns in its first pass, so the first panel found is the answer; an empty result
  // falls through to null.
  for (IndexPanel* panel : lv::engine::Object::FindObjectsOfType<IndexPanel>(false)) return panel;
  return nullptr;
}

// The list borrows the panel's own itemInfo. That member is declared before showItemIndex and so
// is destroyed after it.
void IndexPanel::Initialize() { showItemIndex.Init(&itemInfo); }

void IndexPanel::OnDestroy() {
  showItemIndex.ForgetSubtypeButtons();
  showItemIndex.Dispose();
}

namespace {

// Each object made here has a RectTransform, which the scroll content below relies on when it
// fetches that component.
lv::engine::GameObject* Box(const std::string& name, lv::engine::Transform* parent) {
  lv::engine::GameObject* object = lv::engine::GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>();
  return object;
}

void BuildIndexScene(lv::engine::Scene&) {
  using lv::engine::GameObject;
  GameObject* root = Box(std::string(NodeName(Node::Index)), nullptr);
  auto* panel = root->AddComponent<IndexPanel>();
  lv::engine::Transform* at = root->transform();
  panel->closeButton = setting_page::MakeButton("Close", at);
  setting_page::MakeText("Title", at)->SetText(LocalizationSystem::GetText("index_title"));
  panel->itemInfo.Build(Box("ItemInfo", at)->transform());
  ShowItemIndex& list = panel->showItemIndex;
  list.panelObject = root;
  list.menuButtonContainer = Box("Categories", at)->transform();
  GameObject* tab = Box("MenuButton", at);
  auto* menuButton = tab->AddComponent<MenuButton>();
  menuButton->button = tab->AddComponent<lv::engine::ui::Button>();
  menuButton->buttonImage = tab->AddComponent<lv::engine::ui::Image>();
  menuButton->menuText = Box("Label", tab->transform())->AddComponent<lv::engine::ui::Text>();
  // The tab serves as the prefab for menu buttons, not as a button of its own, so it is inactive;
  // the subtype button further down is handled the same way.
  tab->SetActive(false);
  list.menuButtonPrefab = menuButton;
  GameObject* column = Box("Subtypes", at);
  auto* scroll = column->AddComponent<lv::engine::ui::ScrollRect>();
  scroll->SetContent(Box("Content", column->transform())->GetComponent<lv::engine::RectTransform>());
  scroll->SetVertical(true);
  scroll->SetHorizontal(false);
  list.subtypeButtonScrollRect = scroll;
  GameObject* subtype = Box("SubtypeButton", at);
  auto* subtypeButton = subtype->AddComponent<SubtypeMenuButton>();
  subtypeButton->button = subtype->AddComponent<lv::engine::ui::Button>();
  subtypeButton->buttonImg = subtype->AddComponent<lv::engine::ui::Image>();
  subtypeButton->notiPoint = Box("Noti", subtype->transform())->AddComponent<NotiPoint>();
  subtype->SetActive(false);
  list.subtypeButtonPrefab = subtypeButton;
  list.subtypeText = setting_page::MakeText("Subtype", at);
  list.noItemImage = Box("NoItem", at)->AddComponent<lv::engine::ui::Image>();
  // The picture starts disabled because nothing has been filtered yet; ShowItemBySubtype decides
  // for each subtype whether the no-item state is shown.
  list.noItemImage->SetEnabled(false);
  list.uiSortItem.switchSortButton = setting_page::MakeButton("Sort", at);
  list.uiSortItem.sortText = setting_page::MakeText("SortText", at);
  list.uiSortItem.sortImage = Box("SortIcon", at)->AddComponent<lv::engine::ui::Image>();
}

}  // namespace

void IndexPanel::RegisterScene(lv::engine::SceneManager& scenes) {
  // Only the builder's address is handed over here; no object is created until the scene manager
  // calls it.
  scenes.RegisterScene(std::string(NodeName(Node::Index)), &BuildIndexScene);
}

}  // namespace Lumaville
