/*
 * Runs an item screen that pairs category tabs and a subtype column with a recycled grid and, when
 * isBag_ is set, adds the bag's selling, using, marking and capacity. BagItemLists reads the
 * inventory by category, ShowItemBySubtype filters one subtype and hands it to itemPicker,
 * LoadGrid passes the resulting button records to the grid, and a selection comes back through
 * OnSelectItem. A finished sale or use ends in the static RefreshItems, which finds the open bag
 * and repeats that path. BuildTemplate has to create the parts before LayOutBag places them.
 */
#include "inventory/bag_panel.hpp"

#include <algorithm>
#include <any>
#include <utility>

#include "inventory/inventory_town.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "content/sprite_loader.hpp"
#include "services/content/content_system.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_instance.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/debug.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "mail/noti_point_controller.hpp"
#include "player/player_data.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/value_popups.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui_state/popup_manager.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "ui/items/item_tile.hpp"
#include "ui/items/usable_item_button.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "localization/localization_system.hpp"
#include "ui/widgets/menu_button.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville {

// The picker exists from construction on, which is why the methods use itemPicker without a null
// check.
BagPanel::BagPanel() : itemPicker(std::make_unique<BagItemPicker>()) {}

BagPanel::~BagPanel() = default;

// Fills the plain information block, which OnSelectItem uses on screens other than the bag; the
// bag fills bagItemInfo instead. A missing record or missing raw data clears the block rather than
// leaving the previous item's text.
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

// Opens the first tab unless the screen was opened with a category as its first parameter and that
// category has a tab. The lists and uiData have to be ready before, since opening a tab goes on to
// show its items.
void BagPanel::GenerateCategoryAndSubTypeButton() {
  CreateMenuButton();
  const ItemMenuParts::Tabs& tabs = MenuButtons();
  if (tabs.empty()) return;
  MenuButton* open = tabs.front().second.Get();
  if (!initParameters.empty()) {
    // The pointer form of any_cast gives null for a parameter of another type instead of throwing,
    // so such a parameter just leaves the first tab chosen.
    if (const auto* category = std::any_cast<ItemCategory>(&initParameters.front())) {
      if (MenuButton* asked = ItemMenuParts::FindTab(tabs, *category)) open = asked;
    }
  }
  if (open) ShowSubtypeMenuByMenuButton(open);
}

// Keeps the order of the input and reports where the selected item landed in the filtered list,
// not in the input: if the selected item is the fifth of the category but the second of its
// subtype, selectedIndex is 1. It is -1 when nothing is selected or the item is not in this
// subtype.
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
  if (sortImage) {
    // Without a content system no sprite is loaded; the image then gets the icon's name, as it
    // also does when loading yields nothing.
    const SpriteLoader::Sprite sprite = lv::services::content::ContentSystem::Current() != nullptr
                                            ? SpriteLoader::LoadUIIconAndMainSprite(SortIconName())
                                            : nullptr;
    sortImage->SetSprite(sprite ? sprite->name() : SortIconName());
  }
  SetSortText();
  // The records are put in the new order first; the selection and the grid below are both taken
  // from them.
  itemPicker->RefreshData();
  if (isBag_) {
    // A sort change selects the first item of the new order.
    if (!itemPicker->usableItemDatas.empty()) {
      itemPicker->GetButtonData(true);
      LoadGrid(true);
    }
    return;
  }
  // Other screens keep their selection and only refresh the cells they have.
  LoadGrid(false);
}

void BagPanel::ShowSubtypeMenuByMenuButton(MenuButton* menuButton) {
  if (!menuButton) return;
  // A click on the open tab does nothing, so the chosen subtype and the selection stay. Both tests
  // are needed: the tab has to be marked selected and its category has to be the one shown.
  if (menuButton->IsSelected() && CurrentCategoryData().category == menuButton->Category()) return;
  UpdateMenuButton(menuButton);
  // Each subtype picked from the column asks for regenerated cells, unlike a refresh after a sale
  // or a use.
  InitSubtypeButton(menuButton->Category(), [this](const CategoryData& data) { ShowItemBySubtype(data, true); });
}

// Shows one subtype of one category: it filters the held items, carries the selection over if the
// item is still there, then fills the picker, the capacity counter and the grid. An empty result
// takes its own way out, which also clears what the previous subtype left behind.
void BagPanel::ShowItemBySubtype(const CategoryData& categoryData, bool regenerateCells) {
  if (isBag_) {
    const CategoryData& shown = CurrentCategoryData();
    // In the bag a repeated request for the shown subtype is dropped, unless
    // ShowItemByCurrentSubtype has set isUpdateData because the items themselves changed. The flag
    // serves one pass and is reset at once.
    if (shown.category == categoryData.category && shown.subtype == categoryData.subtype && !isUpdateData) return;
    isUpdateData = false;
  }
  SetCurrentCategoryData(categoryData);
  // A category without items has no entry at all, because BagItemLists leaves empty lists out;
  // end() therefore stands for an empty category here and in categoryCount.
  const auto it = itemDictionaryDict.find(categoryData.category);
  int selectedIndex = -1;
  const ItemInstanceList items = it == itemDictionaryDict.end()
                                     ? ItemInstanceList()
                                     : GetItemDictionaryBySubtype(it->second, categoryData.subtype, selectedIndex,
                                                                  itemPicker->CurrentSelectItemId());
  std::string selected = itemPicker->CurrentSelectItemId();
  // The selected item is not in this subtype, or nothing was selected. The information is cleared
  // and selected is emptied, which later makes the bag ask the picker for a new selection.
  if (selectedIndex < 0) {
    ClearItemInfo();
    if (isBag_) bagItemInfo.ClearItemInfo();
    selected.clear();
  }
  // The capacity counter shows the whole category, not the subtype: with 8 items in one subtype
  // and 4 in another, both show 12. It counts list entries, not the units within them.
  const auto categoryCount = [this, &it]() {
    return it == itemDictionaryDict.end() ? 0 : static_cast<std::int32_t>(it->second.size());
  };
  if (items.empty()) {
    // Picker data, button records and nodes are all dropped, so a later sort or refresh cannot
    // bring back tiles of the previous subtype.
    itemPicker->ClearPickerData();
    itemPicker->usableItemDatas.clear();
    itemPicker->ClearNodes();
    // With nothing selected there is nothing to confirm; the button comes back when a subtype with
    // items is shown.
    if (confirmButton) confirmButton->gameObject()->SetActive(false);
    sellButtonState_.clear();
    startInfiniteLoop.ClearCells();
    ShowNoItem();
    if (isBag_) {
      UpdateSubtypeButton(categoryData);
      bagCapacity.UpdateAmountItem(categoryCount());
    }
    return;
  }
  ItemInstancePickerData data;
  data.ItemInstanceList = items;
  data.CategoryData = categoryData;
  // The picker reports selections back to this panel, which closes the loop from the grid to the
  // information block.
  data.OnItemSelect = [this](const UsableItemButtonDataPtr& d) { OnSelectItem(d); };
  data.currentSelectItemId = selected;
  if (isBag_) {
    data.notiCategory = NotiCategory::bag;
    if (const std::optional<std::vector<std::string>> noti = GetNotiItems(categoryData)) data.NotiItemIdList = *noti;
    // The item the avatar wears in this subtype (it cannot be sold).
    if (categoryData.category == ItemCategory::avatar && PlayerData::PlayerInfo.AvatarData) {
      // Find yields null when the avatar wears nothing in this subtype, and EquipItemId then keeps
      // its default.
      if (const std::string* worn = PlayerData::PlayerInfo.AvatarData->costumes.Find(categoryData.subtype)) {
        data.EquipItemId = *worn;
      }
    }
  }
  itemPicker->SetPickerData(data);
  // Only the bag asks for a fresh selection, and only when none was carried over; other screens
  // leave the choice to the player.
  itemPicker->GetButtonData(isBag_ && selected.empty());
  if (isBag_) {
    bagCapacity.UpdateAmountItem(categoryCount());
    // The kept selection is shown again with what the item holds now (its amount, its marks), as
    // the grid's binding of its cell does.
    if (!selected.empty()) {
      // Runs after SetPickerData and GetButtonData, so the records looked through are the new
      // ones. After selling 3 of 10 units, for example, the sell button is bound again with the 7
      // that are left.
      for (const UsableItemButtonDataPtr& button : itemPicker->usableItemDatas) {
        if (button && button->ItemId == selected) OnSelectItem(button);
      }
    }
  }
  LoadGrid(regenerateCells);
  HideNoItem();
  UpdateSubtypeButton(categoryData);
  if (confirmButton) confirmButton->gameObject()->SetActive(true);
}

// Hands the grid a copy of the button records, so the picker's own list stays intact for later
// sorts and lookups. Regenerating is for a new set of cells, refreshing for new contents in the
// same view.
void BagPanel::LoadGrid(bool regenerateCells) {
  lv::engine::ui::LoopScrollRect* grid = startInfiniteLoop.loopScrollRect();
  if (!grid) return;  // a screen without a grid keeps only the records
  std::vector<UsableItemButtonDataPtr> buttons = itemPicker->usableItemDatas;
  if (regenerateCells) {
    startInfiniteLoop.InitOwnOrItemButton(std::move(buttons));
  } else {
    startInfiniteLoop.RefreshData(std::move(buttons), true);
  }
}

// Reacts to a selected tile. The bag clears the item's new-item marker, fills its information
// block and decides what the confirm button does; other screens only show name and description. In
// both, the tile selected before loses its mark.
void BagPanel::OnSelectItem(const UsableItemButtonDataPtr& data) {
  const std::string previous = itemPicker->CurrentSelectItemId();
  if (isBag_ && data) {
    // RemoveNotiItem tells whether there was a marker to remove; only then are the local copy and
    // the tab's marks refreshed, so selecting an item without one costs no update.
    if (data->CategoryData && PlayerData::Inventory.RemoveNotiItem(*data->CategoryData, data->ItemId)) {
      notiItemDict = PlayerData::Inventory.NotiBagItemDict();
      RefreshCurrentCategoryDataNoti();
    }
    shownItemInfoId_ = data->ItemId;
    bagItemInfo.ShowItemInfo(data->RawItemData.get(), true);
    if (data->RawItemData) {
      bagItemInfo.SetConsumeButton(*data->RawItemData, data->ItemInstance && CanConsume(*data->ItemInstance));
    }
    // Sets the upper end of the slider that OnConsumeItem shows later, so it has to follow each
    // selection; otherwise the slider would offer the previous item's amount.
    if (data->ItemInstance) bagItemInfo.InitUseToggleMaxAmount(*data->ItemInstance);
    if (confirmButton) confirmButton->gameObject()->SetActive(true);
    // CanItemBeSell fills this in when it refuses. A record without raw data never reaches that
    // call, so hide stays false and the button remains, answering with the cannot-sell message.
    bool hide = false;
    if (data->RawItemData && CanItemBeSell(*data, hide)) {
      InitSellButton(*data->RawItemData, data->ItemInstance ? data->ItemInstance->amount : 0);
    } else {
      InitCantSellButton(hide);
    }
    // Selecting the same item again, as the refresh in ShowItemBySubtype does, must not deselect
    // it, hence the comparison of ids.
    if (!previous.empty() && previous != data->ItemId && startInfiniteLoop.loopScrollRect()) {
      itemPicker->DeselectCurrentShowItem(previous, startInfiniteLoop.loopScrollRect()->content());
    }
    return;
  }
  ShowItemInfo(data);
  if (!previous.empty() && data && previous != data->ItemId && startInfiniteLoop.loopScrollRect()) {
    itemPicker->DeselectCurrentShowItem(previous, startInfiniteLoop.loopScrollRect()->content());
  }
}

void BagPanel::WhenOpen() {
  ShowItemNode::WhenOpen();
  if (!isBag_) return;
  // RefreshItems looks for a bag with this flag set, so it is set before any callback that
  // refreshes is handed out.
  opened_ = true;
  // Set before the first item is shown, because ShowItemInfo passes this callback on to the mark
  // buttons. It captures nothing and finds the bag when it is called.
  bagItemInfo.RefreshItems = [] { RefreshItems(); };
  bagCapacity.Init();
  bagSellItem.AddOnSellComplete([] { RefreshItems(); });
  if (indexButton) {
    BindOnlyClick(indexButton, [] {
      if (SceneNavigator* navigator = InventoryTown::Navigator()) navigator->GoTo(Node::Index, nullptr, false, true);
    });
  }
  // Called directly, so the bag's lists and tabs are built as part of opening.
  OnUiAnimationComplete();
}

void BagPanel::OnUiAnimationComplete() {
  if (isBag_) InitDataAndUi();
  ShowItemNode::OnUiAnimationComplete();
}

// Builds the bag's contents in order of need: markers and item lists first, then the tab layout
// derived from those lists, then the tabs, which at once show the first items.
void BagPanel::InitDataAndUi() {
  maxSubtypeButtonInsideMask = 6;
  notiItemDict = PlayerData::Inventory.NotiBagItemDict();
  itemDictionaryDict = BagItemLists();
  // The categories and subtypes the layout does not name get their tabs from what the bag holds.
  uiData = ItemMenuParts::LayoutWithHeldItems(itemDictionaryDict);
  GenerateCategoryAndSubTypeButton();
  SetSortText();
  if (switchSortButton) BindOnlyClick(switchSortButton, [this] { SwitchSort(); });
}

std::map<ItemCategory, ItemInstanceList> BagPanel::BagItemLists() {
  // Every merge of the inventory keeps its bag lists and new-item markers up to date.
  std::map<ItemCategory, ItemInstanceList> lists;
  for (ItemCategory category :
       {ItemCategory::avatar, ItemCategory::furniture, ItemCategory::consume, ItemCategory::material, ItemCategory::etc}) {
    ItemInstanceList list = PlayerData::Inventory.GetItemInstanceListByItemCategory(category);
    if (!list.empty()) lists.emplace(category, std::move(list));
  }
  return lists;
}

// The class also serves screens that are not the bag, so a panel counts only if it is the bag and
// is between WhenOpen and WhenClose. Null means that no bag is open.
BagPanel* BagPanel::Current() {
  for (BagPanel* panel : lv::engine::Object::FindObjectsOfType<BagPanel>(false)) {
    if (panel->isBag_ && panel->opened_) return panel;
  }
  return nullptr;
}

// Static on purpose of its callers: a sale, a use or a mark may finish after the bag was closed,
// and then nothing happens.
void BagPanel::RefreshItems() {
  if (BagPanel* bag = Current()) bag->ShowItemByCurrentSubtype();
}

// Reads lists and markers again from the inventory and shows the same subtype with them.
// isUpdateData has to be set first, or ShowItemBySubtype would take this for a repeated click and
// return. The clear overlay is hidden last, once the new state is on screen.
void BagPanel::ShowItemByCurrentSubtype() {
  isUpdateData = true;
  itemDictionaryDict = BagItemLists();
  notiItemDict = PlayerData::Inventory.NotiBagItemDict();
  RefreshNoti();
  ShowItemBySubtype(CurrentCategoryData(), false);
  InventoryTown::Overlays().HideClearOverlay();
}

void BagPanel::InitSellButton(const RawItemData& rawItemData, std::int32_t remainingUses) {
  sellButtonState_ = "sell";
  if (!confirmButton) return;
  // The record is looked up again so that the click handler shares ownership of it; the reference
  // passed in may be gone by the time the button is clicked.
  const std::shared_ptr<const RawItemData> raw =
      InventoryTown::Database().ItemDataContainer().GetItemDataByItemId(rawItemData.itemId);
  // The most units one sale may take: the units held, but no more than the limit that also bounds
  // using several at once.
  const std::int32_t most = std::min(remainingUses, BagItemInfo::MaxAmountAtOnce);
  BindOnlyClick(confirmButton, [this, raw, most] {
    if (raw) bagSellItem.OnClickSell(most, *raw);
  });
}

// An item that cannot be sold either loses the button altogether or keeps it with a message
// explaining the refusal. The state string follows: empty when hidden, "cant-sell" when the
// message is bound.
void BagPanel::InitCantSellButton(bool shouldHideSellButton) {
  if (shouldHideSellButton) {
    sellButtonState_.clear();
    if (confirmButton) confirmButton->gameObject()->SetActive(false);
    return;
  }
  sellButtonState_ = "cant-sell";
  if (confirmButton) BindOnlyClick(confirmButton, [] { PopupManager::ShowMessagePopup(PopupMessageType::CantSell); });
}

void BagPanel::WhenClose() {
  ClearItemInfo();
  if (isBag_) {
    // From here on RefreshItems no longer finds this bag, so late answers do not redraw a closing
    // panel.
    opened_ = false;
    InventoryTown::NotiPoints().RefreshAndGetNotiStatusAysnc(NotiCategory::bag, false).Forget();
    bagItemInfo.Dispose();
  }
  ShowItemNode::WhenClose();
}

// Creates the parts that do not depend on the bag: close, confirm and sort buttons, the plain
// information block, tabs and subtype column. They are only created here; LayOutBag gives the
// bag's parts their places.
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
  // Hidden until ShowItemInfo has an item to show.
  info->SetActive(false);

  // The category tabs and their template.
  panel.BuildCategoryTabs(at);

  panel.BuildSubtypeColumn(at);
}

namespace {

// The tile of one item of the grid.
lv::engine::GameObject* BuildItemCell(lv::engine::Transform* parent) {
  lv::engine::GameObject* cell = lv::engine::GameObject::Create("BagItemButton", parent);
  cell->AddComponent<lv::engine::RectTransform>();
  BuildItemTile(*cell->AddComponent<BaseUsableItemButton>(), BagPanel::kCellSize);
  // The tile serves as the grid's source for copies and stays inactive so that it is not seen
  // itself.
  cell->SetActive(false);
  return cell;
}

// The bag's screen: the category tabs along the top, the subtype column at the left, the item grid
// beside it, the selected item's block at the right and the sort, capacity and index controls
// below the grid.
void LayOutBag(BagPanel& panel, lv::engine::GameObject* root) {
  using lv::engine::GameObject;
  namespace ui = lv::engine::ui;
  lv::engine::Transform* at = root->transform();
  // A row of n cells has n - 1 gaps: 4 cells of 100 with a spacing of 10 would need 430.
  const float gridWidth = BagPanel::kCellsPerRow * BagPanel::kCellSize + (BagPanel::kCellsPerRow - 1) * BagPanel::kCellSpacing;
  constexpr float kTop = -120;
  constexpr float kLeft = 80;
  constexpr float kSubtypeWidth = 230;
  constexpr float kTabHeight = 80;
  // Offsets grow downwards as negative numbers: -120 - 80 - 24 = -224, so the column, the grid and
  // the information block start 24 below the tabs.
  constexpr float kBodyTop = kTop - kTabHeight - 24;

  // The category tabs: a row of tabs of the category names.
  panel.PlaceCategoryTabs({kLeft, kTop}, {kSubtypeWidth + 24 + gridWidth, kTabHeight}, {190, kTabHeight});

  // The subtype column.
  if (ui::ScrollRect* column = panel.subtypeButtonScrollRect.Get()) {
    setting_page::Place(setting_page::RectOf(column), {0, 1}, {kLeft, kBodyTop},
                        {kSubtypeWidth, BagPanel::kGridHeight});
    ui::ScrollRect* scroll = column;
    auto* content = scroll->content();
    setting_page::Place(content, {0, 1}, {0, 0}, {kSubtypeWidth, BagPanel::kGridHeight});
    auto* list = content->gameObject()->AddComponent<ui::VerticalLayoutGroup>();
    list->SetSpacing(6);
    // The layout group neither stretches nor sizes its children, so the buttons keep the size
    // given to their prefab below.
    list->SetChildForceExpandWidth(false);
    list->SetChildForceExpandHeight(false);
    list->SetChildControlWidth(false);
    list->SetChildControlHeight(false);
  }
  if (SubtypeMenuButton* subtype = panel.subtypeButtonPrefab.Get())
    setting_page::RectOf(subtype)->SetSizeDelta({kSubtypeWidth - 10, 56});

  // The item grid, recycling its tiles.
  GameObject* view = GameObject::Create("ItemGrid", at);
  auto* viewRect = view->AddComponent<lv::engine::RectTransform>();
  setting_page::Place(viewRect, {0, 1}, {kLeft + kSubtypeWidth + 24, kBodyTop}, {gridWidth, BagPanel::kGridHeight});
  auto* grid = view->AddComponent<ui::LoopScrollRect>();
  GameObject* content = GameObject::Create("Content", view->transform());
  auto* contentRect = content->AddComponent<lv::engine::RectTransform>();
  setting_page::Place(contentRect, {0, 1}, {0, 0}, {gridWidth, BagPanel::kGridHeight});
  auto* cells = content->AddComponent<ui::GridLayoutGroup>();
  cells->SetCellSize({BagPanel::kCellSize, BagPanel::kCellSize});
  cells->SetSpacing({BagPanel::kCellSpacing, BagPanel::kCellSpacing});
  // The fixed column count matches the width computed above; changing one of the cell constants
  // moves both.
  cells->SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount);
  cells->SetConstraintCount(BagPanel::kCellsPerRow);
  grid->SetViewport(viewRect);
  grid->SetContent(contentRect);
  grid->SetVertical(true);
  grid->SetHorizontal(false);
  // The source tile hangs under the panel's root, not under Content, so the layout group does not
  // count it as a cell.
  grid->SetPrefabSource(BuildItemCell(at));
  panel.startInfiniteLoop.SetLoopScrollRect(grid);
  if (ui::Image* empty = panel.noItemImage.Get()) {
    setting_page::Place(setting_page::RectOf(empty), {0, 1},
                        {kLeft + kSubtypeWidth + 24 + gridWidth / 2 - 120, kBodyTop - 160}, {240, 240});
    // A cast that yields null covers both a missing label and one without a RectTransform.
    if (auto* words = dynamic_cast<lv::engine::RectTransform*>(empty->transform()->Find("Label"))) {
      setting_page::Place(words, {0.5f, 0}, {0, -70}, {gridWidth, 60});
    }
  }

  // Under the grid: the sort button with its label, the capacity and the index.
  const float underGrid = kBodyTop - BagPanel::kGridHeight - 24;
  const float gridLeft = kLeft + kSubtypeWidth + 24;
  setting_page::Place(setting_page::RectOf(panel.switchSortButton.Get()), {0, 1}, {gridLeft, underGrid}, {90, 70});
  if (ui::Image* sortIcon = panel.sortImage.Get()) setting_page::Fill(setting_page::RectOf(sortIcon), 10);
  setting_page::Place(setting_page::RectOf(panel.sortText.Get()), {0, 1}, {gridLeft + 100, underGrid - 10}, {220, 50});
  if (ui::Text* sort = panel.sortText.Get()) {
    sort->SetFontSize(24);
    sort->SetAlignment(ui::TextAnchor::MiddleLeft);
  }
  if (ui::Text* count = panel.bagCapacity.amountItemText.Get()) {
    // The counter's parent has to carry a RectTransform, as BuildTemplate gives it; caption, count
    // and add button are placed inside that holder.
    auto* holder = count->transform()->parent()->GetComponent<lv::engine::RectTransform>();
    setting_page::Place(holder, {0, 1}, {gridLeft + gridWidth - 360, underGrid}, {360, 70});
    if (auto* caption = dynamic_cast<lv::engine::RectTransform*>(holder->Find("Caption"))) {
      setting_page::Place(caption, {0, 0.5f}, {0, 0}, {130, 60});
    }
    // Caption, count and button take 130 + 120 + 100 = 350 of the holder's 360, so widening one of
    // them needs a wider holder.
    setting_page::Place(setting_page::RectOf(count), {0, 0.5f}, {136, 0}, {120, 60});
    count->SetFontSize(28);
    count->SetAlignment(ui::TextAnchor::MiddleLeft);
    if (ui::Button* add = panel.bagCapacity.addCapButton.Get())
      setting_page::Place(setting_page::RectOf(add), {1, 0.5f}, {0, 0}, {100, 64});
  }
  if (ui::Button* index = panel.indexButton.Get())
    setting_page::Place(setting_page::RectOf(index), {0, 1}, {kLeft, underGrid}, {kSubtypeWidth, 70});
  if (ui::Button* close = panel.closeButton)
    setting_page::Place(setting_page::RectOf(close), {1, 1}, {-40, -30}, {140, 70});

  // At the right: the selected item's block (its picture on its tier colours, name, rarity,
  // description and sell price), its use button and marks.
  constexpr float kInfoWidth = 460;
  BagItemInfo& info = panel.bagItemInfo;
  if (ui::Text* name = info.itemName.Get()) {
    auto* block = name->transform()->parent()->GetComponent<lv::engine::RectTransform>();
    // The block is 94 taller than the grid: the gap of 24 plus the 70 of the controls below, so
    // both end at the same height.
    setting_page::Place(block, {1, 1}, {-60, kBodyTop}, {kInfoWidth, BagPanel::kGridHeight + 94});
    // Places a part only if it exists, so a block built without one of them is still laid out.
    auto at = [](lv::engine::Component* part, lv::engine::Vector2 anchor, lv::engine::Vector2 offset,
                 lv::engine::Vector2 size) {
      if (part != nullptr) setting_page::Place(setting_page::RectOf(part), anchor, offset, size);
    };
    at(info.tierBgImage.Get(), {0.5f, 1}, {0, 0}, {180, 180});
    at(info.tierBorderImage.Get(), {0.5f, 1}, {0, 0}, {180, 180});
    at(info.itemImage.Get(), {0.5f, 1}, {0, -20}, {140, 140});
    if (GameObject* figure = info.iconAvatarContainer.Get()) {
      setting_page::Place(figure->GetComponent<lv::engine::RectTransform>(), {0.5f, 1}, {0, -20}, {140, 140});
    }
    at(name, {0.5f, 1}, {0, -196}, {kInfoWidth, 44});
    name->SetFontSize(30);
    name->SetAlignment(ui::TextAnchor::MiddleCenter);
    at(info.rarity.Get(), {0.5f, 1}, {0, -242}, {kInfoWidth, 32});
    at(info.itemDescription.Get(), {0.5f, 1}, {0, -280}, {kInfoWidth, 150});
    at(info.priceText.Get(), {0, 1}, {60, -440}, {200, 40});
    at(info.currencyIcon.Get(), {0, 1}, {10, -440}, {40, 40});
    if (GameObject* license = info.licenseTextParent.Get()) {
      setting_page::Place(license->GetComponent<lv::engine::RectTransform>(), {0.5f, 1}, {0, -486}, {kInfoWidth, 36});
    }
    for (std::size_t i = 0; i < info.sourceGraphics.size(); ++i) {
      if (GameObject* source = info.sourceGraphics[i].root.Get()) {
        // A step of 154 is a width of 146 plus a gap of 8: the entries start at 0, 154 and 308,
        // and a third one ends at 454, within the block's 460.
        setting_page::Place(source->GetComponent<lv::engine::RectTransform>(), {0, 0}, {i * 154.0f, 150}, {146, 40});
      }
    }
    at(info.useItemButton.Get(), {0, 0}, {0, 70}, {220, 70});
    if (GameObject* marks = info.markItemObject.Get()) {
      setting_page::Place(marks->GetComponent<lv::engine::RectTransform>(), {1, 0}, {0, 70}, {220, 70});
      at(info.favoriteButton.Get(), {0, 0.5f}, {0, 0}, {100, 64});
      at(info.lockButton.Get(), {1, 0.5f}, {0, 0}, {100, 64});
    }
  }
  // The confirm button sells the selected item.
  if (ui::Button* sell = panel.confirmButton.Get())
    setting_page::Place(setting_page::RectOf(sell), {1, 1}, {-60, kBodyTop - BagPanel::kGridHeight - 24}, {220, 70});
}

}  // namespace

// Builds the bag's panel in code. LayOutBag runs after the parts it places exist, since it skips
// many that are null and those would stay where they were created; the title is added afterwards
// and placed on its own.
lv::engine::GameObject* BagPanel::BuildTemplate() {
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::Bag)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* panel = root->AddComponent<BagPanel>();
  panel->popup = rect;
  // Turns on the bag's branches in the methods shared with other item screens; without it WhenOpen
  // would stop after the base's part.
  panel->isBag_ = true;
  BuildParts(*panel, root);
  lv::engine::Transform* at = root->transform();
  // A child of the sort button, so that LayOutBag can let it fill the button with a margin.
  GameObject* sortIcon = GameObject::Create("SortIcon", panel->switchSortButton->gameObject()->transform());
  sortIcon->AddComponent<lv::engine::RectTransform>();
  panel->sortImage = sortIcon->AddComponent<lv::engine::ui::Image>();
  GameObject* info = GameObject::Create("BagItemInfo", at);
  info->AddComponent<lv::engine::RectTransform>();
  panel->bagItemInfo.Build(info->transform());
  panel->bagItemInfo.useItemButton = setting_page::MakeButton("Use", info->transform());
  // Stays hidden until SetConsumeButton finds a selected item that can be used.
  panel->bagItemInfo.useItemButton->gameObject()->SetActive(false);
  GameObject* marks = GameObject::Create("Marks", info->transform());
  marks->AddComponent<lv::engine::RectTransform>();
  panel->bagItemInfo.markItemObject = marks;
  panel->bagItemInfo.favoriteButton = setting_page::MakeButton("Favorite", marks->transform());
  panel->bagItemInfo.lockButton = setting_page::MakeButton("Lock", marks->transform());
  marks->SetActive(false);
  GameObject* capacity = GameObject::Create("Capacity", at);
  capacity->AddComponent<lv::engine::RectTransform>();
  // The capacity after its caption, so that "12/100" reads as the bag's room.
  setting_page::MakeKeyText("Caption", "bag_capacity", capacity->transform(), 24)
      ->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  panel->bagCapacity.amountItemText = setting_page::MakeText("Count", capacity->transform());
  panel->bagCapacity.addCapButton = setting_page::MakeButton("Add", capacity->transform());
  panel->indexButton = setting_page::MakeLabelledButton("Index", "index_title", at, 24);
  GameObject* noItem = GameObject::Create("NoItem", at);
  noItem->AddComponent<lv::engine::RectTransform>();
  panel->noItemImage = noItem->AddComponent<lv::engine::ui::Image>();
  panel->noItemImage->SetEnabled(false);
  // Under the empty bag's picture, the words that say so.
  lv::engine::ui::Text* none = setting_page::MakeKeyText("Label", "bag_no_item", noItem->transform(), 28);
  none->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  none->gameObject()->SetActive(false);
  LayOutBag(*panel, root);
  // The bag's name at the top left, above its tabs.
  lv::engine::ui::Text* title = setting_page::MakeKeyText("Title", "bag_opened", at, 44);
  setting_page::Place(title->rectTransform(), {0, 1}, {80, -24}, {600, 84});
  title->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  return root;
}

// Registers the builder itself under the bag's address; no panel is built by this call.
void BagPanel::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::Bag), &BagPanel::BuildTemplate);
}

// ---- the bag's information block

void BagItemInfo::ShowItemInfo(const RawItemData* rawItemData, bool isSell) {
  if (rawItemData != nullptr) {
    // The marks are bound to the id of the item now shown, so this has to be repeated for each
    // selection. RefreshItems goes along as the callback.
    markItem.RegisterMarkButton(markItemObject.Get(), favoriteButton.Get(), lockButton.Get(), rawItemData->itemId, RefreshItems);
  }
  if (rawItemData != nullptr && currencyIcon) currencyIcon->gameObject()->SetActive(true);
  BaseItemInfo::ShowItemInfo(rawItemData, isSell);
}

// The base clears its fields first; the text for an empty selection is written afterwards so that
// it remains.
void BagItemInfo::ClearItemInfo() {
  BaseItemInfo::ClearItemInfo();
  if (useItemButton && useItemButton->gameObject()->activeSelf()) useItemButton->gameObject()->SetActive(false);
  // With nothing selected the block says so, without a price's currency.
  if (itemName) itemName->SetText(LocalizationSystem::GetText("no_item_select"));
  if (currencyIcon) currencyIcon->gameObject()->SetActive(false);
}

// Shows or hides the use button and binds it to this item. The handler keeps only the id and looks
// the record up on the click, so it does not depend on the reference passed in; an id no longer
// found does nothing.
void BagItemInfo::SetConsumeButton(const RawItemData& rawItemData, bool canUse) {
  if (!useItemButton) return;
  useItemButton->gameObject()->SetActive(canUse);
  if (!canUse) return;
  const std::string itemId = rawItemData.itemId;
  BindOnlyClick(useItemButton, [this, itemId] {
    if (const std::shared_ptr<const RawItemData> item =
            InventoryTown::Database().ItemDataContainer().GetItemDataByItemId(itemId)) {
      OnConsumeItem(*item);
    }
  });
}

void BagItemInfo::InitUseToggleMaxAmount(const ItemInstance& itemInstance) {
  // Holding 3 units gives 3, provided the limit is not lower; holding more than the limit gives
  // the limit.
  maxAmount = std::min(itemInstance.amount, MaxAmountAtOnce);
}

bool BagItemInfo::IsUseButtonShown() const { return useItemButton && useItemButton->gameObject()->activeSelf(); }

// Differs from being shown: while a use or its popup is under way the button is visible but takes
// no clicks.
bool BagItemInfo::UseButtonTakesClicks() const { return useItemButton && useItemButton->interactable(); }

// Starts a use. Functions listed as single-use consume one unit at once; the others ask for the
// amount first. The button is locked on entry, so each way out has to end in OnConsumeFinish or
// OnConsumeCancel, or it would stay locked.
void BagItemInfo::OnConsumeItem(const RawItemData& item) {
  if (useItemButton) useItemButton->SetInteractable(false);
  const ItemSubtype subtype = item.CategoryData().subtype;
  const Function::MainItemFunction function = item.masterItem.ItemFunction().MainItemFunction;
  for (Function::MainItemFunction single : SingleUseOnlyFunctionIds) {
    if (function == single) {
      UseItems(item, subtype, 1);
      return;
    }
  }
  SceneNavigator* navigator = InventoryTown::Navigator();
  if (navigator == nullptr) {
    // No popup can be shown, so the button is released again at once.
    OnConsumeCancel();
    return;
  }
  UISlideValuePopupData data;
  data.title = LocalizationSystem::GetText("consume_use_multiple_title");
  data.maxValue = maxAmount;
  data.buySellText = LocalizationSystem::GetTextFormat("consume_use_multiple_head", LocalizationSystem::GetItemName(item.itemId));
  data.confirm = LocalizationSystem::GetText("ok");
  data.cancel = LocalizationSystem::GetText("cancel");
  data.isUseMultiple = true;
  // The popup answers after this method has returned, so its handlers hold the id and not the
  // reference to the item.
  const std::string itemId = item.itemId;
  const lv::core::LifetimeToken alive = lifetime_.Token();
  data.onConfirm = [this, alive, itemId, subtype](std::int32_t amount) {
    const std::shared_ptr<const RawItemData> used =
        InventoryTown::Database().ItemDataContainer().GetItemDataByItemId(itemId);
    if (alive && used) UseItems(*used, subtype, amount);
  };
  data.onCancel = [this, alive] {
    if (alive) OnConsumeCancel();
  };
  // Covers a popup that closes without either button. If a use has started, consuming_ is true and
  // the button stays locked until OnConsumeFinish.
  data.onClose = [this, alive] {
    if (alive && useItemButton && !useItemButton->interactable() && !consuming_) OnConsumeCancel();
  };
  navigator->ShowSlideValuePopup(std::move(data));
}

void BagItemInfo::UseItems(const RawItemData& item, ItemSubtype subtype, std::int32_t amount) {
  // Set before the use starts, so that the popup's close handler does not unlock the button while
  // the use is running.
  consuming_ = true;
  // The use may end after the bag closed: the finish looks at the block's lifetime.
  const lv::core::LifetimeToken alive = lifetime_.Token();
  consume.ConsumeItem(item, subtype, [this, alive] {
    if (alive) {
      OnConsumeFinish();
    } else {
      // The block is gone, so its refresh, which would end by hiding the clear overlay, cannot
      // run; the overlay is hidden here instead.
      InventoryTown::Overlays().HideClearOverlay();
    }
  }, amount);
}

// The button is unlocked before the refresh, which shows the selected item again and decides
// whether the button is still visible. If the last unit was used, the selection is not found and
// the block is cleared.
void BagItemInfo::OnConsumeFinish() {
  consuming_ = false;
  if (useItemButton) useItemButton->SetInteractable(true);
  if (RefreshItems) RefreshItems();
}

// Undoes the lock without a refresh, because no item has changed. Running it twice does no harm,
// as both assignments only restore the idle state.
void BagItemInfo::OnConsumeCancel() {
  consuming_ = false;
  if (useItemButton) useItemButton->SetInteractable(true);
}

}  // namespace Lumaville
