// The bag's grid and detail popup against the world's master data: the grid's order under each
// sort (favourites and the empty item first), the sort cycle, the selection kept across refills,
// the items of one subtype with the selection's place, and the detail popup of an item, an NPC and
// an unknown id.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/client_navigator_features.hpp"
#include "world/match/match_fixture.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "data/item/raw_item_data.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "inventory/bag_panel.hpp"
#include "inventory/item_detail.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "net/realtime/network_service.hpp"
#include "server/masterdata_world.hpp"
#include "support/log_capture.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/navigator_features.hpp"

namespace Lumaville::test {
namespace {

// Loads the game database from a local server seeded with master data, and offers four known items
// to build grids from. The names, tiers and prices the tests expect come from that data.
class BagGrid : public lv::test::MatchFixture {
 protected:
  // Done in the constructor, so the server has its data before SetUp starts loading from it.
  BagGrid() { MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder()); }
  void SetUp() override {
    // The hooks have to be in place before the load, which fetches its data through them.
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    ASSERT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
  }
  void TearDown() override {
    // These are all set through static calls, so they are put back here. The features are dropped
    // first because a test installs the address of a local object.
    NavigatorFeatures::Install(nullptr);
    NavigatorCanvas::ResetRegistrationsForTests();
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    MatchFixture::TearDown();
  }
  static std::shared_ptr<ItemInstance> Item(const std::string& id, bool favourite = false) {
    auto item = std::make_shared<ItemInstance>(id);
    item->amount = 1;
    item->isFavorite = favourite;
    return item;
  }
  // Wood Plank tier 0 sells for 2, Iron Nail tier 1 for 1, Cotton Cloth tier 0 for 3, Energy Drink
  // tier 0 for 10 (a favourite here).
  static ItemInstanceList Offered() {
    // Creates new instances with each call, so a test that calls it twice compares items by id and
    // not by pointer.
    return {Item("mat00001__"), Item("mat00002__"), Item("mat00003__"), Item("con00001__", true)};
  }
  // Keeps the buttons' order, so comparing the result with a list checks the sequence and not just
  // the contents.
  static std::vector<std::string> Ids(const std::vector<UsableItemButtonDataPtr>& buttons) {
    std::vector<std::string> ids;
    for (const auto& button : buttons) ids.push_back(button->ItemId);
    return ids;
  }
};

// Walks the sort through its whole cycle, name, tier, price and back to name, and compares the
// full order each time, then tries the comparer by itself on an item without an id.
TEST_F(BagGrid, EachSortOrdersTheGridAfterTheFavourites) {
  BagItemPicker picker;
  ItemInstancePickerData data;
  data.ItemInstanceList = Offered();
  data.OnItemSelect = [](const UsableItemButtonDataPtr&) {};
  picker.SetPickerData(data);
  struct Case {
    SortItemBy sort;
    std::vector<std::string> order;
  };
  // By name the order is Cotton Cloth, Iron Nail, Wood Plank. By tier the nail goes last with 1,
  // and of the two at tier 0 the cloth stands before the plank. By price it is 1, 2, 3. The drink,
  // at 10, would come last by price but leads as a favourite.
  const Case cases[] = {
      {SortItemBy::name, {"con00001__", "mat00003__", "mat00002__", "mat00001__"}},
      {SortItemBy::tier, {"con00001__", "mat00003__", "mat00001__", "mat00002__"}},
      {SortItemBy::price, {"con00001__", "mat00002__", "mat00001__", "mat00003__"}},
      {SortItemBy::name, {"con00001__", "mat00003__", "mat00002__", "mat00001__"}},
  };
  bool first = true;
  for (const Case& c : cases) {
    // The first case checks the sort a new picker starts with, so the switch is left out there.
    if (!first) picker.SwitchCurrentSort();
    first = false;
    ASSERT_EQ(picker.CurrentSort(), c.sort);
    EXPECT_EQ(Ids(picker.RefreshData()), c.order) << SortItemByName(c.sort);
  }

  // An instance without an item id goes before everything, a favourite before the rest.
  ItemInstanceList items{Item("mat00001__"), Item("con00001__", true), std::make_shared<ItemInstance>()};
  // The drink sells for 10 and the plank for 2, so price alone would put the plank ahead; the
  // favourite flag decides before the price is looked at.
  std::stable_sort(items.begin(), items.end(), ItemInstanceFavoriteAndSortComparer{SortItemBy::price});
  EXPECT_EQ(items[0]->ItemId, "");
  EXPECT_EQ(items[1]->ItemId, "con00001__");
}

// Selects one item and keeps asking for it through a new sort, new data and an empty list, then
// looks for its place among the items of one subtype.
TEST_F(BagGrid, TheSelectionSurvivesRefillsAndIsFoundAmongASubtypesItems) {
  BagItemPicker picker;
  ItemInstancePickerData data;
  data.ItemInstanceList = Offered();
  int selections = 0;
  data.OnItemSelect = [&selections](const UsableItemButtonDataPtr&) { ++selections; };
  picker.SetPickerData(data);
  std::vector<UsableItemButtonDataPtr>& buttons = picker.GetButtonData(false);
  ASSERT_EQ(buttons.size(), 4u);
  // Copied out of the list, since the buttons are filled anew later and the shared pointer keeps
  // this one alive.
  const UsableItemButtonDataPtr nail = *std::find_if(buttons.begin(), buttons.end(),
                                                     [](const auto& b) { return b->ItemId == "mat00002__"; });
  // The button's callback takes the button itself. Calling it is the same as a press: it tells the
  // listener once and sets the picker's selection.
  nail->OnSelect(nail);
  EXPECT_EQ(selections, 1);
  EXPECT_EQ(picker.CurrentSelectItemId(), "mat00002__");
  picker.SwitchCurrentSort();
  picker.RefreshData();
  EXPECT_EQ(picker.CurrentSelectItemId(), "mat00002__") << "a new order keeps the selection";
  ItemInstancePickerData again = data;
  // The selected id travels inside the data, so whoever refills the picker has to hand it over.
  again.currentSelectItemId = picker.CurrentSelectItemId();
  picker.SetPickerData(again);
  EXPECT_EQ(picker.CurrentSelectItemId(), "mat00002__") << "new data with the selection handed over";
  picker.SetPickerData(ItemInstancePickerData{});
  EXPECT_EQ(picker.GetButtonData(false).size(), 4u) << "an empty list leaves the picker as it was";

  const ItemSubtype materials = Offered()[0]->RawItemData()->CategoryData().subtype;
  // Starts at a value that none of the calls should give, so an index left unwritten would be
  // noticed.
  int index = 7;
  // The plank, the nail and the cloth are left in the order they were offered, which puts the nail
  // at index 1, counted among the three and not among all four.
  const ItemInstanceList found = BagPanel::GetItemDictionaryBySubtype(Offered(), materials, index, "mat00002__");
  ASSERT_EQ(found.size(), 3u) << "the materials without the drink";
  EXPECT_EQ(index, 1);
  BagPanel::GetItemDictionaryBySubtype(Offered(), materials, index, "con00001__");
  EXPECT_EQ(index, -1) << "the selection is of another subtype";
  // An empty selection gives -1 as well, so the caller cannot tell it from a selection of another
  // subtype.
  BagPanel::GetItemDictionaryBySubtype(Offered(), materials, index, "");
  EXPECT_EQ(index, -1);
}

// Uses one popup for a known item, an NPC, an unknown id and an empty one, then destroys it and
// asks once more with no popup there.
TEST_F(BagGrid, TheDetailPopupShowsAnItemAnNpcOrTheIdAndHidesOnItsClose) {
  // Register comes after Build, and from then on Current is the popup that was just built.
  lv::engine::GameObject* place = ItemDetail::Build(nullptr);
  ItemDetail::Register();
  ASSERT_EQ(ItemDetail::Current(), place->GetComponent<ItemDetail>());
  ItemDetail& detail = *ItemDetail::Current();

  // The navigator's call reaches the popup through the client's features.
  const ClientNavigatorFeatures features;
  // Installed by address, so the features must outlive the call made through them on the next
  // line.
  NavigatorFeatures::Install(&features);
  NavigatorFeatures::Current().ShowItemDetailPopup("mat00001__");
  EXPECT_TRUE(detail.IsShowing());
  EXPECT_EQ(detail.Showing().id, "mat00001__");
  EXPECT_NE(detail.Showing().title.find(LocalizationSystem::GetItemName("mat00001__")), std::string::npos)
      << detail.Showing().title;
  EXPECT_EQ(detail.Showing().description, LocalizationSystem::GetItemDescription("mat00001__"));
  // Searching backwards from position 0 can match at the very start alone, so this checks that the
  // title begins with the colour tag; the name is looked for anywhere in it.
  EXPECT_EQ(detail.Showing().title.rfind("<color=#", 0), 0u) << "in its tier's colour";

  ItemDetail::ShowCommonItemDetailPopup("npc001", nullptr);
  EXPECT_EQ(detail.Showing().id, "npc001");
  EXPECT_TRUE(detail.Showing().description.empty());
  EXPECT_FALSE(detail.Showing().title.empty());

  lv::test::LogCapture logs;
  // With no data to be found, the id itself becomes the title and a line naming it is logged. The
  // capture begins just before, so the line comes from this call.
  ItemDetail::ShowCommonItemDetailPopup("xyz00001__", nullptr);
  EXPECT_EQ(detail.Showing().title, "xyz00001__");
  EXPECT_TRUE(logs.Contains("xyz00001__"));

  ASSERT_TRUE(detail.closeButton->Click());
  EXPECT_FALSE(detail.IsShowing());
  // The popup has been closed by now, so staying hidden shows that the empty id did not open it
  // again.
  ItemDetail::ShowCommonItemDetailPopup("", nullptr);
  EXPECT_FALSE(detail.IsShowing()) << "an empty id shows nothing";

  // Destroyed at once and not at the end of the frame, so Current can be checked on the next line
  // without a tick.
  lv::engine::Object::DestroyImmediate(place);
  EXPECT_EQ(ItemDetail::Current(), nullptr);
  ItemDetail::ShowCommonItemDetailPopup("mat00001__", nullptr);  // logged, nothing to show on
}

}  // namespace
}  // namespace Lumaville::test
