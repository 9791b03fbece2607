// The craft panel against the embedded world on a virtual clock: the condition lines of a recipe
// against the bag and the wallet; the table's six slots with taps, drops and units taken back;
// the result list's matching, its silhouettes for unknown recipes on offer, its date windows and
// genders; the boosts' rates and protection; and a craft from the table to the world's answer,
// its outcome and the reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "base/json/enum_names.hpp"
#include "content/in_game_color_const.hpp"
#include "core/config.hpp"
#include "core/time_utils.hpp"
#include "localization/localization_system.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/debug.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "inventory/craft/craft_book_panel.hpp"
#include "inventory/craft/craft_panel.hpp"
#include "inventory/craft/craft_resource.hpp"
#include "ui/widgets/small_buttons.hpp"
#include "work/board/drop_item_slot.hpp"
#include "engine/ui/event_system.hpp"
#include "mail/noti_point_controller.hpp"
#include "ui/items/shop_component_ui.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/widgets/menu_button.hpp"
#include "ui/widgets/noti_point.hpp"
#include "inventory/craft/craft_recipe_info.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "server/player_records.hpp"
#include "support/game/recorded_navigator_features.hpp"
#include "tests/app/settings/client_world_fixture.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::test {
namespace {

namespace json = boost::json;

// 2026-12-27 12:00:00 +07:00.
constexpr std::int64_t kCraftNoon = 1'798'347'600;

// Calls the static rate helpers without a world or a panel. The shown rate is the base plus the
// addition, held at 1: 0.9 + 0.5 = 1.4 still reads 100.00%.
TEST(CraftRates, TheRateTextAndTheAdditionOfTheBoosts) {
  struct Case {
    float rate;
    float addition;
    const char* text;
  };
  const Case cases[] = {{0.3f, 0.0f, "30.00%"}, {0.3f, 0.05f, "35.00%"}, {0.3f, 1.0f, "100.00%"}, {0.9f, 0.5f, "100.00%"}};
  for (const Case& c : cases) EXPECT_EQ(CraftResultSlot::RateText(c.rate, c.addition), c.text) << c.rate << " + " << c.addition;
  // White and green both have a full green channel, so it is the red channel that tells them apart
  // here and in the panel tests.
  EXPECT_EQ(CraftResultSlot::RateColor(0.0f).g, 1.0f);
  EXPECT_EQ(CraftResultSlot::RateColor(0.0f).r, 1.0f) << "white without an addition";
  EXPECT_EQ(CraftResultSlot::RateColor(0.1f).r, 0.0f) << "green with one";
  // 250 candies count as 100, which gives 100 x 0.005 = 0.5. In the next line the first flag adds
  // 1 on top of 40 x 0.005 = 0.2. The sum 1.2 is not cut here; the cap is applied when the rate is
  // shown.
  EXPECT_FLOAT_EQ(CraftCurrencyController::AdditionOf(false, true, 250, 0.005f), 0.5f) << "at most 100 candies count";
  EXPECT_FLOAT_EQ(CraftCurrencyController::AdditionOf(true, true, 40, 0.005f), 1.2f);
  EXPECT_FLOAT_EQ(CraftCurrencyController::AdditionOf(false, false, 40, 0.005f), 0.0f);
  EXPECT_EQ(CraftItemInfo::RateText(0.5f), "Success : <b> 50%</b>");
}

// The needs are a minimum for each id. Counting kinds or units alone is not enough: in the last
// case the table has two kinds, as the recipe does, but one of them is a different material.
TEST(CraftMatching, TheTableMustHoldEveryNeedAndMayHoldMore) {
  using Counts = std::map<std::string, std::int32_t>;
  struct Case {
    Counts needs;
    Counts table;
    bool matches;
    const char* why;
  };
  const Case cases[] = {
      {{{"a", 2}}, {{"a", 2}}, true, "two of one material"},
      {{{"a", 3}}, {{"a", 2}}, false, "three needed, two laid"},
      {{{"a", 1}, {"b", 1}}, {{"a", 2}}, false, "one kind laid for two needed"},
      {{{"a", 1}}, {{"a", 1}, {"b", 4}}, true, "extra items do not prevent a match"},
      {{{"a", 1}, {"b", 1}}, {{"a", 1}, {"c", 1}}, false, "as many kinds, not the right ones"},
  };
  for (const Case& c : cases) EXPECT_EQ(CraftResult::Matches(c.needs, c.table), c.matches) << c.why;
}

// Runs the real panel against an embedded world. The player exists twice, as the world's stored
// record and as the client's PlayerData and wallet, and the helpers that edit the record load it
// into the client again. An open panel adds its own working copy of the materials, which has to be
// refreshed separately.
class CraftPanelTest : public ClientWorldFixture {
 protected:
  // Prepares the client in the order its parts depend on: the world's clock before the time sync,
  // the storage hooks before the game data is loaded, and the templates before a test navigates.
  // The checks here are EXPECT because a constructor cannot hold an ASSERT, which returns from the
  // function.
  CraftPanelTest() {
    // World time is the fixed noon plus the whole seconds the test's loop has run, so ticking the
    // loop moves the server's clock along with the client's.
    server.SetClock([this] { return kCraftNoon + static_cast<std::int64_t>(loop_.RealtimeSinceStartupAsDouble()); });
    Await(NetworkService::SyncServerTime());
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    EXPECT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    EXPECT_TRUE(Await(Config::SyncServerConfig()));  // the boosts' prices
    RegisterNavigatorCanvasTemplate();
    SceneNavigator::InstallHooks();
    CraftPanel::RegisterTemplate();
    PlayerData::IsInitialized = true;
    LoadPlayer();
  }
  // These objects are shared by the whole process, so the canvas, popups, game data, hooks and
  // wallet of this test would otherwise reach the next one. The base fixture is torn down last.
  void TearDown() override {
    SceneNavigator::ResetForTests();
    NavigatorState::ResetForTests();
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    PlayerHub::InitWallet(std::string_view("{}"));
    ClientWorldFixture::TearDown();
  }
  // Passes the stored record through JSON text into the client's own type, then takes the wallet
  // from the account. Both are needed, since items and currencies are kept apart.
  void LoadPlayer() {
    Server::PlayerRecords records(server);
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(json::serialize(records.Read(session.UserId))));
    PlayerHub::InitWallet(server.AdminGetAccount(session.UserId)->Wallet);
  }
  // Edits the world's record and reloads the client's player data. A list already on screen keeps
  // its working copy, so tests with an open panel follow this with GetDataAndRefreshScroll.
  void Change(const std::function<void(json::object&)>& change) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    change(info);
    records.Write(session.UserId, info);
    LoadPlayer();
  }
  // Replaces the item's whole entry, marks and rent included. An amount of 0 keeps an entry
  // without units, which the material list tests rely on.
  void Hold(const std::string& itemId, std::int64_t amount, json::object extra = {}) {
    Change([&](json::object& info) {
      extra["amount"] = amount;
      Server::ObjectMember(info, "items")[itemId] = std::move(extra);
    });
  }
  // Sets the balance rather than adding to it. Boosts that are already shown pick the new balance
  // up through UpdateData or SetMoonShard.
  void Fund(const std::string& currency, std::int64_t amount) {
    Server::PlayerRecords records(server);
    json::object wallet = records.Wallet(session.UserId);
    wallet[currency] = amount;
    records.WriteWallet(session.UserId, wallet);
    LoadPlayer();
  }
  // Writes the rate into the world's recipes without reloading the client's game data. A rate of
  // 1.0 or 0.0 takes chance out of the outcome the world decides. An id without a recipe throws in
  // at().
  void SetRate(const std::string& itemId, double rate) {
    json::object crafts = Server::SystemObject(server, "Static", "Crafts");
    crafts.at(itemId).as_object()["successRate"] = rate;
    Server::WriteSystemObject(server, "Static", "Crafts", crafts);
  }
  // The amount in the world's record, which is the one that proves a craft happened; Listed gives
  // the panel's working copy instead.
  std::int64_t WorldOwned(const std::string& itemId) {
    const json::object info = Server::PlayerRecords(server).Read(session.UserId);
    const json::value* item = info.at("items").as_object().if_contains(itemId);
    return item ? Server::IntMember(item->as_object(), "amount") : 0;
  }
  // A timeout is recorded as a failure but does not stop the test, and the result is then null;
  // that is why the callers assert on it.
  CraftPanel* Open() {
    SceneNavigator::Instance()->GoTo(Node::Craft);
    EXPECT_TRUE(TickUntilReal([] { return CraftPanel::Current() != nullptr; }));
    return CraftPanel::Current();
  }
  static std::vector<std::string> Results(const CraftPanel& panel) {
    std::vector<std::string> ids;
    for (const auto& slot : panel.craftResultPanel.Slots()) ids.push_back(slot->Data()->itemId + ":" + slot->nameText->text());
    return ids;
  }
  // Units laid on the table are already taken off this count: with 6 held and 2 laid it gives 4. A
  // material whose last unit was laid has no entry any more and gives 0.
  static std::int32_t Listed(const CraftPanel& panel, const std::string& itemId) {
    const ItemInstance* data = panel.craftResourcePanel->Find(itemId);
    return data ? data->amount : 0;
  }
};

TEST_F(CraftPanelTest, ConditionLinesShowOwnedAgainstNeededAndTheirColour) {
  Hold("mat00376__", 1250);
  Hold("mat00377__", 5, json::object{{"isLocked", true}});
  Fund("currency01", 1250);
  // coloured says whether the line has a colour at all; green is compared only when it has one.
  struct Case {
    BaseReward resource;
    bool showOwned;
    const char* text;
    bool met;
    bool coloured;
    bool green;
    const char* why;
  };
  // Items are written with thousands separators and currencies in short form, so the same 1250
  // reads "1,250" and "1.25K". Leaving out the owned amount, or naming an unknown currency, gives
  // a plain "x" amount without colour that does not count as met.
  const Case cases[] = {
      {{"item", "mat00376__", 2000}, true, "1,250/2,000", false, true, false, "an item short"},
      {{"currency", "currency01", 2000}, true, "1.25K/2K", false, true, false, "a currency short"},
      {{"item", "mat00376__", 1000}, true, "1,250/1,000", true, true, true, "an item held"},
      {{"item", "mat00377__", 1}, true, "5/1", false, true, false, "a locked item is not owned for the condition"},
      {{"item", "mat00003__", 0}, true, "0/0", true, true, true, "a need of 0 without the item"},
      {{"item", "mat00376__", 1500}, false, "x1,500", false, false, false, "without the owned amount"},
      {{"currency", "currency42", 1}, true, "x1", false, false, false, "a currency that is no CurrencyType"},
  };
  for (const Case& c : cases) {
    const CraftCondition line = ApplyConditionData(c.resource, c.showOwned);
    EXPECT_EQ(line.amountText, c.text) << c.why;
    EXPECT_EQ(line.isPassCondition, c.met) << c.why;
    EXPECT_EQ(line.amountColor.has_value(), c.coloured) << c.why;
    // The colour is optional, so it is read only if present. A met line has a green channel of 1,
    // a line that falls short one of 0.5.
    if (line.amountColor) {
      EXPECT_EQ(line.amountColor->g, c.green ? 1.0f : 0.5f) << c.why;
    }
  }
  EXPECT_TRUE(ApplyConditionData({"item", "mat00377__", 1}, true).isLocked);
  EXPECT_TRUE(ApplyConditionData({"currency", "currency42", 1}, true).name.empty());

  CraftRecipeInfoNode node;
  node.InitResources({});
  EXPECT_TRUE(node.GenerateConditionNode(true)) << "an empty recipe can always be made";
  // The locked material makes the result false, although the first need is met. Both lines are
  // still built, so the player can see each condition.
  node.InitResources({{"item", "mat00376__", 1000}, {"item", "mat00377__", 1}});
  EXPECT_FALSE(node.GenerateConditionNode(true));
  EXPECT_EQ(node.Lines().size(), 2u);
  // One line after the earlier two shows that generating again discards the old lines instead of
  // adding to them.
  node.InitResources({{"item", "mat00376__", 1000}});
  EXPECT_TRUE(node.GenerateConditionNode(true));
  EXPECT_EQ(node.Lines().size(), 1u) << "the lines are rebuilt";
}

TEST_F(CraftPanelTest, TheTableTakesSixUnitsReturnsOneByTapAndADropReplacesASlot) {
  CraftPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->IsInitialized());
  // The starting record holds 6 of this material, just enough to fill the six slots one unit at a
  // time.
  EXPECT_EQ(Listed(*panel, "mat00376__"), 6);
  EXPECT_EQ(panel->craftResourcePanel->Find("mat00277__"), nullptr) << "materials below tier 3 are not listed";
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(panel->craftResourcePanel->Tap("mat00376__"));
  EXPECT_EQ(panel->SlotTableDataList().size(), 6u);
  EXPECT_EQ(panel->craftResourcePanel->Find("mat00376__"), nullptr) << "the last unit is on the table";
  // Tap returns true although nothing is laid: its result says that the material was in the list,
  // not that a unit moved. The unchanged count of 6 in the next checks proves the table refused
  // it.
  ASSERT_TRUE(panel->craftResourcePanel->Tap("mat00377__"));
  EXPECT_EQ(panel->SlotTableDataList().size(), 6u) << "a full table takes nothing more";
  EXPECT_EQ(Listed(*panel, "mat00377__"), 6);
  EXPECT_FALSE(NavigatorState::IsPopupShowing()) << "and says nothing";

  // A tap on a filled slot takes exactly one unit back.
  panel->craftTablePanel.craftSlots[2].button->onClick.Invoke();
  // The unit goes back to the list and leaves a gap at slot 2; the remaining five are not moved up
  // to close it.
  EXPECT_EQ(panel->SlotTableDataList().size(), 5u);
  EXPECT_EQ(Listed(*panel, "mat00376__"), 1);
  EXPECT_TRUE(panel->craftTablePanel.craftSlots[2].IsEmpty());

  // A drop onto a filled slot replaces it; its unit goes back to the list.
  panel->SetCurrentDragItem(std::string("mat00377__"));
  // The drop takes its material from the panel's current drag item, so that is set before the call
  // and cleared after it, as a real drag would do.
  panel->craftTablePanel.OnDropItem(0);
  panel->SetCurrentDragItem(std::nullopt);
  EXPECT_EQ(panel->craftTablePanel.craftSlots[0].ItemId(), "mat00377__");
  // The list had one unit of mat00376__ after the tap and gets the replaced one back, 1 + 1 = 2.
  // One unit of mat00377__ left it, 6 - 1 = 5, and four of the first material stay on the table.
  EXPECT_EQ(Listed(*panel, "mat00376__"), 2);
  EXPECT_EQ(Listed(*panel, "mat00377__"), 5);
  EXPECT_EQ(std::count(panel->SlotTableDataList().begin(), panel->SlotTableDataList().end(), "mat00376__"), 4);

  // A locked material is refused by tap and by drop.
  Hold("mat00378__", 2, json::object{{"isLocked", true}});
  // Hold changed the record behind the open panel, so the list has to read the player's items
  // again before the lock is known to it.
  panel->craftResourcePanel->GetDataAndRefreshScroll();
  ASSERT_TRUE(panel->craftResourcePanel->Tap("mat00378__"));
  EXPECT_TRUE(NavigatorState::IsPopupShowing()) << "the locked-item message";
  // Closes the first message; otherwise the check after the drop would see the popup the tap had
  // opened.
  NavigatorState::HideAlertPopup();
  panel->SetCurrentDragItem(std::string("mat00378__"));
  panel->craftTablePanel.OnDropItem(2);
  EXPECT_TRUE(panel->craftTablePanel.craftSlots[2].IsEmpty());
  EXPECT_TRUE(NavigatorState::IsPopupShowing());
}

// The list's one tab (the materials) shows chosen as the other screens' chosen tabs do: white,
// brighter than the colour of a tab that can be chosen, its dark label reading on it.
TEST_F(CraftPanelTest, TheMaterialsTabShowsChosenInTheChosenTabsWhite) {
  // Sets known colours before the panel is opened, so that its tabs take these and not whatever
  // was set earlier.
  InGameColor::InGameColorData colours;
  colours.uiColor.Active = lv::engine::Color(0x84 / 255.0f, 1, 0x6E / 255.0f, 1);
  colours.uiColor.InActive = lv::engine::Color(0x8A / 255.0f, 0x8A / 255.0f, 0x8A / 255.0f, 1);
  InGameColor::InGameColorConst::SetInGameColorData(colours);
  CraftPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  CraftResource& list = *panel->craftResourcePanel;
  ASSERT_EQ(list.craftMenuButtons.size(), 1u);
  CraftMenuButton* tab = list.craftMenuButtons[0].Get();
  ASSERT_TRUE(tab->IsSelected());
  EXPECT_EQ(tab->buttonImage->color(), lv::engine::Color(1, 1, 1, 1)) << "the chosen tab's white";
  // Weighs the channels by how bright they look, green the most. The difference demanded below is
  // nearly half of the range from black to white.
  const auto lum = [](lv::engine::Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
  EXPECT_GT(lum(tab->buttonImage->color()) - lum(tab->menuText->color()), 0.45f) << "its label reads on it";
  // Deselecting turns the tab to uiColor.Active, which is the colour of a tab that is not chosen
  // but can be.
  tab->Deselect();
  EXPECT_EQ(tab->buttonImage->color(), colours.uiColor.Active) << "a tab that can be chosen";
  // The colours are shared by the whole process, so they are put back for the tests that follow.
  InGameColor::InGameColorConst::ResetForTests();
}

// The material cells' press: a quick tap lays a unit and never lifts the copy, a scroll taking the
// gesture over ends the hold, and a half-second hold lifts the copy at the pointer with the drag
// handed to it, so that the release over a table slot lays the unit there.
TEST_F(CraftPanelTest, AHeldMaterialLiftsItsCopyOntoATableSlotWhileATapOrAScrollDoesNot) {
  CraftPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  CraftResource& list = *panel->craftResourcePanel;
  ASSERT_EQ(list.craftMenuButtons.size(), 1u);
  EXPECT_EQ(list.craftMenuButtons[0]->Category(), ItemCategory::material);
  EXPECT_TRUE(list.craftMenuButtons[0]->IsSelected());
  // The grid creates its tiles over the first ticks; before that Cell has nothing to find.
  for (int i = 0; i < 3; ++i) Tick();  // the grid lays its cells out
  CraftResourceButton* cell = list.Cell("mat00376__");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->amountText->text(), "6");

  lv::engine::ui::PointerEventData tap;
  tap.position = {200, 300};
  // Six ticks of 0.05 are 0.3 seconds: the press counts as held, but the half second that makes
  // the tile dragable has not passed.
  cell->OnPointerDown(tap);
  Ticks(6, 0.05);
  EXPECT_TRUE(cell->IsHolding());
  EXPECT_FALSE(cell->IsDragable());
  cell->OnPointerUp(tap);
  EXPECT_FALSE(cell->IsHolding());
  // The pointer calls above go straight to the cell's own handlers, so the button's click has to
  // be raised by hand.
  cell->itemButton->onClick.Invoke();  // the tap's click
  EXPECT_EQ(panel->SlotTableDataList(), std::vector<std::string>{"mat00376__"});
  // Another 0.6 seconds carry the time well past half a second after the press, when a hold that
  // the release had not ended would lift the copy.
  Ticks(12, 0.05);
  EXPECT_FALSE(list.IsFloatingShown()) << "a quick tap never lifts the copy";

  // Looks the tile up again, because laying a unit updates the grid and a recycling grid may show
  // the material in another tile.
  cell = list.Cell("mat00376__");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->amountText->text(), "5");
  lv::engine::ui::PointerEventData scroll;
  scroll.position = {200, 300};
  cell->OnPointerDown(scroll);
  // The scroll takes over after 0.2 seconds, and the 0.6 seconds that follow would complete the
  // hold if the release had not stopped it.
  Ticks(4, 0.05);
  scroll.position = {200, 380};
  cell->OnPointerUp(scroll);  // what the list's scroll sends the cell as it takes the gesture over
  Ticks(12, 0.05);
  EXPECT_FALSE(cell->IsDragable());
  EXPECT_FALSE(list.IsFloatingShown()) << "the scroll ended the hold";

  // This event has to live until the gesture is over: the cell writes the new drag target into it
  // when the hold completes, more than half a second after OnPointerDown has returned.
  lv::engine::ui::PointerEventData hold;
  hold.position = {200, 300};
  cell->OnPointerDown(hold);
  Ticks(6, 0.05);
  EXPECT_FALSE(list.IsFloatingShown()) << "not before half a second";
  // The copy is absent after 0.3 seconds and present after 0.6, which places the lift between the
  // two.
  Ticks(6, 0.05);
  EXPECT_TRUE(cell->IsDragable());
  ASSERT_TRUE(list.IsFloatingShown());
  // Handing the drag to the floating copy makes later pointer moves and the end of the drag go to
  // it rather than to the tile or the scrolling list.
  EXPECT_EQ(hold.pointerDrag.Get(), list.floatingCraftItem->gameObject()) << "the drag moves the copy";
  EXPECT_EQ(list.craftResourceButton->CraftItemData().ItemId, "mat00376__");
  EXPECT_FALSE(list.craftResourceButton->itemButton->interactable()) << "the copy takes no tap";
  // Dragged away and let go over a slot: the cell leaves the release to the copy.
  hold.position = {420, 120};
  // Releasing the tile does not hide the copy. The drop on the slot has to come before OnEndDrag,
  // because ending the drag clears what is being dragged, as the last check shows.
  cell->OnPointerUp(hold);
  EXPECT_TRUE(list.IsFloatingShown());
  panel->craftTablePanel.craftSlots[3].dropItemSlot->OnDrop(hold);
  list.floatingCraftItem->OnEndDrag(hold);
  EXPECT_FALSE(list.IsFloatingShown());
  // One unit came from the tap and one from the drop, so 6 - 2 = 4 remain listed.
  EXPECT_EQ(panel->SlotTableDataList(), (std::vector<std::string>{"mat00376__", "mat00376__"}));
  EXPECT_EQ(Listed(*panel, "mat00376__"), 4);
  // With the drag over, a drop lays nothing.
  panel->craftTablePanel.craftSlots[4].dropItemSlot->OnDrop(hold);
  EXPECT_EQ(panel->SlotTableDataList().size(), 2u);
}

// Beside its own press, a material's tile keeps the tile's hold: half a second asks for the
// material's item detail as it lifts the copy, while a quick tap asks for nothing.
TEST_F(CraftPanelTest, AHeldMaterialAlsoAsksForItsItemDetailWhileAQuickTapDoesNot) {
  // Records the requests for item details instead of showing them. It is created before the panel
  // opens, so it is in place for the first press.
  lv::test::RecordedNavigatorFeatures features;
  CraftPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  CraftResource& list = *panel->craftResourcePanel;
  for (int i = 0; i < 3; ++i) Tick();
  CraftResourceButton* cell = list.Cell("mat00376__");
  ASSERT_NE(cell, nullptr);
  // The press and the release as the event system hands them out: to every handler of the tile.
  auto press = [](lv::engine::GameObject* tile, lv::engine::ui::PointerEventData& event) {
    lv::engine::ui::ExecuteEvents::Execute<lv::engine::ui::IPointerDownHandler>(
        tile, [&event](lv::engine::ui::IPointerDownHandler& handler) { handler.OnPointerDown(event); });
  };
  auto release = [](lv::engine::GameObject* tile, lv::engine::ui::PointerEventData& event) {
    lv::engine::ui::ExecuteEvents::Execute<lv::engine::ui::IPointerUpHandler>(
        tile, [&event](lv::engine::ui::IPointerUpHandler& handler) { handler.OnPointerUp(event); });
  };
  lv::engine::ui::PointerEventData tap;
  tap.position = {200, 300};
  press(cell->gameObject(), tap);
  // Released after 0.2 seconds. The 0.6 seconds that follow give a hold that was not cancelled
  // time to show itself, either as a detail request or as the floating copy.
  Ticks(4, 0.05);
  release(cell->gameObject(), tap);
  Ticks(12, 0.05);
  EXPECT_TRUE(features.itemDetails.empty()) << "a quick tap asks for no detail";
  EXPECT_FALSE(list.IsFloatingShown());

  lv::engine::ui::PointerEventData hold;
  hold.position = {200, 300};
  press(cell->gameObject(), hold);
  Ticks(6, 0.05);
  EXPECT_TRUE(features.itemDetails.empty()) << "not before half a second";
  Ticks(6, 0.05);
  // One hold causes both effects: the detail is requested once and the copy is lifted. The last
  // check of the test makes sure that the release does not ask a second time.
  EXPECT_EQ(features.itemDetails, std::vector<std::string>{"mat00376__"});
  EXPECT_TRUE(list.IsFloatingShown()) << "the copy lifts all the same";
  release(cell->gameObject(), hold);
  // Nothing is dropped on a slot here; ending the drag alone has to hide the copy.
  list.floatingCraftItem->OnEndDrag(hold);
  EXPECT_FALSE(list.IsFloatingShown());
  EXPECT_EQ(features.itemDetails.size(), 1u);
}

// A material whose category cannot be traded is left out, while the tradable ones of the same
// subtype stay listed.
TEST_F(CraftPanelTest, AMaterialOfACategoryThatCannotBeTradedIsNotListed) {
  // Builds a second material category by copying "mat" and changing its id and its tradable flag.
  // The new item is likewise a copy of a listed material, so the flag is what keeps it off the
  // list.
  json::object categories = Server::SystemObject(server, "Static", "Categories");
  json::object bound = categories.at("mat").as_object();
  bound["categoryId"] = "mtb";
  bound["bag"].as_object()["tradable"] = false;
  categories["mtb"] = bound;
  Server::WriteSystemObject(server, "Static", "Categories", categories);
  json::object items = Server::SystemObject(server, "Static", "ItemPrototypes");
  json::object item = items.at("mat00376__").as_object();
  item["itemId"] = "mtb00001__";
  item["masterItemId"] = "mtb00001";
  item["masterItem"].as_object()["categoryId"] = "mtb";
  // Tier 4 keeps the item clear of the rule that hides materials below tier 3.
  item["masterItem"].as_object()["tier"] = 4;
  items["mtb00001__"] = item;
  Server::WriteSystemObject(server, "Static", "ItemPrototypes", items);
  GameDatabase::NewMasterdataLoaded = true;  // read the changed master data again
  const bool reloaded = Await(GameDatabase::Instance().LoadAllGameData());
  // The flag is static, so it is lowered before the ASSERT; a failed load would otherwise leave it
  // raised for later tests.
  GameDatabase::NewMasterdataLoaded = false;
  ASSERT_TRUE(reloaded);
  // Confirms that the copied category still counts as the material subtype, so the item is not
  // left out for belonging to another one.
  ASSERT_EQ(GameDatabase::Instance().ItemDataContainer().GetCategoryFromPrefix("mtb").subtype, ItemSubtype::material);
  Hold("mtb00001__", 3);
  CraftPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  CraftResource& list = *panel->craftResourcePanel;
  // Find searches the working copies, which include held items that are not displayed. ShownItems
  // and Tap work on the displayed list, so the same id is missing from one and refused by the
  // other.
  ASSERT_NE(list.Find("mtb00001__"), nullptr) << "held, of tier 4, among the working copies";
  std::vector<std::string> shown;
  for (const CraftItemButtonData& data : list.ShownItems()) shown.push_back(data.ItemId);
  EXPECT_EQ(shown, (std::vector<std::string>{"mat00376__", "mat00377__", "mat00378__"}));
  EXPECT_FALSE(list.Tap("mtb00001__"));
}

// The material list's order and its dead entries: a favourite first, then the first-items group
// by id; entries without units and without a running rent are dropped, two in a row as well.
TEST_F(CraftPanelTest, TheMaterialListPutsFavouritesFirstAndDropsEntriesWithoutUnits) {
  Hold("mat00378__", 3, json::object{{"isFavorite", true}});
  CraftPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  // Reads the shown ids anew at each call, so the same lambda serves before and after the record
  // changes.
  auto order = [panel] {
    std::vector<std::string> ids;
    for (const CraftItemButtonData& data : panel->craftResourcePanel->ShownItems()) ids.push_back(data.ItemId);
    return ids;
  };
  EXPECT_EQ(order(), (std::vector<std::string>{"mat00378__", "mat00376__", "mat00377__"}));
  const std::vector<std::string>& first = CraftItemPicker::setToFirstItem();
  // The group is two runs of ids: 376 to 392 are 17 entries, at indices 0 to 16, and 402 to 408
  // are 7 more, which makes 24. The checks below pin both ends and the gap between the runs.
  ASSERT_EQ(first.size(), 24u);
  EXPECT_EQ(first.front(), "mat00376__");
  EXPECT_EQ(first[16], "mat00392__");
  EXPECT_EQ(first[17], "mat00402__");
  EXPECT_EQ(first.back(), "mat00408__");
  // A null id stands for a missing entry, whose favourite flag is then ignored.
  struct Case {
    const char* x;
    bool xFavourite;
    const char* y;
    bool yFavourite;
    int order;  // -1: x first, 1: y first, 0: equal
    const char* why;
  };
  const Case cases[] = {
      {"mat00402__", false, "mat00100__", false, -1, "the group goes before a lower id outside it"},
      {"mat00100__", false, "mat00402__", false, 1, "and the other way round"},
      {"mat00999__", true, "mat00376__", false, -1, "a favourite before the group"},
      {"mat00392__", false, "mat00402__", false, -1, "the group in its numeric order"},
      {"mat00377__", true, "mat00376__", true, 1, "two favourites by the group and the id"},
      {"mat00100__", false, "mat00200__", false, -1, "others by id"},
      {nullptr, false, "mat00376__", false, 1, "a missing entry after a present one"},
      {"mat00100__", false, nullptr, true, -1, "a present entry before a missing one"},
      {nullptr, false, nullptr, false, 0, "two missing entries are equal"},
  };
  auto entry = [](const char* id, bool favourite) -> std::shared_ptr<ItemInstance> {
    if (id == nullptr) return nullptr;
    auto made = std::make_shared<ItemInstance>(id);
    made->isFavorite = favourite;
    return made;
  };
  const CraftItemPicker::CraftResourceComparer comparer;
  for (const Case& c : cases) {
    const int order = comparer.Compare(entry(c.x, c.xFavourite), entry(c.y, c.yFavourite));
    // A comparer promises a sign, not a particular number, so any positive result becomes 1 and
    // any negative one -1 before the comparison.
    EXPECT_EQ((order > 0) - (order < 0), c.order) << c.why;
  }

  Hold("mat00376__", 0);
  Hold("mat00377__", 0);
  // The two emptied materials stood next to each other in the list. A removal that steps past the
  // following entry after erasing one would leave the second behind.
  panel->craftResourcePanel->GetDataAndRefreshScroll();
  EXPECT_EQ(order(), std::vector<std::string>{"mat00378__"}) << "both entries without units are gone";
  // A rented entry still running stays, even without units.
  Hold("mat00377__", 0, json::object{{"rentEndAt", "2099-01-01T00:00:00+07:00"}});
  // The rent ends long after the virtual clock's 2026, so the entry still counts as running with 0
  // units.
  panel->craftResourcePanel->GetDataAndRefreshScroll();
  EXPECT_EQ(order(), (std::vector<std::string>{"mat00378__", "mat00377__"}));
}

// The list as the player sees it: the materials' tab with its one subtype tab, and a tile per
// material in the recycling grid with its name, amount and marks; a rented material without units
// counts its rent down in place of the amount.
TEST_F(CraftPanelTest, TheMaterialGridShowsATilePerMaterialUnderItsSubtypeTab) {
  Hold("mat00378__", 2, json::object{{"isFavorite", true}, {"isLocked", true}});
  // Two hours from the client's synced time, so the countdown begins at 02:00:00 whatever the
  // virtual clock says.
  const lv::DateTimeOffset rentEnd = TimeUtils::Now() + lv::TimeSpan::FromHours(2);
  Hold("mat00377__", 0, json::object{{"rentEndAt", rentEnd.ToIsoString()}});
  CraftPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  CraftResource& list = *panel->craftResourcePanel;
  ASSERT_EQ(list.MenuButtons().size(), 1u);
  EXPECT_EQ(list.CurrentCategoryData().category, ItemCategory::material);
  ASSERT_EQ(list.CurrentSubtypeButtonList().size(), 1u);
  EXPECT_EQ(list.CurrentSubtypeButtonList()[0]->CategoryData().subtype, ItemSubtype::material);
  for (int i = 0; i < 3; ++i) Tick();
  CraftResourceButton* marked = list.Cell("mat00378__");
  ASSERT_NE(marked, nullptr);
  EXPECT_EQ(marked->amountText->text(), "2");
  EXPECT_TRUE(marked->favoriteImage->activeSelf());
  EXPECT_TRUE(marked->lockImage->activeSelf());
  EXPECT_EQ(marked->textScroll.textUI->text(), LocalizationSystem::GetItemName("mat00378__"));
  CraftResourceButton* rented = list.Cell("mat00377__");
  ASSERT_NE(rented, nullptr);
  EXPECT_TRUE(rented->IsCountingDown());
  const std::string left = rented->amountText->text();
  // A few ticks pass between setting the rent and reading the label, so the countdown may already
  // have dropped into 01:59.
  EXPECT_TRUE(left == "02:00:00" || left.rfind("01:59:", 0) == 0) << left;
  EXPECT_FALSE(list.Cell("mat00277__")) << "a tier 1 material has no tile";

  // A tap on the plain tile: one unit laid, the tile shows one unit less in place.
  CraftResourceButton* plain = list.Cell("mat00376__");
  ASSERT_NE(plain, nullptr);
  plain->itemButton->onClick.Invoke();
  EXPECT_EQ(panel->SlotTableDataList(), std::vector<std::string>{"mat00376__"});
  // Fetched again after the tap, as the refreshed grid need not keep the material in the same
  // tile.
  plain = list.Cell("mat00376__");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->amountText->text(), "5");
}

TEST_F(CraftPanelTest, TheResultsListWhatTheTableMakesWithSilhouettesWindowsAndGenders) {
  // Three star crystals are held from the start for the wings further down; the lamp is made known
  // and the player's gender set so that both filters have something to act on.
  Hold("mat00378__", 3);
  Change([](json::object& info) {
    Server::ObjectMember(Server::ObjectMember(info, "avatar"), "info")["gender"] = 1;
    Server::ArrayMember(Server::ObjectMember(info, "activities"), "craftUnlocked").emplace_back("fid00001__");
  });
  CraftPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  // Pine resin twice and silver thread: the lamp (known) and the glasses' resin and thread.
  for (const char* id : {"mat00376__", "mat00376__", "mat00377__"}) ASSERT_TRUE(panel->craftResourcePanel->Tap(id));
  // Two resin and one thread are exactly what the lamp needs, so it is the single match.
  std::vector<std::string> shown = Results(*panel);
  ASSERT_EQ(shown.size(), 1u) << "the glasses need two threads";
  EXPECT_EQ(shown[0], "fid00001__:" + LocalizationSystem::GetItemName("fid00001__"));
  // A known recipe has its list icon in full colour, whereas the large picture stays black for it
  // as well; the craft test shows the picture being revealed by a success.
  EXPECT_EQ(panel->craftResultPanel.Slots()[0]->IconTint().r, 1.0f);
  ASSERT_NE(panel->CurrentSelectCraftData(), nullptr) << "the first result is selected";
  EXPECT_EQ(panel->CurrentSelectCraftData()->itemId, "fid00001__");
  EXPECT_TRUE(panel->craftResultPanel.IsPictureShown());
  EXPECT_EQ(panel->craftResultPanel.PictureTint().r, 0.0f) << "the picture is a silhouette";

  // Two more threads: the glasses, unknown, as a black "??????"; the straw hat is male, the beret female.
  for (const char* id : {"mat00377__", "mat00377__"}) ASSERT_TRUE(panel->craftResourcePanel->Tap(id));
  // The table now holds two resin and three threads. The lamp still matches, because extra threads
  // do no harm, and the two unknown recipes join it under hidden names.
  shown = Results(*panel);
  const std::vector<std::string> expected = {"fid00001__:" + LocalizationSystem::GetItemName("fid00001__"),
                                             "cgs00001__:??????", "cht10001__:??????"};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(panel->craftResultPanel.Slots()[1]->IconTint().r, 0.0f);

  // Star crystals: the wings in their window are listed, the wings of 2020 are not.
  panel->ResetCraftPanel();
  // Three crystals, two threads and one resin fill the six slots. These taps can succeed because
  // the reset before them gave the earlier units back to the list.
  for (const char* id : {"mat00378__", "mat00378__", "mat00378__", "mat00377__", "mat00377__", "mat00376__"}) {
    ASSERT_TRUE(panel->craftResourcePanel->Tap(id));
  }
  shown = Results(*panel);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "cwg00001__:??????"), shown.end());
  // Compares the start of the string, so the expired wings would be caught under their real name
  // as well as under the question marks.
  for (const std::string& entry : shown) EXPECT_FALSE(entry.starts_with("cwg00002__")) << "outside its window";

  // Stardust turns every listed rate to a green 100.00% at once.
  Fund("currency03", 50);
  // The open panel does not notice the funding by itself; UpdateData reads the wallet again. 50 is
  // just enough, since the next test finds 49 one short.
  panel->craftCurrencyController.UpdateData();
  ASSERT_TRUE(panel->craftCurrencyController.IsStarInteractable());
  panel->craftCurrencyController.starButton->onClick.Invoke();
  // Stardust adds a whole 1 to the rate, which is then capped, so each slot shows the same text
  // whatever its recipe's own rate is.
  for (const auto& slot : panel->craftResultPanel.Slots()) {
    EXPECT_EQ(slot->successRateText->text(), "100.00%");
    EXPECT_EQ(slot->successRateText->color().r, 0.0f);
  }
}

TEST_F(CraftPanelTest, TheBoostsFollowTheWallet) {
  // Each balance sits at an edge: 49 stardust is one short of its price, 250 candies exceed the
  // 100 that count, and 29 moon shards are one short of 30.
  Fund("currency03", 49);
  Fund("currency05", 250);
  Fund("currency04", 29);
  CraftPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  CraftCurrencyController& boosts = panel->craftCurrencyController;
  EXPECT_FALSE(boosts.IsStarInteractable()) << "one stardust short of " << Config::StardustCost();
  EXPECT_TRUE(boosts.IsCandyInteractable());
  EXPECT_FLOAT_EQ(boosts.CandyFill(), 1.0f);
  boosts.OnSelectCandy();
  EXPECT_FLOAT_EQ(boosts.Addition(), 100 * Config::RatePerCandy());
  // The request charges the same 100 candies that the shown addition is computed from, so the
  // player does not pay for candies that bring nothing.
  EXPECT_EQ(ConfirmCraft::MakeRequest("x", false, false, true).candyCost, 100);
  // The bench is tier 3: 3 x 10 moon shards, one short.
  boosts.SetMoonShard(3);
  EXPECT_EQ(boosts.MoonShardText(), "29/30");
  EXPECT_FALSE(boosts.IsMoonShardInteractable());
  Fund("currency04", 30);
  // Called again after the funding because the text and the button's state are worked out at this
  // call: tier 3 x 10 = 30 needed, 30 held.
  boosts.SetMoonShard(3);
  EXPECT_TRUE(boosts.IsMoonShardInteractable());
  boosts.OnToggleMoonShard();
  EXPECT_TRUE(panel->isUseMoonShard());
  // A tapped material withdraws protection.
  ASSERT_TRUE(panel->craftResourcePanel->Tap("mat00376__"));
  // Laying a material clears the choice and takes the need down to 0, which is why the text turns
  // from "30/30" into "30/0".
  EXPECT_FALSE(panel->isUseMoonShard());
  EXPECT_EQ(boosts.MoonShardText(), "30/0");
  Fund("currency05", 0);
  // The candy choice made earlier was still set. The refresh drops it, so a boost that can no
  // longer be paid for does not stay selected.
  boosts.UpdateData();
  EXPECT_FALSE(boosts.IsCandyInteractable());
  EXPECT_FALSE(boosts.IsUseCandy()) << "a refresh clears the choices";
}

TEST_F(CraftPanelTest, ACraftGoesToTheWorldAndThePanelResetsAfterItsOutcome) {
  // With a rate of 1.0 the world's draw cannot fail, so the test can expect a success.
  SetRate("fid00001__", 1.0);
  CraftPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  panel->confirmCraftButton->onClick.Invoke();
  EXPECT_FALSE(NavigatorState::IsPopupShowing()) << "nothing selected, nothing asked";
  for (const char* id : {"mat00376__", "mat00376__", "mat00377__"}) ASSERT_TRUE(panel->craftResourcePanel->Tap(id));
  ASSERT_NE(panel->CurrentSelectCraftData(), nullptr);
  panel->confirmCraftButton->onClick.Invoke();
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().tooltipType, TooltipType::CraftConfirm);
  // Confirming the popup starts the request. The clear overlay then stays up through the answer
  // and the banner, and its disappearance is what the tests use as the sign that the panel has
  // been reset.
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  EXPECT_TRUE(NavigatorState::IsClearOverlayShown());
  ASSERT_TRUE(TickUntilReal([panel] { return !panel->Outcomes().empty(); }));
  EXPECT_EQ(panel->Outcomes().back(), "success fid00001__");
  EXPECT_EQ(panel->craftResultPanel.PictureTint().r, 1.0f) << "the picture revealed";
  EXPECT_TRUE(NavigatorState::IsClearOverlayShown()) << "the banner still plays";
  // The table and list checks have to wait for this point, since the outcome is already recorded
  // while the banner is still playing.
  ASSERT_TRUE(TickUntilReal([] { return !NavigatorState::IsClearOverlayShown(); }));
  EXPECT_EQ(WorldOwned("fid00001__"), 1);
  // Two of the six resin were used: 6 - 2 = 4.
  EXPECT_EQ(WorldOwned("mat00376__"), 4);
  EXPECT_TRUE(panel->SlotTableDataList().empty()) << "the table is reset";
  EXPECT_EQ(Listed(*panel, "mat00376__"), 4) << "the list is read again";
  EXPECT_TRUE(PlayerData::Activities()->IsCraftUnlocked("fid00001__"));

  // A refused craft (the resources gone meanwhile) plays as a failure and gives the input back.
  for (const char* id : {"mat00376__", "mat00376__", "mat00377__"}) ASSERT_TRUE(panel->craftResourcePanel->Tap(id));
  // Writes the record directly instead of using Hold, which would also reload the client. The
  // panel has to go on believing that the thread is there, so that it is the world that refuses.
  Server::PlayerRecords records(server);
  json::object info = records.Read(session.UserId);
  Server::ObjectMember(info, "items")["mat00377__"] = json::object{{"amount", 0}};
  records.Write(session.UserId, info);
  panel->SendConfirmCraft();
  // Outcomes keeps the earlier success, so the second result shows as a size of 2.
  ASSERT_TRUE(TickUntilReal([panel] { return panel->Outcomes().size() == 2; }));
  EXPECT_EQ(panel->Outcomes().back(), "failure fid00001__");
  ASSERT_TRUE(TickUntilReal([] { return !NavigatorState::IsClearOverlayShown(); }));
  EXPECT_FALSE(panel->IsCrafting());
  // Still 4 as after the first craft: the refusal used up nothing, even though the panel plays it
  // as a failure.
  EXPECT_EQ(WorldOwned("mat00376__"), 4);
}

// A success sends the candy line particle and a failure the star ring's along their paths: each
// ends exactly on its path's last point, plays its hit particle there and hides.
TEST_F(CraftPanelTest, TheOutcomeSendsItsLineParticleAlongItsPath) {
  // Forces a success for the first half of the test; the rate is set to 0.0 later on to force a
  // failure.
  SetRate("fid00001__", 1.0);
  CraftPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->candyLine.linePaths.size(), 3u) << "the path's points read when the panel opened";
  for (const char* id : {"mat00376__", "mat00376__", "mat00377__"}) ASSERT_TRUE(panel->craftResourcePanel->Tap(id));
  panel->SendConfirmCraft();
  // The loop stops while the particle is under way. This state ends by itself, so the checks that
  // belong to it follow at once, before any further tick.
  ASSERT_TRUE(TickUntilReal([panel] { return panel->candyLine.isMoving; }));
  EXPECT_TRUE(panel->candyLine.lineParticle->activeSelf());
  EXPECT_FALSE(panel->starRingLine.isMoving);
  ASSERT_TRUE(TickUntilReal([panel] { return panel->candyLine.hitParticle->activeSelf(); }));
  EXPECT_FALSE(panel->candyLine.isMoving);
  EXPECT_FALSE(panel->candyLine.lineParticle->activeSelf());
  // Compared for equality and not nearness: the particle has to be placed on the end point, since
  // stepping along a path may stop short of it or pass it.
  EXPECT_EQ(panel->candyLine.lineParticle->transform()->position(), panel->candyLine.lineEndPos);
  // The second craft must wait for the reset, which empties the table. The four resin left over
  // are enough for another two.
  ASSERT_TRUE(TickUntilReal([] { return !NavigatorState::IsClearOverlayShown(); }));

  SetRate("fid00001__", 0.0);
  for (const char* id : {"mat00376__", "mat00376__", "mat00377__"}) ASSERT_TRUE(panel->craftResourcePanel->Tap(id));
  panel->SendConfirmCraft();
  ASSERT_TRUE(TickUntilReal([panel] { return panel->starRingLine.hitParticle->activeSelf(); }));
  EXPECT_FALSE(panel->starRingLine.lineParticle->activeSelf());
  EXPECT_EQ(panel->starRingLine.lineParticle->transform()->position(), panel->starRingLine.lineEndPos);
  ASSERT_TRUE(TickUntilReal([] { return !NavigatorState::IsClearOverlayShown(); }));
}

TEST_F(CraftPanelTest, ClosingThePanelCancelsAPendingOutcome) {
  SetRate("fid00001__", 1.0);
  CraftPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  for (const char* id : {"mat00376__", "mat00376__", "mat00377__"}) ASSERT_TRUE(panel->craftResourcePanel->Tap(id));
  panel->SendConfirmCraft();
  // Waits for the world's record and not for the panel's outcome, so the panel is closed as soon
  // as the craft is done in the world and its display steps are still to come.
  ASSERT_TRUE(TickUntilReal([this] { return WorldOwned("fid00001__") == 1; }));
  SceneNavigator::Instance()->Back();
  ASSERT_TRUE(TickUntilReal([] { return CraftPanel::Current() == nullptr; }));
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
  // Gives steps left over from the closed panel time to run. The panel pointer must not be used
  // after Back, so the check looks at the navigator's state.
  for (int i = 0; i < 300; ++i) Tick();
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown()) << "no later step ran";
}

}  // namespace
}  // namespace Lumaville::test

namespace Lumaville::test {
namespace {

// The craft book half of the panel: its tabs over every craftable item, the lock of unknown
// recipes, the confirm that fills the table, and its red dots across closes.
class CraftBookTest : public CraftPanelTest {
 protected:
  // Appends the ids as they come, without removing duplicates; the red dot test uses this to have
  // one recipe listed twice.
  void Learn(std::vector<std::string> itemIds) {
    Change([&](json::object& info) {
      json::array& known = Server::ArrayMember(Server::ObjectMember(info, "activities"), "craftUnlocked");
      for (const std::string& id : itemIds) known.emplace_back(id.c_str());
    });
  }
  void SetGender(int gender) {
    Change([gender](json::object& info) { Server::ObjectMember(Server::ObjectMember(info, "avatar"), "info")["gender"] = gender; });
  }
  // Presses the button only while the book is hidden, so it can be called whatever the panel is
  // showing. The pointer it returns belongs to this panel and ends with it.
  static CraftBookPanel* OpenBook(CraftPanel& panel) {
    if (!panel.IsBookShown()) panel.openCraftBookPanelButton->onClick.Invoke();
    return panel.craftBookPanel.Get();
  }
  // The book's tabs pressed as the player does: the item's category, then its subtype.
  static bool ShowSubtypeOf(CraftBookPanel& book, const std::string& itemId) {
    // An id without item data, a category without a tab and a subtype without a tab all give
    // false, so a caller's ASSERT covers the three.
    const std::shared_ptr<const RawItemData> raw = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId(itemId);
    if (!raw) return false;
    const CategoryData data = raw->CategoryData();
    MenuButton* tab = nullptr;
    for (const auto& [category, button] : book.MenuButtons()) {
      if (category == data.category) tab = button.Get();
    }
    if (tab == nullptr) return false;
    // The category has to be pressed first, because CurrentSubtypeButtonList holds the subtypes of
    // the category being shown.
    tab->button->onClick.Invoke();
    for (const auto& ref : book.CurrentSubtypeButtonList()) {
      SubtypeMenuButton* subtype = ref.Get();
      if (subtype != nullptr && subtype->CategoryData().subtype == data.subtype) {
        subtype->button->onClick.Invoke();
        return true;
      }
    }
    return false;
  }
  // The ids come from the book's data and not from its tiles, so recipes scrolled out of view are
  // included.
  static std::vector<std::string> Shown(const CraftBookPanel& book) {
    std::vector<std::string> ids;
    for (const UsableItemButtonDataPtr& cell : book.ShownItems()) ids.push_back(cell->ItemId);
    return ids;
  }
  // A missing tab and a tab without a dot object give false, the same as a hidden dot.
  static bool TabDot(const CraftBookPanel& book, ItemCategory category) {
    for (const auto& [c, button] : book.MenuButtons()) {
      if (c == category && button && button->notiPoint) return button->notiPoint->IsShown();
    }
    return false;
  }
  // Looks through the subtypes of the current category alone, so the right category has to be
  // shown before asking.
  static bool SubtypeDot(const CraftBookPanel& book, ItemSubtype subtype) {
    for (const auto& ref : book.CurrentSubtypeButtonList()) {
      if (ref && ref->CategoryData().subtype == subtype) return ref->IsNotiShown();
    }
    return false;
  }
  // Finds the tile that displays an item. The grid gets a few ticks to lay out first, and inactive
  // children are passed over because a recycling grid may keep them with old data. An item with no
  // tile at the moment gives null.
  Craft::CraftBook::CraftBookItemButton* Cell(CraftBookPanel& book, const std::string& itemId) {
    for (int i = 0; i < 3; ++i) Tick();
    lv::engine::Transform* content = book.startInfiniteLoop.loopScrollRect()->content()->transform();
    for (int i = 0; i < content->childCount(); ++i) {
      lv::engine::GameObject* cell = content->GetChild(i)->gameObject();
      auto* tile = cell->GetComponent<Craft::CraftBook::CraftBookItemButton>();
      if (cell->activeSelf() && tile && tile->ItemButtonData() && tile->ItemButtonData()->ItemId == itemId) return tile;
    }
    return nullptr;
  }
};

TEST_F(CraftBookTest, AKnownRecipeFillsTheTableAndAnUnknownOneShowsItsLock) {
  // The gender has to match the recipes looked up below, since the book leaves out items of the
  // other gender.
  SetGender(1);
  Learn({"fid00001__"});
  CraftPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  CraftBookPanel* book = OpenBook(*panel);
  ASSERT_NE(book, nullptr);
  EXPECT_TRUE(panel->IsBookShown());
  EXPECT_FALSE(panel->craftPanelObject->activeSelf()) << "the craft half is swapped out";
  ASSERT_TRUE(book->IsInitialized());
  // The book opens with a tab already chosen; without items front() below would be undefined,
  // hence the ASSERT.
  ASSERT_FALSE(book->ShownItems().empty()) << "the first tab's items show at once";
  EXPECT_EQ(book->craftItemInfo.ShownItemId(), book->ShownItems().front()->ItemId) << "its first item is selected";

  // An unknown recipe: the lock, no lines, nothing to confirm; its cell under "craft_lock".
  ASSERT_TRUE(ShowSubtypeOf(*book, "cgs00001__"));
  // Tap is preceded by showing the recipe's tab, so that the item is among those displayed.
  ASSERT_TRUE(book->Tap("cgs00001__"));
  EXPECT_TRUE(book->craftItemInfo.lockObject->activeSelf());
  EXPECT_TRUE(book->craftItemInfo.craftRecipeInfoNode.Lines().empty());
  EXPECT_FALSE(book->IsConfirmShown());
  Craft::CraftBook::CraftBookItemButton* locked = Cell(*book, "cgs00001__");
  ASSERT_NE(locked, nullptr);
  EXPECT_TRUE(locked->shopComponentUI->overlayObject->activeSelf());
  EXPECT_EQ(locked->shopComponentUI->requireItemText->text(), LocalizationSystem::GetText("craft_lock"));

  // A known recipe whose resources are held: its lines and the confirm, which fills the table.
  ASSERT_TRUE(ShowSubtypeOf(*book, "fid00001__"));
  ASSERT_TRUE(book->Tap("fid00001__"));
  EXPECT_FALSE(book->craftItemInfo.lockObject->activeSelf());
  ASSERT_EQ(book->craftItemInfo.craftRecipeInfoNode.Lines().size(), 2u);
  // Owned against needed: 6 resin are held and the lamp takes 2. Its second line is the single
  // thread.
  EXPECT_EQ(book->craftItemInfo.craftRecipeInfoNode.Lines()[0].Condition().amountText, "6/2");
  ASSERT_TRUE(book->IsConfirmShown());
  Craft::CraftBook::CraftBookItemButton* known = Cell(*book, "fid00001__");
  ASSERT_NE(known, nullptr);
  EXPECT_FALSE(known->shopComponentUI->overlayObject->activeSelf());
  // Confirming swaps back to the craft half and lays one slot per unit, in the order of the
  // recipe's needs. The units are taken off the list as if tapped, 6 - 2 = 4.
  book->confirmButton->onClick.Invoke();
  EXPECT_FALSE(panel->IsBookShown());
  EXPECT_TRUE(panel->craftPanelObject->activeSelf());
  const std::vector<std::string> table = {"mat00376__", "mat00376__", "mat00377__"};
  EXPECT_EQ(panel->SlotTableDataList(), table);
  EXPECT_EQ(Listed(*panel, "mat00376__"), 4);
  ASSERT_FALSE(panel->craftResultPanel.Slots().empty());
  EXPECT_EQ(panel->craftResultPanel.Slots()[0]->Data()->itemId, "fid00001__");

  // Once the resources no longer suffice the confirm stays hidden.
  Hold("mat00377__", 0);
  OpenBook(*panel);
  // The recipe is still known, so it is the missing thread (0 of 1) that keeps the confirm hidden.
  // The tap works the conditions out again from the current holdings.
  ASSERT_TRUE(book->Tap("fid00001__"));
  EXPECT_FALSE(book->IsConfirmShown());
}

// The book's own parts stand apart on the panel's canvas: the subtype column, the recipes' grid,
// the chosen recipe and its confirm button; its way back to the craft half stands where the book
// button stood, which is hidden while the book shows.
TEST_F(CraftBookTest, TheBooksPartsStandApartAndItsWayBackTakesTheBookButtonsPlace) {
  CraftPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  CraftBookPanel* book = OpenBook(*panel);
  ASSERT_NE(book, nullptr);
  // The edges are measured from the canvas's top left corner with y pointing up, so what lies on
  // the canvas has negative values: a part at y = -130 that is 400 high has its bottom at -530.
  struct Box {
    const char* name;
    float left, top, right, bottom;
  };
  // A part placed from the canvas's top left corner.
  const auto boxOf = [](const char* name, lv::engine::Component* part) {
    // Reads the anchored position as the part's top left corner. This is meaningful when the part
    // is anchored there, which the check on anchorMin guards.
    auto* rect = part->GetComponent<lv::engine::RectTransform>();
    EXPECT_EQ(rect->anchorMin(), (lv::engine::Vector2{0, 1})) << name;
    const lv::engine::Vector2 at = rect->anchoredPosition();
    const lv::engine::Vector2 size = rect->sizeDelta();
    return Box{name, at.x, at.y, at.x + size.x, at.y - size.y};
  };
  const Box boxes[] = {
      boxOf("subtypes", book->subtypeButtonScrollRect.Get()),
      boxOf("grid", book->loopScrollRect.Get()),
      boxOf("recipe", book->craftItemInfo.itemName->transform()->parent()),
  };
  // Kept out of the array on purpose: the button lies inside the recipe's area, so the overlap
  // check would reject it.
  Box confirm = boxOf("confirm", book->confirmButton.Get());
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.name);
    EXPECT_GE(box.left, 0);
    EXPECT_LE(box.right, 1920);
    EXPECT_LE(box.top, -130) << "under the panel's title and buttons";
    EXPECT_GE(box.bottom, -1080);
    EXPECT_GT(box.right - box.left, 100);
    EXPECT_GT(box.top - box.bottom, 400);
    for (const Box& other : boxes) {
      if (&other == &box) continue;
      // Two boxes are apart when one ends before the other begins in either direction; edges that
      // touch count as apart. For the vertical case a bottom at or above the other's top means
      // higher up, since y points up.
      const bool apart =
          box.right <= other.left || other.right <= box.left || box.bottom >= other.top || other.bottom >= box.top;
      EXPECT_TRUE(apart) << "overlaps " << other.name;
    }
  }
  const Box& recipe = boxes[2];
  EXPECT_TRUE(confirm.left >= recipe.left && confirm.right <= recipe.right && confirm.bottom >= recipe.bottom)
      << "the confirm button at the chosen recipe's foot";

  // Compared while the book is shown: the book button is hidden then, but its place and size can
  // still be read.
  auto* back = book->closeButton->GetComponent<lv::engine::RectTransform>();
  auto* bookButton = panel->openCraftBookPanelButton->GetComponent<lv::engine::RectTransform>();
  EXPECT_EQ(back->anchoredPosition(), bookButton->anchoredPosition());
  EXPECT_EQ(back->sizeDelta(), bookButton->sizeDelta());
  EXPECT_FALSE(panel->openCraftBookPanelButton->gameObject()->activeSelf());
  book->closeButton->onClick.Invoke();
  EXPECT_FALSE(panel->IsBookShown());
  EXPECT_TRUE(panel->openCraftBookPanelButton->gameObject()->activeSelf());
}

// The book's popup, wider than the navigator's canvas less 30 units, is scaled down to fit it.
// The category tabs show which one is chosen, before a switch and after each: the chosen tab is
// the brightest of the row and every tab's label reads on its own colour.
TEST_F(CraftBookTest, TheChosenCategoryTabIsTheBrightestAndEveryLabelReadsOnItsTab) {
  // The content's colour of a tab not chosen.
  InGameColor::InGameColorData colours;
  // This green has a brightness of about 0.3 x 0.52 + 0.59 + 0.11 x 0.43 = 0.79, while white has
  // 1.0. A white chosen tab therefore clears the margin of 0.1 used below.
  colours.uiColor.Active = lv::engine::Color(0x84 / 255.0f, 1, 0x6E / 255.0f, 1);
  InGameColor::InGameColorConst::SetInGameColorData(colours);
  CraftPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  CraftBookPanel* book = OpenBook(*panel);
  ASSERT_NE(book, nullptr);
  ASSERT_GE(book->MenuButtons().size(), 2u) << "the content's recipes fall in two categories or more";
  const auto lum = [](lv::engine::Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
  // Checks the whole row for one chosen category. An ASSERT in here leaves the lambda and not the
  // test, so the checks after other switches still run.
  const auto check = [&](ItemCategory chosen, const char* when) {
    SCOPED_TRACE(when);
    // -1 lies below any real brightness. If no visible tab belongs to the chosen category, this
    // value stays and the last comparison fails.
    float chosenLum = -1;
    float brightestOther = -1;
    for (const auto& [category, ref] : book->MenuButtons()) {
      MenuButton* tab = ref.Get();
      ASSERT_NE(tab, nullptr);
      // Hidden tabs are skipped, as the player cannot compare their colours.
      if (!tab->gameObject()->activeSelf()) continue;
      const float face = lum(tab->buttonImage->color());
      const float ink = lum(tab->menuText->color());
      EXPECT_GT(std::abs(face - ink), 0.45f) << lv::EnumName(category) << ": its label is lost on its colour";
      EXPECT_EQ(tab->IsSelected(), category == chosen) << lv::EnumName(category);
      if (category == chosen) {
        chosenLum = face;
      } else {
        brightestOther = std::max(brightestOther, face);
      }
    }
    EXPECT_GT(chosenLum, brightestOther + 0.1f) << "the chosen tab stands out";
  };
  check(book->CurrentCategoryData().category, "as the book opens");
  // Returns to the first category at the end, which shows that a tab left earlier can be chosen
  // again and that the other one gives its brightness up.
  for (const char* id : {"fid00001__", "cgs00001__", "fid00001__"}) {
    ASSERT_TRUE(ShowSubtypeOf(*book, id));
    check(GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId(id)->CategoryData().category, id);
  }
  // Puts the shared colours back for the tests that follow.
  InGameColor::InGameColorConst::ResetForTests();
}

TEST_F(CraftBookTest, TheBookPopupIsScaledDownToFitTheCanvas) {
  CraftPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  CraftBookPanel* book = panel->craftBookPanel.Get();
  ASSERT_NE(book, nullptr);
  ASSERT_NE(book->popup, nullptr);
  lv::engine::RectTransform* content = SceneNavigator::Instance()->GetNavigatorCanvas()->Content();
  ASSERT_NE(content, nullptr);
  const lv::engine::Rect border = content->rect();
  // With both anchors at one point, sizeDelta is the popup's real size; with spread anchors it
  // would be added to the parent's size.
  book->popup->SetAnchorMin({0.5f, 0.5f});
  book->popup->SetAnchorMax({0.5f, 0.5f});
  // Too wide by 400 units but only half as high as the canvas, so the width alone decides the
  // scale.
  book->popup->SetSizeDelta({border.width + 400, border.height / 2});
  // Init is called again by hand, because it has to measure the size that was just set.
  book->Init([] {}, nullptr);
  // The scale that makes the popup as wide as the canvas less the padding. For a canvas of 1920
  // and a padding of 30 it would be 1890 / 2320, about 0.81. Both axes get the same value, so the
  // popup keeps its proportions.
  const float expected = (border.width - CraftBookPanel::kPopupPadding) / (border.width + 400);
  EXPECT_NEAR(book->popup->localScale().x, expected, 1e-4f);
  EXPECT_NEAR(book->popup->localScale().y, expected, 1e-4f);
}

TEST_F(CraftBookTest, APlayerSeesTheirOwnGenderADeveloperEveryItemAndAShownSubtypeIsNotRebuilt) {
  SetGender(1);
  CraftPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  CraftBookPanel* book = OpenBook(*panel);
  ASSERT_TRUE(ShowSubtypeOf(*book, "cht10001__"));
  std::vector<std::string> hats = Shown(*book);
  EXPECT_NE(std::find(hats.begin(), hats.end(), "cht10001__"), hats.end());
  EXPECT_EQ(std::find(hats.begin(), hats.end(), "cht20002_ff6699_"), hats.end()) << "the other gender's hat";

  // The tab shown again: the grid is not filled anew; a refresh fills it.
  const int fills = book->FillCount();
  ASSERT_TRUE(ShowSubtypeOf(*book, "cht10001__"));
  EXPECT_EQ(book->FillCount(), fills);
  book->RefreshShowItem();
  EXPECT_EQ(book->FillCount(), fills + 1);

  // An id without a master item is logged and left out.
  std::vector<std::string> lines;
  // The listener writes into a local vector by reference, so it has to be removed before that
  // vector goes out of scope.
  const std::uint64_t listener = lv::engine::Debug::AddListener(
      [&lines](lv::engine::LogType, const std::string& line) { lines.push_back(line); });
  // One unknown id must not stop the others: it is logged, and the hat next to it still gets its
  // tabs and its tile.
  book->GenerateCategoryAndSubTypeButton({"zzz00001__", "cht10001__"}, false);
  lv::engine::Debug::RemoveListener(listener);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Not found zzz00001__ in masterdata!!! Please check back with devs."), lines.end());
  EXPECT_EQ(Shown(*book), std::vector<std::string>{"cht10001__"});

  panel->openCraftBookPanelButton->onClick.Invoke();
  SceneNavigator::Instance()->Back();
  ASSERT_TRUE(TickUntilReal([] { return CraftPanel::Current() == nullptr; }));
  // Changed while no panel is open, so that the next one is built with the developer's rights. The
  // old panel and book pointers are dead by now and both are assigned again.
  Change([](json::object& info) { info["isGameMaster"] = true; });
  panel = Open();
  ASSERT_NE(panel, nullptr);
  book = OpenBook(*panel);
  ASSERT_TRUE(ShowSubtypeOf(*book, "cht10001__"));
  hats = Shown(*book);
  EXPECT_NE(std::find(hats.begin(), hats.end(), "cht20002_ff6699_"), hats.end()) << "a developer sees both genders";
}

TEST_F(CraftBookTest, LearnedRecipesCarryDotsUntilTheBookIsClosedWithItsCloseButton) {
  // The lamp is listed twice to check that a duplicate in the record leads to a single entry in
  // the dots' data.
  Learn({"fid00001__", "cgs00001__", "fid00001__"});
  CraftPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  CraftBookPanel* book = OpenBook(*panel);
  // Refers to the book's own map, so it may be used only as long as this panel is open.
  const CraftBookPanel::NotiItems& dots = book->notiPointDataDict;
  ASSERT_EQ(dots.count(ItemCategory::furniture), 1u);
  ASSERT_EQ(dots.count(ItemCategory::avatar), 1u);
  EXPECT_TRUE(TabDot(*book, ItemCategory::furniture));
  EXPECT_TRUE(TabDot(*book, ItemCategory::avatar));
  ASSERT_TRUE(ShowSubtypeOf(*book, "fid00001__"));
  const ItemSubtype lamp = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId("fid00001__")->CategoryData().subtype;
  EXPECT_TRUE(SubtypeDot(*book, lamp));
  ASSERT_EQ(book->selectedNotiItemIds.count(lamp), 1u);
  EXPECT_EQ(book->selectedNotiItemIds.at(lamp), std::vector<std::string>{"fid00001__"}) << "a known id once";
  // Checks both directions: the learned recipe is marked, and no other item of the same subtype
  // is.
  for (const UsableItemButtonDataPtr& cell : book->ShownItems()) EXPECT_EQ(cell->IsNoti, cell->ItemId == "fid00001__");

  // Leaving through the confirm saves nothing; the later close saves what both showed.
  ASSERT_TRUE(book->Tap("fid00001__"));
  book->confirmButton->onClick.Invoke();
  // Nothing is saved yet, although the lamp's subtype has been on screen.
  EXPECT_TRUE(NotiPointController::Instance().Data().GetNotiSaveData(NotiCategory::craft).empty());
  // Clears the recipe that the confirm laid on the table before the book is opened again.
  panel->ClearCraftSlot();
  OpenBook(*panel);
  EXPECT_TRUE(TabDot(*book, ItemCategory::furniture)) << "the dots stay while the panel is open";
  book->closeButton->onClick.Invoke();
  EXPECT_FALSE(panel->IsBookShown());
  // Only the lamp is saved as seen. The glasses' subtype was not shown, although its category had
  // a dot as well, so a notification remains.
  EXPECT_EQ(NotiPointController::Instance().Data().GetNotiSaveData(NotiCategory::craft), std::vector<std::string>{"fid00001__"});
  EXPECT_TRUE(NotiPointController::Instance().HasNotificationNow(NotiCategory::craft)) << "the glasses are still unseen";

  // A new panel: only the glasses are new; shown and closed, nothing is new any more.
  SceneNavigator::Instance()->Back();
  ASSERT_TRUE(TickUntilReal([] { return CraftPanel::Current() == nullptr; }));
  panel = Open();
  ASSERT_NE(panel, nullptr);
  book = OpenBook(*panel);
  // The saved lamp is left out when the new panel collects its dots, so its category has no entry
  // at all rather than an empty one.
  EXPECT_EQ(book->notiPointDataDict.count(ItemCategory::furniture), 0u);
  EXPECT_FALSE(TabDot(*book, ItemCategory::furniture));
  ASSERT_TRUE(ShowSubtypeOf(*book, "cgs00001__"));
  book->closeButton->onClick.Invoke();
  // The second close adds to the saved ids and does not replace them: the lamp from the first
  // panel stays in front of the glasses.
  const std::vector<std::string> seen = {"fid00001__", "cgs00001__"};
  EXPECT_EQ(NotiPointController::Instance().Data().GetNotiSaveData(NotiCategory::craft), seen);
  EXPECT_FALSE(NotiPointController::Instance().HasNotificationNow(NotiCategory::craft));
}

}  // namespace
}  // namespace Lumaville::test
