#include "inventory/bag_panel.hpp"

#include <any>
#include <utility>

#include "ui/widgets/setting_page_widgets.hpp"
#include "data/item/raw_item_data.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "localization/localization_system.hpp"
#include "ui/widgets/menu_button.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville {

BagPanel::BagPanel() : itemPicker(std::make_unique<BagItemPicker>()) {}

BagPanel::~BagPanel() = default;

void BagPanel::ShowItemInfo(const UsableItemButtonDataPtr& data) {
  if (!data || !data->RawItemData) {
    ClearItemInfo();
    return;
  }
  shownItemInfoId_ = data->ItemId;
  if (itemInfo.root) itemInfo.root->SetActive(true);
  if (itemInfo.nameText) itemInfo.nameText->SetText(LocalizationSystem::GetItemName(data->ItemId));
  if (itemInfo.descriptionText) {
    itemInfo.descriptionText->SetText(LocalizationSystem::GetItemDescription(data->ItemId));
  }
}

void BagPanel::ClearItemInfo() {
  shownItemInfoId_.clear();
  if (itemInfo.nameText) itemInfo.nameText->SetText("");
  if (itemInfo.descriptionText) itemInfo.descriptionText->SetText("");
  if (itemInfo.root) itemInfo.root->SetActive(false);
}

std::string BagPanel::SortIconName() const {
  return std::string(SortIconPrefix) + std::string(SortItemByName(itemPicker->CurrentSort()));
}

void BagPanel::GenerateCategoryAndSubTypeButton() {
  CreateMenuButton();
  const ItemMenuParts::Tabs& tabs = MenuButtons();
  if (tabs.empty()) return;
  MenuButton* open = tabs.front().second.Get();
  if (!initParameters.empty()) {
    if (const auto* category = std::any_cast<ItemCategory>(&initParameters.front())) {
      if (MenuButton* asked = ItemMenuParts::FindTab(tabs, *category)) open = asked;
    }
  }
  if (open) ShowSubtypeMenuByMenuButton(open);
}

ItemInstanceList BagPanel::GetItemDictionaryBySubtype(const ItemInstanceList& items, ItemSubtype subtype,
                                                      int& selectedIndex, const std::string& selectedItemId) {
  selectedIndex = -1;
  ItemInstanceList found;
  for (const std::shared_ptr<ItemInstance>& item : items) {
    if (!item) continue;
    const std::shared_ptr<const RawItemData> raw = item->RawItemData();
    if (!raw || raw->CategoryData().subtype != subtype) continue;
    if (!selectedItemId.empty() && item->ItemId == selectedItemId) selectedIndex = static_cast<int>(found.size());
    found.push_back(item);
  }
  return found;
}

void BagPanel::SetSortText() {
  if (!sortText) return;
  sortText->SetText(LocalizationSystem::GetText(std::string(SortTextKeyPrefix) +
                                                std::string(SortItemByName(itemPicker->CurrentSort()))));
}

void BagPanel::SwitchSort() {
  itemPicker->SwitchCurrentSort();
  SetSortText();
  itemPicker->RefreshData();
  LoadGrid(false);
}

void BagPanel::ShowSubtypeMenuByMenuButton(MenuButton* menuButton) {
  if (!menuButton) return;
  if (menuButton->IsSelected() && CurrentCategoryData().category == menuButton->Category()) return;
  UpdateMenuButton(menuButton);
  InitSubtypeButton(menuButton->Category(), [this](const CategoryData& data) { ShowItemBySubtype(data, true); });
}

void BagPanel::ShowItemBySubtype(const CategoryData& categoryData, bool regenerateCells) {
  SetCurrentCategoryData(categoryData);
  const auto it = itemDictionaryDict.find(categoryData.category);
  int selectedIndex = -1;
  const ItemInstanceList items = it == itemDictionaryDict.end()
                                     ? ItemInstanceList()
                                     : GetItemDictionaryBySubtype(it->second, categoryData.subtype, selectedIndex,
                                                                  itemPicker->CurrentSelectItemId());
  std::string selected = itemPicker->CurrentSelectItemId();
  if (selectedIndex < 0) {
    ClearItemInfo();
    selected.clear();
  }
  if (items.empty()) {
    itemPicker->ClearPickerData();
    itemPicker->usableItemDatas.clear();
    itemPicker->ClearNodes();
    if (confirmButton) confirmButton->gameObject()->SetActive(false);
    startInfiniteLoop.ClearCells();
    ShowNoItem();
    return;
  }
  ItemInstancePickerData data;
  data.ItemInstanceList = items;
  data.CategoryData = categoryData;
  data.OnItemSelect = [this](const UsableItemButtonDataPtr& d) { OnSelectItem(d); };
  data.currentSelectItemId = selected;
  itemPicker->SetPickerData(data);
  itemPicker->GetButtonData(false);
  LoadGrid(regenerateCells);
  HideNoItem();
  UpdateSubtypeButton(categoryData);
  if (confirmButton) confirmButton->gameObject()->SetActive(true);
}

void BagPanel::LoadGrid(bool regenerateCells) {
  if (!startInfiniteLoop.loopScrollRect()) return;  // a screen without a grid keeps only the records
  std::vector<UsableItemButtonDataPtr> buttons = itemPicker->usableItemDatas;
  if (regenerateCells) {
    startInfiniteLoop.InitItemButton(std::move(buttons), -1);
  } else {
    startInfiniteLoop.RefreshData(std::move(buttons), true);
  }
}

void BagPanel::OnSelectItem(const UsableItemButtonDataPtr& data) {
  const std::string previous = itemPicker->CurrentSelectItemId();
  ShowItemInfo(data);
  if (!previous.empty() && data && previous != data->ItemId && startInfiniteLoop.loopScrollRect()) {
    itemPicker->DeselectCurrentShowItem(previous, startInfiniteLoop.loopScrollRect()->content());
  }
}

void BagPanel::WhenClose() {
  ClearItemInfo();
  ShowItemNode::WhenClose();
}

void BagPanel::BuildParts(BagPanel& panel, lv::engine::GameObject* root) {
  using lv::engine::GameObject;
  lv::engine::Transform* at = root->transform();
  panel.closeButton = setting_page::MakeButton("Close", at);
  panel.confirmButton = setting_page::MakeButton("Confirm", at);
  panel.switchSortButton = setting_page::MakeButton("Sort", at);
  panel.sortText = setting_page::MakeText("SortText", at);
  GameObject* info = GameObject::Create("ItemInfo", at);
  info->AddComponent<lv::engine::RectTransform>();
  panel.itemInfo.root = info;
  panel.itemInfo.nameText = setting_page::MakeText("Name", info->transform());
  panel.itemInfo.descriptionText = setting_page::MakeText("Description", info->transform());
  info->SetActive(false);

  // The category tabs and their template.
  panel.BuildCategoryTabs(at);

  panel.BuildSubtypeColumn(at);
}

}  // namespace Lumaville
