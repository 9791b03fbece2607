// The fusion pools and the fusion panel against the embedded world on a virtual clock: the pool of
// the hour and its price, currency and prize tiers (and none without pools); the panel's list of
// costumes of the least tier, the placing of units (a costume owned three times fills three slots,
// the worn one's last unit and a locked one are refused), taking one back, the card drawn with six,
// and a fusion from placement to prize; a refused fusion gives the input back and closes.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include <boost/json.hpp>

#include "core/config.hpp"
#include "core/extensions.hpp"
#include "data/fusion_data_container.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/transform.hpp"
#include "inventory/fusion_panel.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "server/player_records.hpp"
#include "store/show_currency.hpp"
#include "support/engine_fixture.hpp"
#include "support/game/test_texts.hpp"
#include "tests/app/settings/client_world_fixture.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/node.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/items/usable_item_button.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::test {
namespace {

namespace json = boost::json;

// 2026-12-27 12:00:00 +07:00.
constexpr std::int64_t kFusionNoon = 1'798'347'600;

FusionData Pool(std::string id, std::int32_t hour, std::string name, std::int64_t price, std::string currency,
                std::vector<Weight> prizes = {}) {
  FusionData pool;
  pool.PoolId = std::move(id);
  pool.HourMod = hour;
  pool.PoolName = std::move(name);
  pool.Cost = BaseReward("currency", std::move(currency), price);
  pool.RateGroups.push_back(RateGroup{"r", std::move(prizes)});
  return pool;
}

TEST(FusionPools, ThePoolOfTheHourItsPriceCurrencyAndPrizeTiers) {
  FusionDataContainer container;
  EXPECT_FALSE(container.ReadEventStorageDatas(FusionDataContainer::FusionDataResponse{}));
  EXPECT_EQ(container.FusionPools(), nullptr) << "no pools array, no map";
  container.InitFusionData({Pool("a", 1, "Spade", 500, "currency01", {Weight{4, 1, "cwg00001__", 1, "item"}}),
                            Pool("a", 2, "Ignored", 1, "currency02"), Pool("b", 13, "Heart", 800, "currency02"),
                            Pool("c", 3, "Spade", 900, "currency03", {Weight{2, 1, "cfg00001__", 1, "item"}})});
  ASSERT_NE(container.FusionPools(), nullptr);
  EXPECT_EQ(container.FusionPools()->size(), 3u) << "the first pool of an id stays";
  const FusionPoolLookup pools(container.FusionPools());
  struct Case {
    std::int32_t hour;
    std::int32_t mod;
    const char* name;
  };
  for (const Case& c : {Case{13, 4, "Spade"}, Case{13, 0, "Heart"}, Case{3, 5, "Spade"}, Case{9, 0, ""}, Case{2, 0, ""}}) {
    EXPECT_EQ(pools.DetermineFusionPool(c.hour, c.mod), c.name) << c.hour << " mod " << c.mod;
  }
  EXPECT_EQ(pools.GetPricePool("Spade"), 500) << "the first pool of a name";
  EXPECT_EQ(pools.GetCurrencyPool("Heart"), "currency02");
  EXPECT_EQ(pools.GetPricePool(""), 0);
  EXPECT_EQ(pools.GetCurrencyPool("Nothing"), "");
  EXPECT_EQ(pools.GetTierFromReward("cwg00001__"), 4);
  EXPECT_EQ(pools.GetTierFromReward("cfg00001__"), 2);
  EXPECT_EQ(pools.GetTierFromReward("nowhere__"), 0);

  const FusionPoolLookup none(nullptr);
  EXPECT_EQ(none.DetermineFusionPool(1, 0), "");
  EXPECT_EQ(none.GetPricePool("Spade"), 0);
  EXPECT_EQ(none.GetCurrencyPool("Spade"), "");
  EXPECT_EQ(none.GetTierFromReward("cwg00001__"), 0);
}

class FusionPanelTest : public ClientWorldFixture {
 protected:
  FusionPanelTest() {
    server.SetClock([this] { return kFusionNoon + static_cast<std::int64_t>(loop_.RealtimeSinceStartupAsDouble()); });
    Await(NetworkService::SyncServerTime());
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    EXPECT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    EXPECT_TRUE(Await(Config::SyncServerConfig()));  // the least tier and the hour's modulus
    RegisterNavigatorCanvasTemplate();
    SceneNavigator::InstallHooks();
    FusionPanel::RegisterTemplate();
    lv::test::UseTexts({{"ok", "OK"},
                        {"cancel", "Cancel"},
                        {"fusion_equiped", "You are wearing your last one of this costume."},
                        {"data_fusion", "Fusion"},
                        {"data_fusion_pool", "Fuse six costumes with the {0} card?"},
                        {"card_Diamond", "Diamond"},
                        {"charge", "Price"},
                        {"sort_name", "By name"},
                        {"sort_tier", "By tier"},
                        {"sort_price", "By price"}});
    PlayerData::IsInitialized = true;
  }
  void TearDown() override {
    lv::test::ResetTexts();
    SceneNavigator::ResetForTests();
    NavigatorState::ResetForTests();
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    PlayerHub::InitWallet(std::string_view("{}"));
    ClientWorldFixture::TearDown();
  }
  void LoadPlayer() {
    Server::PlayerRecords records(server);
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(json::serialize(records.Read(session.UserId))));
    PlayerHub::InitWallet(server.AdminGetAccount(session.UserId)->Wallet);
  }
  void Hold(const std::string& itemId, std::int64_t amount, json::object extra = {}) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    extra["amount"] = amount;
    Server::ObjectMember(info, "items")[itemId] = std::move(extra);
    records.Write(session.UserId, info);
  }
  void Wear(const std::string& subtype, const std::string& itemId) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    Server::ObjectMember(Server::ObjectMember(info, "avatar"), "costumes")[subtype] = itemId;
    records.Write(session.UserId, info);
  }
  void Fund(const std::string& currency, std::int64_t amount) {
    Server::PlayerRecords records(server);
    json::object wallet = records.Wallet(session.UserId);
    wallet[currency] = amount;
    records.WriteWallet(session.UserId, wallet);
  }
  std::int64_t WorldOwned(const std::string& itemId) {
    const json::object info = Server::PlayerRecords(server).Read(session.UserId);
    const json::value* item = info.at("items").as_object().if_contains(itemId);
    return item ? Server::IntMember(item->as_object(), "amount") : 0;
  }
  FusionPanel* Open() {
    LoadPlayer();
    SceneNavigator::Instance()->GoTo(Node::FusionShop);
    EXPECT_TRUE(TickUntilReal([] { return FusionPanel::Current() != nullptr; }));
    return FusionPanel::Current();
  }
  // Taps the subtype tab as the player does; false when the column has none for it.
  static bool ClickTab(FusionPanel& panel, ItemSubtype subtype) {
    for (const auto& ref : panel.CurrentSubtypeButtonList()) {
      SubtypeMenuButton* tab = ref.Get();
      if (tab == nullptr || tab->CategoryData().subtype != subtype || !tab->button) continue;
      tab->button->onClick.Invoke();
      return true;
    }
    return false;
  }
  // The shown subtype's tiles in the grid's order, a worn one marked.
  static std::vector<std::string> ShownIds(const FusionPanel& panel) {
    std::vector<std::string> ids;
    for (const UsableItemButtonDataPtr& tile : panel.ShownItems()) ids.push_back(tile->ItemId + (tile->IsEquip ? " (worn)" : ""));
    return ids;
  }
  // The item ids of the grid's active tiles, in their order.
  static std::vector<std::string> TileIds(const FusionPanel& panel) {
    std::vector<std::string> ids;
    lv::engine::ui::LoopScrollRect* grid = panel.startInfiniteLoop.loopScrollRect();
    if (grid == nullptr) return ids;
    for (lv::engine::GameObject* cell : grid->cells()) {
      auto* tile = cell != nullptr ? cell->GetComponent<BaseUsableItemButton>() : nullptr;
      if (tile != nullptr && cell->activeInHierarchy() && tile->ItemButtonData()) ids.push_back(tile->ItemButtonData()->ItemId);
    }
    return ids;
  }
  static std::vector<std::string> ListedIds(const FusionPanel& panel) {
    std::vector<std::string> ids;
    for (const std::shared_ptr<ItemInstance>& copy : panel.Listed()) ids.push_back(copy->ItemId + " x" + std::to_string(copy->amount));
    return ids;
  }
};

TEST_F(FusionPanelTest, UnitsArePlacedAndTakenBackWithTheWornAndLockedCostumesRefused) {
  Hold("cgs00001__", 3);  // round glasses, tier 1
  Hold("ctr00001__", 2);  // fishing rod, tier 1, worn
  Hold("cwg00001__", 1, json::object{{"isLocked", true}});
  Hold("csh00001__", 4);  // a tier-0 tee: below the least tier
  Wear("toolR", "ctr00001__");
  FusionPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->FusionItemTier(), 1);
  EXPECT_EQ(ListedIds(*panel), (std::vector<std::string>{"cgs00001__ x3", "ctr00001__ x2", "cwg00001__ x1"}));

  for (int i = 0; i < 3; ++i) panel->Tap("cgs00001__");
  EXPECT_EQ(panel->fusionHandler.currentIndex, 3u);
  EXPECT_EQ(ListedIds(*panel), (std::vector<std::string>{"ctr00001__ x2", "cwg00001__ x1"})) << "the third unit empties its cell";

  panel->Tap("ctr00001__");
  EXPECT_EQ(panel->fusionHandler.currentIndex, 4u) << "the worn rod's first of two units";
  panel->Tap("ctr00001__");
  EXPECT_EQ(panel->fusionHandler.currentIndex, 4u) << "its last unit stays";
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_NE(NavigatorState::AlertPopup().alertPopupData().message.find("last one"), std::string::npos);
  NavigatorState::HideAlertPopup();
  panel->Tap("cwg00001__");
  EXPECT_EQ(panel->fusionHandler.currentIndex, 4u) << "a locked costume";

  // The slot of the first glasses taps back: its cell returns.
  ASSERT_EQ(panel->fusionHandler.fusionSlots[0].currentItemId, "cgs00001__");
  panel->fusionHandler.fusionSlots[0].button->onClick.Invoke();
  EXPECT_EQ(panel->fusionHandler.currentIndex, 3u);
  EXPECT_TRUE(panel->fusionHandler.fusionSlots[0].IsEmpty());
  EXPECT_EQ(ListedIds(*panel), (std::vector<std::string>{"cgs00001__ x1", "ctr00001__ x1", "cwg00001__ x1"}));
  panel->fusionBtn->onClick.Invoke();
  EXPECT_FALSE(NavigatorState::IsPopupShowing()) << "the button does nothing before six";
  EXPECT_EQ(panel->fusionHandler.tierItems, (std::vector<std::int32_t>{1, 1, 1}));
}

TEST_F(FusionPanelTest, SixCostumesDrawTheCardOfTheHourAndFuseIntoAPrize) {
  Hold("cgs00001__", 3);
  Hold("ctr00001__", 3);
  Fund("currency02", 50);
  FusionPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  for (int i = 0; i < 3; ++i) panel->Tap("cgs00001__");
  for (int i = 0; i < 3; ++i) panel->Tap("ctr00001__");
  // Noon folded by 5 is 2: the Diamond card at 30 moon.
  EXPECT_EQ(panel->fusionHandler.PoolName, "Diamond");
  EXPECT_EQ(panel->fusionHandler.imagePool->text(), "fusion_card_Diamond");
  EXPECT_EQ(panel->priceText->text(), "30 currency02");
  EXPECT_EQ(panel->fusionHandler.TotalFusionPoint, 12);
  EXPECT_TRUE(panel->Listed().empty());

  panel->fusionBtn->onClick.Invoke();
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_NE(NavigatorState::AlertPopup().alertPopupData().message.find("Diamond"), std::string::npos);
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  EXPECT_TRUE(panel->IsFusing());
  ASSERT_TRUE(TickUntilReal([panel] { return !panel->Prizes().empty(); }));
  EXPECT_TRUE(NavigatorState::IsClearOverlayShown()) << "the banner still plays";
  ASSERT_TRUE(TickUntilReal([panel] { return !panel->IsFusing(); }));
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
  const std::string prize = panel->Prizes().back().substr(0, panel->Prizes().back().find(' '));
  EXPECT_EQ(WorldOwned(prize), 1);
  EXPECT_EQ(WorldOwned("cgs00001__"), 0);
  EXPECT_EQ(PlayerHub::Wallet().Moon(), 20);
  // The wallet's bar follows the price paid: the counters with their currencies' icons.
  ASSERT_NE(panel->showCurrency.Get(), nullptr);
  EXPECT_TRUE(panel->showCurrency->gameObject()->activeInHierarchy());
  EXPECT_EQ(panel->showCurrency->moonText->text(), "20");
  EXPECT_EQ(panel->showCurrency->mintText->text(), LongExtension::ToCurrencyFormat(PlayerHub::Wallet().Mint()));
  for (const auto& counter : {panel->showCurrency->mintObject, panel->showCurrency->moonObject}) {
    const lv::engine::Transform* icon = counter->transform()->Find("Icon");
    ASSERT_NE(icon, nullptr);
    const auto* picture = icon->GetComponent<lv::engine::ui::Image>();
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->sprite().empty()) << counter->name() << " shows no icon";
  }
  EXPECT_EQ(panel->fusionHandler.currentIndex, 0u);
  EXPECT_EQ(ListedIds(*panel), (std::vector<std::string>{prize + " x1"})) << "the prize joins the list";
}

// The card of the hour swells while it turns once, then beats between its swollen and its own
// size until a slot is taken back, which puts it back to nothing, unturned and hidden.
TEST_F(FusionPanelTest, TheDrawnCardSwellsTurnsAndBeatsUntilASlotIsTakenBack) {
  Hold("cgs00001__", 6);
  FusionPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  FusionHandler& handler = panel->fusionHandler;
  lv::engine::Transform* card = handler.imagePool->transform();
  for (int i = 0; i < 5; ++i) panel->Tap("cgs00001__");
  EXPECT_EQ(card->localScale().x, 0) << "no card before six";
  panel->Tap("cgs00001__");
  ASSERT_TRUE(handler.imagePool->gameObject()->activeSelf());
  ASSERT_TRUE(handler.IsCardMoving());
  Ticks(6, 0.05);  // about a quarter of a second
  EXPECT_GT(card->localScale().x, 0);
  EXPECT_LT(card->localScale().x, 1.5f);
  EXPECT_LT(handler.CardTurn(), 0);
  EXPECT_GT(handler.CardTurn(), -360);
  Ticks(8, 0.05);  // past the swell, still turning
  EXPECT_FLOAT_EQ(card->localScale().x, 1.5f);
  EXPECT_FLOAT_EQ(card->localScale().y, 1.5f);
  EXPECT_GT(handler.CardTurn(), -360);
  Ticks(10, 0.05);  // turned once; the beat waits its 0.2 s
  EXPECT_FLOAT_EQ(handler.CardTurn(), -360);
  float least = 2;
  float most = 0;
  for (int i = 0; i < 60; ++i) {
    Ticks(1, 0.05);
    least = std::min(least, card->localScale().x);
    most = std::max(most, card->localScale().x);
  }
  EXPECT_LT(least, 1.1f) << "the beat reaches the card's own size";
  EXPECT_GT(most, 1.4f) << "and goes back towards the swell";
  EXPECT_TRUE(handler.IsCardMoving()) << "the beat goes on";

  handler.fusionSlots[5].button->onClick.Invoke();
  EXPECT_FALSE(handler.IsCardMoving());
  EXPECT_FALSE(handler.imagePool->gameObject()->activeSelf());
  EXPECT_EQ(card->localScale().x, 0);
  EXPECT_EQ(handler.CardTurn(), 0);
  Ticks(10, 0.05);
  EXPECT_EQ(card->localScale().x, 0) << "nothing moves the card after its reset";
}

// The costumes are listed under subtype tabs (the category tab stays hidden), ordered like the
// bag's grid: favourites first, then by the sort the button switches through name, tier and price.
// A subtype without costumes shows the no-item picture and hides the fusion button.
TEST_F(FusionPanelTest, TheCostumesAreListedBySubtypeTabAndSortedLikeTheBag) {
  Hold("cht10001__", 1);        // Straw Hat: tier 1, sells for 60
  Hold("cht20002_ff6699_", 2);  // Pink Beret: tier 2, sells for 75
  Hold("cwg00001__", 1, json::object{{"isFavorite", true}});  // Feather Wings
  Hold("cwg00002__", 1);                                      // Spirit Wings
  Hold("csh00001__", 4);  // a tier-0 tee: below the least tier
  Wear("hat", "cht20002_ff6699_");
  FusionPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->MenuButtons().size(), 1u);
  EXPECT_EQ(panel->MenuButtons().front().first, ItemCategory::avatar);
  EXPECT_FALSE(panel->MenuButtons().front().second->gameObject()->activeSelf()) << "no category tab shows";
  EXPECT_EQ(panel->sortText->text(), "By name");

  ASSERT_TRUE(ClickTab(*panel, ItemSubtype::hat));
  EXPECT_EQ(panel->CurrentCategoryData().subtype, ItemSubtype::hat);
  EXPECT_EQ(ShownIds(*panel), (std::vector<std::string>{"cht20002_ff6699_ (worn)", "cht10001__"}));
  for (int i = 0; i < 3; ++i) Tick();  // the grid lays its tiles out
  EXPECT_EQ(TileIds(*panel), (std::vector<std::string>{"cht20002_ff6699_", "cht10001__"}));
  struct Order {
    const char* label;
    const char* icon;
    std::vector<std::string> hats;
  };
  for (const Order& order : {Order{"By tier", "icon_sort_tier", {"cht10001__", "cht20002_ff6699_ (worn)"}},
                             Order{"By price", "icon_sort_price", {"cht10001__", "cht20002_ff6699_ (worn)"}},
                             Order{"By name", "icon_sort_name", {"cht20002_ff6699_ (worn)", "cht10001__"}}}) {
    panel->switchSortButton->onClick.Invoke();
    EXPECT_EQ(panel->sortText->text(), order.label);
    EXPECT_EQ(panel->sortImage->sprite(), order.icon);
    EXPECT_EQ(ShownIds(*panel), order.hats) << order.label;
  }
  ASSERT_TRUE(ClickTab(*panel, ItemSubtype::wing));
  EXPECT_EQ(ShownIds(*panel), (std::vector<std::string>{"cwg00001__", "cwg00002__"})) << "the favourite first";
  panel->switchSortButton->onClick.Invoke();  // by tier, both 4: the favourite still leads
  EXPECT_EQ(ShownIds(*panel), (std::vector<std::string>{"cwg00001__", "cwg00002__"}));
  EXPECT_TRUE(panel->fusionBtn->gameObject()->activeSelf());

  ASSERT_TRUE(ClickTab(*panel, ItemSubtype::upper)) << "the layout's subtypes all have tabs";
  EXPECT_TRUE(ShownIds(*panel).empty()) << "the tee is below the least tier";
  EXPECT_TRUE(panel->noItemImage->enabled());
  EXPECT_FALSE(panel->fusionBtn->gameObject()->activeSelf());
  ASSERT_TRUE(ClickTab(*panel, ItemSubtype::hat));
  EXPECT_FALSE(panel->noItemImage->enabled());
  EXPECT_TRUE(panel->fusionBtn->gameObject()->activeSelf());

  // The worn beret's last unit stays; its other one is placed and its tile stays listed.
  ASSERT_TRUE(panel->Tap("cht20002_ff6699_"));
  ASSERT_TRUE(panel->Tap("cht20002_ff6699_"));
  EXPECT_EQ(panel->fusionHandler.currentIndex, 1u);
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  NavigatorState::HideAlertPopup();
  for (int i = 0; i < 3; ++i) Tick();
  BaseUsableItemButton* straw = nullptr;
  for (lv::engine::GameObject* cell : panel->startInfiniteLoop.loopScrollRect()->cells()) {
    auto* tile = cell != nullptr ? cell->GetComponent<BaseUsableItemButton>() : nullptr;
    if (tile != nullptr && cell->activeInHierarchy() && tile->ItemButtonData()->ItemId == "cht10001__") straw = tile;
  }
  ASSERT_NE(straw, nullptr);
  // The player taps its tile (the tiles have no pictures here: they take taps all the same).
  straw->itemButton->onClick.Invoke();
  EXPECT_EQ(panel->fusionHandler.currentIndex, 2u);
  EXPECT_EQ(ShownIds(*panel), (std::vector<std::string>{"cht20002_ff6699_ (worn)"})) << "the straw hat's only unit is placed";
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(TileIds(*panel), std::vector<std::string>{"cht20002_ff6699_"});
  ASSERT_TRUE(ClickTab(*panel, ItemSubtype::wing));
  panel->fusionHandler.fusionSlots[1].button->onClick.Invoke();
  ASSERT_TRUE(ClickTab(*panel, ItemSubtype::hat));
  EXPECT_EQ(ShownIds(*panel), (std::vector<std::string>{"cht10001__", "cht20002_ff6699_ (worn)"}))
      << "taken back while another tab showed, it is listed again in the tier order";
}

// A slot tapped while the fusion is on its way keeps its unit: the six ids went to the world, and
// the prize's clearing of the slots is what empties them.
TEST_F(FusionPanelTest, ASlotTappedWhileTheFusionIsOnItsWayKeepsItsUnit) {
  Hold("cgs00001__", 3);
  Hold("ctr00001__", 3);
  Fund("currency02", 50);
  FusionPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(panel->Tap("cgs00001__"));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(panel->Tap("ctr00001__"));
  panel->SendConfirmFusion();
  ASSERT_TRUE(panel->IsFusing());
  panel->fusionHandler.fusionSlots[0].button->onClick.Invoke();
  EXPECT_EQ(panel->fusionHandler.fusionSlots[0].currentItemId, "cgs00001__");
  EXPECT_FALSE(panel->fusionHandler.fusionSlots[0].IsEmpty());
  EXPECT_EQ(panel->fusionHandler.currentIndex, 6u);
  EXPECT_TRUE(panel->Listed().empty()) << "no unit came back to the list";
  ASSERT_TRUE(TickUntilReal([panel] { return !panel->Prizes().empty(); }));
  EXPECT_TRUE(panel->fusionHandler.fusionSlots[0].IsEmpty());
  EXPECT_EQ(panel->fusionHandler.currentIndex, 0u);
  EXPECT_EQ(WorldOwned("cgs00001__"), 0);
  EXPECT_EQ(WorldOwned("ctr00001__"), 0);
  const std::string prize = panel->Prizes().back().substr(0, panel->Prizes().back().find(' '));
  EXPECT_EQ(ListedIds(*panel), (std::vector<std::string>{prize + " x1"}));
}

TEST_F(FusionPanelTest, ARefusedFusionGivesTheInputBackAndClosesThePanel) {
  Hold("cgs00001__", 3);
  Hold("ctr00001__", 3);
  Fund("currency02", 50);
  FusionPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  for (int i = 0; i < 3; ++i) panel->Tap("cgs00001__");
  for (int i = 0; i < 3; ++i) panel->Tap("ctr00001__");
  // The rods are gone in the world meanwhile: the world refuses.
  Hold("ctr00001__", 0);
  panel->SendConfirmFusion();
  ASSERT_TRUE(TickUntilReal([] { return FusionPanel::Current() == nullptr || !FusionPanel::Current()->IsFusing(); }));
  ASSERT_TRUE(TickUntilReal([] { return !NavigatorState::IsClearOverlayShown(); }));
  NavigatorState::HideAlertPopup();  // the request-failed popup
  EXPECT_TRUE(TickUntilReal([] { return FusionPanel::Current() == nullptr; })) << "the panel closes";
  EXPECT_EQ(WorldOwned("cgs00001__"), 3);
  EXPECT_EQ(PlayerHub::Wallet().Moon(), 50);
}

TEST_F(FusionPanelTest, ThePriceIsCheckedInThePoolsCurrency) {
  Hold("cgs00001__", 3);
  Hold("ctr00001__", 3);
  Fund("currency02", 29);  // the Diamond card costs 30 moon; mint is plenty
  Fund("currency01", 100000);
  FusionPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  for (int i = 0; i < 3; ++i) panel->Tap("cgs00001__");
  for (int i = 0; i < 3; ++i) panel->Tap("ctr00001__");
  panel->SendConfirmFusion();
  EXPECT_FALSE(panel->IsFusing()) << "nothing sent";
  EXPECT_EQ(panel->fusionHandler.currentIndex, 6u) << "the slots stay filled";
  for (int i = 0; i < 30; ++i) Tick();
  EXPECT_EQ(WorldOwned("cgs00001__"), 3);
}

// The panel covers the screen with its own opaque sheet behind everything it shows, so that the
// HUD and the world do not show under its lower rows.
class FusionTemplateTest : public lv::test::EngineFixture {};

TEST_F(FusionTemplateTest, AnOpaqueSheetCoversTheScreenBehindThePanel) {
  lv::engine::GameObject* root = FusionPanel::BuildTemplate();
  lv::engine::Transform* sheet = root->transform()->GetChild(0);
  ASSERT_NE(sheet, nullptr);
  auto* rect = dynamic_cast<lv::engine::RectTransform*>(sheet);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->anchorMin(), (lv::engine::Vector2{0, 0}));
  EXPECT_EQ(rect->anchorMax(), (lv::engine::Vector2{1, 1}));
  const lv::engine::ui::Image* image = sheet->gameObject()->GetComponent<lv::engine::ui::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->color().a, 1.0f);
  lv::engine::Object::DestroyImmediate(root);
}

}  // namespace
}  // namespace Lumaville::test
