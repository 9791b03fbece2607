// The room editor over a room built from the world's items and content: the cap by kind of room
// and floor, placing at and below the cap (the test is equality), the list taken from and given
// back through place, remove and close, a failed creation that books nothing, and the tabs' wait
// for the item list ending when the editor closes; the item grid as a recycling list over many
// entries, whose tiles follow the amounts through place and remove.
#include <gtest/gtest.h>

#include "engine/ui/image.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/client_room_doors.hpp"
#include "app/hud/hud_doors.hpp"
#include "app/hud/ui_maingame_map_zone.hpp"
#include "app/main_scene/main_scene_chat.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/shop_data_container.hpp"
#include "data/records/room_records.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "ui/items/shop_component_ui.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/items/usable_item_button.hpp"
#include "room/buildmode/room_editor.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/furniture_manager.hpp"
#include "room/furniture/furniture_setup.hpp"
#include "room/grid/grid_object.hpp"
#include "room/layout/segment_spawner.hpp"
#include "room/room_manager.hpp"
#include "room/room_content_fixture.hpp"
#include "room/room_town.hpp"
#include "support/game/local_save_store.hpp"
#include "support/game/world_master_data.hpp"
#include "support/temp_data_dir.hpp"
#include "town/town.hpp"
#include "ui_state/navigator_state.hpp"
#include "core/main_game_message.hpp"
#include "world/level/area_spawner.hpp"
#include "world/level/segment.hpp"

namespace Lumaville::test {
namespace {

constexpr const char* kTable = "fit00001__";
constexpr const char* kUnknown = "fit09999__";

class RoomEditorTest : public RoomContentFixture {
 protected:
  RoomEditorTest() {
    save.emplace(data.Path());
    town.SetDoor<RoomDoors>(&roomDoors);  // the map zone's floor, as the composition root hands it
    RoomTown::Hand(&town);
    segment = lv::engine::PrefabRegistry::Instantiate(AreaSpawner::kDefaultSegmentKey)->GetComponent<Segment>();
    segment->SetZoneId("zone_myroom01");
    auto made = std::make_unique<SegmentSpawner>();
    made->SetupComponent(&roomManager, segment);
    spawner = made.get();
    roomManager.SetSegmentSpawner(std::move(made));
    lv::engine::Task<void> apply = spawner->ApplyRoomData(std::make_shared<RoomData>("zone_myroom01", false, "spawn"));
    for (int i = 0; i < 100 && !apply.IsCompleted(); ++i) Tick();
    Tick();
    root = RoomEditor::BuildTemplate();
    editor = root->GetComponent<RoomEditor>();
  }
  void TearDown() override {
    NavigatorState::HideAlertPopup();
    MainGameMessageState::ResetForTests();
    GameDatabase::Instance().ShopDataContainer().ReadShopStorageData(ShopDataContainer::ShopMap());
    UiMaingameMapZone::SetCurrentFloor(1);
    RoomTown::Hand(nullptr);
    lv::engine::Object::DestroyImmediate(root);
    roomManager.SetSegmentSpawner(nullptr);
    RoomContentFixture::TearDown();
    save.reset();
  }

  void Begin(SegmentType type) {
    roomManager.SetEditSegmentType(type);
    GridObject* origin = nullptr;
    editor->Initialize(&roomManager, origin);
    roomManager.OriginGrid = origin;
  }
  std::shared_ptr<ItemInstance> GiveEntry(const std::string& itemId, int amount) {
    auto entry = std::make_shared<ItemInstance>(itemId);
    entry->amount = amount;
    editor->book.inventoryItemInstanceList = {entry};
    return entry;
  }
  // Places a piece through the editor and waits for its creation to end.
  void Place(const std::string& itemId) {
    lv::engine::Task<void> place = RoomEditor::SpawnNormalFurniture(lv::engine::Ref<RoomEditor>(editor), itemId);
    for (int i = 0; i < 20 && !place.IsCompleted(); ++i) Tick();
    ASSERT_TRUE(place.IsCompleted());
    place.GetResult();
  }
  std::size_t Pieces() { return spawner->FurnitureManager().Count(); }
  // A piece placed in this edit, selected and sent back to the list through the overlay; false
  // when there is none.
  bool ReturnANewPiece() {
    BaseFurnitureObject* placed = nullptr;
    for (BaseFurnitureObject* piece : spawner->FurnitureManager().GetAllTrackedObjects()) {
      if (piece->IsNew) placed = piece;
    }
    if (placed == nullptr) return false;
    RoomObjectOverlay* overlay = editor->roomObjectOverlay.Get();
    overlay->Init(&roomManager);
    overlay->InitUi(editor);
    overlay->SetObject(placed);
    overlay->ReturnSelectingObject();
    Tick();
    return true;
  }
  std::string Counter() { return editor->furnitureCountText->text(); }

  lv::test::TempDataDir data;
  std::optional<lv::test::ScopedLocalSaveStore> save;
  Segment* segment = nullptr;
  RoomManager roomManager;
  SegmentSpawner* spawner = nullptr;
  lv::engine::GameObject* root = nullptr;
  RoomEditor* editor = nullptr;
  ClientRoomDoors roomDoors;
  HudDoors hud;
  MainSceneChat chat;
  Town town{hud, chat};
};

TEST_F(RoomEditorTest, TheCapFollowsTheKindOfRoomAndTheFloor) {
  struct Case {
    const char* name;
    SegmentType type;
    int floor;
    std::int32_t cap;
  };
  const Case cases[] = {
      {"an own room", SegmentType::MyRoom, 1, 100},
      {"a club's first floor", SegmentType::MyClub, 1, 300},
      {"a club's second floor", SegmentType::MyClub, 2, 100},
      {"a marital house", SegmentType::MaritalHouse, 1, 300},
      {"a marital house on another floor number", SegmentType::MaritalHouse, 2, 300},
      {"a system area", SegmentType::System, 1, 100},
  };
  const std::string count = std::to_string(Pieces());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiMaingameMapZone::SetCurrentFloor(c.floor);
    Begin(c.type);
    EXPECT_EQ(editor->MaxFurniture(), c.cap);
    EXPECT_EQ(Counter(), count + "/" + std::to_string(c.cap));
  }
}

TEST_F(RoomEditorTest, AtExactlyTheCapNothingIsPlacedAndOneBelowItTheLastPieceIs) {
  Begin(SegmentType::MyRoom);
  const std::shared_ptr<ItemInstance> entry = GiveEntry(kTable, 3);
  editor->book.currentFurnitureCount = 100;
  const std::size_t before = Pieces();
  Place(kTable);
  EXPECT_EQ(Pieces(), before) << "full";
  EXPECT_TRUE(NavigatorState::IsPopupShowing()) << "popup_fur_full";
  EXPECT_EQ(entry->amount, 3);
  EXPECT_TRUE(editor->book.furniturePlaceDict.empty());
  NavigatorState::HideAlertPopup();

  editor->book.currentFurnitureCount = 99;
  Place(kTable);
  EXPECT_EQ(Pieces(), before + 1);
  EXPECT_EQ(Counter(), "100/100");
  EXPECT_EQ(entry->amount, 2);
  EXPECT_EQ(editor->book.furniturePlaceDict.at(kTable), 1);
}

TEST_F(RoomEditorTest, PlaceRemoveAndCloseKeepTheListAndTheCounterExact) {
  Begin(SegmentType::MyRoom);
  const std::shared_ptr<ItemInstance> entry = GiveEntry(kTable, 1);
  const std::int32_t start = editor->CurrentFurnitureCount();
  Place(kTable);
  ASSERT_EQ(editor->book.furniturePlaceDict.at(kTable), 1);
  EXPECT_TRUE(editor->book.inventoryItemInstanceList.empty()) << "the last one leaves the list";
  EXPECT_EQ(editor->CurrentFurnitureCount(), start + 1);

  // The overlay gives the new piece back and removes it from the room.
  const std::size_t withPiece = Pieces();
  ASSERT_TRUE(ReturnANewPiece());
  EXPECT_EQ(Pieces(), withPiece - 1);
  ASSERT_EQ(editor->book.inventoryItemInstanceList.size(), 1u);
  EXPECT_EQ(editor->book.inventoryItemInstanceList.front(), entry) << "the same entry comes back";
  EXPECT_EQ(entry->amount, 1);
  EXPECT_EQ(editor->CurrentFurnitureCount(), start);

  // Placed again and the edit discarded: the entry is whole again.
  Place(kTable);
  EXPECT_EQ(entry->amount, 0);
  editor->ReturnItemToInstance();
  EXPECT_EQ(entry->amount, 1);
  EXPECT_EQ(editor->book.inventoryItemInstanceList.size(), 1u);
  EXPECT_EQ(editor->CurrentFurnitureCount(), start);
  EXPECT_TRUE(editor->book.furniturePlaceDict.empty());
}

TEST_F(RoomEditorTest, TheShopPlacesPreviewsWithoutTouchingTheListAndOnlyPreviewsComeOut) {
  Begin(SegmentType::MyRoom);
  const std::shared_ptr<ItemInstance> entry = GiveEntry(kTable, 2);
  const std::size_t saved = Pieces();
  const std::int32_t start = editor->CurrentFurnitureCount();
  Place(kTable);
  ASSERT_EQ(entry->amount, 1);

  // Into the shop: the room goes back to its saved layout and the list gets its piece back.
  editor->OnSwap(ItemType::shop);
  Tick();
  EXPECT_TRUE(editor->IsShop());
  EXPECT_EQ(editor->HeaderKey(), "main_shop");
  EXPECT_EQ(Pieces(), saved);
  EXPECT_EQ(entry->amount, 2);
  EXPECT_EQ(editor->CurrentFurnitureCount(), start);
  EXPECT_TRUE(editor->book.furniturePlaceDict.empty());

  Place(kTable);
  EXPECT_EQ(entry->amount, 2) << "a preview is not taken from the list";
  EXPECT_EQ(editor->book.furniturePlaceDict.at(kTable), 1) << "the order";
  EXPECT_EQ(editor->CurrentFurnitureCount(), start + 1);
  BaseFurnitureObject* savedPiece = nullptr;
  for (BaseFurnitureObject* piece : spawner->FurnitureManager().GetAllTrackedObjects()) {
    if (!piece->IsNew) savedPiece = piece;
  }
  ASSERT_NE(savedPiece, nullptr);
  EXPECT_FALSE(editor->RemoveFurniture(savedPiece->ItemId, false, false)) << "a piece of the saved room stays";
  EXPECT_TRUE(editor->RemoveFurniture(kTable, true, false));
  EXPECT_EQ(editor->book.furniturePlaceDict.at(kTable), 0);
  EXPECT_EQ(editor->CurrentFurnitureCount(), start);

  // Back to the list: nothing of the shop's edit is left.
  editor->OnSwap(ItemType::indoor);
  Tick();
  EXPECT_FALSE(editor->IsShop());
  EXPECT_EQ(editor->HeaderKey(), "main_build");
  EXPECT_TRUE(editor->book.furniturePlaceDict.empty());
  EXPECT_EQ(editor->CurrentFurnitureCount(), static_cast<std::int32_t>(Pieces()));
  EXPECT_EQ(entry->amount, 2);
}

TEST_F(RoomEditorTest, AFailedCreationBooksNothingAndDoesNotHoldUpTheNextPiece) {
  Begin(SegmentType::MyRoom);
  const std::shared_ptr<ItemInstance> entry = GiveEntry(kTable, 2);
  const std::size_t before = Pieces();
  Place(kUnknown);
  EXPECT_FALSE(editor->IsSpawningFurniture());
  EXPECT_EQ(Pieces(), before);
  EXPECT_TRUE(editor->book.furniturePlaceDict.empty());
  Place(kTable);
  EXPECT_EQ(Pieces(), before + 1);
  EXPECT_EQ(entry->amount, 1);
}

TEST_F(RoomEditorTest, ASecondCloseWhileLeavingDoesNotLeaveBuildModeAgain) {
  Begin(SegmentType::MyRoom);
  const std::shared_ptr<ItemInstance> entry = GiveEntry(kTable, 2);
  Place(kTable);
  int ends = 0;
  lv::ScopedConnection counted(roomManager.onEndEditRoom.Add([&ends] { ++ends; }));
  RoomManager::IsEditing = true;
  editor->OnClose();
  editor->OnClose();
  editor->ManualCloseRoomEditor();
  EXPECT_EQ(ends, 1) << "one leave, so the node below the editor stays";
  EXPECT_EQ(entry->amount, 2) << "the edit's piece given back once";
  // The next entry to build mode closes again.
  Begin(SegmentType::MyRoom);
  editor->OnClose();
  EXPECT_EQ(ends, 2);
}

TEST_F(RoomEditorTest, TheTabsWaitForTheListAndTheWaitEndsWhenTheEditorCloses) {
  ASSERT_FALSE(editor->IsInitData());
  lv::engine::CancellationTokenSource closing;
  lv::engine::Task<void> tabs = RoomEditor::InitSubtypeButton(lv::engine::Ref<RoomEditor>(editor), closing.Token());
  Tick();
  Tick();
  EXPECT_FALSE(tabs.IsCompleted()) << "waiting for the item list";
  closing.Cancel();
  Tick();
  Tick();
  EXPECT_TRUE(tabs.IsCompleted()) << "the wait ends with the editor";
}

// The item grid of the editor: the tiles the recycling list shows, and the tab of tables.
class RoomEditorGridTest : public RoomEditorTest {
 protected:
  static inline const CategoryData kTables{ItemCategory::furniture, ItemType::indoor, ItemSubtype::table};

  lv::engine::ui::LoopScrollRect* Grid() { return editor->loopScrollRect.Get(); }
  static BaseUsableItemButton* Tile(lv::engine::GameObject* cell) { return cell->GetComponent<BaseUsableItemButton>(); }
  // The amount each tile in view shows, by the item it shows.
  std::vector<std::pair<std::string, std::string>> Shown() {
    std::vector<std::pair<std::string, std::string>> shown;
    for (lv::engine::GameObject* cell : Grid()->cells()) {
      BaseUsableItemButton* tile = Tile(cell);
      shown.emplace_back(tile->ItemButtonData()->ItemId, tile->amountText->text());
    }
    return shown;
  }
  // Tables of the world's kind under new ids (the one model, so that each builds).
  std::vector<std::shared_ptr<ItemInstance>> ManyTables(int count) {
    ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
    ItemDataContainer::ItemDataMap all = *items.ItemDataDict();
    const RawItemData table = *items.GetItemDataByItemId(kTable);
    std::vector<std::shared_ptr<ItemInstance>> entries;
    for (int i = 0; i < count; ++i) {
      RawItemData copy = table;
      copy.itemId = "fit2" + std::string(i < 10 ? "000" : "00") + std::to_string(i) + "__";
      copy.masterItemId = copy.itemId.substr(0, 8);
      all.Set(copy.itemId, copy);
      auto entry = std::make_shared<ItemInstance>(copy.itemId);
      entry->amount = i + 1;
      entries.push_back(std::move(entry));
    }
    items.ReadItemDataStorageData(all);
    return entries;
  }
};

TEST_F(RoomEditorGridTest, ManyEntriesKeepOnlyTheTilesInViewAndScrollingReusesThem) {
  Begin(SegmentType::MyRoom);
  editor->book.inventoryItemInstanceList = ManyTables(60);
  editor->ShowItemBySubtype(kTables);
  ASSERT_NE(Grid(), nullptr);
  EXPECT_EQ(Grid()->totalCount(), 60);
  const std::size_t inView = Grid()->cells().size();
  ASSERT_GT(inView, 0u);
  EXPECT_LT(inView, 60u) << "only the rows in view have tiles";
  EXPECT_EQ(Grid()->cellsCreated(), static_cast<std::int64_t>(inView));
  // Each tile shows its record: the picker's order, the entry's amount.
  const std::vector<UsableItemButtonDataPtr>& records = editor->ShownItems();
  ASSERT_EQ(records.size(), 60u);
  for (lv::engine::GameObject* cell : Grid()->cells()) {
    const int index = Grid()->IndexOfCell(cell);
    EXPECT_EQ(Tile(cell)->ItemButtonData(), records[static_cast<std::size_t>(index)]);
  }

  // Down to the end and back: the same tiles, bound to other entries.
  const std::int64_t made = Grid()->cellsCreated();
  Grid()->ScrollToCell(59, 0);
  Tick();
  EXPECT_GT(Grid()->firstCellIndex(), 0);
  EXPECT_EQ(Grid()->IndexOfCell(Grid()->cells().back()), 59);
  EXPECT_EQ(Tile(Grid()->cells().back())->ItemButtonData()->ItemId, records.back()->ItemId);
  Grid()->ScrollToCell(0, 0);
  Tick();
  EXPECT_EQ(Grid()->firstCellIndex(), 0);
  EXPECT_LE(Grid()->cellsCreated(), made + static_cast<std::int64_t>(RoomEditor::kTilesPerRow))
      << "tiles are reused, not made anew for each row";

  // Another tab with nothing empties the grid; hiding the panel does too.
  editor->ShowItemBySubtype(CategoryData{ItemCategory::furniture, ItemType::indoor, ItemSubtype::seat});
  EXPECT_TRUE(Grid()->cells().empty());
  editor->ShowItemBySubtype(kTables);
  EXPECT_FALSE(Grid()->cells().empty());
  editor->HidePanel();
  EXPECT_TRUE(Grid()->cells().empty());
  editor->ShowPanel();
  EXPECT_EQ(Grid()->cells().size(), inView);
}

TEST_F(RoomEditorGridTest, ATapOnATilePlacesThePieceAndTheTilesFollowPlaceAndRemove) {
  Begin(SegmentType::MyRoom);
  const std::shared_ptr<ItemInstance> entry = GiveEntry(kTable, 2);
  editor->ShowItemBySubtype(kTables);
  using Shows = std::vector<std::pair<std::string, std::string>>;
  ASSERT_EQ(Shown(), (Shows{{kTable, "2"}}));

  const std::size_t before = Pieces();
  auto tap = [this] {
    Tile(Grid()->cells().front())->itemButton->onClick.Invoke();
    for (int i = 0; i < 20 && editor->IsSpawningFurniture(); ++i) Tick();
    Tick();
  };
  tap();
  EXPECT_EQ(Pieces(), before + 1);
  EXPECT_EQ(entry->amount, 1);
  EXPECT_EQ(Shown(), (Shows{{kTable, "1"}})) << "the tile follows the placed piece";
  tap();
  EXPECT_EQ(Pieces(), before + 2);
  EXPECT_TRUE(Grid()->cells().empty()) << "the last one leaves the grid";

  // One piece taken back: the tile is back with one.
  ASSERT_TRUE(ReturnANewPiece());
  EXPECT_EQ(Shown(), (Shows{{kTable, "1"}}));
  // The edit discarded: both back.
  editor->ReturnItemToInstance();
  editor->RefreshItemUI(false);
  EXPECT_EQ(Shown(), (Shows{{kTable, "2"}}));
}

// The shop's tile shows the price the build-mode shop asks, in its currency's icon and amount, and
// a tap places the piece as a preview to buy; the player's own piece shows no price.
TEST_F(RoomEditorGridTest, TheShopTabShowsTheShopsItemsAtTheirPricesAndATapPlacesAPreview) {
  lv::test::DeliverWorldMasterData(GameDatabase::Instance().ShopDataContainer(), ShopDataContainer::ShopsKey);
  Begin(SegmentType::MyRoom);
  GiveEntry(kTable, 1);
  editor->OnSwap(ItemType::shop);
  Tick();
  // The build-mode shop offers the world's table.
  editor->shopRawItemDataList = {GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId(kTable)};
  editor->ShowItemBySubtype(kTables);
  ASSERT_EQ(Grid()->cells().size(), 1u);
  EXPECT_EQ(editor->ShownItems().front()->shopId, "shop_fur_00");
  ShopComponentUI* price = Tile(Grid()->cells().front())->shopComponentUI.Get();
  ASSERT_NE(price, nullptr);
  EXPECT_TRUE(price->priceObject->activeInHierarchy());
  EXPECT_EQ(price->priceText->text(), "500") << "the table's price in coins";
  EXPECT_FALSE(price->currencyImage->sprite().empty()) << "the coin's icon beside it";
  const std::size_t before = Pieces();
  Tile(Grid()->cells().front())->itemButton->onClick.Invoke();
  for (int i = 0; i < 20 && editor->IsSpawningFurniture(); ++i) Tick();
  Tick();
  EXPECT_EQ(Pieces(), before + 1);
  EXPECT_EQ(editor->book.furniturePlaceDict.at(kTable), 1) << "a preview to buy";

  editor->OnSwap(ItemType::indoor);
  Tick();
  editor->ShowItemBySubtype(kTables);
  ASSERT_EQ(Grid()->cells().size(), 1u);
  EXPECT_FALSE(Tile(Grid()->cells().front())->shopComponentUI->priceObject->activeSelf()) << "an own piece";
}

TEST_F(RoomEditorGridTest, ATabWithNoPieceSaysSoOverTheGridUntilAPieceIsThere) {
  Begin(SegmentType::MyRoom);
  const auto saysNone = [this] {
    const lv::engine::ui::Image* none = editor->noItemImage.Get();
    return none != nullptr && none->enabled() && none->transform()->GetChild(0)->gameObject()->activeSelf();
  };
  editor->book.inventoryItemInstanceList.clear();
  editor->ShowItemBySubtypeBase(kTables);
  EXPECT_TRUE(Grid()->cells().empty());
  EXPECT_TRUE(saysNone()) << "a new player's tab of tables";
  GiveEntry(kTable, 1);
  editor->ShowItemBySubtypeBase(kTables);
  EXPECT_EQ(Grid()->cells().size(), 1u);
  EXPECT_FALSE(saysNone());
}

// The tabs along the list's top show their subtypes, by icon or by name, and go with the list
// when it is hidden to see the room whole, and come back with it.
TEST_F(RoomEditorGridTest, TheTabsShowTheirSubtypesAndHideWithTheList) {
  Begin(SegmentType::MyRoom);
  lv::engine::CancellationTokenSource closing;
  lv::engine::Task<void> made = RoomEditor::InitSubtypeButton(lv::engine::Ref<RoomEditor>(editor), closing.Token());
  Tick();
  const ItemMenuParts::SubtypeButtons& tabs = editor->CurrentSubtypeButtonList();
  ASSERT_EQ(tabs.size(), 7u) << "the furniture tabs of the tab layout";
  for (const auto& ref : tabs) {
    SubtypeMenuButton* tab = ref.Get();
    ASSERT_NE(tab, nullptr);
    SCOPED_TRACE(SubtypeMenuButton::IconName(tab->CategoryData()));
    ASSERT_NE(tab->iconImg, nullptr);
    ASSERT_NE(tab->nameText.Get(), nullptr);
    const bool icon = !tab->iconImg->sprite().empty() && tab->iconImg->enabled();
    const bool name = tab->nameText->gameObject()->activeSelf() && !tab->nameText->text().empty();
    EXPECT_TRUE(icon != name) << "an icon, else the subtype's name";
    EXPECT_TRUE(tab->gameObject()->activeInHierarchy());
  }
  editor->HidePanel();
  for (const auto& ref : tabs) EXPECT_FALSE(ref->gameObject()->activeInHierarchy()) << "hidden with the list";
  EXPECT_TRUE(editor->showPopupButton->gameObject()->activeSelf());
  EXPECT_FALSE(editor->hidePopupButton->gameObject()->activeSelf());
  editor->ShowPanel();
  for (const auto& ref : tabs) EXPECT_TRUE(ref->gameObject()->activeInHierarchy()) << "back with the list";
  closing.Cancel();
  Tick();
  Tick();
  EXPECT_TRUE(made.IsCompleted());
}

}  // namespace
}  // namespace Lumaville::test
