/*
 * Runs build mode: the player picks furniture from a tabbed list, places it in the room, then
 * saves, buys or drops the edit. WhenOpen prepares the room, the cap and the book through
 * Initialize, builds the tabs, and shows the first tab once the list has loaded. A tapped tile
 * goes through SpawnFurnitureById to the spawner or the furniture setup, and placed pieces are
 * then booked; the overlay's return button takes the opposite path through RemoveFurniture.
 * Inventory mode and shop mode share the tabs, the grid and the confirm button, and isShop decides
 * which data they use. Closing in inventory mode undoes the book's list changes before Exit fades
 * out.
 */
#include "room/buildmode/room_editor.hpp"
#include "ui_state/navigator_state.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "room/room_town.hpp"
#include "town/room_doors.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"
#include "data/sfx_data.hpp"
#include "data/shop_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "room/interaction/world_control.hpp"
#include "ui/widgets/button_binding.hpp"
#include "world/level/level_controller.hpp"
#include "net/realtime/network_service.hpp"
#include "net/response_error_type.hpp"
#include "player/club_records.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/furniture_manager.hpp"
#include "room/furniture/furniture_setup.hpp"
#include "room/grid/grid_object.hpp"
#include "room/grid/grid_system.hpp"
#include "room/layout/segment_spawner.hpp"
#include "room/room_manager.hpp"
#include "store/confirm_shop.hpp"
#include "store/purchase_item_data.hpp"
#include "store/show_currency.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/items/item_tile.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/items/usable_item_button.hpp"
#include "ui_state/popup_manager.hpp"
#include "ui/widgets/small_widgets.hpp"
#include "world/areas/area_data.hpp"
#include "world/camera_follow.hpp"
#include "world/characters/character.hpp"
#include "world/characters/main_character_control.hpp"
#include "world/level/segment.hpp"

namespace Lumaville {

namespace {

// Without a sound manager the effect is simply not played, so callers need no check of their own.
void PlaySfx(SfxEnum sfx) {
  if (SoundManager* sound = RoomTown::Sound()) sound->PlayOneShotSFX(SfxData::GetSfxName(sfx));
}

// Null when there is no room manager or it has no spawner. Callers test the result, which lets the
// editor run its bookkeeping and its UI without a room behind it.
SegmentSpawner* SpawnerOf(RoomManager* roomManager) {
  return roomManager != nullptr ? roomManager->SegmentSpawner() : nullptr;
}

// Compares type and subtype only, not the item category. That is enough here because the tabs are
// all created with ItemCategory::furniture. A null category matches no tab.
bool SameTab(const CategoryData* category, const CategoryData& tab) {
  return category != nullptr && category->type == tab.type && category->subtype == tab.subtype;
}

}  // namespace

// ---- the overlay

void RoomObjectOverlay::Awake() { startPos = transform()->position(); }

// Runs at each opening of the editor, so the manager is refreshed every time, while wired_ lets
// the listeners be added only once. Without that flag a second opening would make one tap on the
// rotate button turn the piece twice.
void RoomObjectOverlay::Init(RoomManager* manager) {
  roomManager = manager;
  if (wired_) return;
  wired_ = true;
  if (auto* b = removeButton.Get()) b->onClick.AddListener([this] { DeSelectObject(); });
  if (auto* b = returnToInventoryButton.Get()) b->onClick.AddListener([this] { ReturnSelectingObject(); });
  if (auto* b = rotateButton.Get()) b->onClick.AddListener([this] { RotateSelectingObject(); });
}

void RoomObjectOverlay::InitUi(RoomEditor* editor) { roomEditor = editor; }

// Starts the edit of a piece: remembers it, shows the buttons and puts the piece itself into its
// edit state. DeSelectObject and RemoveSelectingObject are the counterparts that end that state.
void RoomObjectOverlay::SetObject(BaseFurnitureObject* furniture) {
  if (furniture == nullptr) return;
  currentFurniture = furniture;
  if (auto* p = panel.Get()) p->SetActive(true);
  furniture->EnableEdiFurniture();
}

void RoomObjectOverlay::HideOverlay() {
  if (auto* p = panel.Get()) p->SetActive(false);
}

void RoomObjectOverlay::RotateSelectingObject() {
  BaseFurnitureObject* furniture = currentFurniture.Get();
  if (furniture == nullptr) return;
  furniture->RotateFurniture();
  PlaySfx(SfxEnum::rotateItem);
}

// Ends the edit and leaves the piece standing where it is; nothing is given back to the list. This
// is what removeButton does, the one BuildTemplate creates under the name Done.
void RoomObjectOverlay::DeSelectObject() {
  BaseFurnitureObject* furniture = currentFurniture.Get();
  if (furniture == nullptr) return;
  furniture->EndEditFuriniture();
  // Cleared only when the room manager still points at this piece, so that another piece made
  // current in the meantime is not lost.
  if (roomManager != nullptr && roomManager->CurrentObject.Get() == furniture) roomManager->CurrentObject = nullptr;
  currentFurniture = nullptr;
  HideOverlay();
  PlaySfx(SfxEnum::selectItem);
}

// Gives the selected piece back. The edit is ended and the selection dropped before the book is
// asked, so a refusal leaves the piece in the room, merely deselected. The object is discarded
// only after RemoveFurniture returns true; discarding it earlier would lose a piece that the bag
// could not take. The buttons are hidden in either case.
void RoomObjectOverlay::RemoveSelectingObject() {
  BaseFurnitureObject* furniture = currentFurniture.Get();
  if (furniture != nullptr) {
    furniture->EndEditFuriniture();
    if (roomManager != nullptr && roomManager->CurrentObject.Get() == furniture) roomManager->CurrentObject = nullptr;
    currentFurniture = nullptr;
    RoomEditor* editor = roomEditor.Get();
    if (editor != nullptr && editor->RemoveFurniture(furniture->ItemId, furniture->IsNew, false)) {
      if (SegmentSpawner* spawner = SpawnerOf(roomManager)) spawner->FurnitureManager().DiscardObject(furniture);
    }
  }
  HideOverlay();
}

void RoomObjectOverlay::ReturnSelectingObject() {
  RemoveSelectingObject();
  PlaySfx(SfxEnum::deleteItem);
}

// Keeps the overlay's transform beside the selected piece each frame: x and z follow the piece
// with an offset of -1 and +1 from the start position, y stays at its start value. With startPos
// (0, 5, 0) and a piece at (4, 0, 6) the overlay stands at (3, 5, 7).
void RoomObjectOverlay::Update() {
  BaseFurnitureObject* furniture = currentFurniture.Get();
  if (furniture == nullptr) return;
  const lv::engine::Vector3 piece = furniture->transform()->position();
  transform()->SetPosition({startPos.x + piece.x - 1, startPos.y, startPos.z + piece.z + 1});
}

// ---- initialising

void RoomEditor::Initialize(RoomManager* manager, GridObject*& originGrid) {
  // Sets the state of one opening. The rights and the segment type are stored before InitData
  // runs, because SetUiData and SetInventoryData choose the menu and the list by them. isExiting
  // is lowered here, which is what lets a reopened editor be closed again.
  roomManager = manager;
  isExiting = false;
  isGameMaster = PlayerData::IsGameMaster();
  currentSegmentType = manager != nullptr ? manager->EditSegmentType() : SegmentType::MyRoom;
  const RoomDoors* doors = RoomTown::Door<RoomDoors>();
  // Without the room doors the floor is taken as 1.
  const std::int32_t cap =
      RoomEditBookkeeping::MaxFurniture(currentSegmentType, doors != nullptr ? doors->MapZoneFloor() : 1);
  isSystemSegment = currentSegmentType == SegmentType::System;
  isShop = false;
  SegmentSpawner* spawner = SpawnerOf(manager);
  // The counter starts from the pieces already standing in the room, so that they count against
  // the cap along with the ones placed during this edit.
  const auto count = static_cast<std::int32_t>(spawner != nullptr ? spawner->FurnitureManager().Count() : 0);
  book.Begin(currentSegmentType, isGameMaster, count, cap);
  InitData();

  // The cell under the local character is where new pieces are placed from.
  originGrid = nullptr;
  // With no grid the origin stays null and the camera goes to the world's origin below.
  if (spawner != nullptr && spawner->GridSystem().HasGrid()) {
    GridSystem& grid = spawner->GridSystem();
    if (Character* character = MainCharacterControl::GetCharacter()) {
      originGrid = grid.GetGridByWorldSpace(character->transform()->position());
    }
    // Reached when there is no local character or it stands off the grid; the search then starts
    // from the highest available index on both axes.
    if (originGrid == nullptr) originGrid = grid.GetAvailableGrid(GridSystem::MaxIndexAvailable, GridSystem::MaxIndexAvailable, true);
  }
  if (originGrid != nullptr) {
    SetCamera(originGrid->transform()->position());
  } else {
    SetCamera({0, 0, 0});
  }
  if (auto* currency = showCurrency.Get()) {
    // The callback outlives this call, so it holds a Ref and looks the bar up again each time
    // instead of keeping a raw pointer to a widget that may be destroyed.
    lv::engine::Ref<Store::ShowCurrency> bar(currency);
    currency->Init(Store::TopupMode::Additive, [bar] {
      if (Store::ShowCurrency* shown = bar.Get()) shown->ShowLastestPlayerCurrency(false);
    });
  }
  SetFurnitureCount();
}

void RoomEditor::InitData() {
  GetFurnitureShopItemInstanceData();
  SetUiData();
  // Lowered before the load starts: InitSubtypeButton waits for this flag before it shows the
  // first tab, and a value left from an earlier opening would let it show the tab before the new
  // list is in place.
  isInitData = false;
  SetInventoryData(lv::engine::Ref<RoomEditor>(this)).Forget();
}

// Reads the shop's offer into two shapes: the flat list that ShowItemBySubtypeBase filters per
// tab, and the menu of types with their subtypes that the tabs are built from. Offers without item
// data or without a category are left out of both, so a tab in this menu has at least one item
// behind it. A missing shop leaves both empty.
void RoomEditor::GetFurnitureShopItemInstanceData() {
  shopRawItemDataList.clear();
  shopUiData.clear();
  const std::optional<ShopData> shop = RoomTown::Database().ShopDataContainer().GetShopData(FurnitureShopId, true);
  if (!shop || !shop->items) return;
  ItemDataContainer& items = RoomTown::Database().ItemDataContainer();
  for (const ShopItemData& item : *shop->items) {
    std::shared_ptr<const RawItemData> raw = items.GetItemDataByItemId(item.itemId);
    if (!raw) continue;
    const std::optional<CategoryData> category = items.TryGetCategoryFromItemId(item.itemId);
    if (!category) continue;
    shopRawItemDataList.push_back(raw);
    // Types and subtypes keep the order in which the shop first names them, and each appears once.
    // Offers of one type with the subtypes table, seat, table give a single entry holding table
    // and seat.
    auto type = std::find_if(shopUiData.begin(), shopUiData.end(),
                             [&category](const auto& entry) { return entry.first == category->type; });
    if (type == shopUiData.end()) {
      shopUiData.emplace_back(category->type, std::vector<ItemSubtype>{});
      type = std::prev(shopUiData.end());
    }
    if (std::find(type->second.begin(), type->second.end(), category->subtype) == type->second.end()) {
      type->second.push_back(category->subtype);
    }
  }
}

// The inventory menu depends on the rights alone, not on what the player owns, so a tab can turn
// out empty; ShowItemBySubtypeBase then shows the no-item notice. A missing menu becomes an empty
// one.
void RoomEditor::SetUiData() {
  std::optional<ItemUtils::TypeMenu> menu = isGameMaster ? ItemUtils::GetFurnitureUIDataByCategory()
                                              : ItemUtils::GetCategoryUIDataByCategory(ItemCategory::furniture);
  itemUiData = menu.value_or(ItemUtils::TypeMenu{});
}

// Builds a list of every furniture item in the database with new entries of 999 each. These
// objects belong to the editor's list and are not the player's own, so changes to their amounts do
// not touch the player's inventory.
std::vector<std::shared_ptr<ItemInstance>> RoomEditor::GetAdminAvailableItem() {
  std::vector<std::shared_ptr<ItemInstance>> list;
  ItemDataContainer& items = RoomTown::Database().ItemDataContainer();
  const std::shared_ptr<const ItemDataContainer::ItemDataMap> all = items.ItemDataDict();
  if (!all) return list;
  for (const auto& [itemId, raw] : *all) {
    if (items.GetItemCategoryByItemId(itemId) != ItemCategory::furniture) continue;
    auto entry = std::make_shared<ItemInstance>(itemId);
    entry->amount = 999;
    list.push_back(std::move(entry));
  }
  return list;
}

// Fills the book's list by segment type and rights. It takes a Ref because the club's branch waits
// for the warehouse and the editor may be gone by then. The other branches have no wait in them.
// The list is emptied first, so a player without rights in a system area is left with no entries
// at all.
lv::engine::Task<void> RoomEditor::SetInventoryData(lv::engine::Ref<RoomEditor> self) {
  RoomEditor* editor = self.Get();
  if (editor == nullptr) co_return;
  editor->book.inventoryItemInstanceList.clear();
  const bool gameMaster = editor->isGameMaster;
  switch (editor->currentSegmentType) {
    case SegmentType::System:
      if (gameMaster) editor->book.inventoryItemInstanceList = GetAdminAvailableItem();
      break;
    case SegmentType::MyRoom: {
      editor->SetHeaderKey("main_build");
      RoomManager* room = editor->roomManager;
      // An empty owner id counts as the player's own room, as does a missing room manager. A game
      // master gets the full item list only in a room known to be someone else's.
      const bool ownRoom = room == nullptr || room->CurrentOwnerId().empty() || room->CurrentOwnerId() == PlayerData::UserId;
      if (gameMaster && !ownRoom) {
        editor->book.inventoryItemInstanceList = GetAdminAvailableItem();
      } else if (gameMaster) {
        editor->book.inventoryItemInstanceList = PlayerData::Inventory.GetAdminFurnitureItemInstanceList();
      } else {
        editor->book.inventoryItemInstanceList = PlayerData::Inventory.GetItemInstanceListByItemCategory(ItemCategory::furniture);
      }
      break;
    }
    case SegmentType::MyClub: {
      editor->SetHeaderKey("main_build_club");
      // The role the save is checked against, as the server lists it now.
      std::vector<std::shared_ptr<ItemInstance>> warehouse;
      if (RoomDoors* doors = RoomTown::Door<RoomDoors>()) warehouse = co_await doors->ReadClubWarehouse();
      // The editor must be looked up again after the wait. The warehouse was read into a local
      // variable, so nothing of the editor is touched when it has been destroyed meanwhile.
      editor = self.Get();
      if (editor == nullptr) co_return;
      editor->book.inventoryItemInstanceList = std::move(warehouse);
      break;
    }
    case SegmentType::MaritalHouse:
      editor->SetHeaderKey("main_build");
      editor->book.inventoryItemInstanceList = PlayerData::Inventory.GetItemInstanceListByItemCategory(ItemCategory::furniture);
      break;
  }
  // Raised last, once the list is in place; this releases the wait in InitSubtypeButton.
  editor->isInitData = true;
}

// ---- the panel

void RoomEditor::WhenOpen() {
  // Opens the editor. Initialize runs first since the rest depends on the segment type, the rights
  // and the menu it sets. The block under isBuilt holds what may happen only once in the panel's
  // life, such as adding listeners and raising the content panel; the lines after it are repeated
  // at each opening. The tabs come last, when the menu is set.
  Current = this;
  if (LevelController* level = RoomTown::Level()) {
    GridObject* origin = nullptr;
    Initialize(&level->RoomManager, origin);
    level->RoomManager.OriginGrid = origin;
  }
  if (auto* overlay = roomObjectOverlay.Get()) overlay->Init(roomManager);
  if (!isBuilt) {
    isBuilt = true;
    maxSubtypeButtonInsideMask = MaxSubtype;
    ShowItemNode::WhenOpen();
    if (auto* overlay = roomObjectOverlay.Get()) overlay->InitUi(this);
    if (SwapButton* swap = swapButton.Get()) {
      switch (currentSegmentType) {
        case SegmentType::System:
          swap->SetButtonText("indoor");
          if (auto* b = swap->button.Get()) b->SetInteractable(false);
          break;
        case SegmentType::MyRoom: {
          const bool otherRoom = roomManager != nullptr && !roomManager->CurrentOwnerId().empty() &&
                                 roomManager->CurrentOwnerId() != PlayerData::UserId;
          // A game master in another player's room already has every furniture item in the list,
          // and gets no swap to the shop.
          if (!(isGameMaster && otherRoom)) {
            swap->InitSwapButton(ItemType::indoor, ItemType::shop, [this](ItemType type) { OnSwap(type); });
          }
          break;
        }
        case SegmentType::MyClub:
        case SegmentType::MaritalHouse:
          // The parent is switched off rather than the button, which removes the whole swap row.
          if (lv::engine::Transform* parent = swap->transform()->parent()) parent->gameObject()->SetActive(false);
          if (auto* content = contentPanel.Get()) {
            lv::engine::Vector2 max = content->offsetMax();
            // Moves only the top edge of the column, so the list grows into the freed row while
            // its lower edge stays. The offset is added to the current value; done at each
            // opening, it would push the column higher every time.
            max.y += YOffsetContentPanelClub;
            content->SetOffsetMax(max);
          }
          break;
      }
    }
    if (auto* hide = hidePopupButton.Get()) hide->onClick.AddListener([this] { HidePanel(); });
    if (auto* show = showPopupButton.Get()) show->onClick.AddListener([this] { ShowPanel(); });
  } else {
    NavigationNode::WhenOpenSilent();
  }
  SetUiMenu(itemUiData);
  SetConfirmAction([this] { SaveAndExit(lv::engine::Ref<RoomEditor>(this)).Forget(); });
  if (auto* category = categoryButtonPanel.Get()) category->SetActive(false);
  if (auto* currency = showCurrency.Get()) currency->gameObject()->SetActive(false);
  if (SegmentSpawner* spawner = SpawnerOf(roomManager)) spawner->GridSystem().ShowGrid();
  StartSubtypeButtons();
}

void RoomEditor::WhenClose() {
  // Cleared only if it still names this editor, so that a late close does not wipe out the entry
  // of another one that has opened since.
  if (Current.Get() == this) Current = nullptr;
  // Stops a tab build that is still waiting for the list, which would otherwise go on to show a
  // tab in a closed panel.
  if (tabsToken) tabsToken->Cancel();
  if (auto* overlay = roomObjectOverlay.Get()) overlay->HideOverlay();
  if (SegmentSpawner* spawner = SpawnerOf(roomManager)) spawner->GridSystem().HideGrid();
  // These objects are created by CameraTargetAt outside the panel's own tree, so they have to be
  // destroyed by hand. The references are set to null, and the next opening creates new ones.
  for (lv::engine::Ref<lv::engine::GameObject>* target : {&openCameraObject, &closeCameraObject}) {
    if (*target) lv::engine::Object::Destroy(target->Get());
    *target = nullptr;
  }
  ShowItemNode::WhenClose();
}

// Rebuilds the tabs for the current mode. The earlier build is cancelled first: with a slow list,
// two builds would otherwise wait side by side and both show their first tab, possibly one from
// the mode just left.
void RoomEditor::StartSubtypeButtons() {
  if (tabsToken) tabsToken->Cancel();
  tabsToken = std::make_unique<lv::engine::CancellationTokenSource>();
  InitSubtypeButton(lv::engine::Ref<RoomEditor>(this), tabsToken->Token()).Forget();
}

// Creates the tab buttons at once and waits for the list only before showing the content of the
// first tab. A menu without subtypes leaves first empty, and the coroutine ends with no tab shown.
lv::engine::Task<void> RoomEditor::InitSubtypeButton(lv::engine::Ref<RoomEditor> self, lv::engine::CancellationToken token) {
  RoomEditor* editor = self.Get();
  if (editor == nullptr) co_return;
  editor->ClearSubtypeButton();
  std::optional<CategoryData> first;
  const ItemUtils::TypeMenu& types = editor->isShop ? editor->shopUiData : editor->itemUiData;
  for (const auto& [type, subtypes] : types) {
    for (ItemSubtype subtype : subtypes) {
      CategoryData tab{ItemCategory::furniture, type, subtype};
      if (!first) first = tab;
      editor->CreateSubtypeButton(tab, [editor](const CategoryData& data) { editor->ShowItemBySubtype(data); }, false);
    }
  }
  if (auto* scroll = editor->subtypeButtonScrollRect.Get()) scroll->SetNormalizedPosition({0, 1});
  bool* loaded = &editor->isInitData;
  co_await lv::engine::WaitUntil([loaded] { return *loaded; }, token);
  editor = self.Get();
  if (editor == nullptr || !first) co_return;
  // Forces the next call through. After a swap the first tab can be the very one already current,
  // and ShowItemBySubtype would take that for a repeated tap and keep the other mode's items on
  // screen.
  editor->isUpdateData = true;
  editor->ShowItemBySubtype(*first);
}

// Ignores a tap on the tab already shown, unless isUpdateData says that the data behind it has
// changed. The flag is used up here, so one change causes one forced rebuild and later taps on the
// same tab are ignored again.
void RoomEditor::ShowItemBySubtype(const CategoryData& categoryData) {
  const CategoryData& current = CurrentCategoryData();
  if (current.type == categoryData.type && current.subtype == categoryData.subtype && !isUpdateData) return;
  isUpdateData = false;
  ShowItemBySubtypeBase(categoryData);
  UpdateSubtypeButton(categoryData);
}

// Picks the entries of one tab out of the book's list. The pointers are shared, so the tab shows
// the same ItemInstance objects the book works on, and not copies with amounts of their own.
void RoomEditor::SetCurrentShowItemInstance(const CategoryData& categoryData) {
  currnetShowItemInstanceList.clear();
  for (const auto& entry : book.inventoryItemInstanceList) {
    if (entry && SameTab(entry->CategoryData(), categoryData)) currnetShowItemInstanceList.push_back(entry);
  }
}

// Fills the page for one tab. The category is stored first because SetPickerData reads it back
// through CurrentCategoryData. Both item lists are emptied whatever the mode, so that nothing of
// the other mode remains.
void RoomEditor::ShowItemBySubtypeBase(const CategoryData& categoryData) {
  SetCurrentCategoryData(categoryData);
  currnetShowShopItem.clear();
  currnetShowItemInstanceList.clear();
  if (isShop) {
    ItemDataContainer& items = RoomTown::Database().ItemDataContainer();
    for (const auto& raw : shopRawItemDataList) {
      const std::optional<CategoryData> category = items.TryGetCategoryFromItemId(raw->itemId);
      if (category && SameTab(&*category, categoryData)) currnetShowShopItem.push_back(raw);
    }
  } else {
    SetCurrentShowItemInstance(categoryData);
  }
  const bool empty = isShop ? currnetShowShopItem.empty() : currnetShowItemInstanceList.empty();
  if (empty) {
    ShowNoItem();
  } else {
    HideNoItem();
  }
  SetPickerData();
  FillGrid(true);
}

// Brings the current tab up to date after the book's list has changed. The entries have to be
// filtered again, since one that ran out has left the list and one given back may have returned.
// The shop's offer does not change with a placement and is not filtered anew. Raising isUpdateData
// lets the next tap on the same tab rebuild it.
void RoomEditor::RefreshItemUI(bool playSound) {
  isUpdateData = true;
  if (!isShop) SetCurrentShowItemInstance(CurrentCategoryData());
  SetPickerData();
  FillGrid(false);
  if (playSound) PlaySfx(SfxEnum::placeItem);
}

void RoomEditor::SetPickerData() {
  // The two pickers are different types, and the conditional needs one common type, hence the cast
  // to the base.
  BaseItemPicker& picker = isShop ? *shopItemPicker : static_cast<BaseItemPicker&>(*itemPicker);
  const CategoryData tab = CurrentCategoryData();
  // The picker keeps the callback beyond this call, so it holds a Ref; a tap that arrives after
  // the editor is gone does nothing.
  lv::engine::Ref<RoomEditor> self(this);
  ItemSelectCallback tapped = [self](const UsableItemButtonDataPtr& data) {
    if (RoomEditor* editor = self.Get()) editor->SpawnFurniture(data);
  };
  const bool empty = isShop ? currnetShowShopItem.empty() : currnetShowItemInstanceList.empty();
  if (empty) {
    // An empty tab must also drop the buttons of the tab before it, or their tiles could still be
    // shown and tapped.
    picker.ClearPickerData();
    picker.usableItemDatas.clear();
    picker.ClearNodes();
    return;
  }
  if (isShop) {
    RawItemDataPickerData data;
    data.RawItemlist = currnetShowShopItem;
    data.CategoryData = tab;
    data.OnItemSelect = std::move(tapped);
    data.IsUpdateSelect = false;
    data.ShopId = std::string(FurnitureShopId);
    picker.SetPickerData(data);
    picker.GetShopButtonDatas(false);
    return;
  }
  ItemInstancePickerData data;
  data.ItemInstanceList = currnetShowItemInstanceList;
  data.CategoryData = tab;
  data.OnItemSelect = std::move(tapped);
  data.IsUpdateSelect = false;
  picker.SetPickerData(data);
  picker.GetButtonData(false);
}

// Passes the current tiles to the looping grid. With refill the grid is set up from the start with
// the tile template, as after a change of tab; otherwise only the data is replaced, as after a
// placement. A hidden panel or an empty tab clears the cells instead, which is why HidePanel and
// ShowPanel switch the panel before they call this.
void RoomEditor::FillGrid(bool refill) {
  if (!startInfiniteLoop.loopScrollRect() && loopScrollRect) startInfiniteLoop.SetLoopScrollRect(loopScrollRect.Get());
  if (!startInfiniteLoop.loopScrollRect()) return;
  const bool hidden = furniturePanel && !furniturePanel->activeSelf();
  if (hidden || ShownItems().empty()) {
    startInfiniteLoop.ClearCells();
    return;
  }
  std::vector<UsableItemButtonDataPtr> buttons = ShownItems();
  if (refill) {
    startInfiniteLoop.Init(std::move(buttons), itemButtonTemplate.Get());
  } else {
    startInfiniteLoop.RefreshData(std::move(buttons), true);
  }
}

// Replaces the menu with the given types, all under the furniture category. Subtypes are appended
// per type, so a type listed twice ends up as one entry holding the subtypes of both.
void RoomEditor::SetUiMenu(const ItemUtils::TypeMenu& types) {
  uiData.clear();
  TypeMenu& furniture = uiData[ItemCategory::furniture];
  for (const auto& [type, subtypes] : types) {
    std::vector<ItemSubtype>& into = furniture[type];
    into.insert(into.end(), subtypes.begin(), subtypes.end());
  }
}

void RoomEditor::SetHeaderKey(std::string key) {
  headerKey = std::move(key);
  if (auto* text = headerText.Get()) text->SetText(LocalizationSystem::GetText(headerKey));
}

void RoomEditor::SetConfirmAction(std::function<void()> action) {
  if (auto* confirm = confirmButton.Get()) {
    BindOnlyClick(confirm, std::move(action));
  }
}

// ---- camera and panel

void RoomEditor::SetCamera(const lv::engine::Vector3& position) {
  if (cameraFollow == nullptr) {
    if (MainSceneDoors* doors = RoomTown::MainScene()) cameraFollow = doors->FollowCamera();
  }
  openCameraTarget = {position.x - 1.75F, position.y, position.z - 1.75F};
  closeCameraTarget = position;
  if (cameraFollow != nullptr) cameraFollow->CameraZoomOut(CameraSize, CameraTargetAt(openCameraObject, "OpenCameraTarget", openCameraTarget));
}

lv::engine::Transform* RoomEditor::CameraTargetAt(lv::engine::Ref<lv::engine::GameObject>& holder, const char* name,
                                                  const lv::engine::Vector3& position) {
  // The holder is created at first use and moved afterwards, so hiding and showing the list
  // repeatedly does not leave a trail of objects in the scene.
  if (!holder) holder = lv::engine::GameObject::Create(name);
  holder->transform()->SetPosition(position);
  return holder->transform();
}

void RoomEditor::HidePanel() {
  // The camera moves only if the list was showing. OnSelectFurniture can call this with the list
  // already hidden, and the camera then stays where it is.
  if (furniturePanel && furniturePanel->activeSelf() && cameraFollow != nullptr) {
    cameraFollow->CameraZoomOut(CameraSize, CameraTargetAt(closeCameraObject, "CloseCameraTarget", closeCameraTarget));
  }
  if (auto* panel = furniturePanel.Get()) panel->SetActive(false);
  FillGrid(true);
  if (auto* show = showPopupButton.Get()) show->gameObject()->SetActive(true);
  if (auto* hide = hidePopupButton.Get()) hide->gameObject()->SetActive(false);
  PlaySfx(SfxEnum::tabSlide);
}

void RoomEditor::ShowPanel() {
  if (cameraFollow != nullptr) cameraFollow->CameraZoomOut(CameraSize, CameraTargetAt(openCameraObject, "OpenCameraTarget", openCameraTarget));
  if (auto* panel = furniturePanel.Get()) panel->SetActive(true);
  FillGrid(true);
  if (auto* show = showPopupButton.Get()) show->gameObject()->SetActive(false);
  if (auto* hide = hidePopupButton.Get()) hide->gameObject()->SetActive(true);
  PlaySfx(SfxEnum::tabSlide);
}

// ---- inventory and shop

void RoomEditor::OnSwap(ItemType type) {
  // Switches between inventory and shop. The room is first put back to its saved objects, since
  // pieces placed in one mode must not be carried into the other, where they would be paid for
  // differently. The shop's branch then returns the booked items to the list; the way back has
  // none to return, because pieces placed in shop mode were not taken from it.
  isUpdateData = true;
  isShop = type == ItemType::shop;
  book.SetShop(false);  // the give-back below is the inventory's
  if (auto* category = categoryButtonPanel.Get()) category->SetActive(isShop);
  if (auto* currency = showCurrency.Get()) currency->gameObject()->SetActive(isShop);
  SetUiMenu(isShop ? shopUiData : itemUiData);
  if (SegmentSpawner* spawner = SpawnerOf(roomManager)) spawner->ResetAllRoomObject();
  SetHeaderKey(isShop ? "main_shop" : "main_build");
  if (isShop) {
    InitShopFurniture();
    return;
  }
  SegmentSpawner* spawner = SpawnerOf(roomManager);
  // Counted after the reset above, so the figure covers the saved pieces only and not the ones
  // tried out in the shop.
  book.currentFurnitureCount = static_cast<std::int32_t>(spawner != nullptr ? spawner->FurnitureManager().Count() : 0);
  SetFurnitureCount();
  book.Clear();
  SetConfirmAction([this] { SaveAndExit(lv::engine::Ref<RoomEditor>(this)).Forget(); });
  StartSubtypeButtons();
}

void RoomEditor::InitShopFurniture() {
  // The order matters: the list is restored while the book is still in inventory mode, and only
  // then is the book switched to the shop. From there on placements are booked as purchases, and
  // the confirm button leads to the purchase page instead of the save.
  ReturnItemToInstance();
  book.componentAddDict.clear();
  book.SetShop(true);
  SetConfirmAction([this] { OpenConfirmShop(); });
  StartSubtypeButtons();
}

void RoomEditor::OpenConfirmShop() {
  bool anything = false;
  // An item id may stay in the record with a count of 0, so the record not being empty is no proof
  // of a purchase. A chair at 0 goes straight to saving, a chair at 2 opens the purchase page.
  for (const auto& [itemId, n] : book.furniturePlaceDict) anything = anything || n > 0;
  if (!anything) {
    SaveAndExit(lv::engine::Ref<RoomEditor>(this)).Forget();
    return;
  }
  lv::engine::Ref<RoomEditor> self(this);
  PurchaseItemData data(ShopIdType, std::string(FurnitureShopId), book.furniturePlaceDict,
                        [self](const PurchaseCallbackParam& result) {
                          if (RoomEditor* editor = self.Get()) editor->OnShopSuccess(result);
                        },
                        TooltipType::BuildMode_Confirm, DetailImageType::Unknown);
  data.Room = roomManager;
  SceneNavigator* navigator = RoomTown::Navigator();
  if (navigator == nullptr) return;
  // The data is captured by value, because the page may be ready only after this function has
  // returned and its local variables are gone.
  navigator->GoToNode(Node::ConfirmShop, [data](NavigationNode* node) {
    if (auto* confirm = dynamic_cast<ConfirmShop*>(node)) confirm->SetShopData(data);
  });
}

void RoomEditor::OnShopSuccess(const PurchaseCallbackParam& result) {
  // A failed purchase leaves the book and the pieces untouched, so the player can confirm again or
  // close.
  if (!result.IsSuccess) return;
  book.tmpItemInstance.clear();
  // After payment the pieces belong to the room: their records go, and with them the mark that
  // they are new. The book refuses to give back a piece that is not new while in shop mode, so a
  // paid piece cannot be dropped from the shop by mistake.
  book.Clear();
  if (SegmentSpawner* spawner = SpawnerOf(roomManager)) spawner->FurnitureManager().RemoveIsNewAllFurniture();
}

// ---- closing

lv::engine::Task<void> RoomEditor::SaveAndExit(lv::engine::Ref<RoomEditor> self) {
  RoomEditor* editor = self.Get();
  if (editor == nullptr || editor->roomManager == nullptr) co_return;
  // Tested before anything on the screen changes, so a refusal shows a message and leaves the
  // editor usable as it was.
  if (!editor->MaySave()) {
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("club_permission_build"));
    co_return;
  }
  // Hidden for the whole save, so a second tap cannot start another one. It comes back only on
  // failure; success leaves build mode.
  if (auto* confirm = editor->confirmButton.Get()) confirm->gameObject()->SetActive(false);
  PlaySfx(SfxEnum::confirm);
  SceneNavigator* navigator = RoomTown::Navigator();
  if (navigator != nullptr) {
    co_await navigator->FadeInAsync();
    // The navigator and the editor are both fetched again after a wait, as either may have been
    // destroyed during the fade.
    navigator = RoomTown::Navigator();
    if (navigator != nullptr) navigator->ShowLoading();
  }
  editor = self.Get();
  if (editor == nullptr || editor->roomManager == nullptr) co_return;
  RoomManager* room = editor->roomManager;
  const std::pair<bool, ResponseErrorType> saved = co_await room->SaveCurrentRoomDataAsync();
  editor = self.Get();
  if (editor == nullptr) co_return;
  if (saved.first) {
    // The placed pieces are now part of the saved room. Their records are dropped before leaving,
    // so that nothing later treats them as still open.
    editor->book.furniturePlaceDict.clear();
    editor->EditRoomSendReceive();
    co_return;
  }
  // The edit stays open on the last saved layout with the list as it was.
  if (SegmentSpawner* spawner = SpawnerOf(editor->roomManager)) spawner->ResetAllRoomObject();
  editor->ReturnItemToInstance();
  // An inventory error means the list no longer agrees with what the server holds, so it is loaded
  // anew. With other errors, returning the booked items is enough.
  if (saved.second == ResponseErrorType::Inventory) {
    editor->isInitData = false;
    SetInventoryData(self).Forget();
    editor = self.Get();
    if (editor == nullptr) co_return;
    editor->RefreshItemUI(true);
  }
  if (SceneNavigator* shown = RoomTown::Navigator()) shown->FadeOutLoadingAndShowUI();
  if (auto* confirm = editor->confirmButton.Get()) confirm->gameObject()->SetActive(true);
}

// Decides by segment type whether the player may save. A marital house and a club room are refused
// when the room doors are missing, as the right cannot be established. In a club a game master may
// always save, and so may a player for whom no visited club is set; others need the right to
// arrange the room. Own rooms and system areas have no test here.
bool RoomEditor::MaySave() const {
  switch (currentSegmentType) {
    case SegmentType::MaritalHouse: {
      const RoomDoors* doors = RoomTown::Door<RoomDoors>();
      return doors != nullptr && doors->MayArrangeMaritalHouse(AreaData::CurrentAreaId);
    }
    case SegmentType::MyClub: {
      if (isGameMaster) return true;
      const RoomDoors* doors = RoomTown::Door<RoomDoors>();
      return doors != nullptr && (doors->VisitingClubId().empty() || doors->MayArrangeClubRoom());
    }
    default:
      return true;
  }
}

void RoomEditor::EditRoomSendReceive() {
  if (roomManager != nullptr) roomManager->ExitEditMode();
  LocalWorldControl::SendMessage(MatchOperationCode::EditRoom, RoomMatchData(), std::string());
}

// Closing by the player's own button; ManualCloseRoomEditor is the same without the sound.
// isExiting is tested before the undo, so a second tap during the fade neither plays the sound nor
// returns the items again. In shop mode there is nothing to return, since placing there takes
// nothing from the list.
void RoomEditor::OnClose() {
  if (isExiting) return;
  PlaySfx(SfxEnum::cancel);
  if (!isShop) ReturnItemToInstance();
  Exit();
}

void RoomEditor::ManualCloseRoomEditor() {
  if (isExiting) return;
  if (!isShop) ReturnItemToInstance();
  Exit();
}

void RoomEditor::Exit() {
  // Leaving takes a fade; a second close meanwhile would leave build mode (and the node below) again.
  if (isExiting) return;
  isExiting = true;
  SceneNavigator* navigator = RoomTown::Navigator();
  RoomManager* room = roomManager;
  // Without a navigator there is no fade to wait for, and build mode is left at once.
  if (navigator == nullptr) {
    if (room != nullptr) room->ExitEditMode();
    return;
  }
  // The callback captures the room and not the editor, so leaving build mode does not depend on
  // the panel still existing when the fade ends.
  navigator->FadeIn([room] {
    if (SceneNavigator* shown = RoomTown::Navigator()) shown->ShowLoading();
    if (room != nullptr) room->ExitEditMode();
  });
}

// ---- placement

void RoomEditor::SpawnFurniture(const UsableItemButtonDataPtr& buttonData) {
  if (!buttonData) return;
  // Shop tiles may carry no item instance; such a tile counts as not locked.
  SpawnFurnitureById(buttonData->ItemId, buttonData->ItemInstance && buttonData->ItemInstance->isLocked);
}

void RoomEditor::SpawnFurnitureById(const std::string& itemId, bool isLocked) {
  if (isLocked) {
    PopupManager::ShowMessagePopup(PopupMessageType::ItemLocked);
    return;
  }
  const std::optional<CategoryData> category =
      RoomTown::Database().ItemDataContainer().TryGetCategoryFromItemId(itemId);
  if (!category) return;
  // Three paths by subtype. Movable pieces go through the coroutine, which respects the cap.
  // Wallpaper and floor go through the book, because the old one has to be given back. Walking
  // area and background are set directly without being booked. Any other subtype is ignored.
  switch (category->subtype) {
    case ItemSubtype::table:
    case ItemSubtype::seat:
    case ItemSubtype::decor:
    case ItemSubtype::interactive:
    case ItemSubtype::plant:
    case ItemSubtype::etc:
      SpawnNormalFurniture(lv::engine::Ref<RoomEditor>(this), itemId).Forget();
      break;
    case ItemSubtype::wallpaper:
    case ItemSubtype::floor:
      OnSpawnNewRoomComponent(category->subtype, itemId);
      break;
    case ItemSubtype::walkingarea:
    case ItemSubtype::background:
      if (SegmentSpawner* spawner = SpawnerOf(roomManager)) spawner->SpawnRoomMainComponent(itemId, category->subtype);
      break;
    default:
      break;
  }
}

// Places one piece at a time. The id is taken by value, since the caller's string may be gone when
// the coroutine resumes. Only a piece that was really placed is booked, so a failed attempt costs
// the player nothing.
lv::engine::Task<void> RoomEditor::SpawnNormalFurniture(lv::engine::Ref<RoomEditor> self, std::string itemId) {
  RoomEditor* editor = self.Get();
  if (editor == nullptr) co_return;
  bool* spawning = &editor->isSpawningFurniture;
  if (*spawning) {
    co_await lv::engine::WaitUntil([spawning] { return !*spawning; });
    editor = self.Get();
    if (editor == nullptr) co_return;
  }
  // Tested after the wait, because the spawn before it may have used the last place. With a cap of
  // 100 and 99 pieces, two quick taps place the hundredth piece, and the second tap then finds the
  // room full and shows the message.
  if (editor->book.IsFull()) {
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("popup_fur_full"));
    co_return;
  }
  SegmentSpawner* spawner = SpawnerOf(editor->roomManager);
  ::Lumaville::FurnitureSetup* setup = spawner != nullptr ? spawner->FurnitureSetup() : nullptr;
  if (setup == nullptr) co_return;
  editor->isSpawningFurniture = true;
  std::exception_ptr failure;
  bool placed = false;
  try {
    placed = co_await setup->InstantiateNewFurniture(itemId);
  } catch (...) {
    // Kept instead of leaving the function, because isSpawningFurniture must be lowered first. If
    // it stayed raised, each later tap would wait for a spawn that never ends.
    failure = std::current_exception();
  }
  editor = self.Get();
  if (editor == nullptr) co_return;
  editor->isSpawningFurniture = false;
  if (failure) {
    lv::engine::detail::ReportUnobserved(failure);
    co_return;
  }
  if (placed) editor->FurnitureOnSpawnNewItem(itemId);
}

void RoomEditor::FurnitureOnSpawnNewItem(const std::string& itemId) {
  // The count is compared rather than assumed to have grown: pieces in a system area are not
  // counted, and the text then needs no update.
  const std::int32_t before = book.currentFurnitureCount;
  book.FurnitureOnSpawnNewItem(itemId);
  if (book.currentFurnitureCount != before) SetFurnitureCount();
  // In these modes a placement takes nothing from the list, so the tiles are still right.
  if (isShop || (isGameMaster && isSystemSegment)) return;
  RefreshItemUI(true);
}

// Asks the store the piece would go back to: the club's warehouse in a club, the player's
// inventory elsewhere. In a club without the room doors the answer is no, so the piece stays in
// the room.
bool RoomEditor::CanTakeBack(const std::string& itemId) const {
  std::shared_ptr<const RawItemData> raw;
  if (currentSegmentType == SegmentType::MyClub) {
    const RoomDoors* doors = RoomTown::Door<RoomDoors>();
    return doors != nullptr && doors->ClubWarehouseTakes(itemId);
  }
  return PlayerData::Inventory.CanAddItem(itemId, raw);
}

void RoomEditor::OnSpawnNewRoomComponent(ItemSubtype subtype, const std::string& itemId) {
  SegmentSpawner* spawner = SpawnerOf(roomManager);
  std::string saved;
  if (roomManager != nullptr && roomManager->ShownRoomData()) {
    const RoomData& shown = *roomManager->ShownRoomData();
    // The id in the saved room is what the book compares with when nothing has been swapped in
    // this edit. A room without one gives an empty id.
    saved = (subtype == ItemSubtype::wallpaper ? shown.WallId : shown.FloorId).value_or(std::string());
  }
  const bool apply = book.OnSpawnNewRoomComponent(subtype, itemId, saved,
                                                  [this](const std::string& id) { return CanTakeBack(id); });
  // The book has the last word: when the same id is chosen again or the old covering cannot go
  // back, neither the room nor the list changes.
  if (!apply) return;
  if (spawner != nullptr) spawner->SpawnRoomMainComponent(itemId, subtype);
  if (!isShop && !(isGameMaster && isSystemSegment)) RefreshItemUI(true);
}

// Asks the book to take a piece back and reports a refusal to the player. It does not touch the
// object in the room; the caller discards it, and only when this returns true.
bool RoomEditor::RemoveFurniture(const std::string& itemId, bool isNew, bool isComponent) {
  std::string failure;
  const std::int32_t before = book.currentFurnitureCount;
  const bool taken = book.RemoveFurniture(itemId, isNew, isComponent,
                                          [this](const std::string& id) { return CanTakeBack(id); }, &failure);
  if (!taken) {
    // This text has a place for a name and is shown as a popup. The other refusals are plain texts
    // shown as a notification.
    if (failure == "noti_cap_max") {
      const std::string label = LocalizationSystem::GetText("furniture");
      NavigatorState::ShowMessagePopup(LocalizationSystem::GetTextFormat("noti_cap_max", label));
    } else if (!failure.empty()) {
      NavigatorState::ShowNotification(LocalizationSystem::GetText(failure), true, true);
    }
    return false;
  }
  if (!isShop && !isSystemSegment) RefreshItemUI(false);
  if (book.currentFurnitureCount != before) SetFurnitureCount();
  return true;
}

void RoomEditor::RemoveItemInstanceAndRefreshUI(const std::string& itemId) {
  book.RemoveInventoryInstance(itemId);
  RefreshItemUI(true);
}

void RoomEditor::ReturnItemToInstance() {
  book.ReturnItemToInstance();
  SetFurnitureCount();
}

void RoomEditor::SetFurnitureCount() {
  if (auto* text = furnitureCountText.Get()) text->SetText(book.FurnitureCountText());
}

void RoomEditor::OnSelectFurniture(BaseFurnitureObject* furniture, bool isHidePanel) {
  if (auto* overlay = roomObjectOverlay.Get()) overlay->SetObject(furniture);
  // The list is hidden when isHidePanel is false; true leaves it as it is.
  if (!isHidePanel) HidePanel();
}

// ---- the template

namespace {

// The editor's list column down the left of the screen, under the title and the swap row: the
// subtype tabs in a row along its top, the grid of the pieces below them.
constexpr float kColumnLeft = 24;
constexpr float kColumnPadding = 22;
// The grid's width plus the padding on both sides, so the grid and the tab row, both placed one
// padding in, end one padding before the right edge.
constexpr float kColumnWidth = RoomEditor::kGridWidth + 2 * kColumnPadding;
constexpr float kColumnTop = -214;
// Reckoned for a layout 1080 high: the column begins 214 below the top and stops 24 above the
// bottom, which gives 1080 - 214 - 24 = 842. A change of kColumnTop changes the height with it.
constexpr float kColumnHeight = 1080 + kColumnTop - 24;
constexpr float kTabSize = 76;
constexpr float kTabSpacing = 8;
// The grid starts below the padding, the tab row and a gap: -(22 + 76 + 16) = -114 from the
// column's top.
constexpr float kGridTop = -(kColumnPadding + kTabSize + 16);
// The selected piece's buttons in a row at the lower right, where the right thumb rests.
constexpr float kPieceButtonSize = 110;
constexpr float kPieceButtonSpacing = 16;

// A light sheet behind a group of the editor's widgets, taking no taps.
void AddSheet(lv::engine::GameObject* holder) {
  auto* sheet = holder->AddComponent<lv::engine::ui::Image>();
  sheet->SetColor({0.97f, 0.95f, 0.91f, 0.92f});
  sheet->SetRaycastTarget(false);
}

// The tile of one list entry: the item tiles' picture on its tier colours, its name and the amount;
// in the shop, the price the shop asks.
lv::engine::GameObject* BuildFurnitureTile(lv::engine::Transform* parent) {
  lv::engine::GameObject* cell = lv::engine::GameObject::Create("FurnitureItemButton", parent);
  cell->AddComponent<lv::engine::RectTransform>();
  auto* tile = cell->AddComponent<BaseUsableItemButton>();
  BuildItemTile(*tile, RoomEditor::kTileSize);
  BuildItemTileShopPart(*tile);
  // The template stays inactive; it serves as the pattern for the grid's cells and is not a tile
  // to be shown or tapped itself.
  cell->SetActive(false);
  return cell;
}

}  // namespace

// Builds the tile template and the grid, plus the notice for an empty tab. The template hangs
// under the root and not inside the grid, so it is not one of the grid's cells. The notice starts
// switched off.
void RoomEditor::BuildItemGrid(RoomEditor& editor, lv::engine::Transform* panel, lv::engine::Transform* root) {
  using lv::engine::GameObject;
  editor.itemButtonTemplate = BuildFurnitureTile(root);
  lv::engine::ui::LoopScrollRect* grid =
      BuildItemTileGrid(panel, "ItemGrid", {kColumnPadding, kGridTop}, {kGridWidth, kGridHeight}, kTileSize,
                        kTilesPerRow, editor.itemButtonTemplate.Get());
  editor.loopScrollRect = grid;
  // A tab with no piece in it says so over the grid's top rows; its picture is clear, the words show.
  GameObject* none = GameObject::Create("NoItem", grid->transform());
  setting_page::Place(none->AddComponent<lv::engine::RectTransform>(), {0.5f, 1}, {0, -40}, {kGridWidth - 40, 120});
  editor.noItemImage = none->AddComponent<lv::engine::ui::Image>();
  editor.noItemImage->SetColor({0, 0, 0, 0});
  editor.noItemImage->SetRaycastTarget(false);
  editor.noItemImage->SetEnabled(false);
  lv::engine::ui::Text* words = setting_page::MakeKeyText("Label", "bag_no_item", none->transform(), 28);
  words->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  words->SetColor({0.2f, 0.2f, 0.25f, 1});
  setting_page::Fill(words->rectTransform());
  words->gameObject()->SetActive(false);
}

// Builds the whole panel in code and hands its references to the editor component. No listeners
// are added here; WhenOpen and the overlay's Init do that on the living panel.
lv::engine::GameObject* RoomEditor::BuildTemplate() {
  using lv::engine::GameObject;
  namespace ui = lv::engine::ui;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::RoomEditor)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* editor = root->AddComponent<RoomEditor>();
  editor->popup = rect;
  lv::engine::Transform* at = root->transform();
  // The title and the piece counter at the top left; the close cross in the top right corner, the
  // save beside it, the wallet (in the shop) left of them.
  editor->headerText = setting_page::MakeText("Header", at);
  setting_page::Place(editor->headerText->rectTransform(), {0, 1}, {kColumnLeft + 6, -26}, {320, 64});
  editor->headerText->SetFontSize(44);
  editor->headerText->SetAlignment(ui::TextAnchor::MiddleLeft);
  GameObject* count = setting_page::MakePage("FurnitureCountHolder", at);
  setting_page::Place(setting_page::RectOf(count->transform()), {0, 1}, {kColumnLeft + 340, -34}, {220, 50});
  GameObject* countIcon = setting_page::MakePage("FurnitureCountIcon", count->transform());
  setting_page::Place(setting_page::RectOf(countIcon->transform()), {0, 0.5f}, {0, 0}, {46, 46});
  // The counter's picture: the furniture tabs' chair.
  auto* countPicture = countIcon->AddComponent<ui::Image>();
  countPicture->SetSprite("Subtype[icon_furniture_indoor_table]");
  countPicture->SetRaycastTarget(false);
  editor->furnitureCountText = setting_page::MakeText("FurnitureCount", count->transform());
  setting_page::Place(editor->furnitureCountText->rectTransform(), {0, 0.5f}, {54, 0}, {166, 50});
  editor->furnitureCountText->SetFontSize(30);
  editor->furnitureCountText->SetAlignment(ui::TextAnchor::MiddleLeft);
  editor->closeButton = setting_page::MakeButton("Close", at);
  setting_page::Place(setting_page::RectOf(editor->closeButton), {1, 1}, {-30, -24}, {90, 90});
  editor->confirmButton = setting_page::MakeButton("Confirm", at);
  setting_page::Place(setting_page::RectOf(editor->confirmButton.Get()), {1, 1}, {-136, -24}, {90, 90});
  editor->showCurrency = Store::ShowCurrency::BuildBar(at);
  setting_page::Place(setting_page::RectOf(editor->showCurrency.Get()), {1, 1}, {-250, -34}, {560, 70});

  // Above the list: the swap between the own pieces and the build-mode shop; at the top row's end,
  // the button that hides the list (or shows it again) to see the room whole.
  GameObject* swapHolder = setting_page::MakePage("SwapHolder", at);
  setting_page::Place(setting_page::RectOf(swapHolder->transform()), {0, 1}, {kColumnLeft, -130}, {300, 68});
  GameObject* swapObject = GameObject::Create("Swap", swapHolder->transform());
  setting_page::Fill(swapObject->AddComponent<lv::engine::RectTransform>());
  auto* swapFace = swapObject->AddComponent<ui::Image>();
  swapFace->SetColor({0.82f, 0.89f, 1, 1});
  auto* swap = swapObject->AddComponent<SwapButton>();
  swap->button = swapObject->AddComponent<ui::Button>();
  swap->button->SetTargetGraphic(swapFace);
  swap->text = setting_page::MakeText("Label", swapObject->transform());
  setting_page::Fill(swap->text->rectTransform(), 6);
  swap->text->SetFontSize(28);
  swap->text->SetColor({0.08f, 0.12f, 0.22f, 1});
  swap->text->SetAlignment(ui::TextAnchor::MiddleCenter);
  editor->swapButton = swap;
  editor->hidePopupButton = setting_page::MakeButton("HidePanel", at);
  setting_page::Place(setting_page::RectOf(editor->hidePopupButton.Get()), {0, 1},
                      {kColumnLeft + kColumnWidth - 68, -30}, {68, 68});
  editor->showPopupButton = setting_page::MakeButton("ShowPanel", at);
  setting_page::Place(setting_page::RectOf(editor->showPopupButton.Get()), {0, 1},
                      {kColumnLeft + kColumnWidth - 68, -30}, {68, 68});
  // Both buttons occupy the same spot, and one is visible at a time. The list starts open, so the
  // show button starts hidden; HidePanel and ShowPanel exchange them.
  editor->showPopupButton->gameObject()->SetActive(false);

  // The list column; a club floor or a marital house, which have no shop, raise it into the swap
  // row's place. Its sheet, tabs and grid hide together when the list is hidden.
  GameObject* content = setting_page::MakePage("ContentPanel", at);
  setting_page::Place(setting_page::RectOf(content->transform()), {0, 1}, {kColumnLeft, kColumnTop},
                      {kColumnWidth, kColumnHeight});
  // The tabs, grid and sheet sit inside this rect, so WhenOpen can raise them all by moving its
  // one upper edge.
  editor->contentPanel = content->GetComponent<lv::engine::RectTransform>();
  GameObject* panel = setting_page::MakePage("FurniturePanel", content->transform());
  setting_page::Fill(setting_page::RectOf(panel->transform()));
  AddSheet(panel);
  editor->furniturePanel = panel;
  GameObject* category = setting_page::MakePage("CategoryButtonPanel", content->transform());
  category->SetActive(false);
  editor->categoryButtonPanel = category;

  // The subtype tabs in a row along the column's top, and their pooled button: the subtype's icon.
  GameObject* tabRow = GameObject::Create("Subtypes", panel->transform());
  setting_page::Place(tabRow->AddComponent<lv::engine::RectTransform>(), {0, 1}, {kColumnPadding, -kColumnPadding},
                      {kGridWidth, kTabSize});
  auto* scroll = tabRow->AddComponent<ui::ScrollRect>();
  GameObject* tabs = GameObject::Create("Content", tabRow->transform());
  auto* tabsRect = tabs->AddComponent<lv::engine::RectTransform>();
  setting_page::Place(tabsRect, {0, 1}, {0, 0}, {kGridWidth, kTabSize});
  auto* row = tabs->AddComponent<ui::HorizontalLayoutGroup>();
  row->SetSpacing(kTabSpacing);
  row->SetChildForceExpandWidth(false);
  row->SetChildForceExpandHeight(false);
  // The row only places the tabs and leaves their size alone, so each keeps the 76 by 76 set on
  // the button template below.
  row->SetChildControlWidth(false);
  row->SetChildControlHeight(false);
  scroll->SetContent(tabsRect);
  scroll->SetViewport(setting_page::RectOf(tabRow->transform()));
  scroll->SetVertical(false);
  scroll->SetHorizontal(true);
  editor->subtypeButtonScrollRect = scroll;
  GameObject* subtype = GameObject::Create("SubtypeButton", at);
  subtype->AddComponent<lv::engine::RectTransform>()->SetSizeDelta({kTabSize, kTabSize});
  auto* subtypeButton = subtype->AddComponent<SubtypeMenuButton>();
  subtypeButton->button = subtype->AddComponent<ui::Button>();
  subtypeButton->buttonImg = subtype->AddComponent<ui::Image>();
  GameObject* icon = GameObject::Create("Icon", subtype->transform());
  setting_page::Place(icon->AddComponent<lv::engine::RectTransform>(), {0.5f, 0.5f}, {0, 0},
                      {kTabSize - 16, kTabSize - 16});
  subtypeButton->iconImg = icon->AddComponent<ui::Image>();
  subtypeButton->iconImg->SetRaycastTarget(false);
  // The subtype's name where the content has no icon for it.
  ui::Text* name = setting_page::MakeText("Name", subtype->transform());
  setting_page::Fill(name->rectTransform(), 4);
  name->SetFontSize(16);
  name->SetColor({0.08f, 0.12f, 0.22f, 1});
  name->SetAlignment(ui::TextAnchor::MiddleCenter);
  name->SetRaycastTarget(false);
  name->gameObject()->SetActive(false);
  subtypeButton->nameText = name;
  subtype->SetActive(false);
  editor->subtypeButtonPrefab = subtypeButton;
  BuildItemGrid(*editor, panel->transform(), at);

  // The selected piece's buttons: turn it, put it back in the list, done.
  GameObject* overlayObject = GameObject::Create("RoomObjectOverlay", at);
  setting_page::Fill(overlayObject->AddComponent<lv::engine::RectTransform>());
  GameObject* overlayPanel = setting_page::MakePage("Panel", overlayObject->transform());
  // Three buttons with a gap before, between and after them: 3 * 110 + 4 * 16 = 394. The loop
  // below puts them at x = 16, 142 and 268, and the last ends at 378, one gap before the edge.
  constexpr float kPieceRowWidth = 3 * kPieceButtonSize + 4 * kPieceButtonSpacing;
  setting_page::Place(setting_page::RectOf(overlayPanel->transform()), {1, 0}, {-24, 24},
                      {kPieceRowWidth, kPieceButtonSize + 2 * kPieceButtonSpacing});
  AddSheet(overlayPanel);
  auto* overlay = overlayObject->AddComponent<RoomObjectOverlay>();
  overlay->panel = overlayPanel;
  overlay->rotateButton = setting_page::MakeButton("Rotate", overlayPanel->transform());
  overlay->returnToInventoryButton = setting_page::MakeButton("ReturnToInventory", overlayPanel->transform());
  overlay->removeButton = setting_page::MakeButton("Done", overlayPanel->transform());
  float x = kPieceButtonSpacing;
  for (ui::Button* button :
       {overlay->rotateButton.Get(), overlay->returnToInventoryButton.Get(), overlay->removeButton.Get()}) {
    setting_page::Place(setting_page::RectOf(button), {0, 0.5f}, {x, 0}, {kPieceButtonSize, kPieceButtonSize});
    x += kPieceButtonSize + kPieceButtonSpacing;
  }
  overlayPanel->SetActive(false);
  editor->roomObjectOverlay = overlay;
  return root;
}

void RoomEditor::RegisterTemplate() {
  // Registers the builder function and not a finished panel, so the tree is made only when the
  // panel is asked for. The address has to be registered before the editor is first opened.
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::RoomEditor), &RoomEditor::BuildTemplate);
}

}  // namespace Lumaville
