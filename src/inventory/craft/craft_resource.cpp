/*
 * Feeds the craft panel's material list from working copies and carries taps and held presses back
 * to the panel. Entries pass from itemDictionaryDict through the subtype filter to the picker,
 * which sorts them and builds one record per entry; the grid binds its cells to those records, and
 * the callbacks inside them lead back here. Units laid on the table change the copies in
 * itemDictionaryDict, and tmpItemInstance parks a copy whose last unit has gone. Build makes the
 * widgets that Init then relies on, and Init has to set the callbacks before the first records are
 * built, because each record takes its own copies of them.
 */
#include "inventory/craft/craft_resource.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/collation.hpp"
#include "base/json/enum_names.hpp"
#include "content/in_game_color_const.hpp"
#include "core/screen_utils.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/item_instance.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "inventory/inventory_town.hpp"
#include "localization/localization_system.hpp"
#include "ui/widgets/menu_button.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
#include "ui/items/item_tile.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui/widgets/small_buttons.hpp"

namespace Lumaville {

// ---- CraftItemPicker

const std::vector<std::string>& CraftItemPicker::setToFirstItem() {
  // Built once, on the first call, and kept for the rest of the program, so CraftResourceComparer
  // can hold a reference to it instead of a copy. The two ranges give 17 + 7 = 24 ids.
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> made;
    auto range = [&made](int from, int to) {
      for (int number = from; number <= to; ++number) {
        std::string digits = std::to_string(number);
        // Pads the number to five digits: 376 has three, so two zeros go in front and the id is
        // mat00376__. A number must not exceed five digits, because 5 - digits.size() is unsigned
        // and would wrap to a huge count.
        made.push_back("mat" + std::string(5 - digits.size(), '0') + digits + "__");
      }
    };
    range(376, 392);
    range(402, 408);
    return made;
  }();
  return ids;
}

int CraftItemPicker::CraftResourceComparer::Compare(const std::shared_ptr<ItemInstance>& x,
                                                    const std::shared_ptr<ItemInstance>& y) const {
  if (!x || !y) {
    if (!x && !y) return 0;  // keeps the order strict for a sort
    return !x ? 1 : -1;
  }
  // Each test decides only when the two entries differ in it, so favourites outrank the group and
  // the group outranks the id. With neither a favourite, mat00380__ sorts before mat00100__
  // because only the first is in the group; if mat00100__ is a favourite, it comes first.
  if (x->isFavorite != y->isFavorite) return x->isFavorite ? -1 : 1;
  const bool xFirst = std::find(_specificItems.begin(), _specificItems.end(), x->ItemId) != _specificItems.end();
  const bool yFirst = std::find(_specificItems.begin(), _specificItems.end(), y->ItemId) != _specificItems.end();
  if (xFirst != yFirst) return xFirst ? -1 : 1;
  return lv::CompareCulture(x->ItemId, y->ItemId);
}

void CraftItemPicker::SetPickerData(const ItemInstanceList& list, std::optional<CategoryData> categoryData,
                                    OnSelectCraftItem select, const std::string& equipItemId) {
  // An empty list returns right after this, so the entries, callback and equipped id of an earlier
  // call stay in place. ShowItemBySubtype therefore handles an empty subtype through ClearShown
  // and does not come here.
  ClearNodes();
  if (list.empty()) return;
  UpdateItemInstanceData(list);
  currentEquipItemId = equipItemId;
  // An empty callback leaves the one already set, such as the one Init assigns.
  if (select) onItemSelect = std::move(select);
  // The category only: no selection is tracked for the materials.
  SetData(std::move(categoryData), nullptr, false, shopId);
}

void CraftItemPicker::UpdateItemInstanceData(const ItemInstanceList& instances) {
  ItemInstanceList sorted;
  sorted.reserve(instances.size());
  for (const std::shared_ptr<ItemInstance>& instance : instances) {
    // Only a present entry without a master record is dropped. A null entry passes this test,
    // sorts to the end and gets a null master record below, which keeps the two lists the same
    // length.
    if (instance && !instance->RawItemData()) {
      lv::engine::Debug::LogWarning("Craft materials: no master record for the owned item " + instance->ItemId);
      continue;
    }
    sorted.push_back(instance);
  }
  std::stable_sort(sorted.begin(), sorted.end(), CraftResourceComparer{});
  RawItemList raws;
  raws.reserve(sorted.size());
  // Filled from the sorted list, so that index i means the same item in both lists. GetButtonData
  // pairs them by index alone; sorting or filtering one without the other would put one item's
  // record on another's entry.
  for (const std::shared_ptr<ItemInstance>& instance : sorted) raws.push_back(instance ? instance->RawItemData() : nullptr);
  itemInstanceList = std::move(sorted);
  itemRawDataList = std::move(raws);
}

// Callbacks, category and equipped mark are copied from the picker as they are now. A later change
// to onItemSelect or the drag callbacks reaches the cells only after GetButtonData has built the
// records again.
CraftItemButtonData CraftItemPicker::InitNodeData(const std::shared_ptr<const RawItemData>& raw,
                                                  const std::shared_ptr<ItemInstance>& instance) const {
  CraftItemButtonData data;
  data.ItemId = raw ? raw->itemId : (instance ? instance->ItemId : std::string());
  data.ItemInstance = instance;
  data.RawItemData = raw;
  data.CategoryData = CurrentCategoryData();
  data.OnSelect = onItemSelect;
  data.IsEquip = !currentEquipItemId.empty() && data.ItemId == currentEquipItemId;
  data.OnDragItem = onDragItem;
  data.OnEndDragCard = onEndDragCard;
  return data;
}

// Returns the member itself, which every call empties and refills. References to earlier records
// do not survive the next call, so code that runs a record's callback has to copy the record
// first.
std::vector<CraftItemButtonData>& CraftItemPicker::GetButtonData() {
  usableItemDatas.clear();
  if (itemRawDataList.empty()) return usableItemDatas;
  usableItemDatas.reserve(itemRawDataList.size());
  for (std::size_t i = 0; i < itemRawDataList.size(); ++i) {
    const std::shared_ptr<const RawItemData>& raw = itemRawDataList[i];
    const std::shared_ptr<ItemInstance> instance =
        itemInstanceList && i < itemInstanceList->size() ? (*itemInstanceList)[i] : nullptr;
    const std::string itemId = raw ? raw->itemId : std::string();
    if (selectStatusDict) {
      const auto status = selectStatusDict->find(itemId);
      // Updates only ids already in the dictionary; none are added here.
      if (status != selectStatusDict->end()) status->second = CurrentSelectItemId() == itemId;
    }
    usableItemDatas.push_back(InitNodeData(raw, instance));
  }
  return usableItemDatas;
}

void CraftItemPicker::SetDragCallBack(CraftItemButtonData::DragItem drag, std::function<void()> endDrag) {
  onDragItem = std::move(drag);
  onEndDragCard = std::move(endDrag);
}

// ---- CraftResource: set-up and tabs

void CraftResource::WhenOpenSilent() {
  SetupScroll();
  ShowItemNode::WhenOpenSilent();
}

void CraftResource::Init(std::function<void(const CraftItemButtonData&)> onSelectCraftResourceItem,
                         std::function<void(std::optional<std::string>)> updateDragItem) {
  WhenOpenSilent();
  OnUiAnimationComplete();
  onSelectCraftResourceItem_ = std::move(onSelectCraftResourceItem);
  updateDragItem_ = std::move(updateDragItem);
  // The picker's cells tap through the panel's callback from the start, so that a list that was
  // empty when shown takes taps once units come back.
  itemPicker->onItemSelect = onSelectCraftResourceItem_;
  // The copies must exist before the steps below, since the subtype layout and the category tabs
  // are both made from itemDictionaryDict.
  GetMaterialData();
  if (ButtonDragDrop* floating = floatingCraftItem.Get()) {
    floating->SetActionOnEndDrag([this] { OnEndDragItem(); });
    floating->gameObject()->SetActive(false);
  }
  // Must come before the first list is shown at the end of Init: records built earlier would carry
  // empty drag callbacks, and holding their cells would lift nothing.
  itemPicker->SetDragCallBack(
      [this](const std::string& itemId, lv::engine::ui::PointerEventData& eventData) { OnDragItem(itemId, eventData); },
      [this] { OnEndDragItem(); });
  // The bag's tab table, with the subtypes of the listed materials it does not name.
  uiData = ItemMenuParts::LayoutWithHeldItems(itemDictionaryDict);
  CreateMenuButton();
  MenuButton* first = nullptr;
  for (const auto& [category, tab] : MenuButtons()) {
    if (tab.Get() == nullptr) continue;
    // Opens the tab with the lowest category value, whatever order the tabs are iterated in.
    if (first == nullptr || static_cast<int>(category) < static_cast<int>(first->Category())) first = tab.Get();
  }
  if (first != nullptr) ShowSubtypeMenuByMenuButton(first);
}

void CraftResource::CreateMenuButton() {
  std::size_t i = 0;
  for (const auto& [category, list] : itemDictionaryDict) {
    if (i >= craftMenuButtons.size()) break;
    CraftMenuButton* tab = craftMenuButtons[i++].Get();
    if (tab == nullptr) continue;
    // The tabs are laid out once but may be wired again, so listeners from an earlier round are
    // removed before Init adds the new one.
    if (tab->button) tab->button->onClick.RemoveAllListeners();
    tab->Init([this](MenuButton* pressed) { ShowSubtypeMenuByMenuButton(pressed); }, category);
    AddMenuButton(category, tab);
  }
  for (; i < craftMenuButtons.size(); ++i) {
    if (CraftMenuButton* tab = craftMenuButtons[i].Get()) tab->Hide();
  }
}

void CraftResource::ShowSubtypeMenuByMenuButton(MenuButton* menuButton) {
  if (menuButton == nullptr) return;
  UpdateMenuButton(menuButton);
  // The subtype buttons made here call ShowItemBySubtype, which is how a category choice ends in a
  // filled grid.
  InitSubtypeButton(menuButton->Category(), [this](const CategoryData& data) { ShowItemBySubtype(data); });
}

// ---- CraftResource: the working copies

void CraftResource::GetMaterialData() {
  // Everything is rebuilt from the bag, so changes made to the earlier copies are lost. Each kept
  // entry becomes a new ItemInstance, which lets RemoveResource and AddItemToDict change amounts
  // without touching the player's own entry. Tier 2 is skipped and tier 3 is kept.
  itemDictionaryDict.clear();
  ItemInstanceList copies;
  for (const std::shared_ptr<ItemInstance>& owned : PlayerData::Inventory.GetItemInstanceListByItemCategory(ItemCategory::material)) {
    if (!owned) continue;
    const std::shared_ptr<const RawItemData> raw = owned->RawItemData();
    if (!raw || raw->masterItem.tier < CraftItemTier) continue;
    auto copy = std::make_shared<ItemInstance>(owned->ItemId);
    copy->rawItemData = raw;
    copy->amount = owned->amount;
    copy->rentEndAt = owned->rentEndAt;
    copy->isFavorite = owned->isFavorite;
    copy->isLocked = owned->isLocked;
    copies.push_back(std::move(copy));
  }
  // Stored even when no material qualifies, so the category keeps its key and CreateMenuButton
  // still gives it a tab.
  itemDictionaryDict[ItemCategory::material] = std::move(copies);
}

ItemInstanceList CraftResource::GetItemDictionaryBySubtype(ItemInstanceList& list, ItemSubtype subtype) const {
  // Read once, so all entries in this pass are judged against the same moment.
  const lv::DateTimeOffset now = TimeUtils::Now();
  ItemInstanceList listed;
  for (auto entry = list.begin(); entry != list.end();) {
    const ItemInstance* copy = entry->get();
    // A dead entry (no units, and no rent or an ended one) leaves the working list.
    if (copy == nullptr || (copy->amount == 0 && (copy->rentEndAt == lv::DateTimeOffset() || copy->rentEndAt <= now))) {
      // erase returns the following entry, so this branch must not advance the iterator as well,
      // or that entry would be skipped.
      entry = list.erase(entry);
      continue;
    }
    const CategoryData* category = copy->CategoryData();
    if (category != nullptr && category->subtype == subtype && category->bag && category->bag->tradable) listed.push_back(*entry);
    ++entry;
  }
  return listed;
}

// Clears the picker, its records and the grid together. Were the records left behind, ShownItems
// would still report materials that are no longer on screen, and Tap would still find them.
void CraftResource::ClearShown() {
  itemPicker->ClearNodes();
  itemPicker->ClearPickerData();
  itemPicker->usableItemDatas.clear();
  startInfiniteLoop.ClearCells();
}

void CraftResource::ShowItemBySubtype(const CategoryData& categoryData) {
  // Remembered first, because RefreshItemScroll and RefreshItemScrollBySubtype later use it to
  // know which subtype is on screen.
  SetCurrentCategoryData(categoryData);
  ItemInstanceList listed = GetItemDictionaryBySubtype(itemDictionaryDict[categoryData.category], categoryData.subtype);
  if (listed.empty()) {
    ClearShown();
  } else {
    itemPicker->SetPickerData(listed, categoryData, onSelectCraftResourceItem_, std::string());
    startInfiniteLoop.Init(itemPicker->GetButtonData());
  }
  UpdateSubtypeButton(categoryData);
}

void CraftResource::RefreshItemScroll() {
  const CategoryData& current = CurrentCategoryData();
  const auto list = itemDictionaryDict.find(current.category);
  ItemInstanceList listed;
  if (list != itemDictionaryDict.end()) listed = GetItemDictionaryBySubtype(list->second, current.subtype);
  if (listed.empty()) {
    ClearShown();
    return;
  }
  // Only the entries are replaced; the picker's callbacks and equipped id stay as they were last
  // set.
  itemPicker->UpdateItemInstanceData(listed);
  startInfiniteLoop.RefreshData(itemPicker->GetButtonData(), true);
}

void CraftResource::RefreshItemScrollBySubtype(ItemSubtype subtype) {
  // When another subtype is on screen nothing is redrawn. The working copies have already changed,
  // and ShowItemBySubtype reads them when that subtype is opened.
  if (CurrentCategoryData().subtype == subtype) RefreshItemScroll();
}

void CraftResource::GetDataAndRefreshScroll() {
  // Parked copies belong to the old reading of the bag. If one were kept, AddItemToDict could
  // bring back a material that the bag no longer holds.
  tmpItemInstance.clear();
  GetMaterialData();
  RefreshItemScroll();
}

void CraftResource::RemoveResource(const CategoryData& categoryData, const std::string& itemId) {
  const auto list = itemDictionaryDict.find(categoryData.category);
  if (list == itemDictionaryDict.end()) return;
  ItemInstanceList& copies = list->second;
  const auto copy = std::find_if(copies.begin(), copies.end(), [&itemId](const auto& c) { return c && c->ItemId == itemId; });
  if (copy == copies.end()) return;
  // The last unit is parked with its amount untouched, not lowered to 0. Starting from 2, the
  // first removal leaves 1 and the second parks the copy still holding 1. A rented entry with
  // amount 0 is also parked, so it can be laid only once.
  if ((*copy)->amount > 1) {
    --(*copy)->amount;
  } else {
    tmpItemInstance[itemId] = *copy;
    copies.erase(copy);
  }
  RefreshItemScroll();
}

void CraftResource::AddItemToDict(ItemCategory category, const std::string& itemId) {
  const auto list = itemDictionaryDict.find(category);
  if (list != itemDictionaryDict.end()) {
    for (const std::shared_ptr<ItemInstance>& copy : list->second) {
      if (copy && copy->ItemId == itemId) {
        ++copy->amount;
        return;
      }
    }
  }
  // Reached only when no listed copy has the id. The parked copy returns with the amount it was
  // parked with, so adding one here would count the unit twice: a copy parked at 1 comes back as
  // 1, and the next return makes it 2. An id that is neither listed nor parked changes nothing.
  const auto parked = tmpItemInstance.find(itemId);
  if (parked == tmpItemInstance.end()) return;
  itemDictionaryDict[category].push_back(std::move(parked->second));
  tmpItemInstance.erase(parked);
}

void CraftResource::ReturnResource(const CategoryData& categoryData, const std::string& itemId) {
  AddItemToDict(categoryData.category, itemId);
  RefreshItemScrollBySubtype(categoryData.subtype);
}

// ---- CraftResource: the floating copy

void CraftResource::OnDragItem(const std::string& itemId, lv::engine::ui::PointerEventData& eventData) {
  ButtonDragDrop* floating = floatingCraftItem.Get();
  if (floating == nullptr) return;
  // The copy's cell: the item only, no entry and no callbacks, so it takes no tap.
  if (CraftResourceButton* shown = craftResourceButton.Get()) {
    CraftItemButtonData copy;
    copy.ItemId = itemId;
    copy.RawItemData = InventoryTown::Database().ItemDataContainer().GetItemDataByItemId(itemId);
    if (copy.RawItemData) copy.CategoryData = copy.RawItemData->CategoryData();
    shown->InitInfiniteScrollView(copy);
  }
  lv::engine::Vector2 point;
  // A pointer that cannot be converted to the canvas ends the lift here, before the panel is told
  // of a dragged item and before the copy is shown.
  if (!ScreenUtils::TryGetLocalPointPosition(eventData, floating->CanvasRectTransform(), point)) return;
  if (updateDragItem_) updateDragItem_(itemId);
  floating->transform()->SetLocalPosition({point.x, point.y, 0});
  floating->gameObject()->SetActive(true);
  // The name shows once the copy's cell is active.
  if (CraftResourceButton* shown = craftResourceButton.Get()) shown->SetItemName();
  // Hands the rest of the gesture to the floating copy, so the drag and its end go to that object
  // and not to the pressed cell.
  eventData.pointerDrag = floating->gameObject();
}

// Called both by the floating copy's own drop and by a cell's release without a drag, so it also
// runs after a plain tap, when nothing was lifted. Repeating it only reports no item again and
// hides a hidden copy.
void CraftResource::OnEndDragItem() {
  if (updateDragItem_) updateDragItem_(std::nullopt);
  if (ButtonDragDrop* floating = floatingCraftItem.Get()) floating->gameObject()->SetActive(false);
}

bool CraftResource::IsFloatingShown() const {
  const ButtonDragDrop* floating = floatingCraftItem.Get();
  return floating != nullptr && floating->gameObject()->activeSelf();
}

// ---- CraftResource: looking and tapping

CraftResourceButton* CraftResource::Cell(const std::string& itemId) const {
  lv::engine::ui::LoopScrollRect* grid = startInfiniteLoop.loopScrollRect();
  if (grid == nullptr) return nullptr;
  for (lv::engine::GameObject* cell : grid->cells()) {
    auto* tile = cell != nullptr ? cell->GetComponent<CraftResourceButton>() : nullptr;
    // The grid reuses its cells, and an inactive one may still hold the record of a material shown
    // earlier, so only active cells count.
    if (tile != nullptr && cell->activeInHierarchy() && tile->CraftItemData().ItemId == itemId) return tile;
  }
  return nullptr;
}

// Searches the listed copies only. A material whose last unit is on the table is parked in
// tmpItemInstance and gives null here.
const ItemInstance* CraftResource::Find(const std::string& itemId) const {
  for (const auto& [category, copies] : itemDictionaryDict) {
    for (const std::shared_ptr<ItemInstance>& copy : copies) {
      if (copy && copy->ItemId == itemId) return copy.get();
    }
  }
  return nullptr;
}

bool CraftResource::Tap(const std::string& itemId) {
  if (CraftResourceButton* cell = Cell(itemId); cell != nullptr && cell->itemButton) {
    cell->itemButton->onClick.Invoke();
    return true;
  }
  // A cell not in the grid's view: its record, as its cell would report it.
  for (const CraftItemButtonData& data : ShownItems()) {
    if (data.ItemId != itemId || !data.OnSelect) continue;
    // The callback may refresh the list, which refills the vector being looped over. The copy
    // keeps both the running function and its argument alive, and returning straight afterwards
    // avoids touching the loop again.
    const CraftItemButtonData copy = data;
    copy.OnSelect(copy);
    return true;
  }
  return false;
}

// ---- CraftResource: the widgets

CraftResource* CraftResource::Build(lv::engine::GameObject* root) {
  using lv::engine::GameObject;
  namespace ui = lv::engine::ui;
  constexpr float kTabHeight = 64;
  constexpr float kColumnWidth = 110;
  constexpr float kBodyHeight = 600;
  constexpr float kGap = 14;
  // Four cells and the three gaps between them: 4 * 120 + 3 * 12 = 516. With the subtype column
  // and its gap the whole list is 110 + 14 + 516 = 640 wide.
  const float gridWidth = CellsPerRow * CellSize + (CellsPerRow - 1) * 12.0f;
  auto* rect = root->GetComponent<lv::engine::RectTransform>();
  if (rect == nullptr) rect = root->AddComponent<lv::engine::RectTransform>();
  setting_page::Place(rect, {0, 1}, {40, -110}, {kColumnWidth + kGap + gridWidth, kTabHeight + kGap + kBodyHeight});
  auto* list = root->AddComponent<CraftResource>();
  lv::engine::Transform* at = root->transform();

  // The category tab (one: the materials).
  GameObject* tabs = GameObject::Create("Categories", at);
  setting_page::Place(tabs->AddComponent<lv::engine::RectTransform>(), {0, 1}, {0, 0}, {kColumnWidth + kGap + gridWidth, kTabHeight});
  lv::engine::ui::Button* tabButton = setting_page::MakeButton("MaterialTab", tabs->transform());
  setting_page::Place(tabButton->GetComponent<lv::engine::RectTransform>(), {0, 1}, {0, 0}, {190, kTabHeight});
  auto* tab = tabButton->gameObject()->AddComponent<CraftMenuButton>();
  tab->button = tabButton;
  tab->buttonImage = tabButton->gameObject()->GetComponent<ui::Image>();
  tab->menuText = setting_page::MakeText("Label", tabButton->transform());
  setting_page::Fill(tab->menuText->GetComponent<lv::engine::RectTransform>(), 6);
  tab->menuText->SetFontSize(26);
  // Dark, read on the tab's bright colour.
  tab->menuText->SetColor(MenuButton::LabelColor);
  tab->menuText->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  tab->menuText->SetText(LocalizationSystem::GetText(lv::EnumToString(ItemCategory::material)));
  list->craftMenuButtons.emplace_back(tab);

  // The subtype column, its tabs pooled.
  list->BuildSubtypeColumn(at);
  // The body starts below the tab row, at -(64 + 14) = -78, and its 600 units end at -678, which
  // matches the height given to the root.
  const float bodyTop = -(kTabHeight + kGap);
  list->PlaceSubtypeColumn({0, bodyTop}, {kColumnWidth, kBodyHeight});

  // The recycling grid of the material cells.
  GameObject* cell = GameObject::Create("CraftResourceButton", at);
  cell->AddComponent<lv::engine::RectTransform>();
  BuildItemTile(*cell->AddComponent<CraftResourceButton>(), CellSize);
  auto* grid = BuildItemTileGrid(at, "ItemGrid", {kColumnWidth + kGap, bodyTop}, {gridWidth, kBodyHeight}, CellSize,
                                 CellsPerRow, cell);
  list->loopScrollRect = grid;
  // The loop needs the grid as well as the node does: Cell looks through startInfiniteLoop and
  // finds nothing without it.
  list->startInfiniteLoop.SetLoopScrollRect(grid);
  return list;
}

// ---- CraftResourceButton

CraftResourceButton::~CraftResourceButton() { StopHold(); }

void CraftResourceButton::Awake() {
  // The tile's hold (the item detail popup), beside the cell's own press that lifts the copy.
  BaseUsableItemButton::Awake();
}

void CraftResourceButton::OnDisable() {
  // A cell hidden in mid-press must not lift its material when the time runs out.
  StopHold();
  BaseUsableItemButton::OnDisable();
}

void CraftResourceButton::InitInfiniteScrollView(const CraftItemButtonData& data) {
  // OnPressHeld reads the item id when the time runs out, not when the press began. A press still
  // timed across a rebind would lift the new material instead of the one pressed.
  StopHold();
  craftItemButtonData_ = data;
  // The record is already stored at this point, so CraftItemData() reports the new one even when
  // the tile's picture and callbacks are left alone.
  if (!data.RawItemData && !data.ItemInstance) return;
  itemInstance = data.ItemInstance;
  itemRawData = data.RawItemData;
  OnDragCard = data.OnDragItem;
  OnEndDragCard = data.OnEndDragCard;
  // The tile's own record, without callbacks, for the parts of the tile that read it (its icon).
  auto tile = std::make_shared<UsableItemButtonData>();
  tile->ItemId = data.ItemId;
  tile->ItemInstance = data.ItemInstance;
  tile->RawItemData = data.RawItemData;
  tile->CategoryData = data.CategoryData;
  tile->IsEquip = data.IsEquip;
  itemButtonData = std::move(tile);
  InitButton();
}

void CraftResourceButton::InitButton() {
  if (loadingImage) loadingImage->SetEnabled(true);
  SetItemDetail();
  if (selected) DeSelect();
  lv::engine::ui::Button* b = itemButton.Get();
  if (b == nullptr) return;
  // Cells are bound again on each refresh. Without this, every rebind would add another listener
  // and one tap would report the material several times.
  b->onClick.RemoveAllListeners();
  if (!craftItemButtonData_.OnSelect) {
    b->SetInteractable(false);
    return;
  }
  b->SetInteractable(true);
  const lv::engine::Ref<CraftResourceButton> self(this);
  b->onClick.AddListener([self] {
    if (CraftResourceButton* cell = self.Get()) cell->Select();
  });
}

void CraftResourceButton::SetItemDetail() {
  SetItemAmount();
  SetItemTier();
  // A picture that cannot be loaded leaves the tile without it (logged): the tile still binds its
  // record and takes taps.
  try {
    SetItemImage();
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning("Craft materials: no picture for " + craftItemButtonData_.ItemId + ": " + e.what());
  }
  SetEquipStatus();
  SetMarkImage();
  SetItemName();
}

void CraftResourceButton::SetItemName() {
  if (!itemRawData) {
    textScroll.SetText("");
    return;
  }
  // An inactive cell keeps its earlier text, so the name has to be set again once the cell is
  // active, as OnDragItem does for the floating copy.
  if (!gameObject()->activeInHierarchy()) return;
  textScroll.SetText(LocalizationSystem::GetItemName(itemRawData->itemId));
  textScroll.ScrollText();
}

void CraftResourceButton::Select() {
  // The panel's answer refreshes the list, which binds this cell again: the record is reported
  // from a copy.
  const CraftItemButtonData data = craftItemButtonData_;
  if (data.OnSelect) data.OnSelect(data);
}

bool CraftResourceButton::IsHolding() const { return tmpRoutine_ && tmpRoutine_->IsActive(); }

void CraftResourceButton::OnPointerDown(lv::engine::ui::PointerEventData& eventData) {
  isDragable_ = false;
  mouseDownPosition_ = eventData.position;
  StopHold();
  // Set after StopHold, which clears this pointer; in the reverse order OnPressHeld would find no
  // press and lift nothing.
  pressEvent_ = &eventData;
  const lv::engine::Ref<CraftResourceButton> self(this);
  tmpRoutine_ = lv::engine::Tweens::DelayedCall(
      HoldSeconds,
      [self] {
        if (self) self->OnPressHeld();
      },
      false);
  tmpRoutine_->SetTarget(this);
}

void CraftResourceButton::OnPressHeld() {
  // Taken and cleared in one step, so a press lifts at most once, and a press already released or
  // stopped gives null and ends here.
  lv::engine::ui::PointerEventData* pressed = std::exchange(pressEvent_, nullptr);
  if (pressed == nullptr) return;
  isDragable_ = true;
  // The callback is copied before it runs, because it could lead to this cell being bound again,
  // which replaces OnDragCard.
  const CraftItemButtonData::DragItem drag = OnDragCard;
  if (drag) drag(craftItemButtonData_.ItemId, *pressed);
}

void CraftResourceButton::OnPointerUp(lv::engine::ui::PointerEventData& eventData) {
  // The limit of 1e-10 squared is a distance of 0.00001, so a move of a single pixel counts. Held
  // past the half second and then moved 3 pixels, the release returns early and the floating
  // copy's drop ends the drag. Held without moving, or let go after 0.2 seconds, it stops the
  // timer and ends the drag here, which hides a copy that was lifted but not dragged.
  const bool moved = (eventData.position - mouseDownPosition_).sqrMagnitude() >= MovedSquared;
  pressEvent_ = nullptr;
  // A lifted copy that is being dragged ends with its own drop.
  if (moved && isDragable_) return;
  StopHold();
  const std::function<void()> endDrag = OnEndDragCard;
  if (endDrag) endDrag();
}

// May be called when no press is timed. It leaves isDragable_ as it is, since OnPointerUp still
// has to know whether the press lifted a copy; the next press resets it.
void CraftResourceButton::StopHold() {
  if (tmpRoutine_) tmpRoutine_->Kill();
  tmpRoutine_.reset();
  pressEvent_ = nullptr;
}

// ---- CraftMenuButton

void CraftMenuButton::Init(std::function<void(MenuButton*)> onClick, ItemCategory itemCategory, bool isNoti) {
  MenuButton::Init(std::move(onClick), itemCategory, isNoti);
}

// Does not go through MenuButton::Init, so the label text that Build has set stays unchanged.
void CraftMenuButton::Init(std::function<void(MenuButton*)> onClick, ItemCategory itemCategory) {
  category = itemCategory;
  SetClickListener(std::move(onClick));
  Show();
}

void CraftMenuButton::Select() {
  isSelect = true;
  if (buttonImage) buttonImage->SetColor(lv::engine::Color{1, 1, 1, 1});
  // Build gives the tab no icon, hence the check.
  if (iconImage) iconImage->SetColor(InGameColor::InGameColorConst::InActive());
}

void CraftMenuButton::Deselect() {
  isSelect = false;
  if (buttonImage) buttonImage->SetColor(InGameColor::InGameColorConst::Active());
  if (iconImage) iconImage->SetColor(InGameColor::InGameColorConst::Active());
}

void CraftMenuButton::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  MenuButton::RemapReferences(remap);
  // The base remaps only its own references. A Ref added to this class needs a line here too, or a
  // cloned tab would go on pointing at the original's widget.
  iconImage = remap(iconImage);
}

}  // namespace Lumaville
