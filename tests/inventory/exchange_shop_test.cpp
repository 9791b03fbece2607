// The exchange shop and the exchange machines against the embedded world on a virtual clock: the
// cells' keys carry their exchange ids, so an item offered twice shows twice and each cell shows
// and sends its own offer; a condition item not held hides the exchange button; resources short
// ask nothing; an exchange refreshes the lines and the owned count; a shop the master data lacks
// leaves the panel empty; a mixer machine shows the offer's rate and says when a mix failed.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/text.hpp"
#include "inventory/craft/craft_recipe_info.hpp"
#include "inventory/craft_machine.hpp"
#include "inventory/exchange_shop.hpp"
#include "localization/localization_system.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/items/usable_item_button.hpp"
#include "ui/widgets/panel_layout.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "server/player_records.hpp"
#include "store/show_currency.hpp"
#include "support/game/test_texts.hpp"
#include "tests/app/settings/client_world_fixture.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/notification_queue.hpp"

namespace Lumaville::test {
namespace {

namespace json = boost::json;

// 2026-12-27 12:00:00 +07:00.
constexpr std::int64_t kExchangeNoon = 1'798'347'600;

// A cell key is the item id, an underscore and the exchange id. Item ids hold underscores of their
// own, so the split must be at the last one: "cht20002_ff6699_" with 14 becomes
// "cht20002_ff6699__14" and splits back into the same two parts.
TEST(ExchangeCellKeys, TheExchangeIdIsTheNumberAfterTheLastUnderscore) {
  struct Case {
    std::string key;
    // No value means the key carries no number after its last underscore. That differs from -1,
    // which is written and read back like any other id.
    std::optional<std::int32_t> exchangeId;
    const char* itemId;
  };
  // The first three rows make a round trip through CellKey. The last three are malformed: without
  // an underscore the whole key is the item id, while "item_" and "item_x2" still lose everything
  // from the last underscore on, though no exchange id comes out.
  const Case cases[] = {
      {ExchangeShopItemPicker::CellKey("cwg00001__", 2), 2, "cwg00001__"},
      {ExchangeShopItemPicker::CellKey("cht20002_ff6699_", 14), 14, "cht20002_ff6699_"},
      {ExchangeShopItemPicker::CellKey("fis00001__", -1), -1, "fis00001__"},
      {"plain", std::nullopt, "plain"},
      {"item_", std::nullopt, "item"},
      {"item_x2", std::nullopt, "item"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExchangeShopItemPicker::ExchangeIdOfKey(c.key), c.exchangeId) << c.key;
    EXPECT_EQ(ExchangeShopItemPicker::ItemIdOfKey(c.key), c.itemId) << c.key;
  }
  EXPECT_EQ(ExchangeShopItemPicker::CellKey("cwg00001__", 3), "cwg00001___3");
}

// Every test here works on two copies of the player: the server's records, which the exchange
// changes, and the client's static data, which the panel shows. Hold and Fund write the first and
// then refresh the second. WorldOwned reads the server's copy, so a check on it does not depend on
// what the panel displays.
class ExchangeShopTest : public ClientWorldFixture {
 protected:
  ExchangeShopTest() {
    // The server's time is a fixed noon plus the loop's elapsed seconds, with the fraction cut
    // off: 90.7 seconds into the loop gives 1798347690. The clock is set before SyncServerTime so
    // that the client synchronises with this time.
    server.SetClock([this] { return kExchangeNoon + static_cast<std::int64_t>(loop_.RealtimeSinceStartupAsDouble()); });
    Await(NetworkService::SyncServerTime());
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    // The client's master data is loaded once, here. Changes a test makes to the server's tables
    // afterwards are not loaded again by the helpers below.
    EXPECT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    RegisterNavigatorCanvasTemplate();
    SceneNavigator::InstallHooks();
    ExchangeShop::RegisterTemplate();
    CraftMachine::RegisterTemplate();
    lv::test::UseTexts({{"ok", "OK"},
                        {"cancel", "Cancel"},
                        {"cant_exchange", "This exchange cannot be made."},
                        {"mix", "Mix"},
                        {"mix_failed", "The mix did not work."},
                        {"menu_exchange", "Exchange"},
                        {"data_exchange", "Exchange"},
                        {"data_exchange_item", "Exchange for {0}?"}});
    PlayerData::IsInitialized = true;
    LoadPlayer();
  }
  // The navigator, the database and the wallet are reached through statics, so what one test
  // leaves in them would be seen by the next. The base class is torn down last, after the state
  // laid over its world is gone.
  void TearDown() override {
    lv::test::ResetTexts();
    SceneNavigator::ResetForTests();
    NavigatorState::ResetForTests();
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    PlayerHub::InitWallet(std::string_view("{}"));
    ClientWorldFixture::TearDown();
  }
  // Copies the player's record and wallet from the server into the client's statics. It must
  // follow each direct write to the records, since such a write does not pass through the client.
  // The account is dereferenced unchecked, so the session must belong to an existing user.
  void LoadPlayer() {
    Server::PlayerRecords records(server);
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(json::serialize(records.Read(session.UserId))));
    PlayerHub::InitWallet(server.AdminGetAccount(session.UserId)->Wallet);
  }
  // Sets the amount, it does not add to it: holding 25 after 5 gives 25. The item's whole entry is
  // replaced, so other members it had are dropped, while the player's other items stay.
  void Hold(const std::string& itemId, std::int64_t amount) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    Server::ObjectMember(info, "items")[itemId] = json::object{{"amount", amount}};
    records.Write(session.UserId, info);
    LoadPlayer();
  }
  // Overwrites one currency and leaves the others in the wallet as they were.
  void Fund(const std::string& currency, std::int64_t amount) {
    Server::PlayerRecords records(server);
    json::object wallet = records.Wallet(session.UserId);
    wallet[currency] = amount;
    records.WriteWallet(session.UserId, wallet);
    LoadPlayer();
  }
  // Changes the rate in the server's table only, so the panel goes on showing the rate from the
  // data loaded in the constructor. The row is the offer's zero-based place in the shop's list,
  // not its exchange id. An unknown shop or row throws in at() and fails the test.
  void SetWorldRate(const std::string& shopId, std::size_t row, double rate) {
    json::object shops = Server::SystemObject(server, "Static", "Shops");
    shops.at(shopId).at("exchange").as_array().at(row).as_object()["successRate"] = rate;
    Server::WriteSystemObject(server, "Static", "Shops", shops);
  }
  // An item without an entry in the record counts as 0, so a test need not tell "never owned" from
  // "none left".
  std::int64_t WorldOwned(const std::string& itemId) {
    const json::object info = Server::PlayerRecords(server).Read(session.UserId);
    const json::value* item = info.at("items").as_object().if_contains(itemId);
    return item ? Server::IntMember(item->as_object(), "amount") : 0;
  }
  // The wait ends as soon as any panel is current. With a shop still open it would be met by the
  // old panel, so a test that opens a second shop first goes back and waits for Current() to be
  // null. A timeout does not stop the test here but returns null, which the callers assert on.
  ExchangeShop* OpenShop(const std::string& shopId) {
    SceneNavigator::Instance()->GoTo(Node::ExchangeShop, SceneNavigator::ShopParameters(shopId));
    EXPECT_TRUE(TickUntilReal([] { return ExchangeShop::Current() != nullptr; }));
    return ExchangeShop::Current();
  }
  CraftMachine* OpenMachine(const std::string& shopId, ExchangeType type) {
    // The lambda holds the shop id and type by value, so it does not depend on this function's
    // parameters still being alive when the navigator calls it.
    SceneNavigator::Instance()->GoToNode(Node::CraftMachine, [shopId, type](NavigationNode* node) {
      if (auto* panel = dynamic_cast<CraftMachine*>(node)) panel->SetExchangeMachineData(shopId, nullptr, nullptr, std::nullopt, type);
    });
    EXPECT_TRUE(TickUntilReal([] { return ExchangeShop::Current() != nullptr; }));
    // The machine is found through the same Current() as a plain shop. If the current panel is of
    // another type, the cast gives null and the caller's assertion reports it.
    return dynamic_cast<CraftMachine*>(ExchangeShop::Current());
  }
  static std::vector<std::string> Keys(ExchangeShop& panel) {
    std::vector<std::string> keys;
    for (const auto& cell : panel.Cells()) {
      const auto* exchange = dynamic_cast<const ExchangeShopItemButtonData*>(cell.get());
      // A cell without exchange data still adds an entry, "?", so the positions in the list match
      // those that TapCell takes.
      keys.push_back(exchange ? ExchangeShopItemPicker::CellKey(exchange->ItemId, exchange->ExchangeId) : "?");
    }
    return keys;
  }
  // Each line reads as the item id, a space and the held and needed amounts, such as "mat00003__
  // 25/20". Currencies appear in the same form.
  static std::vector<std::string> Lines(const ExchangeShop& panel) {
    std::vector<std::string> lines;
    for (const auto& line : panel.craftItemInfo.craftRecipeInfoNode.Lines()) {
      lines.push_back(line.Condition().itemId + " " + line.Condition().amountText);
    }
    return lines;
  }
  static bool ExchangeShown(const ExchangeShop& panel) { return panel.exchangeButton->gameObject()->activeSelf(); }
  // Confirms the exchange and waits for its answer.
  bool Exchange(ExchangeShop& panel) {
    // The count is taken before the click, because an answer is recognised by the list of outcomes
    // growing.
    const std::size_t before = panel.Outcomes().size();
    panel.exchangeButton->onClick.Invoke();
    // False here means that no confirmation was offered or accepted, so there is no answer to wait
    // for.
    if (!NavigatorState::IsPopupShowing() || !NavigatorState::ConfirmPopup()) return false;
    // True means only that an answer came and the request is over, not that the exchange
    // succeeded: a failed mix also returns true. Callers must look at the last outcome.
    return TickUntilReal([&panel, before] { return panel.Outcomes().size() > before && !panel.IsRequesting(); });
  }
};

TEST_F(ExchangeShopTest, AnItemOfferedTwiceShowsTwiceAndEachCellExchangesItsOwnOffer) {
  // The amounts cover each offer of the wings exactly once: 20 of the 25 cloths and 40 of the 50
  // moon. Whichever stock falls therefore shows which offer was taken.
  Hold("mat00003__", 25);
  Fund("currency02", 50);
  ExchangeShop* panel = OpenShop("exchange_00001");
  ASSERT_NE(panel, nullptr);
  // The last two keys share the item and differ only in the final number, so a grid keyed by item
  // id alone would merge them.
  EXPECT_EQ(Keys(*panel), (std::vector<std::string>{"ctr00001___1", "cwg00001___2", "cwg00001___3"}));
  EXPECT_EQ(panel->CurrentKey(), "ctr00001___1") << "the first cell is chosen at opening";

  panel->TapCell(1);
  EXPECT_EQ(panel->CurrentKey(), "cwg00001___2");
  EXPECT_EQ(Lines(*panel), (std::vector<std::string>{"mat00003__ 25/20"}));
  panel->TapCell(2);
  EXPECT_EQ(panel->CurrentKey(), "cwg00001___3");
  EXPECT_EQ(Lines(*panel), (std::vector<std::string>{"currency02 50/40"}));
  EXPECT_TRUE(panel->CanCraft());

  // The moon offer goes out with its own exchange id.
  ASSERT_TRUE(Exchange(*panel));
  // The outcome names the item but not the offer, so this line alone cannot tell the two wing
  // offers apart. The cloth and moon checks below do that.
  EXPECT_EQ(panel->Outcomes().back(), "success cwg00001__");
  EXPECT_EQ(WorldOwned("cwg00001__"), 1);
  EXPECT_EQ(WorldOwned("mat00003__"), 25) << "the cloth offer was not taken";
  EXPECT_EQ(PlayerHub::Wallet().Moon(), 10);
  // 50 moon less 40 leaves 10. That is below the 40 needed for another exchange, which is why
  // CanCraft turns false.
  EXPECT_EQ(Lines(*panel), (std::vector<std::string>{"currency02 10/40"})) << "the lines show the new amounts";
  EXPECT_EQ(panel->ownItemText->text(), "1") << "the owned count too";
  EXPECT_FALSE(panel->CanCraft());
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());

  // Not enough any more: "cant_exchange", nothing sent.
  panel->exchangeButton->onClick.Invoke();
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  // Looks for a word of the "cant_exchange" text set in the constructor, which tells this alert
  // from the confirmation popup.
  EXPECT_NE(NavigatorState::AlertPopup().alertPopupData().message.find("cannot"), std::string::npos);
  NavigatorState::HideAlertPopup();
  // The one outcome is that of the earlier exchange; the refused click added none.
  EXPECT_EQ(panel->Outcomes().size(), 1u);

  // The cloth offer is still open after the moon ran out, since each offer is judged by its own
  // resources. 25 less 20 leaves 5, and the wings go from 1 to 2.
  panel->TapCell(1);
  ASSERT_TRUE(Exchange(*panel));
  EXPECT_EQ(WorldOwned("mat00003__"), 5);
  EXPECT_EQ(WorldOwned("cwg00001__"), 2);
}

// Choosing an offer by its place in the grid taps its tile: the highlight goes with the choice,
// off the offer chosen before.
TEST_F(ExchangeShopTest, ATappedOfferCarriesTheHighlightAndTheOneBeforeLosesIt) {
  ExchangeShop* panel = OpenShop("exchange_00001");
  ASSERT_NE(panel, nullptr);
  lv::engine::ui::LoopScrollRect* grid = panel->loopScrollRect.Get();
  ASSERT_NE(grid, nullptr);
  // Collects the grid places of all tiles showing a highlight, not just the first, so a highlight
  // left behind on the old tile would make the list longer than expected. The place is asked of
  // the grid rather than taken from the loop's order.
  const auto highlighted = [grid] {
    std::vector<int> shown;
    for (lv::engine::GameObject* cell : grid->cells()) {
      auto* tile = cell->GetComponent<BaseUsableItemButton>();
      if (tile->selectionHighlightObject && tile->selectionHighlightObject->activeSelf()) {
        shown.push_back(grid->IndexOfCell(cell));
      }
    }
    return shown;
  };
  panel->TapCell(2);
  EXPECT_EQ(panel->CurrentKey(), "cwg00001___3");
  EXPECT_EQ(highlighted(), (std::vector<int>{2}));
  panel->TapCell(1);
  EXPECT_EQ(panel->CurrentKey(), "cwg00001___2");
  EXPECT_EQ(highlighted(), (std::vector<int>{1})) << "the same item's other offer: only the tapped one";

  // The chosen offer's tier colours stand behind its picture, larger than it, as plain fills even
  // after the cleared (white) tier images were named as blank pictures.
  CraftItemInfo& info = panel->craftItemInfo;
  info.ClearItemInfo();
  setting_page::NameBlankPictures(panel->GetComponent<lv::engine::RectTransform>());
  // Makes sure the images really carry a placeholder name at this point. Without it, the check
  // below for an empty sprite could pass without the tap having removed anything.
  ASSERT_EQ(info.tierBgImage->sprite(), "TierBackground");
  panel->TapCell(2);
  for (lv::engine::ui::Image* back : {info.tierBgImage.Get(), info.tierBorderImage.Get()}) {
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->sprite().empty());
    EXPECT_TRUE(back->IsActive());
    EXPECT_GT(back->color().a, 0.5f);
    // The lower sibling index puts the fill behind the picture, and the greater width lets its
    // colour show around the edge. Both are needed for the tier to be seen.
    EXPECT_LT(back->transform()->GetSiblingIndex(), info.itemImage->transform()->GetSiblingIndex());
    EXPECT_GT(back->rectTransform()->sizeDelta().x, info.itemImage->rectTransform()->sizeDelta().x);
  }
}

// The shop's tabs: one tab per category of the offers, holding all its subtypes; the grid lists the
// offers of the shown tab, and a cell chosen is the offer, not the item.
TEST_F(ExchangeShopTest, OneTabPerCategoryHoldsAllItsSubtypes) {
  ExchangeShop* panel = OpenShop("exchange_00001");
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->MenuButtons().size(), 1u);
  EXPECT_EQ(panel->MenuButtons().front().first, ItemCategory::avatar);
  EXPECT_TRUE(panel->MenuButtons().front().second->IsSelected());
  ASSERT_EQ(panel->CurrentSubtypeButtonList().size(), 1u);
  EXPECT_EQ(panel->CurrentSubtypeButtonList().front()->CategoryData().subtype, ItemSubtype::all);
  EXPECT_EQ(panel->Cells().size(), 3u) << "every offer of the category in its one tab";
  // Two offers of the same item are tapped one after the other, since a choice remembered by item
  // id would leave both marked.
  panel->TapCell(2);
  panel->TapCell(1);
  EXPECT_EQ(panel->CurrentKey(), "cwg00001___2");
  const std::map<std::string, bool>& chosen = *panel->Picker()->selectStatusDict;
  EXPECT_TRUE(chosen.at("cwg00001___2"));
  // The offer chosen before must still have an entry, now false: at() throws on a missing key, so
  // an entry that was removed would fail here too.
  EXPECT_FALSE(chosen.at("cwg00001___3")) << "the other offer of the same item is not chosen";
  EXPECT_FALSE(chosen.at("ctr00001___1"));
  EXPECT_EQ(Lines(*panel), (std::vector<std::string>{"mat00003__ 0/20"})) << "the chosen offer's recipe";
}

TEST_F(ExchangeShopTest, AConditionItemNotHeldHidesTheExchangeAndTheCustomShopTakesItsTitle) {
  // These amounts cover the offer's resources, so the missing condition item is the only thing
  // that can hide the button.
  Hold("mat00376__", 3);
  Hold("mat00377__", 2);
  ExchangeShop* panel = OpenShop("exchange_costume_color_01");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->titleText->text(), LocalizationSystem::GetShopTitle("exchange_costume_color_01"))
      << "the shop-title table's title";
  ASSERT_EQ(Keys(*panel).size(), 3u);
  const auto keys = Keys(*panel);
  // The offer's place is looked up instead of assumed. If the key is absent, find returns the end
  // and the index equals the size, which the assertion below catches before the tap.
  const std::size_t conditioned =
      static_cast<std::size_t>(std::find(keys.begin(), keys.end(), "cwg00002___1") - keys.begin());
  ASSERT_LT(conditioned, keys.size());
  panel->TapCell(conditioned);
  // CanCraft looks at the resources alone, so it can be true while the button is hidden. The
  // condition item is a separate test.
  EXPECT_TRUE(panel->CanCraft()) << "the resources suffice";
  EXPECT_FALSE(ExchangeShown(*panel)) << "the feather wings are not held";
  SceneNavigator::Instance()->Back();
  ASSERT_TRUE(TickUntilReal([] { return ExchangeShop::Current() == nullptr; }));

  Hold("cwg00001__", 1);
  panel = OpenShop("exchange_costume_color_01");
  ASSERT_NE(panel, nullptr);
  // The place found in the first panel is used again, which relies on the shop listing its offers
  // in the same order when reopened.
  panel->TapCell(conditioned);
  EXPECT_TRUE(ExchangeShown(*panel));
  ASSERT_TRUE(Exchange(*panel));
  EXPECT_EQ(WorldOwned("cwg00002__"), 1);
}

TEST_F(ExchangeShopTest, AShopTheMasterDataLacksLeavesThePanelEmpty) {
  ExchangeShop* panel = OpenShop("exchange_99999");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->titleText->text(), "Exchange") << "only the listed shop takes its title from the table";
  EXPECT_TRUE(panel->Cells().empty());
  EXPECT_FALSE(ExchangeShown(*panel));
  // Invokes the click handler directly, even though the button is hidden, to show that the handler
  // itself sends nothing when no offer is chosen.
  panel->exchangeButton->onClick.Invoke();
  EXPECT_TRUE(panel->Outcomes().empty());
}

TEST_F(ExchangeShopTest, AMixerShowsTheRateAndSaysWhenAMixFailed) {
  Hold("mat00001__", 4);
  Hold("mat00002__", 4);
  // A rate of 0 makes the failure certain instead of leaving it to chance. The panel still shows
  // 50% below, because that figure comes from the client's own data.
  SetWorldRate("exchange_mixer01", 0, 0.0);
  CraftMachine* machine = OpenMachine("exchange_mixer01", ExchangeType::Mixer);
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(machine->GetShopId(), "exchange_mixer01");
  EXPECT_EQ(machine->exchangeButtonText->text(), "Mix");
  ASSERT_EQ(Keys(*machine), (std::vector<std::string>{"ctr00001___1", "cwg00001___2"}));
  EXPECT_EQ(machine->craftItemInfo.rateText->text(), "Success : <b> 50%</b>");
  machine->TapCell(1);
  EXPECT_EQ(machine->craftItemInfo.rateText->text(), "Success : <b> 25%</b>");
  // Goes back to the first offer, since row 0 is the one whose rate was changed.
  machine->TapCell(0);

  ASSERT_TRUE(Exchange(*machine));
  EXPECT_EQ(machine->Outcomes().back(), "failure ctr00001__");
  bool told = false;
  // Looks through all visible notifications, so the message is found even if others are showing
  // beside it.
  for (const NotificationToast& toast : NavigatorState::Notifications().Visible()) {
    told = told || toast.dataText.find("did not work") != std::string::npos;
  }
  EXPECT_TRUE(told) << "mix_failed";
  EXPECT_EQ(WorldOwned("mat00001__"), 2) << "a failed mix takes the resources";
  // Each mix takes 2 of both materials, so 4 falls to 2: just enough for the second mix below.
  EXPECT_EQ(Lines(*machine), (std::vector<std::string>{"mat00001__ 2/2", "mat00002__ 2/2"}));

  // A rate of 1 makes success certain, with the same offer and the resources that are left.
  SetWorldRate("exchange_mixer01", 0, 1.0);
  ASSERT_TRUE(Exchange(*machine));
  EXPECT_EQ(machine->Outcomes().back(), "success ctr00001__");
  EXPECT_EQ(WorldOwned("ctr00001__"), 1);
}

TEST_F(ExchangeShopTest, TheTitleIsTheExchangesUnlessTheShopNamesItAndANamedTitleStaysOnALanguageChange) {
  ExchangeShop* panel = OpenShop("exchange_00001");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->titleText->text(), "Exchange");
  SceneNavigator::Instance()->Back();
  // The first panel has to be gone before the next shop is opened, or OpenShop would return it
  // again.
  ASSERT_TRUE(TickUntilReal([] { return ExchangeShop::Current() == nullptr; }));
  panel = OpenShop("exchange_costume_color_01");
  ASSERT_NE(panel, nullptr);
  // The title is read before the language changes, so the last check compares with the text of the
  // first language.
  const std::string named = LocalizationSystem::GetShopTitle("exchange_costume_color_01");
  EXPECT_EQ(panel->titleText->text(), named);
  const LocalizationSystem::Language shown = LocalizationSystem::GetCurrentLanguage();
  LocalizationSystem::SetSystemLanguage(LocalizationSystem::GetNextSupportedLanguage());
  EXPECT_EQ(panel->titleText->text(), named) << "the exchange's own title does not come back";
  // The language is set through a static call, so the first one is put back before the test ends.
  LocalizationSystem::SetSystemLanguage(shown);
}

TEST_F(ExchangeShopTest, TheWalletShowsTheMintAndEachResourceLineItsPictureAndNameBesideItsAmounts) {
  // An amount above 999, so that the thousands separator has to appear in the text.
  Fund("currency01", 1234);
  ExchangeShop* panel = OpenShop("exchange_00001");
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->showCurrency.Get(), nullptr);
  EXPECT_TRUE(panel->showCurrency->gameObject()->activeSelf());
  EXPECT_TRUE(panel->showCurrency->mintObject->activeSelf());
  EXPECT_FALSE(panel->showCurrency->moonObject->activeSelf()) << "the exchange shows the mint only";
  EXPECT_EQ(panel->showCurrency->mintText->text(), "1,234");

  // The fishing rod takes two resources: a line each, one under the other, each with its picture
  // and name at the left and its amounts at the right, clear of each other.
  ASSERT_EQ(panel->CurrentKey(), "ctr00001___1");
  const auto& lines = panel->craftItemInfo.craftRecipeInfoNode.Lines();
  ASSERT_EQ(lines.size(), 2u);
  // The layout is brought up to date first; otherwise the corners read below could be those from
  // before the lines were placed.
  lv::engine::ui::Canvas::ForceUpdateCanvases();
  const auto box = [](lv::engine::Component* part) {
    lv::engine::Vector3 corners[4];
    lv::engine::ui::RectTransformUtility::GetWorldCorners(part->GetComponent<lv::engine::RectTransform>(), corners);
    // Corner 0 is the lower left and corner 2 the upper right, so the rectangle starts at the
    // bottom and y grows upward.
    return lv::engine::Rect(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
  };
  for (const CraftConditionNode& line : lines) {
    SCOPED_TRACE(line.Condition().itemId);
    EXPECT_EQ(line.nameText->text(), LocalizationSystem::GetItemName(line.Condition().itemId));
    ASSERT_NE(line.iconImage.Get(), nullptr);
    EXPECT_TRUE(line.iconImage->gameObject()->activeSelf()) << "the resource's picture before its name";
    EXPECT_FALSE(line.iconImage->sprite().empty());
    const lv::engine::Rect name = box(line.nameText.Get());
    const lv::engine::Rect amount = box(line.amountText.Get());
    // The right edge of the name may touch the left edge of the amounts but not pass it.
    EXPECT_LE(name.x + name.width, amount.x) << "the name ends before the amounts";
    EXPECT_NEAR(name.center().y, amount.center().y, 1) << "on one line";
  }
  const lv::engine::Rect first = box(lines[0].root->transform()->GetComponent<lv::engine::RectTransform>());
  const lv::engine::Rect second = box(lines[1].root->transform()->GetComponent<lv::engine::RectTransform>());
  // With y growing upward, "under" means that the top of the second line is not above the bottom
  // of the first. For a first line starting at 100 and a second at 70 with height 30, 70 + 30 is
  // within 100.5; the half unit allows for rounding.
  EXPECT_LE(second.y + second.height, first.y + 0.5f) << "the second line stands under the first";
}

}  // namespace
}  // namespace Lumaville::test
