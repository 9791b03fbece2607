// The bag against the embedded world on a virtual clock: it opens on the lowest category or the
// one asked for, sells through the slider at the price with the sell bonus and drops a sold-out
// item, offers the use and sell buttons by the item's kind and marks, eats food (the stack warning
// first when its skill runs), opens a gift box at once, toggles the marks through the world, keeps
// the worn item unsellable across a sort switch, and offers capacity up to its limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "support/game/screen_layout_check.hpp"
#include "driver/script_bag_actions.hpp"
#include "avatar/avatar_templates.hpp"
#include "avatar/ui/avatar_icon_manager.hpp"
#include "core/config.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "inventory/bag_panel.hpp"
#include "inventory/item_detail.hpp"
#include "localization/localization_system.hpp"
#include "ui/items/usable_item_button.hpp"
#include "ui/widgets/menu_button.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "player/player_data.hpp"
#include "player/player_data_updater.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "server/player_records.hpp"
#include "tests/app/settings/client_world_fixture.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/value_popups.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"
#include "work/career.hpp"
#include "work/effect_manager.hpp"
#include "work/skill_and_effect.hpp"

namespace Lumaville::test {
namespace {

namespace json = boost::json;

// 2026-12-27 12:00:00 +07:00.
constexpr std::int64_t kNoon = 1'798'347'600;

// The bonus part is cut to a whole number before it is added: 100 at 0.155 gives 15.5, so 15 and a
// price of 115, while 19 at 0.5 gives 9.5, so 9 and 28. A bonus worth less than one, as in 7 at
// 0.1, adds nothing.
TEST(SellPrice, TheBonusIsAFractionOfThePriceCutTowardZero) {
  struct Case {
    std::int64_t amount;
    float bonus;
    std::int64_t price;
  };
  const Case cases[] = {{100, 0.155f, 115}, {100, 0.0f, 100}, {120, 0.1f, 132}, {7, 0.1f, 7}, {0, 0.5f, 0}, {19, 0.5f, 28}};
  for (const Case& c : cases) {
    EXPECT_EQ(BaseItemInfo::SellPriceWithBonus(c.amount, c.bonus), c.price) << c.amount << " with " << c.bonus;
  }
}

// Each test runs the client's bag against a server inside the same process. The client side lives
// in statics (PlayerData, PlayerHub, EffectManager), the world side in the server's records, and
// the helpers below either write the records and reload the client from them or read the records
// straight. A test therefore checks both sides when it wants to prove that a change reached the
// world and came back.
class BagPanelTest : public ClientWorldFixture {
 protected:
  BagPanelTest() {
    // The server's time is noon plus the whole seconds the loop has run, so times the tests write
    // relative to kNoon, such as a skill's end or a rent's end, lie in the future or the past as
    // the test intends, whatever the machine's date. It is set before the sync below, which has to
    // take over this time and not another.
    server.SetClock([this] { return kNoon + static_cast<std::int64_t>(loop_.RealtimeSinceStartupAsDouble()); });
    Await(NetworkService::SyncServerTime());
    // The storage hooks are in place before the game data is loaded. A failed load is reported
    // here, as Select and the prices lean on that data.
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    EXPECT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    RegisterNavigatorCanvasTemplate();  // the slide popups and the alert
    SceneNavigator::InstallHooks();
    BagPanel::RegisterTemplate();
    PlayerData::IsInitialized = true;
    Data::PlayerDataUpdater::SetWorkHooks(WorkPlayerHooks());
    // Two foods, a plank and two consumables beside what a new player holds.
    Change([](json::object& info) {
      json::object& items = Server::ObjectMember(info, "items");
      for (const auto& [itemId, amount] : {std::pair<const char*, std::int64_t>{"ccf00001__", 3}, {"ccf00002__", 2},
                                           {"mat00001__", 5}, {"con00002__", 1}, {"con00004__", 1}}) {
        items[itemId] = json::object{{"amount", amount}};
      }
    });
  }
  // What the constructor installed and what a test changed is static and would outlive the fixture
  // object, so it is put back by hand here. The base class closes last, after the client's own
  // state has been let go.
  void TearDown() override {
    SceneNavigator::ResetForTests();
    NavigatorState::ResetForTests();
    EffectManager::Instance().ResetForTests();
    Data::PlayerDataUpdater::SetWorkHooks({});
    LocalSkillAndEffect::ResetForTests();
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    PlayerHub::InitWallet(std::string_view("{}"));
    ClientWorldFixture::TearDown();
  }
  // Copies the world's record and wallet into the client's statics. A write to the records stays
  // unseen by the bag until this has run. The effects are refreshed last, so that they are worked
  // out from the player data just loaded.
  void LoadPlayer() {
    Server::PlayerRecords records(server);
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(json::serialize(records.Read(session.UserId))));
    PlayerHub::InitWallet(server.AdminGetAccount(session.UserId)->Wallet);
    EffectManager::Instance().Refresh();
  }
  // Reads the whole record, lets the caller edit that copy, and writes it back whole before
  // reloading the client. Because the write replaces the record, the callback should make its
  // edits in the object it is given and not through another write to the same player, which would
  // be overwritten.
  void Change(const std::function<void(json::object&)>& change) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    change(info);
    records.Write(session.UserId, info);
    LoadPlayer();
  }
  // Replaces the item's whole entry, so marks and an amount set earlier are gone: holding
  // ccf00001__ at 2500 leaves 2500, not the 3 of the constructor plus 2500. Marks to keep, such as
  // isLocked, come in through extra; the amount is written after them and wins over one given
  // there.
  void Hold(const std::string& itemId, std::int64_t amount, json::object extra = {}) {
    Change([&](json::object& info) {
      extra["amount"] = amount;
      Server::ObjectMember(info, "items")[itemId] = std::move(extra);
    });
  }
  // Writes the skill as already running from kNoon to kNoon plus the seconds, so 3600 ends it at
  // 13:00 on the server's clock. A running skill of the same id is replaced, and the reload in
  // Change makes the client count its effect.
  void Run(const std::string& skillId, std::int64_t seconds) {
    Change([&](json::object& info) {
      Server::ObjectMember(Server::ObjectMember(info, "activities"), "activeSkills")[skillId] =
          json::object{{"skillId", skillId}, {"effectStartAt", Server::IsoTime(kNoon)}, {"effectEndAt", Server::IsoTime(kNoon + seconds)}};
    });
  }
  // Reads the amount from the server's record and not from the client's inventory. An item with no
  // entry and one with an amount of zero both give 0, so a sold-out item reads the same whichever
  // way the server stores it.
  std::int64_t WorldOwned(const std::string& itemId) {
    const json::object info = Server::PlayerRecords(server).Read(session.UserId);
    const json::value* item = info.at("items").as_object().if_contains(itemId);
    return item ? Server::IntMember(item->as_object(), "amount") : 0;
  }
  std::int64_t Mint() { return Server::IntMember(Server::PlayerRecords(server).Wallet(session.UserId), "currency01"); }

  // Waits on the panel itself, because going to the node does not promise that it is there at
  // once. The wait is an EXPECT, since gtest's ASSERT macros cannot be used in a function that
  // returns a value; after a failed wait the result is null, so callers check it before using it.
  BagPanel* Open(OpenNodeParameters parameters = {}) {
    SceneNavigator::Instance()->GoTo(Node::Bag, std::move(parameters));
    EXPECT_TRUE(TickUntilReal([] { return BagPanel::Current() != nullptr; }));
    return BagPanel::Current();
  }
  // Shows the item's subtype and selects it, as a tap on its tile does.
  static bool Select(BagPanel& bag, const std::string& itemId) {
    // False means that the player does not hold the item, that it has no entry in the game data,
    // or that the grid did not list it. Tests assert the result, since a click after a failed
    // selection would act on whatever was selected before.
    const std::shared_ptr<ItemInstance> owned = PlayerData::Inventory.GetItemInstanceById(itemId);
    if (!owned || !owned->RawItemData()) return false;
    const CategoryData& category = owned->RawItemData()->CategoryData();
    // The category's tab is opened first and the subtype shown after it, so that the subtype asked
    // for is the one left on the grid. A category without a tab goes straight to the subtype.
    if (MenuButton* tab = ItemMenuParts::FindTab(bag.MenuButtons(), category.category)) bag.ShowSubtypeMenuByMenuButton(tab);
    bag.isUpdateData = true;
    bag.ShowItemBySubtype(category, true);
    for (const UsableItemButtonDataPtr& data : bag.ShownItems()) {
      if (data && data->ItemId == itemId) {
        // Calls the same callback a tile calls and returns at once, so the loop does not go on
        // over the list after the selection has had its effects.
        data->OnSelect(data);
        return true;
      }
    }
    return false;
  }
  // Null stands both for no canvas and for a popup that exists but is hidden, so comparing with
  // null is the way to say that no slider is asking for an amount.
  static UISlideValuePopup* Slider() {
    NavigatorCanvas* canvas = SceneNavigator::Instance()->GetNavigatorCanvas();
    UISlideValuePopup* popup = canvas ? canvas->slideValuePopup.get() : nullptr;
    return popup && popup->IsShowing() ? popup : nullptr;
  }
  // Sets the slider to the amount and confirms it.
  static bool Slide(std::int32_t amount) {
    UISlideValuePopup* slider = Slider();
    if (slider == nullptr) return false;
    // The slider takes a difference, not a value: at 1, a request for 5 adds 4. The slider keeps
    // its own bounds, so a request above them is confirmed at the bound, and the function still
    // returns true. It is false only when no slider is showing.
    slider->AddValueAmount(amount - slider->Amount());
    slider->OnConfirm();
    return true;
  }
  // Both overlays being gone stands for the end of a request. It holds at once when neither is up,
  // so it follows an action that raises an overlay as it starts, and a test that waits for
  // something else, such as a popup, waits for that directly.
  bool Settled() {
    return TickUntilReal([] { return !NavigatorState::IsClearOverlayShown() && !NavigatorState::IsAlphaOverlayShown(); });
  }
  // Keeps the order of the grid, so front() is the item shown first and a comparison of two lists
  // also compares their order.
  static std::vector<std::string> Ids(const BagPanel& bag) {
    std::vector<std::string> ids;
    for (const auto& data : bag.ShownItems()) ids.push_back(data->ItemId);
    return ids;
  }
  // The whole text has to match, so the caller builds the notice from the same localized format
  // that the client uses.
  static bool Noticed(const std::string& text) {
    for (const NavigatorNotice& notice : NavigatorState::Notices()) {
      if (notice.text == text) return true;
    }
    return false;
  }
};

// The bag covers the screen: the HUD shows neither through it nor beside it.
TEST_F(BagPanelTest, CoversTheScreenWithEverythingItShowsOnItsSheet) {
  BagPanel* bag = Open();
  ASSERT_NE(bag, nullptr);
  ASSERT_TRUE(Settled());
  Ticks(10);
  const std::vector<std::string> faults = CoverFaults(bag->gameObject(), 0);
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
  // One sheet: a second would be drawn, and take the taps, for nothing.
  int sheets = 0;
  lv::engine::Transform* root = bag->transform();
  // Counts the panel's direct children by name; an object called Sheet deeper in the tree does not
  // enter the sum.
  for (int i = 0; i < root->childCount(); ++i) sheets += root->GetChild(i)->gameObject()->name() == "Sheet" ? 1 : 0;
  EXPECT_EQ(sheets, 1);
  // Its name stands at its top left, above its tabs.
  lv::engine::Transform* title = root->Find("Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->gameObject()->GetComponent<lv::engine::ui::Text>()->text(),
            LocalizationSystem::GetText("bag_opened"));
}

TEST_F(BagPanelTest, OpensOnTheLowestCategoryOrTheOneAskedFor) {
  struct Case {
    OpenNodeParameters parameters;
    ItemCategory shown;
    const char* why;
  };
  // The parameter is a std::any, and its held type decides: the string "material" is not an
  // ItemCategory, so it is passed over and the bag opens as if nothing had been asked, on avatar.
  const Case cases[] = {{{}, ItemCategory::avatar, "no parameter"},
                        {{std::any(ItemCategory::material)}, ItemCategory::material, "the material category"},
                        {{std::any(std::string("material"))}, ItemCategory::avatar, "a parameter of another type"}};
  for (const Case& c : cases) {
    BagPanel* bag = Open(c.parameters);
    ASSERT_NE(bag, nullptr) << c.why;
    EXPECT_EQ(bag->CurrentCategoryData().category, c.shown) << c.why;
    ASSERT_FALSE(bag->MenuButtons().empty()) << c.why;
    EXPECT_EQ(bag->MenuButtons().front().first, ItemCategory::avatar) << "the tabs in category order";
    SceneNavigator::Instance()->Back();
    // The old panel has to be gone before the next case, since Open waits for just any current
    // panel and would otherwise return this one, still on the previous category.
    ASSERT_TRUE(TickUntilReal([] { return BagPanel::Current() == nullptr; })) << c.why;
  }
}

TEST_F(BagPanelTest, ASaleThroughTheSliderPaysTheWorldsPriceAndDropsASoldOutItem) {
  // The skill is written before the bag opens, so the price shown on selection already has the
  // bonus in it.
  Run("skill0100", 3600);  // a tenth more for a sale
  Hold("con00001__", 2);
  BagPanel* bag = Open({std::any(ItemCategory::consume)});
  ASSERT_NE(bag, nullptr);
  ASSERT_TRUE(Select(*bag, "con00001__"));
  ASSERT_NE(bag->bagItemInfo.priceText, nullptr);
  EXPECT_EQ(bag->bagItemInfo.priceText->text(), "11") << "10 and a tenth of it";
  EXPECT_EQ(bag->SellButtonState(), "sell");
  // The counter holds the number of item entries in the category, not the sum of their amounts:
  // two of con00001__ count once. The 100 is the capacity without a bonus.
  EXPECT_EQ(bag->bagCapacity.amountItemText->text(),
            std::to_string(PlayerData::Inventory.GetItemInstanceListByItemCategory(ItemCategory::consume).size()) + "/100")
      << "the counter counts the whole category";
  // Read after the setup and before the first sale, so the two sums below contain nothing but what
  // the sales pay: 11 after the first and 22 after the second.
  const std::int64_t mint = Mint();

  bag->confirmButton->onClick.Invoke();
  ASSERT_TRUE(Slide(1));
  ASSERT_TRUE(Settled());
  EXPECT_EQ(WorldOwned("con00001__"), 1);
  EXPECT_EQ(Mint(), mint + 11);
  EXPECT_EQ(PlayerData::Inventory.GetItemAmount("con00001__"), 1);

  bag->confirmButton->onClick.Invoke();
  // One is left after the first sale, so the request for 5 is held at 1. The wallet proves it: 22
  // in all, where five sold at 11 each would have brought it to 66.
  ASSERT_TRUE(Slide(5)) << "the slider holds at most what is owned";
  ASSERT_TRUE(Settled());
  EXPECT_EQ(WorldOwned("con00001__"), 0);
  EXPECT_EQ(Mint(), mint + 22);
  const std::vector<std::string> left = Ids(*bag);
  EXPECT_EQ(std::find(left.begin(), left.end(), "con00001__"), left.end()) << "the sold-out item leaves the grid";
  EXPECT_NE(bag->bagItemInfo.ShownItemId(), "con00001__");
}

TEST_F(BagPanelTest, TheLastItemOfASubtypeSoldLeavesTheNoItemPicture) {
  BagPanel* bag = Open({std::any(ItemCategory::consume)});
  ASSERT_NE(bag, nullptr);
  // The food subtype holds the two foods; both are sold in full.
  for (const char* food : {"ccf00002__", "ccf00001__"}) {
    // The amount is taken from the world before the sale, so the slider is asked for exactly what
    // is held and the entry ends at 0 without a number fixed in the test.
    const std::int64_t held = WorldOwned(food);
    ASSERT_GT(held, 0) << food;
    ASSERT_TRUE(Select(*bag, food)) << food;
    bag->confirmButton->onClick.Invoke();
    ASSERT_TRUE(Slide(static_cast<std::int32_t>(held))) << food;
    ASSERT_TRUE(Settled()) << food;
    EXPECT_EQ(WorldOwned(food), 0) << food;
  }
  // The bag stays on the emptied subtype and does not move to one that still has items; the
  // no-item picture would not be seen otherwise.
  EXPECT_EQ(bag->CurrentCategoryData().subtype, ItemSubtype::food);
  EXPECT_TRUE(bag->ShownItems().empty());
  ASSERT_NE(bag->noItemImage, nullptr);
  EXPECT_TRUE(bag->noItemImage->enabled());
  // Under the picture, the words that tell the bag holds none of these.
  const auto* words = bag->noItemImage->GetComponentInChildren<lv::engine::ui::Text>();
  ASSERT_NE(words, nullptr);
  EXPECT_TRUE(words->gameObject()->activeInHierarchy());
  EXPECT_EQ(words->text(), LocalizationSystem::GetText("bag_no_item"));
  // With nothing selected there is nothing to sell, so the button is hidden altogether, unlike for
  // a locked item, where it stays and explains itself.
  EXPECT_FALSE(bag->confirmButton->gameObject()->activeSelf());
  EXPECT_TRUE(bag->bagItemInfo.ShownItemId().empty());
  // The information block says that nothing is selected, with no price's currency beside it.
  EXPECT_EQ(bag->bagItemInfo.itemName->text(), LocalizationSystem::GetText("no_item_select"));
  ASSERT_NE(bag->bagItemInfo.currencyIcon, nullptr);
  EXPECT_FALSE(bag->bagItemInfo.currencyIcon->gameObject()->activeSelf());
}

TEST_F(BagPanelTest, TheUseAndSellButtonsFollowTheItemsKindAndMarks) {
  // These entries take the place of the constructor's, so ccf00002__ is now a single locked one.
  // The 2500 of ccf00001__ is there to go past the limit of 1000 for one use that is checked at
  // the end.
  Hold("mat00002__", 2, json::object{{"isLocked", true}});
  Hold("mat00003__", 1, json::object{{"rentEndAt", Server::IsoTime(kNoon + 3600)}});
  Hold("ccf00001__", 2500);
  Hold("ccf00002__", 1, json::object{{"isLocked", true}});
  struct Case {
    std::string itemId;
    bool use;
    std::string sell;
  };
  // The sell column has three states: "sell", "cant-sell" for an item of a tradable category that
  // is locked or rented, and empty when the category is not tradable at all. A lock also takes the
  // use button from a food that would otherwise have it.
  const Case cases[] = {
      {"mat00001__", false, "sell"},       // tradable, nothing to use
      {"mat00002__", false, "cant-sell"},  // locked
      {"mat00003__", false, "cant-sell"},  // rented
      {"ccf00001__", true, "sell"},        // food
      {"ccf00002__", false, "cant-sell"},  // locked food
      {"csh00001__", false, ""},           // a costume's category is not tradable
  };
  BagPanel* bag = Open();
  ASSERT_NE(bag, nullptr);
  for (const Case& c : cases) {
    // Select fails for an item that is not held. csh00001__ is not added by this test or the
    // constructor, so it has to be among the things the fixture's player starts with.
    ASSERT_TRUE(Select(*bag, c.itemId)) << c.itemId;
    EXPECT_EQ(bag->bagItemInfo.IsUseButtonShown(), c.use) << c.itemId;
    EXPECT_EQ(bag->SellButtonState(), c.sell) << c.itemId;
    // The button is hidden only for the empty state. With "cant-sell" it stays active, since a
    // click on it is what brings the message checked below.
    EXPECT_EQ(bag->confirmButton->gameObject()->activeSelf(), !c.sell.empty()) << c.itemId;
  }
  ASSERT_TRUE(Select(*bag, "ccf00001__"));
  // The smaller of the amount held and 1000: 2500 held gives 1000.
  EXPECT_EQ(bag->bagItemInfo.maxAmount, 1000) << "at most 1000 at once";
  ASSERT_TRUE(Select(*bag, "mat00002__"));
  bag->confirmButton->onClick.Invoke();
  EXPECT_EQ(Slider(), nullptr) << "the can't-sell message, no slider";
  EXPECT_TRUE(NavigatorState::IsPopupShowing());
}

TEST_F(BagPanelTest, FoodIsEatenAndARunningStackAsksFirst) {
  BagPanel* bag = Open({std::any(ItemCategory::consume)});
  ASSERT_NE(bag, nullptr);
  ASSERT_TRUE(Select(*bag, "ccf00002__"));  // two held; its skill runs half an hour
  bag->bagItemInfo.useItemButton->onClick.Invoke();
  // The button is blocked from the click on, before an amount is even chosen, so a second click
  // cannot start another use beside the first. Each way out, a finished use or a cancelled
  // warning, has to free it again, which the checks after Settled confirm.
  EXPECT_FALSE(bag->bagItemInfo.UseButtonTakesClicks()) << "while the use runs";
  ASSERT_TRUE(Slide(1));
  ASSERT_TRUE(Settled());
  EXPECT_EQ(WorldOwned("ccf00002__"), 1);
  EXPECT_TRUE(bag->bagItemInfo.UseButtonTakesClicks());
  EXPECT_TRUE(Noticed(LocalizationSystem::GetTextFormat("noti_get_skill",
                                                        LocalizationSystem::GetSkillEffectTitleAndDescription("skl_food03_Name"))));
  // HasStackEffect is asked of the client's effects, so they are worked out again from the player
  // data that the use has changed.
  EffectManager::Instance().Refresh();
  std::string running;
  ASSERT_TRUE(HasStackEffect("ccf00002__", running));
  EXPECT_EQ(running, "skl_food03");

  // The stack runs: the warning comes first, and its cancel sends nothing.
  ASSERT_TRUE(Select(*bag, "ccf00002__"));
  bag->bagItemInfo.useItemButton->onClick.Invoke();
  ASSERT_TRUE(Slide(1));
  // The warning follows the slider's confirmation but need not be there in the same tick, so the
  // test waits for the popup and not for the overlays.
  ASSERT_TRUE(TickUntilReal([] { return NavigatorState::IsPopupShowing(); }));
  EXPECT_TRUE(NavigatorState::CancelPopup());
  ASSERT_TRUE(Settled());
  // Of the two held, the first use took one, the cancelled one takes none, and the confirmed one
  // below takes the last: 2, 1, 1, 0.
  EXPECT_EQ(WorldOwned("ccf00002__"), 1);
  EXPECT_TRUE(bag->bagItemInfo.UseButtonTakesClicks());

  // Confirmed, the time goes to the running skill.
  ASSERT_TRUE(Select(*bag, "ccf00002__"));
  bag->bagItemInfo.useItemButton->onClick.Invoke();
  ASSERT_TRUE(Slide(1));
  ASSERT_TRUE(TickUntilReal([] { return NavigatorState::IsPopupShowing(); }));
  EXPECT_TRUE(NavigatorState::ConfirmPopup());
  ASSERT_TRUE(Settled());
  EXPECT_EQ(WorldOwned("ccf00002__"), 0);
}

TEST_F(BagPanelTest, AGiftBoxOpensAtOnceAndAnItemWithoutAUseFinishes) {
  BagPanel* bag = Open({std::any(ItemCategory::consume)});
  ASSERT_NE(bag, nullptr);
  ASSERT_TRUE(Select(*bag, "con00002__"));
  bag->bagItemInfo.useItemButton->onClick.Invoke();
  EXPECT_EQ(Slider(), nullptr) << "a gift box is used one at a time";
  ASSERT_TRUE(Settled());
  EXPECT_EQ(WorldOwned("con00002__"), 0);
  const json::object info = Server::PlayerRecords(server).Read(session.UserId);
  // The box's content is looked up in the server's record: opening it has started skill0100 there,
  // the skill that raises sale prices.
  EXPECT_TRUE(info.at("activities").at("activeSkills").as_object().contains("skill0100"));
  EXPECT_TRUE(bag->bagItemInfo.UseButtonTakesClicks());

  // The energy drink's function has no use here: logged, the overlay gone, the button usable.
  ASSERT_TRUE(Select(*bag, "con00001__"));
  bag->bagItemInfo.useItemButton->onClick.Invoke();
  ASSERT_TRUE(Slide(1));
  ASSERT_TRUE(Settled());
  // Nothing is taken for a use that does nothing. The overlay and the blocked button were set
  // before it was known that there is no use, so this path has to clear them too.
  EXPECT_EQ(WorldOwned("con00001__"), 3);
  EXPECT_TRUE(bag->bagItemInfo.UseButtonTakesClicks());
}

TEST_F(BagPanelTest, MarksGoThroughTheWorldAndALockTakesTheUseAway) {
  BagPanel* bag = Open({std::any(ItemCategory::consume)});
  ASSERT_NE(bag, nullptr);
  ASSERT_TRUE(Select(*bag, "ccf00001__"));
  ASSERT_TRUE(bag->bagItemInfo.markItemObject->activeSelf());
  // The graphic's ending tells the mark's state: 00 while it is off, 01 once it is set, as the
  // lock button shows after its click below.
  EXPECT_EQ(MarkItem::ButtonGraphic(bag->bagItemInfo.favoriteButton.Get()), "button_fevorite00");
  bag->bagItemInfo.lockButton->onClick.Invoke();
  ASSERT_TRUE(Settled());
  // The flag is read from the client's inventory, which shows that the world's answer was taken
  // over; the check of the server's record follows the second mark.
  EXPECT_TRUE(PlayerData::Inventory.GetItemInstanceById("ccf00001__")->isLocked);
  EXPECT_EQ(MarkItem::ButtonGraphic(bag->bagItemInfo.lockButton.Get()), "button_lock01");
  EXPECT_FALSE(bag->bagItemInfo.IsUseButtonShown()) << "the refresh shows the locked item";
  EXPECT_EQ(bag->SellButtonState(), "cant-sell");

  bag->bagItemInfo.favoriteButton->onClick.Invoke();
  ASSERT_TRUE(Settled());
  // Read from the record after both clicks. A click on one mark sends both, so setting the
  // favourite must carry the lock's present value along or it would unlock the item.
  const json::object item = Server::PlayerRecords(server).Read(session.UserId).at("items").at("ccf00001__").as_object();
  EXPECT_TRUE(item.at("isFavorite").as_bool());
  EXPECT_TRUE(item.at("isLocked").as_bool()) << "the lock is sent unchanged";
  EXPECT_EQ(Ids(*bag).front(), "ccf00001__") << "a favourite comes first";
}

// The answer script's sale and use report what the world took: a locked item's refused sale, or
// a use of an item without a use, says that nothing was sold or used.
TEST_F(BagPanelTest, TheScriptsSaleAndUseSayWhatTheWorldTook) {
  // Both lambdas below hold this vector by reference: print adds to it as the action runs and said
  // searches all of it, so a line stays found until the vector is cleared.
  std::vector<std::string> lines;
  const ScriptPrint print = [&lines](const std::string& line) { lines.push_back(line); };
  const auto said = [&lines](const std::string& text) { return std::find(lines.begin(), lines.end(), text) != lines.end(); };
  const auto act = [&](std::vector<std::string> words) {
    // Drives the action's task to its end, with sixty seconds as the limit given to it. A task
    // that does not finish is reported together with the lines printed so far, which show how far
    // it came.
    const lv::engine::Task<void> task = RunBagAction(print, std::move(words), std::chrono::seconds(60));
    EXPECT_TRUE(Drive(task)) << ::testing::PrintToString(lines);
  };
  Hold("con00001__", 2, json::object{{"isLocked", true}});
  act({"bag", "sell", "con00001__", "1"});
  EXPECT_TRUE(said("The bag did not sell con00001__")) << ::testing::PrintToString(lines);
  EXPECT_FALSE(said("Bag sold con00001__ x 1")) << ::testing::PrintToString(lines);
  EXPECT_EQ(WorldOwned("con00001__"), 2);

  // The action toggles the lock, so on an item that is already locked it unlocks it. Without this
  // step the sale below would be refused like the first.
  act({"bag", "lock", "con00001__"});  // unlocked through the world
  // Lines from the refused sale and the unlocking are dropped, so the next match can only come
  // from the sale that follows.
  lines.clear();
  const std::int64_t mint = Mint();
  act({"bag", "sell", "con00001__", "1"});
  EXPECT_TRUE(said("Bag sold con00001__ x 1")) << ::testing::PrintToString(lines);
  EXPECT_EQ(WorldOwned("con00001__"), 1);
  // No sale skill runs in this test, so one item brings its plain price of 10, against the 11 of
  // the sale test.
  EXPECT_EQ(Mint(), mint + 10);

  lines.clear();
  act({"bag", "use", "ccf00001__", "1"});
  EXPECT_TRUE(said("Bag used ccf00001__ x 1")) << ::testing::PrintToString(lines);
  EXPECT_EQ(WorldOwned("ccf00001__"), 2);
}

TEST_F(BagPanelTest, ASortSwitchCyclesAndKeepsTheWornItemUnsellable) {
  Change([](json::object& info) {
    Server::ObjectMember(info, "items")["clw00001__"] = json::object{{"amount", 1}};
  });
  BagPanel* bag = Open({std::any(ItemCategory::consume)});
  ASSERT_NE(bag, nullptr);
  std::string worn;
  // Takes a copy of the costumes, or an empty map when the player has no avatar data, so the loop
  // below needs no further check and does not depend on the live player data.
  const auto costumes = PlayerData::PlayerInfo.AvatarData ? PlayerData::PlayerInfo.AvatarData->costumes
                                                          : lv::OrderedMap<ItemSubtype, std::string>();
  for (const auto& [subtype, itemId] : costumes) {
    const std::shared_ptr<ItemInstance> owned = PlayerData::Inventory.GetItemInstanceById(itemId);
    // A costume counts only if it is held, known to the game data, and of a category with a bag
    // entry marked tradable. Others show no sell button at all, so "cant-sell" could not be seen
    // on them. If several fit, the last one is used.
    if (owned && owned->RawItemData() && owned->RawItemData()->CategoryData().bag && owned->RawItemData()->CategoryData().bag->tradable) {
      worn = itemId;
    }
  }
  // The labels in the order in which three switches from the freshly opened bag show them, one for
  // each pass of the loop.
  const std::vector<std::string> labels = {"sort_tier", "sort_price", "sort_name"};
  for (const std::string& label : labels) {
    bag->SwitchSort();
    EXPECT_EQ(bag->sortText->text(), LocalizationSystem::GetText(label));
    ASSERT_FALSE(bag->ShownItems().empty());
    EXPECT_EQ(bag->bagItemInfo.ShownItemId(), bag->ShownItems().front()->ItemId) << "a switch selects the first";
  }
  // Comes after the checks of the labels and of the first selection, so those have run even when
  // the part about the worn item is skipped.
  if (worn.empty()) GTEST_SKIP() << "the shipped avatar wears nothing tradable";
  ASSERT_TRUE(Select(*bag, worn));
  EXPECT_EQ(bag->SellButtonState(), "cant-sell");
  // A switch orders the grid anew, and the mark for a worn item has to come through it, as the
  // sell button depends on the item being worn.
  bag->SwitchSort();
  for (const auto& data : bag->ShownItems()) {
    if (data->ItemId == worn) {
      EXPECT_TRUE(data->IsEquip) << "the sort switch keeps the worn item";
    }
  }
}

TEST_F(BagPanelTest, TheCapacityDialogStopsAtItsLimit) {
  const std::int32_t limit = Config::BagCapacityBonusLimit();
  // Stops the test if the configured limit changes, because the numbers in the table below are
  // worked out from 200.
  ASSERT_EQ(limit, 200);
  struct Case {
    std::int32_t bonus;
    std::int32_t offered;
  };
  // What is offered is the limit less the bonus already bought, and never below zero: 200 - 150 is
  // 50, 200 - 199 is 1, and 260, already past the limit, gives 0 and not -60.
  const Case cases[] = {{0, 200}, {150, 50}, {199, 1}, {200, 0}, {260, 0}};
  BagPanel* bag = Open();
  ASSERT_NE(bag, nullptr);
  for (const Case& c : cases) {
    // Set on the client alone, which is enough for what the dialog offers. The reload by Change
    // further down replaces it with the world's value.
    PlayerData::PlayerInfo.ItemCapacityBonus = c.bonus;
    EXPECT_EQ(bag->bagCapacity.OfferedMaximum(), c.offered) << c.bonus;
    bag->bagCapacity.OnClickAddCapButton();
    if (c.offered == 0) {
      EXPECT_EQ(Slider(), nullptr) << c.bonus;
      EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, LocalizationSystem::GetText("cap_max")) << c.bonus;
      // The alert, like the slider in the other branch, is closed before the next case, so that
      // each case sees only what its own click opened.
      NavigatorState::HideAlertPopup();
    } else {
      ASSERT_NE(Slider(), nullptr) << c.bonus;
      SceneNavigator::HideSlideValuePopup();
    }
  }

  Change([](json::object& info) { info["itemCapacityBonus"] = 20; });
  json::object wallet = Server::PlayerRecords(server).Wallet(session.UserId);
  wallet["currency02"] = 500;
  Server::PlayerRecords(server).WriteWallet(session.UserId, wallet);
  // Change has already reloaded the client, but before the wallet was written, so a second load is
  // needed for the client to know of the 500.
  LoadPlayer();
  // Capacity is the base of 100 plus the bonus of 20, hence 120. The count of 37 is simply given
  // to the counter, and buying three places must leave it as it is and move only the second
  // number, to 123.
  bag->bagCapacity.UpdateAmountItem(37);
  EXPECT_EQ(bag->bagCapacity.amountItemText->text(), "37/120");
  bag->bagCapacity.OnClickAddCapButton();
  ASSERT_TRUE(Slide(3));
  // Waits for the text itself, which changes once the purchase has come back to the client; only
  // then is the server's wallet compared.
  ASSERT_TRUE(TickUntilReal([&] { return bag->bagCapacity.amountItemText->text() == "37/123"; }));
  EXPECT_EQ(Server::IntMember(Server::PlayerRecords(server).Wallet(session.UserId), "currency02"),
            500 - 3 * Config::BagIncreaseCost());
}

TEST_F(BagPanelTest, TheDetailPopupExplainsAnIdByItsKindAndOffersMarksFromTheBag) {
  struct Case {
    std::string id;
    std::string title;
    std::string description;
  };
  // The text of a key, or the key while no text is loaded.
  const auto text = [](const std::string& key) {
    std::string found;
    return LocalizationSystem::TryGetText(key, found) ? found : key;
  };
  const Case cases[] = {
      {"base", text("character_data_info_exp"), ""},
      {"exp", text("character_data_info_exp"), ""},
      {"job-lv-micro", text("data_char_jobexp"), ""},
      {"skl_food03", LocalizationSystem::GetSkillEffectTitleAndDescription("skl_food03_Name"),
       LocalizationSystem::GetSkillEffectTitleAndDescription("skl_food03_Description")},
      {"npc001", LocalizationSystem::GetNpcName("npc001"), ""},
  };
  for (const Case& c : cases) {
    const ItemDetail::Shown shown = ItemDetail::Describe(c.id);
    EXPECT_EQ(shown.title, c.title) << c.id;
    EXPECT_EQ(shown.description, c.description) << c.id;
  }

  // The popup is built once and used to the end. The show calls below are static and take no
  // popup, so they have to find this one by themselves.
  lv::engine::GameObject* place = ItemDetail::Build(nullptr);
  ItemDetail& detail = *place->GetComponent<ItemDetail>();
  ItemDetail::ShowCommonItemDetailPopup("ccf00001__", nullptr);
  EXPECT_EQ(detail.ownCountText->text(), "3");
  EXPECT_EQ(detail.itemDetailInfo.priceText->text(), "5");
  EXPECT_FALSE(detail.markItemObject->activeSelf()) << "no bag open: the marks are left alone";
  // Closed before the bag opens, so that the next request shows the popup afresh, this time with a
  // bag to pass the marks to.
  detail.Hide();

  BagPanel* bag = Open({std::any(ItemCategory::consume)});
  ASSERT_NE(bag, nullptr);
  ASSERT_TRUE(Select(*bag, "ccf00001__"));
  ItemDetail::ShowCommonItemDetailPopup("ccf00001__", nullptr);
  ASSERT_TRUE(detail.markItemObject->activeSelf());
  detail.favoriteButton->onClick.Invoke();
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(PlayerData::Inventory.GetItemInstanceById("ccf00001__")->isFavorite);
  EXPECT_EQ(Ids(*bag).front(), "ccf00001__") << "the bag shows the favourite first";
  // The popup is still open on the food here; it is not hidden first, which is what makes this a
  // refill.
  ItemDetail::ShowCommonItemDetailPopup("mat00001__", nullptr);
  EXPECT_EQ(detail.Showing().id, "mat00001__") << "a second request refills the popup";
  // Destroyed at once and not at the end of a tick, so that no popup is left for a later show call
  // to find.
  lv::engine::Object::DestroyImmediate(place);
}

}  // namespace
TEST_F(BagPanelTest, TheInformationBlockWearsACostumeOnItsFigureAndShowsOtherItemsAsPictures) {
  Hold("csh00001__", 1);
  Hold("clw00001__", 1);
  BagPanel* bag = Open({std::any(ItemCategory::avatar)});
  ASSERT_NE(bag, nullptr);
  ASSERT_TRUE(Settled());
  BagItemInfo& info = bag->bagItemInfo;
  ASSERT_TRUE(info.iconAvatarContainer);

  // Without the icon templates a costume shows its picture.
  ASSERT_TRUE(Select(*bag, "csh00001__"));
  // This part has to come before the templates are registered, as it is their absence that makes
  // the block fall back to the picture.
  EXPECT_EQ(info.AvatarIcon(), nullptr);
  EXPECT_FALSE(info.iconAvatarContainer->activeSelf());
  EXPECT_TRUE(info.itemImage->gameObject()->activeSelf());

  // With them: its figure under the container, the picture hidden.
  const std::vector<std::string> before = lv::engine::PrefabRegistry::Addresses();
  ::Orvenic::Hollowmere::Avatar::AvatarTemplates::Register();
  ASSERT_TRUE(Select(*bag, "csh00001__"));
  auto* shoes = info.AvatarIcon();
  ASSERT_NE(shoes, nullptr);
  EXPECT_EQ(shoes->transform()->parent(), info.iconAvatarContainer->transform());
  EXPECT_EQ(shoes->itemId, "csh00001__");
  EXPECT_TRUE(info.iconAvatarContainer->activeSelf());
  EXPECT_FALSE(info.itemImage->gameObject()->activeSelf());
  // The reference turns false once its object is destroyed, which a plain pointer could not tell.
  // It is taken while the figure is still alive.
  const lv::engine::Ref<lv::engine::GameObject> shoesObject(shoes->gameObject());

  // Another subtype with a figure (trousers): one figure at a time, the earlier one gone.
  ASSERT_TRUE(Select(*bag, "clw00001__"));
  ASSERT_NE(info.AvatarIcon(), nullptr);
  EXPECT_EQ(info.AvatarIcon()->itemId, "clw00001__");
  // The old figure may go only as the loop runs on, so a few ticks pass before the reference and
  // the number of children are checked.
  Ticks(2);
  EXPECT_FALSE(shoesObject) << "the block holds one figure";
  EXPECT_EQ(info.iconAvatarContainer->transform()->childCount(), 1);

  // A food shows its picture and lets the figure go.
  ASSERT_TRUE(Select(*bag, "ccf00001__"));
  EXPECT_EQ(info.AvatarIcon(), nullptr);
  EXPECT_FALSE(info.iconAvatarContainer->activeSelf());
  EXPECT_TRUE(info.itemImage->gameObject()->activeSelf());
  Ticks(2);
  EXPECT_EQ(info.iconAvatarContainer->transform()->childCount(), 0);
  // The registry is shared by the tests in the process. Templates left in it would give a costume
  // its figure in a test that expects none, as the first part of this one does.
  for (const std::string& address : lv::engine::PrefabRegistry::Addresses()) {
    if (std::find(before.begin(), before.end(), address) == before.end()) lv::engine::PrefabRegistry::Unregister(address);
  }
}

TEST_F(BagPanelTest, TheGridShowsATileForEachItemOfTheSubtypeAndATapSelectsIt) {
  BagPanel* bag = Open({std::any(ItemCategory::consume)});
  ASSERT_NE(bag, nullptr);
  ASSERT_TRUE(Settled());
  lv::engine::ui::LoopScrollRect* grid = bag->startInfiniteLoop.loopScrollRect();
  ASSERT_NE(grid, nullptr) << "the bag has its item grid";
  const std::vector<std::string> shown = Ids(*bag);
  ASSERT_FALSE(shown.empty());
  Ticks(3);
  // The tiles bound, in the grid's order; the grid holds the subtype's few items at once.
  std::vector<BaseUsableItemButton*> tiles;
  lv::engine::Transform* content = grid->content()->transform();
  for (int i = 0; i < content->childCount(); ++i) {
    lv::engine::GameObject* cell = content->GetChild(i)->gameObject();
    auto* tile = cell->GetComponent<BaseUsableItemButton>();
    // Cells that are inactive or have no record are passed over, so the list holds just the tiles
    // that show an item. Comparing it with the grid's ids then catches a missing, a doubled and a
    // misplaced tile alike.
    if (cell->activeSelf() && tile && tile->ItemButtonData()) tiles.push_back(tile);
  }
  std::vector<std::string> bound;
  for (BaseUsableItemButton* tile : tiles) bound.push_back(tile->ItemButtonData()->ItemId);
  EXPECT_EQ(bound, shown);
  ASSERT_FALSE(tiles.empty());

  // The last tile's record, as its tap reports it, selects its item for the information block.
  // (The tiles' pictures need the content system, which this test runs without.)
  const UsableItemButtonDataPtr last = tiles.back()->ItemButtonData();
  last->OnSelect(last);
  EXPECT_EQ(bag->ShownItemInfoId(), shown.back());

  // The category tabs stand in one row, each its own place, in category order.
  float lastX = -1e9f;
  for (const auto& [category, tab] : bag->MenuButtons()) {
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->gameObject()->activeSelf());
    const float x = tab->GetComponent<lv::engine::RectTransform>()->anchoredPosition().x;
    EXPECT_GT(x, lastX) << lv::EnumName(category);
    lastX = x;
  }
}

TEST_F(BagPanelTest, TheDetailPopupListsTheResourcesOfAKnownRecipeOnly) {
  Change([](json::object& info) {
    // The list is replaced, not added to: fit00001__ is the one recipe known, which leaves
    // fis00001__ unlearned for the second half.
    Server::ObjectMember(info, "activities")["craftUnlocked"] = json::array{"fit00001__"};
  });
  lv::engine::GameObject* place = ItemDetail::Build(nullptr);
  ItemDetail& detail = *place->GetComponent<ItemDetail>();
  ItemDetail::ShowCommonItemDetailPopup("fit00001__", nullptr);
  // A reference into the popup and not a copy, so the same name shows the new lines after each
  // refill below.
  const CraftRecipeInfoNode& recipe = detail.itemDetailInfo.craftRecipeInfoNode;
  // An ASSERT, because the lines after it index both resources and would read past the end of a
  // shorter list.
  ASSERT_EQ(recipe.Lines().size(), 2u) << "the recipe's two resources";
  EXPECT_EQ(recipe.Resources()[0].itemId, "mat00001__");
  EXPECT_EQ(recipe.Resources()[1].itemId, "mat00002__");
  ASSERT_TRUE(recipe.Lines()[0].nameText);
  EXPECT_FALSE(recipe.Lines()[0].nameText->text().empty());
  EXPECT_TRUE(recipe.Lines()[0].root->activeSelf());

  // A recipe the player has not learned, and then an item of no recipe, show no lines: the refill
  // clears the earlier ones.
  ItemDetail::ShowCommonItemDetailPopup("fis00001__", nullptr);
  EXPECT_TRUE(recipe.Lines().empty());
  ItemDetail::ShowCommonItemDetailPopup("ccf00001__", nullptr);
  EXPECT_TRUE(recipe.Lines().empty());
  lv::engine::Object::DestroyImmediate(place);
}

}  // namespace Lumaville::test
