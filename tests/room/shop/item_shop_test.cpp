// The item shop (node Shop) against the embedded world: the shop data model (rows each once, the
// gender filter and the developer's view, Hot badges, the minigame shops' etc menu, categories in
// the order they first appear), the shop's grid in shop order with the first item selected and its
// discounted price, a general shop's purchase in an amount through the confirmation, the costume
// shop's tries bought one of each, and the sale countdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/records/avatar_data.hpp"
#include "player/player_data.hpp"
#include "net/network_player_server.hpp"
#include "player/player_hub.hpp"
#include "player/player_server.hpp"
#include "player/wallet.hpp"
#include "server/player_records.hpp"
#include "store/confirm_shop.hpp"
#include "store/currency_show_topup.hpp"
#include "store/in_app_purchase_store.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/text.hpp"
#include "work/effect_manager.hpp"
#include "work/effect_value.hpp"
#include "data/item_instance.hpp"
#include "store/shop/base_shop_ui_and_item_data.hpp"
#include "store/shop/base_shop_panel.hpp"
#include "store/shop/shop_item_info.hpp"
#include "store/shop/shop_panel.hpp"
#include "avatar/preview/preview_avatar_data.hpp"
#include "store/show_currency.hpp"
#include "ui/items/show_own_count.hpp"
#include "tests/room/furniture/machine_world_fixture.hpp"
#include "ui/items/shop_price_source.hpp"
#include "ui/items/usable_item_button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "ui/widgets/menu_button.hpp"
#include "ui/items/item_menu_parts.hpp"
#include "ui/items/shop_component_ui.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

namespace json = boost::json;

// Runs the shop screens as a client against a world in the same process, so that a case can write
// the player's record on the server side, drive the panel as taps would, and compare the screen,
// the client's inventory and wallet and the server's record. A purchase goes through OpenShop,
// ShownItem, OnSelectItem, the confirmation and its OnConfirm, then a wait for the bag to change.
// PlayerData, PlayerHub and the navigator are global state shared by the cases, so what a case
// changes has to be put back, by TearDown or by the case itself.
class ItemShopTest : public test::MachineWorldFixture {
 protected:
  ItemShopTest() {
    // The templates are registered before a case navigates, because OpenShop and OpenConfirmation
    // expect these panels at Node::Shop and Node::ConfirmShop.
    ConfirmShop::RegisterTemplate();
    ShopPanel::RegisterTemplate();
  }
  // The flags and the navigator are static and outlive the fixture object. Resetting them here
  // rather than at the end of each case also covers a case that stops early at a failed ASSERT.
  // The base fixture is torn down last, after the client state that was built on it.
  void TearDown() override {
    PlayerData::PlayerInfo.IsGameMaster = false;
    PlayerData::IsInitialized = false;
    NavigatorState::ResetForTests();
    test::MachineWorldFixture::TearDown();
  }
  // Sets the mint on both sides, since the purchase is charged to the server's record while the
  // screens read the client's wallet. The server's wallet is read, changed in one entry and
  // written back, so its other currencies stay; the client gets a new wallet holding nothing but
  // mint.
  void SetMint(std::int64_t mint) {
    Server::PlayerRecords records(server);
    json::object wallet = records.Wallet(session.UserId);
    wallet["currency01"] = mint;
    records.WriteWallet(session.UserId, wallet);
    auto data = std::make_shared<WalletData>();
    (*data)[CurrencyType::currency01] = mint;
    PlayerHub::SetWallet(data);
  }
  // Navigates to the shop and waits until its node is on top before asking for the panel. A
  // timeout is recorded with EXPECT, as a function that returns a value cannot use ASSERT, so
  // callers check the pointer before going on.
  ShopPanel* OpenShop(const std::string& shopId) {
    SceneNavigator::Instance()->GoTo(Node::Shop, SceneNavigator::ShopParameters(shopId));
    EXPECT_TRUE(TickUntilReal([] { return Top() == Node::Shop; }));
    return Shown<ShopPanel>(Node::Shop);
  }
  // The item as the shop's grid shows it once its subtype is shown; null when the shop lists none.
  static UsableItemButtonDataPtr ShownItem(ShopPanel& shop, const std::string& itemId) {
    // The id must exist in the item master, because the record found is dereferenced at once. The
    // call also has a side effect: the grid is left on this item's subtype, which later reads of
    // ShownItems then see.
    const CategoryData category = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId(itemId)->CategoryData();
    shop.showItemShop.ShowItemBySubtype(category, false);
    for (const auto& item : shop.showItemShop.ShownItems()) {
      if (item->ItemId == itemId) return item;
    }
    return nullptr;
  }
  // The buy panel's purchase opened in the confirmation node, which is returned.
  ConfirmShop* OpenConfirmation(BaseBuyItem& buyer) {
    // Null comes back in two cases: the buyer refuses to start the purchase, or the confirmation
    // node is not on top in time. Callers assert on the pointer before confirming.
    if (!buyer.ShowConfirmBuyItem()) return nullptr;
    if (!TickUntilReal([] { return Top() == Node::ConfirmShop; })) return nullptr;
    return Shown<ConfirmShop>(Node::ConfirmShop);
  }
  // Keeps order and repeats, so comparing the result with a list also catches an item in the wrong
  // place or listed twice.
  static std::vector<std::string> Ids(const std::vector<std::shared_ptr<const RawItemData>>& items) {
    std::vector<std::string> ids;
    for (const auto& raw : items) ids.push_back(raw->itemId);
    return ids;
  }
  // Fills in the id and the tags alone; the other fields keep their defaults. The hot flag is what
  // the badge checks vary.
  static ShopItemData Row(const std::string& itemId, bool hot = false) {
    ShopItemData row;
    row.itemId = itemId;
    row.tag = ShopTagData{.hot = hot, .new_ = false, .sale = false};
    return row;
  }
};

TEST_F(ItemShopTest, TheShopDataKeepsEachItemOnceOfThePlayersGenderAndBadgesHotRows) {
  struct Case {
    const char* shopId;
    Gender gender;
    bool developer;
    std::vector<std::string> shown;
  };
  // Each list holds the first rows in shop order. The two views of the costume shop differ in
  // their second place: the developer also sees cht20002_ff6699_, which the male player's list
  // goes without, so the rows after it move down by one.
  const std::vector<Case> cases = {
      {"shop_cos_00", Gender::male, false, {"cht10001__", "csh10002__", "clw00001__", "cse00001__", "cgs00001__"}},
      {"shop_cos_00", Gender::male, true,
       {"cht10001__", "cht20002_ff6699_", "csh10002__", "clw00001__", "cse00001__", "cgs00001__"}},
      {"shop_nowhere", Gender::male, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shopId) + (c.developer ? " developer" : ""));
    PlayerData::PlayerInfo.IsGameMaster = c.developer;
    std::unique_ptr<BaseShopUIAndItemData> data = MakeShopData(c.shopId, c.gender);
    data->GenerateDataByShopData();
    std::vector<std::string> shown = Ids(data->RawShopItemDatas);
    // Cuts the result to the length of the expected list, so later rows of the shop may change
    // without breaking the case. The min keeps resize from padding a short result with empty ids.
    // For the unknown shop the cut leaves nothing to compare, and the check on UIData is the one
    // that tells.
    shown.resize(std::min(shown.size(), c.shown.size()));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(data->UIData.empty(), c.shown.empty());
  }
  PlayerData::PlayerInfo.IsGameMaster = false;

  // Rows given directly: a repeated item keeps its first row, an unknown item is skipped, a Hot
  // row badges its subtype, and the categories keep the order they first appear in.
  BaseShopUIAndItemData rows("shop_any", Gender::male);
  // Of these five rows three survive: the second mat00001__ goes together with its Hot tag, and
  // xxx00001__ has no master record. What is left is mat00001__, con00001__ and ccf00001__, in
  // that order.
  rows.ShopDatas = std::vector<ShopItemData>{Row("mat00001__"), Row("con00001__", true), Row("mat00001__", true),
                                             Row("xxx00001__"), Row("ccf00001__")};
  // Rows put in by hand pass through Load before the menu data is generated from them, whereas the
  // models from MakeShopData above are generated directly.
  rows.Load();
  rows.GenerateDataByShopData();
  EXPECT_EQ(Ids(rows.RawShopItemDatas), (std::vector<std::string>{"mat00001__", "con00001__", "ccf00001__"}));
  // Three items but two categories: the third item falls into a category already listed, which
  // must not be added again.
  ASSERT_EQ(rows.CategoryOrder.size(), 2u);
  const ItemCategory material = rows.RawShopItemDatas[0]->CategoryData().category;
  const ItemCategory consume = rows.RawShopItemDatas[1]->CategoryData().category;
  EXPECT_EQ(rows.CategoryOrder, (std::vector<ItemCategory>{material, consume}));
  ASSERT_EQ(rows.NotiItemDict.count(consume), 1u) << "the Hot drink badges its subtype";
  EXPECT_EQ(rows.NotiItemDict.count(material), 0u) << "the repeated Hot row was not kept";
}

TEST_F(ItemShopTest, AMinigameShopShowsItsEtcMenuFirstOnlyWhenItSellsEtcItems) {
  // Both models use the same shop id, so the eis00002__ row is the one difference that can bring
  // the etc menu in.
  MinigameShopData without("shop_fishing_01");
  without.ShopDatas = std::vector<ShopItemData>{Row("mat00001__")};
  without.Load();
  without.GenerateDataByShopData();
  EXPECT_EQ(without.UIData.count(ItemCategory::etc), 0u);
  // The order is checked apart from the map, since the two are separate containers and an etc
  // entry left in one of them would still be wrong.
  EXPECT_EQ(std::count(without.CategoryOrder.begin(), without.CategoryOrder.end(), ItemCategory::etc), 0);

  MinigameShopData with("shop_fishing_01");
  with.ShopDatas = std::vector<ShopItemData>{Row("mat00001__"), Row("eis00002__")};
  with.Load();
  with.GenerateDataByShopData();
  ASSERT_EQ(with.RawShopItemDatas.size(), 2u);
  ASSERT_EQ(with.RawShopItemDatas[1]->CategoryData().category, ItemCategory::etc) << "the rename ticket";
  // The ticket is the second row, so by first appearance alone the order would be material, then
  // etc. The minigame model moves etc to the front.
  EXPECT_EQ(with.CategoryOrder, (std::vector<ItemCategory>{ItemCategory::etc, ItemCategory::material}))
      << "the etc menu comes first";
  EXPECT_EQ(with.UIData.count(ItemCategory::etc), 1u);
  EXPECT_TRUE(MinigameShopData::IsMinigameShop("shop_watching_01"));
  EXPECT_FALSE(MinigameShopData::IsMinigameShop("shop_general_00001"));
}

// Follows one purchase from the opened shop to the server's wallet: three drinks at 50 mint each
// out of 1000. The confirmation, the bag, the charge and the count on the screen are each checked
// on the way.
TEST_F(ItemShopTest, AGeneralShopListsSelectsAndBuysTheChosenAmount) {
  SetMint(1000);
  // As after the player's load: the owned counts read the inventory.
  PlayerData::IsInitialized = true;
  ShopPanel* shop = OpenShop("shop_general_00001");
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->Kind(), ShopType::Default);
  EXPECT_EQ(shop->headerText->text(), LocalizationSystem::GetText("main_shop"));
  EXPECT_FALSE(shop->MenuButtons().empty());
  ASSERT_FALSE(shop->showItemShop.ShownItems().empty());
  EXPECT_EQ(shop->showItemShop.SelectedItemId(), shop->showItemShop.ShownItems().front()->ItemId) << "the first item is selected at once";

  // The drink's tab: its price and the buy button.
  const CategoryData drinks = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId("con00001__")->CategoryData();
  MenuButton* tab = ItemMenuParts::FindTab(shop->MenuButtons(), drinks.category);
  ASSERT_NE(tab, nullptr);
  // Choosing the tab brings up the subtypes of the drink's category; ShownItem then puts the
  // drink's own subtype in the grid.
  shop->ShowSubtypeMenuByMenuButton(tab);
  UsableItemButtonDataPtr drink = ShownItem(*shop, "con00001__");
  ASSERT_NE(drink, nullptr);
  shop->showItemShop.OnSelectItem(drink);
  EXPECT_EQ(shop->showItemShop.SelectedItemId(), "con00001__");
  EXPECT_NE(shop->showItemShop.priceText->text().find("50"), std::string::npos) << shop->showItemShop.priceText->text();
  EXPECT_TRUE(shop->buyItemShopUI.buyButton->gameObject()->activeSelf());

  // BuyItem returns the base type, and the amount is set through BuyDefaultItem. The cast gives
  // null if the shop was built with another kind of buyer, so it is asserted before use.
  auto* general = dynamic_cast<BuyDefaultItem*>(shop->BuyItem());
  ASSERT_NE(general, nullptr);
  // An amount above the limit is cut down rather than refused: 500 becomes 99. The call with 3
  // then replaces it, so the limit does not carry over into the purchase.
  general->SetAmount(500);
  EXPECT_EQ(general->Amount(), BuyDefaultItem::MaxSellValue) << "never more than 99";
  general->SetAmount(3);
  // The player may already hold some of the drinks, so the checks after the purchase count from
  // this number instead of from zero.
  const std::int64_t held = HeldOnServer("con00001__");
  ConfirmShop* confirm = OpenConfirmation(*shop->BuyItem());
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->Data().ShopItemIdDict, (PurchaseItemData::ItemCounts{{"con00001__", 3}}));
  EXPECT_EQ(confirm->Data().ShopId, "shop_general_00001");
  confirm->OnConfirm();
  // Two waits, because the return to the shop and the bag's new content are separate events. The
  // charge and the count text are read after both, when the purchase has reached the client.
  ASSERT_TRUE(TickUntilReal([] { return Top() == Node::Shop; }));
  ASSERT_TRUE(TickUntilReal([held] { return PlayerData::Inventory.GetItemAmount("con00001__") == held + 3; }));
  // 1000 - 3 x 50 = 850, read from the server's record so that it is the real charge and not the
  // client's own reckoning.
  EXPECT_EQ(Server::IntMember(Server::PlayerRecords(server).Wallet(session.UserId), "currency01"), 850);
  EXPECT_NE(shop->showItemShop.showOwnCount->ownCountText->text().find(std::to_string(held + 3)), std::string::npos)
      << shop->showItemShop.showOwnCount->ownCountText->text();
  EXPECT_TRUE(shop->buyItemShopUI.showCurrency->LastShownWithEffect()) << "the wallet bar follows with its effect";
}

// The grid a player taps: one tile per item of the shown subtype, each with its icon and the shop's
// price block.
TEST_F(ItemShopTest, TheGridShowsATileForEachItemWithItsIconAndPrice) {
  ShopPanel* shop = OpenShop("shop_general_00001");
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(shop->loopScrollRect.Get(), nullptr);
  const CategoryData materials =
      GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId("mat00001__")->CategoryData();
  MenuButton* tab = ItemMenuParts::FindTab(shop->MenuButtons(), materials.category);
  ASSERT_NE(tab, nullptr);
  shop->ShowSubtypeMenuByMenuButton(tab);
  shop->showItemShop.ShowItemBySubtype(materials, false);
  // Gives the scroll rect a few frames to fill its tiles before its children are read.
  Ticks(3);
  std::vector<std::string> shownIds;
  for (const auto& item : shop->showItemShop.ShownItems()) shownIds.push_back(item->ItemId);
  ASSERT_FALSE(shownIds.empty());
  std::vector<std::string> tiles;
  for (lv::engine::Transform* child : shop->loopScrollRect->content()->children()) {
    auto* tile = child->gameObject()->GetComponent<BaseUsableItemButton>();
    // Children of the content that are no tile, are switched off or have no item yet are passed
    // over, so they do not count as shown. The null check comes first because the last condition
    // uses the tile.
    if (tile == nullptr || !child->gameObject()->activeSelf() || !tile->ItemButtonData()) continue;
    const std::string& id = tile->ItemButtonData()->ItemId;
    tiles.push_back(id);
    ASSERT_NE(tile->itemImage.Get(), nullptr);
    EXPECT_TRUE(tile->itemImage->hasSprite()) << id;
    ASSERT_NE(tile->shopComponentUI.Get(), nullptr) << id;
    EXPECT_TRUE(tile->shopComponentUI->priceObject->activeSelf()) << id;
  }
  // Both lists are sorted because the order of the children need not be the shop's order. Repeats
  // are kept, so a tile shown twice fails the comparison just as a missing one does.
  std::sort(tiles.begin(), tiles.end());
  std::sort(shownIds.begin(), shownIds.end());
  EXPECT_EQ(tiles, shownIds);
}

// The navigator's last shop is what other screens write as they open and close (the wardrobe
// clears it, the room editor names its own); the purchase names the shop it was made in.
TEST_F(ItemShopTest, ThePurchaseNamesTheShopItWasMadeIn) {
  SetMint(1000);
  PlayerData::IsInitialized = true;
  ShopPanel* shop = OpenShop("shop_general_00001");
  ASSERT_NE(shop, nullptr);
  UsableItemButtonDataPtr drink = ShownItem(*shop, "con00001__");
  ASSERT_NE(drink, nullptr);
  shop->showItemShop.OnSelectItem(drink);
  auto* general = dynamic_cast<BuyDefaultItem*>(shop->BuyItem());
  ASSERT_NE(general, nullptr);
  EXPECT_EQ(general->ShopId(), "shop_general_00001");

  // The shop id is checked in the purchase record itself and again in the confirmation's data
  // below, so a failure shows whether the id was wrong when the record was built or got lost on
  // the way to the confirmation.
  EXPECT_EQ(general->MakePurchase().ShopId, "shop_general_00001");
  general->SetAmount(2);
  const std::int64_t held = HeldOnServer("con00001__");
  ConfirmShop* confirm = OpenConfirmation(*general);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->Data().ShopId, "shop_general_00001");
  confirm->OnConfirm();
  ASSERT_TRUE(TickUntilReal([held] { return PlayerData::Inventory.GetItemAmount("con00001__") == held + 2; }))
      << "the world sold from the shop the record names";
  // Two drinks at 50 mint: 1000 - 2 x 50 = 900.
  EXPECT_EQ(Server::IntMember(Server::PlayerRecords(server).Wallet(session.UserId), "currency01"), 900);
}

// The moon top-up over the shop, laid over it or in its place: closing the store shows the same
// shop again, its grid filled from that shop.
TEST_F(ItemShopTest, BackFromTheMoonTopupShowsTheSameShop) {
  // Registered here and not in the fixture's constructor, as this is the case that opens the
  // top-up store.
  InAppPurchaseStore::RegisterTemplate();
  for (const Store::TopupMode mode : {Store::TopupMode::Additive, Store::TopupMode::Replace}) {
    SCOPED_TRACE(static_cast<int>(mode));
    ShopPanel* shop = OpenShop("shop_general_00001");
    ASSERT_NE(shop, nullptr);
    CurrencyShowTopup::Show(CurrencyType::currency02, mode, nullptr);
    ASSERT_TRUE(TickUntilReal([] { return Top() == Node::InAppPurchaseStore; }));
    Shown<InAppPurchaseStore>(Node::InAppPurchaseStore)->TriggerOnClose();
    ASSERT_TRUE(TickUntilReal([] { return Top() == Node::Shop; }));
    // The panel is asked for again instead of using the earlier pointer: in Replace mode the store
    // took the shop's place, so the panel now on top may be another object.
    shop = Shown<ShopPanel>(Node::Shop);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->ShopId(), "shop_general_00001");
    EXPECT_NE(ShownItem(*shop, "con00001__"), nullptr) << "the grid lists that shop's items";
    // The shop is closed before the next mode. With it still on top, the wait in OpenShop would be
    // met at once by the old panel and the second round would prove nothing about a fresh opening.
    shop->OnClose();
    ASSERT_TRUE(TickUntilReal([] { return Top() != Node::Shop; }));
  }
}

TEST_F(ItemShopTest, TheShopDiscountIsOnTheTileAndTheInfoAndIsWhatTheWorldTakes) {
  // The shop discount skill (5 % of mint prices in every shop), active for an hour.
  json::object info = Server::PlayerRecords(server).Read(session.UserId);
  // ObjectMember reaches into info itself, so the entry is part of what Write stores below. The
  // times are taken from the server's clock, from a minute ago to an hour ahead, which makes the
  // skill active however long the case takes within that hour.
  Server::ObjectMember(Server::ObjectMember(info, "activities"), "activeSkills")["skl_shop_discount"] =
      json::object{{"skillId", "skl_shop_discount"},
                   {"effectStartAt", Server::IsoTime(server.Now() - 60)},
                   {"effectEndAt", Server::IsoTime(server.Now() + 3600)}};
  Server::PlayerRecords(server).Write(session.UserId, info);
  // The order matters: the skill is written on the server first, the client then fetches the
  // player info, and the effects are refreshed from it last. Refreshing the effects before the
  // fetch would leave the client without the skill and the price at 50.
  PlayerServer::Set(std::make_shared<NetworkPlayerServer>());
  ASSERT_TRUE(Await(PlayerHub::RefreshPlayerInfo(true)));
  EffectManager::Instance().Refresh();
  SetMint(1000);
  PlayerData::IsInitialized = true;
  // As the composition root fills it.
  ShopPriceSource::Set([](const std::string& shopId, const std::string& itemId, CurrencyType& currency) {
    // The discount is worked out for the shop and item the caller names, so one source serves
    // tiles of different shops. The currency is handed on by reference.
    return EffectValue::GetFinalPriceDiscountApplied(shopId, itemId, currency);
  });
  ShopPanel* shop = OpenShop("shop_general_00001");
  ASSERT_NE(shop, nullptr);
  UsableItemButtonDataPtr drink = ShownItem(*shop, "con00001__");
  ASSERT_NE(drink, nullptr);
  shop->showItemShop.OnSelectItem(drink);
  // 5 % of 50 is 2.5, and taking off the whole part, 2, gives 48. Cutting the reduced price of
  // 47.5 would give 47 instead, a difference of one mint on each piece.
  EXPECT_EQ(shop->shopInfo.priceText->text(), "48") << "50 less 5 %, cut to a whole number";
  EXPECT_EQ(shop->shopInfo.ShownItemId(), "con00001__");
  // Selected again: the block, the confirmation and the purchase keep the shop the player buys in.
  shop->showItemShop.OnSelectItem(drink);
  EXPECT_EQ(shop->shopInfo.priceText->text(), "48") << "the price in the shop the block shows";

  // The tile of the drink: the shop's price with the discount; the master price without a source,
  // and for an item the tile's shop does not sell.
  auto* tileObject = lv::engine::GameObject::Create("Tile");
  // A tile built by hand with just a price block, so the text depends on the record it is given
  // and not on the shop panel around it.
  auto* tile = tileObject->AddComponent<BaseUsableItemButton>();
  auto* shopPart = lv::engine::GameObject::Create("Shop", tileObject->transform())->AddComponent<ShopComponentUI>();
  shopPart->priceObject = lv::engine::GameObject::Create("Price", shopPart->transform());
  shopPart->priceText = lv::engine::GameObject::Create("PriceText", shopPart->transform())->AddComponent<lv::engine::ui::Text>();
  tile->shopComponentUI = shopPart;
  struct Case {
    const char* what;
    std::string shopId;
    bool source;
    std::string price;
  };
  const std::vector<Case> cases = {
      {"the shop's discounted price", "shop_general_00001", true, "48"},
      {"no price source", "shop_general_00001", false, "50"},
      {"a shop that does not list it", "shop_cos_00", true, "50"},
  };
  for (const Case& c : cases) {
    if (!c.source) ShopPriceSource::Set(nullptr);
    // The record is copied before its shop is changed; writing to the drink itself would alter the
    // entry the open shop's grid still uses.
    auto record = std::make_shared<UsableItemButtonData>(*drink);
    record->shopId = c.shopId;
    tile->InitInfiniteScrollView(record);
    EXPECT_EQ(shopPart->priceText->text(), c.price) << c.what;
  }
  lv::engine::Object::Destroy(tileObject);

  // The world charges the price shown.
  auto* general = dynamic_cast<BuyDefaultItem*>(shop->BuyItem());
  ASSERT_NE(general, nullptr);
  general->SetAmount(3);
  const std::int64_t held = HeldOnServer("con00001__");
  ASSERT_TRUE(shop->BuyItem()->ShowConfirmBuyItem());
  ASSERT_TRUE(TickUntilReal([] { return Top() == Node::ConfirmShop; }));
  Shown<ConfirmShop>(Node::ConfirmShop)->OnConfirm();
  ASSERT_TRUE(TickUntilReal([held] { return PlayerData::Inventory.GetItemAmount("con00001__") == held + 3; }));
  // The discount counts per piece: 1000 - 3 x 48 = 856. Taken on the whole 150 it would be 7.5,
  // cut to 7, and would leave 857, so this number also tells the two ways apart.
  EXPECT_EQ(Server::IntMember(Server::PlayerRecords(server).Wallet(session.UserId), "currency01"), 1000 - 3 * 48);
  EXPECT_EQ(shop->shopInfo.showOwnCount->ownCountText->text(),
            ShowOwnCount::GetAmountTextByItemInstance(*PlayerData::Inventory.GetItemInstanceById("con00001__")));
  EXPECT_NE(shop->shopInfo.showOwnCount->ownCountText->text().find(std::to_string(held + 3)), std::string::npos);
  // The price source, the effects and the player server are global and TearDown above does not
  // name them, so the case puts them back itself. A later case would otherwise see discounted
  // prices.
  ShopPriceSource::Set(nullptr);
  EffectManager::Instance().ResetForTests();
  PlayerServer::ResetForTests();
}

TEST_F(ItemShopTest, TheShopItemInfoShowsTheOwnedCountOnlyWhileItsFlagIsOn) {
  PlayerData::IsInitialized = true;
  ShopPanel* shop = OpenShop("shop_general_00001");
  ASSERT_NE(shop, nullptr);
  ShopItemInfo& info = shop->shopInfo;
  EXPECT_TRUE(info.IsShowOwnItemCount()) << "shown from creation";
  const std::shared_ptr<const RawItemData> raw = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId("con00001__");
  ASSERT_NE(raw, nullptr);
  const std::shared_ptr<const ItemInstance> heldInstance = PlayerData::Inventory.GetItemInstanceById("con00001__");
  // The player may hold none of the item; there is then no instance and the expected text is
  // empty.
  const std::string held = heldInstance ? ShowOwnCount::GetAmountTextByItemInstance(*heldInstance) : "";
  // An instance made here and never put into the inventory, so its count can reach the screen
  // through the argument alone.
  auto five = std::make_shared<ItemInstance>("con00001__");
  five->amount = 5;
  struct Case {
    const char* what;
    bool flag;
    std::shared_ptr<const ItemInstance> instance;
    std::string count;
  };
  // The rows cover both flag values with and without a given instance. The flag decides first:
  // when it is off the count stays empty even if an instance is passed, and when it is on a given
  // instance goes before the player's own.
  const std::vector<Case> cases = {
      {"the player's own count", true, nullptr, held},
      {"the given instance's count", true, five, ShowOwnCount::GetAmountTextByItemInstance(*five)},
      {"the flag off clears it", false, nullptr, ""},
      {"the flag off clears a given instance too", false, five, ""},
  };
  for (const Case& c : cases) {
    // The flag is set before ShowItemInfo, since that call writes the count text the check reads.
    info.SetShowOwnItemCount(c.flag);
    info.ShowItemInfo(raw.get(), ShopType::Default, "shop_general_00001", false, c.instance);
    EXPECT_EQ(info.showOwnCount->ownCountText->text(), c.count) << c.what;
    EXPECT_EQ(info.Type(), ShopType::Default);
    EXPECT_EQ(info.ShopId(), "shop_general_00001");
    EXPECT_FALSE(info.itemName->text().empty()) << c.what;
  }
  // The flag goes on again so that ClearItemInfo runs with the owned count allowed, and the panel
  // is left as it was created.
  info.SetShowOwnItemCount(true);
  info.ClearItemInfo();
  EXPECT_EQ(info.showOwnCount->ownCountText->text(), "");
  EXPECT_EQ(info.itemName->text(), "");
  EXPECT_TRUE(info.ShownItemId().empty());
}

TEST_F(ItemShopTest, TheCostumeShopBuysEveryTryOnceAndATapAgainTakesItOff) {
  SetMint(1000);
  ShopPanel* shop = OpenShop("shop_cos_00");
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->Kind(), ShopType::CostumeShop);
  EXPECT_TRUE(shop->showItemShop.SelectedItemId().empty()) << "an avatar subtype selects nothing by itself";
  // Searches the subtype now in the grid and gives null for an item of another one. It is used for
  // the second try, whose subtype is the last one shown.
  auto find = [shop](const std::string& id) {
    for (const auto& item : shop->showItemShop.ShownItems()) {
      if (item->ItemId == id) return item;
    }
    return UsableItemButtonDataPtr();
  };
  // Try on the first item of two subtypes.
  std::vector<std::string> tried;
  for (const auto& [category, types] : shop->uiData) {
    for (const auto& [type, subtypes] : types) {
      for (ItemSubtype subtype : subtypes) {
        // The break leaves the innermost loop alone, but the outer loops then find the count
        // reached and change nothing more. The grid therefore stays on the second try's subtype,
        // which the find calls below depend on.
        if (tried.size() >= 2) break;
        shop->showItemShop.ShowItemBySubtype(CategoryData(category, type, subtype), false);
        if (shop->showItemShop.ShownItems().empty()) continue;
        // One item from each of two subtypes, because the tries are kept by subtype and a second
        // item of the same one would replace the first.
        UsableItemButtonDataPtr item = shop->showItemShop.ShownItems().front();
        shop->showItemShop.OnSelectItem(item);
        tried.push_back(item->ItemId);
      }
    }
  }
  ASSERT_EQ(tried.size(), 2u);
  EXPECT_EQ(shop->showItemShop.TriedItems().size(), 2u);
  EXPECT_TRUE(shop->buyItemShopUI.buyButton->gameObject()->activeSelf());
  // The second try tapped again comes off.
  shop->showItemShop.OnSelectItem(find(tried[1]));
  EXPECT_EQ(shop->showItemShop.TriedItems().size(), 1u);
  // A third tap puts the second part on again, so the purchase below is made with both tries and
  // shows that taking one off does not bar it.
  shop->showItemShop.OnSelectItem(find(tried[1]));
  ASSERT_TRUE(shop->BuyItem()->ShowConfirmBuyItem());
  ASSERT_TRUE(TickUntilReal([] { return Top() == Node::ConfirmShop; }));
  ConfirmShop* confirm = Shown<ConfirmShop>(Node::ConfirmShop);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->Data().ShopType, ShopType::CostumeShop);
  EXPECT_EQ(confirm->Data().ShopItemIdDict, (PurchaseItemData::ItemCounts{{tried[0], 1}, {tried[1], 1}}));
  confirm->OnConfirm();
  ASSERT_TRUE(TickUntilReal([] { return Top() == Node::Shop; }));
  // The wait is on the first part; the second is read right after it, as one purchase brings both
  // into the bag.
  ASSERT_TRUE(TickUntilReal([&tried] { return PlayerData::Inventory.GetItemAmount(tried[0]) == 1; }));
  EXPECT_EQ(PlayerData::Inventory.GetItemAmount(tried[1]), 1);
  EXPECT_TRUE(shop->showItemShop.TriedItems().empty()) << "the tries are forgotten after the purchase";
}

// The shop kinds' try-on settings as the figure gets them.
TEST_F(ItemShopTest, EachShopKindGivesTheFigureItsTryOnSettings) {
  struct Case {
    const char* what;
    std::unique_ptr<BaseShopPanel> panel;
    bool clearOnChangeSubtype, useDefault, equip, resetHairColor;
  };
  DefaultShopPanelParams params;
  params.ShopType = ShopType::CostumeShop;
  // A plain array rather than a vector, because Case holds a unique_ptr: a vector built from a
  // braced list would have to copy its elements, and these can only be moved.
  Case cases[] = {
      {"costumes", std::make_unique<DefaultShopPanel>(params), false, false, true, false},
      {"hair gacha", std::make_unique<HairGachaShopPanel>(params), false, true, false, false},
      {"colours", std::make_unique<ColorAppearanceShopPanel>(params), false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PreviewAvatarData data = c.panel->MakePreviewAvatarData();
    // The three panels were given the same parameters, so the kind comes from those and not from
    // the panel's class, while the four flags below differ by class.
    EXPECT_EQ(data.ShopType, ShopType::CostumeShop);
    EXPECT_EQ(data.IsClearOnChangeSubtype, c.clearOnChangeSubtype);
    EXPECT_EQ(data.IsUseDefault, c.useDefault);
    EXPECT_EQ(data.IsEquip, c.equip);
    EXPECT_EQ(data.IsResetHairColor, c.resetHairColor);
  }
}

// The costume shop's figure: it has the shop's settings, wears each part tried on and puts the
// player's own back when the part is tapped again.
TEST_F(ItemShopTest, TheCostumeShopsFigureWearsWhatIsTriedOnAndTakesItOffAgain) {
  ShopPanel* shop = OpenShop("shop_cos_00");
  ASSERT_NE(shop, nullptr);
  Avatar::PreviewAvatar& figure = shop->previewAvatar;
  // Compares addresses: the grid must drive the panel's own figure, since a copy would take the
  // tries without the screen showing them.
  EXPECT_EQ(shop->showItemShop.PreviewAvatar(), &figure);
  EXPECT_EQ(figure.shopType, ShopType::CostumeShop);
  EXPECT_FALSE(figure.isClearOnChangeSubtype);
  EXPECT_TRUE(figure.isEquip);
  EXPECT_EQ(figure.itemPicker, shop->showItemShop.ItemPicker());
  ASSERT_NE(figure.panelObject, nullptr);
  EXPECT_TRUE(figure.panelObject->activeInHierarchy()) << "the figure's frame is on the screen";
  // Nothing is tried on at the start, so the entry found after the tap must come from that tap.
  EXPECT_TRUE(figure.AvatarEquipData().NewEquipItemDict.Count() == 0);
  UsableItemButtonDataPtr item;
  for (const auto& [category, types] : shop->uiData) {
    for (const auto& [type, subtypes] : types) {
      for (ItemSubtype subtype : subtypes) {
        if (item) break;
        shop->showItemShop.ShowItemBySubtype(CategoryData(category, type, subtype), false);
        if (!shop->showItemShop.ShownItems().empty()) item = shop->showItemShop.ShownItems().front();
      }
    }
  }
  ASSERT_TRUE(item);
  const ItemSubtype subtype = item->CategoryData->subtype;
  shop->showItemShop.OnSelectItem(item);
  ASSERT_TRUE(figure.AvatarEquipData().NewEquipItemDict.ContainsKey(subtype));
  EXPECT_EQ(figure.AvatarEquipData().NewEquipItemDict.At(subtype), item->ItemId);
  shop->showItemShop.OnSelectItem(item);
  EXPECT_FALSE(figure.AvatarEquipData().NewEquipItemDict.ContainsKey(subtype)) << "taken off again";
}

TEST_F(ItemShopTest, TheHairGachaOpensTheConfirmationInTheWornColourAndNothingWithoutOne) {
  struct Case {
    const char* hair;  // the player's own hair
    bool opens;
  };
  const std::vector<Case> cases = {{"ahr10001_ff6699_", true}, {"ahr10001__", false}};
  // Two globals refer to the player's avatar and both are replaced for each hair. They are kept
  // here and put back after the loop, as TearDown does not restore them.
  const auto keptAvatar = PlayerData::AvatarData;
  const auto keptInfo = PlayerData::PlayerInfo.AvatarData;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hair);
    auto avatar = std::make_shared<AvatarData>();
    avatar->info.gender = Gender::male;
    avatar->appearances.Set(ItemSubtype::hair, c.hair);
    // Both places get the same avatar, and before the shop is opened, so that wherever the worn
    // hair is read it is the one of this case.
    PlayerData::AvatarData = avatar;
    PlayerData::PlayerInfo.AvatarData = avatar;
    ShopPanel* shop = OpenShop("shop_app_gacha_01");
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->Kind(), ShopType::GachaAppearanceShop);
    ASSERT_NE(dynamic_cast<BuyHairGacha*>(shop->BuyItem()), nullptr);
    const CategoryData hair = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId("ahr10049__")->CategoryData();
    shop->showItemShop.ShowItemBySubtype(hair, false);
    UsableItemButtonDataPtr draw;
    for (const auto& item : shop->showItemShop.ShownItems()) {
      if (item != nullptr && item->ItemId == "ahr10049__") draw = item;
    }
    ASSERT_NE(draw, nullptr);
    // Selecting a gacha item starts the draw by itself. No ShowConfirmBuyItem follows here, unlike
    // in the other shops, and the confirmation opens when the worn hair has a colour.
    shop->showItemShop.OnSelectItem(draw);
    EXPECT_FALSE(shop->buyItemShopUI.buyButton->gameObject()->activeSelf()) << "the hair gacha has no buy button";
    EXPECT_TRUE(shop->showItemShop.TriedItems().empty()) << "a gacha item is drawn, not tried on";
    if (!c.opens) {
      // That nothing opens can be seen only by letting time go by, so ten frames are given to a
      // confirmation that should not come.
      Ticks(10);
      EXPECT_EQ(Top(), Node::Shop) << "no colour, no confirmation";
      shop->OnClose();
      ASSERT_TRUE(TickUntilReal([] { return Top() != Node::Shop; }));
      continue;
    }
    ASSERT_TRUE(TickUntilReal([] { return Top() == Node::ConfirmShop; }));
    ConfirmShop* confirm = Shown<ConfirmShop>(Node::ConfirmShop);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->Data().ShopType, ShopType::GachaAppearanceShop);
    EXPECT_EQ(confirm->Data().ShopId, "shop_app_gacha_01");
    // The item asked for is the listed one in the worn colour: ahr10049__ together with the ff6699
    // of ahr10001_ff6699_ gives ahr10049_ff6699_, one piece.
    EXPECT_EQ(confirm->Data().ShopItemIdDict, (PurchaseItemData::ItemCounts{{"ahr10049_ff6699_", 1}}));
    EXPECT_EQ(confirm->Data().DetailImageType, DetailImageType::gachaHairBoyF1);
    // The confirmation is closed and not confirmed, so no draw takes place and the case needs no
    // wallet.
    confirm->OnClose();
    ASSERT_TRUE(TickUntilReal([] { return Top() == Node::Shop; }));
    shop->OnClose();
    ASSERT_TRUE(TickUntilReal([] { return Top() != Node::Shop; }));
  }
  PlayerData::AvatarData = keptAvatar;
  PlayerData::PlayerInfo.AvatarData = keptInfo;

  // The picture of each listed gacha; any other is none.
  const std::vector<std::pair<const char*, DetailImageType>> pictures = {
      {"ahb10049", DetailImageType::gachaHairBoyB1},  {"ahr10049", DetailImageType::gachaHairBoyF1},
      {"ahb20054", DetailImageType::gachaHairGirlB1}, {"ahr20054", DetailImageType::gachaHairGirlF1},
      {"ahb10099", DetailImageType::gachaHairBoyB2},  {"ahr10099", DetailImageType::gachaHairBoyF2},
      {"ahb20100", DetailImageType::gachaHairGirlB2}, {"ahr20100", DetailImageType::gachaHairGirlF2},
      {"ahr10001", DetailImageType::Unknown},         {"", DetailImageType::Unknown}};
  // The lookup takes the bare id, without the underscores and colour of an item id. An unlisted
  // hair and an empty id both give Unknown.
  for (const auto& [id, picture] : pictures) EXPECT_EQ(BuyHairGacha::GetDetailImageTypeByGachaItemId(id), picture) << id;
}

TEST_F(ItemShopTest, AnAppearanceShopTriesAPartOnInAPaletteColourAndBuysItInThatColour) {
  const auto keptAvatar = PlayerData::AvatarData;
  const auto keptInfo = PlayerData::PlayerInfo.AvatarData;
  const CategoryData hair = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId("ahr10001__")->CategoryData();
  const std::vector<std::string> palette = ShowItemShop::PaletteOf("ahr10001__", ItemSubtype::hair);
  // The cases rest on the palette: its first colour is the one fallen back to, and 5585e5 must be
  // in it for the worn colour to be taken over and for the recolouring further down.
  ASSERT_GE(palette.size(), 3u);
  ASSERT_NE(std::find(palette.begin(), palette.end(), "5585e5"), palette.end());
  struct Case {
    const char* worn;   // the player's own hair
    std::string tried;  // the part tried on at the first tap
  };
  // The first row wears a different hair, ahr20001, so what carries over is the colour and not the
  // part: 5585e5 goes onto ahr10001. In the third row ab12cd is a colour like any other in form,
  // but the palette does not have it, so the first palette colour is used.
  const std::vector<Case> cases = {
      {"ahr20001_5585e5_", "ahr10001_5585e5_"},                // the worn colour
      {"ahr10001__", "ahr10001_" + palette.front() + "_"},     // no colour worn: the palette's first
      {"ahr10001_ab12cd_", "ahr10001_" + palette.front() + "_"},  // a colour the palette lacks
  };
  // Puts on the given hair, opens the shop and finds the cell of ahr10001__. It returns null
  // pointers instead of asserting, because ASSERT cannot be used where a value is returned; the
  // callers assert on both parts.
  auto open = [&](const char* worn) {
    auto avatar = std::make_shared<AvatarData>();
    avatar->info.gender = Gender::male;
    avatar->appearances.Set(ItemSubtype::hair, worn);
    PlayerData::AvatarData = avatar;
    PlayerData::PlayerInfo.AvatarData = avatar;
    ShopPanel* shop = OpenShop("shop_app_00001");
    if (shop == nullptr) return std::pair<ShopPanel*, UsableItemButtonDataPtr>{nullptr, nullptr};
    shop->showItemShop.ShowItemBySubtype(hair, false);
    UsableItemButtonDataPtr cell;
    for (const auto& item : shop->showItemShop.ShownItems()) {
      if (item != nullptr && item->ItemId == "ahr10001__") cell = item;
    }
    return std::pair<ShopPanel*, UsableItemButtonDataPtr>{shop, cell};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.worn);
    auto [shop, cell] = open(c.worn);
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(cell, nullptr);
    shop->showItemShop.OnSelectItem(cell);
    // Asserted before the lookup below, as at throws when nothing was tried on.
    ASSERT_EQ(shop->showItemShop.TriedItems().count(ItemSubtype::hair), 1u);
    EXPECT_EQ(shop->showItemShop.TriedItems().at(ItemSubtype::hair), c.tried);
    shop->showItemShop.OnSelectItem(cell);
    EXPECT_TRUE(shop->showItemShop.TriedItems().empty()) << "the same part in its colour tapped again comes off";
    shop->OnClose();
    ASSERT_TRUE(TickUntilReal([] { return Top() != Node::Shop; }));
  }

  // A colour of the palette recolours the try; another is refused and changes nothing. The
  // purchase asks for the part in that colour, which the bag then holds.
  SetMint(1000);
  auto [shop, cell] = open("ahr10001__");
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(cell, nullptr);
  EXPECT_FALSE(shop->showItemShop.SetTriedColor(ItemSubtype::hair, "e2991a")) << "nothing tried on yet";
  shop->showItemShop.OnSelectItem(cell);
  // ab12cd is refused although a part is tried on now, so the palette is the reason. The next
  // check shows that the try kept its former colour.
  EXPECT_FALSE(shop->showItemShop.SetTriedColor(ItemSubtype::hair, "ab12cd"));
  EXPECT_EQ(shop->showItemShop.TriedItems().at(ItemSubtype::hair), "ahr10001_" + palette.front() + "_");
  ASSERT_TRUE(shop->showItemShop.SetTriedColor(ItemSubtype::hair, "5585e5"));
  EXPECT_EQ(shop->showItemShop.TriedItems().at(ItemSubtype::hair), "ahr10001_5585e5_");
  ASSERT_TRUE(shop->BuyItem()->ShowConfirmBuyItem());
  ASSERT_TRUE(TickUntilReal([] { return Top() == Node::ConfirmShop; }));
  ConfirmShop* confirm = Shown<ConfirmShop>(Node::ConfirmShop);
  ASSERT_NE(confirm, nullptr);
  // The purchase names the coloured id and not the listed ahr10001__, so the colour reaches the
  // world as part of the item id.
  EXPECT_EQ(confirm->Data().ShopItemIdDict, (PurchaseItemData::ItemCounts{{"ahr10001_5585e5_", 1}}));
  ASSERT_TRUE(confirm->priceText);
  EXPECT_FALSE(confirm->priceText->text().empty()) << "the part's price is shown";
  confirm->OnConfirm();
  ASSERT_TRUE(TickUntilReal([] { return PlayerData::Inventory.GetItemAmount("ahr10001_5585e5_") == 1; }));
  // The part costs 120 mint, which leaves 880. This is the client's wallet, so it must have
  // followed the purchase by the time the part is in the bag.
  EXPECT_EQ(PlayerHub::Wallet().GetWalletByCurrency(CurrencyType::currency01), 1000 - 120);
  PlayerData::AvatarData = keptAvatar;
  PlayerData::PlayerInfo.AvatarData = keptInfo;
}

// What a draw wins is random, so the case does not expect a certain prize. It compares the
// client's wallet with the server's after each draw, which has to hold for either outcome.
TEST_F(ItemShopTest, AHairGachaDrawLeavesTheClientsWalletAsTheWorldsWhateverItWins) {
  const auto keptAvatar = PlayerData::AvatarData;
  const auto keptInfo = PlayerData::PlayerInfo.AvatarData;
  {
    // Both currencies are set on both sides, so the two wallets start equal and a later difference
    // comes from a draw.
    Server::PlayerRecords records(server);
    json::object wallet = records.Wallet(session.UserId);
    wallet["currency01"] = 500;
    wallet["currency02"] = 100;
    records.WriteWallet(session.UserId, wallet);
    auto data = std::make_shared<WalletData>();
    (*data)[CurrencyType::currency01] = 500;
    (*data)[CurrencyType::currency02] = 100;
    PlayerHub::SetWallet(data);
  }
  const CategoryData hair = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId("ahr10049__")->CategoryData();
  // Each draw wins a cut or mint at random; two hair colours give two draws a cut could come in.
  for (const char* worn : {"ahr10001_5585e5_", "ahr10001_e2991a_"}) {
    SCOPED_TRACE(worn);
    auto avatar = std::make_shared<AvatarData>();
    avatar->info.gender = Gender::male;
    avatar->appearances.Set(ItemSubtype::hair, worn);
    PlayerData::AvatarData = avatar;
    PlayerData::PlayerInfo.AvatarData = avatar;
    ShopPanel* shop = OpenShop("shop_app_gacha_01");
    ASSERT_NE(shop, nullptr);
    shop->showItemShop.ShowItemBySubtype(hair, false);
    UsableItemButtonDataPtr draw;
    for (const auto& item : shop->showItemShop.ShownItems()) {
      if (item != nullptr && item->ItemId == "ahr10049__") draw = item;
    }
    ASSERT_NE(draw, nullptr);
    shop->showItemShop.OnSelectItem(draw);
    ASSERT_TRUE(TickUntilReal([] { return Top() == Node::ConfirmShop; }));
    ConfirmShop* confirm = Shown<ConfirmShop>(Node::ConfirmShop);
    ASSERT_NE(confirm, nullptr);
    confirm->OnConfirm();
    ASSERT_TRUE(TickUntilReal([] { return Top() == Node::Shop; }));
    // The record is read afresh after each draw. A win in mint raises currency01 by an amount not
    // known beforehand, so the server's number is the one to compare with.
    const json::object wallet = Server::PlayerRecords(server).Wallet(session.UserId);
    EXPECT_EQ(PlayerHub::Wallet().GetWalletByCurrency(CurrencyType::currency02), Server::IntMember(wallet, "currency02"));
    EXPECT_EQ(PlayerHub::Wallet().GetWalletByCurrency(CurrencyType::currency01), Server::IntMember(wallet, "currency01"));
    shop->OnClose();
    ASSERT_TRUE(TickUntilReal([] { return Top() != Node::Shop; }));
  }
  // Moon has a fixed end, since a draw costs 15 and wins a cut or mint but no moon: 100 - 2 x 15 =
  // 70.
  EXPECT_EQ(PlayerHub::Wallet().GetWalletByCurrency(CurrencyType::currency02), 100 - 2 * 15);
  PlayerData::AvatarData = keptAvatar;
  PlayerData::PlayerInfo.AvatarData = keptInfo;
}

TEST_F(ItemShopTest, TheSaleCountdownRunsToTheRowsEndAndStops) {
  ShopStatus status;
  // A default DateTimeOffset stands for a row without an end.
  status.SetAndStartTimeCounter(lv::DateTimeOffset());
  EXPECT_FALSE(status.Running()) << "no end, no countdown";
  const lv::DateTimeOffset now = TimeUtils::ClientNowOrOverride();
  status.SetAndStartTimeCounter(now + lv::TimeSpan(0, 0, 3));
  EXPECT_TRUE(status.Running());
  lv::TimeSpan left;
  EXPECT_TRUE(status.IsTimeRemain(left));
  // Five seconds go by against an end three seconds away, and the frames after that let the
  // countdown notice it and stop.
  Pass(5);
  Ticks(10);
  EXPECT_FALSE(status.IsTimeRemain(left));
  // The duration is set to zero when the time is up and does not keep its last value, so a caller
  // can show it without looking at the result first.
  EXPECT_EQ(left, lv::TimeSpan());
  EXPECT_FALSE(status.Running()) << "the countdown ended";
  // An end already passed shows the zero duration once and stops.
  status.SetAndStartTimeCounter(now - lv::TimeSpan(1, 0, 0));
  Ticks(3);
  EXPECT_FALSE(status.Running());
}

}  // namespace
}  // namespace Lumaville
