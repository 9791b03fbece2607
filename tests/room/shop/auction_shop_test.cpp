// The auction inside the item shop against the embedded world: the listed items (an auction on sale
// now whose start cost names a currency), the selected item's falling price, stock and the player's
// count against the limit read from the shared sales record, a purchase charged at the world's price
// that takes the buy button away at the limit, and the sold-out, closed and missing auctions ending
// with their message before any confirmation.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "data/item/raw_item_data.hpp"
#include "data/item_utils.hpp"
#include "data/shop_data_container.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "server/player_records.hpp"
#include "store/auction/auction_shop.hpp"
#include "store/confirm_shop.hpp"
#include "store/shop/shop_panel.hpp"
#include "tests/room/furniture/machine_world_fixture.hpp"
#include "ui/navigation/node.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

namespace json = boost::json;

// The shop that the tests open or load directly; its items and auctions come from the embedded
// world's data.
constexpr const char* kShop = "shop_auction_00001";

// Plays the auction shop from both sides: SetMoon and WriteSales prepare the world's records,
// OpenShop and Select take the panel to one item, and the tests then read the panel's texts or
// press its buttons. Answers from the world take real time, so the tests wait for a condition
// before they compare.
class AuctionShopTest : public test::MachineWorldFixture {
 protected:
  AuctionShopTest() {
    // The panels' templates have to be registered before navigation can show them, so this comes
    // ahead of any OpenShop.
    ConfirmShop::RegisterTemplate();
    ShopPanel::RegisterTemplate();
    PlayerData::PlayerInfo.IsGameMaster = true;  // every gender's items
  }
  // The game master flag and the navigator are shared beyond this fixture, so both are put back
  // before the base fixture goes.
  void TearDown() override {
    PlayerData::PlayerInfo.IsGameMaster = false;
    NavigatorState::ResetForTests();
    test::MachineWorldFixture::TearDown();
  }
  // Sets the amount on both sides, in the world's stored wallet, which pays for the purchase, and
  // in the client's copy. Setting one alone would let them disagree.
  void SetMoon(std::int64_t moon) {
    Server::PlayerRecords records(server);
    // The stored wallet is read first and written back with one member changed, so its other
    // currencies survive.
    json::object wallet = records.Wallet(session.UserId);
    wallet["currency02"] = moon;
    records.WriteWallet(session.UserId, wallet);
    auto data = std::make_shared<WalletData>();
    (*data)[CurrencyType::currency02] = moon;
    PlayerHub::SetWallet(data);
  }
  // The records map an auction id to a list with one buyer's user id for each unit sold, so the
  // length of the list is the number of sales.
  void WriteSales(const json::object& records) { WriteStorage("SystemActivities", "AuctionRecords", json::object{{"records", records}}); }
  ShopPanel* OpenShop() {
    SceneNavigator::Instance()->GoTo(Node::Shop, SceneNavigator::ShopParameters(std::string(kShop)));
    EXPECT_TRUE(TickUntilReal([] { return Top() == Node::Shop; }));
    return Shown<ShopPanel>(Node::Shop);
  }
  // Shows the item's subtype and selects it; the item's cell, or none when it is not listed.
  UsableItemButtonDataPtr Select(ShopPanel* shop, const std::string& itemId) {
    const CategoryData category = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId(itemId)->CategoryData();
    if (MenuButton* tab = ItemMenuParts::FindTab(shop->MenuButtons(), category.category)) shop->ShowSubtypeMenuByMenuButton(tab);
    shop->showItemShop.ShowItemBySubtype(category, false);
    for (const UsableItemButtonDataPtr& cell : shop->showItemShop.ShownItems()) {
      if (cell != nullptr && cell->ItemId == itemId) {
        shop->showItemShop.OnSelectItem(cell);
        // A few frames for the work that selecting an item starts.
        Ticks(10);
        return cell;
      }
    }
    return nullptr;
  }
  // Returns a copy, so a test may change its stock without touching the shared container. The
  // auction id must exist there.
  static AuctionRawData Auction(const std::string& auctionId) {
    return *GameDatabase::Instance().ShopDataContainer().AuctionRawDataByAuctionIds()->Find(auctionId);
  }
  static std::vector<std::string> Ids(const std::vector<std::shared_ptr<const RawItemData>>& items) {
    std::vector<std::string> ids;
    for (const auto& raw : items) ids.push_back(raw->itemId);
    return ids;
  }
  // Takes the list by value and hands back the sorted copy, for tests that care which items are
  // listed but not in what order.
  static std::vector<std::string> Sorted(std::vector<std::string> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};

// Of five items sold, leaving out the one not started and the one ended gives three. Taking the
// currency from one more auction leaves two.
TEST_F(AuctionShopTest, OnlyAuctionsOnSaleWithACurrencyAreListed) {
  // The shop sells five items: one auction has not started, one has ended.
  Auction::AuctionShopData data(kShop, Gender::male);
  data.Load();
  data.GenerateDataByShopData();
  EXPECT_EQ(Sorted(Ids(data.RawShopItemDatas)), Sorted({"cwg00001__", "fii00001__", "cwg00002__"}));
  for (const auto& raw : data.RawShopItemDatas) {
    // The two lists run in parallel, the item at an index belonging to the auction at the same
    // index, so their sizes must match before they are read side by side.
    const auto [items, auctions] = data.GetRawItemAndRawAuctionDatasByCategoryData(raw->CategoryData());
    ASSERT_EQ(items.size(), auctions.size());
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->itemId, auctions[i].ItemId);
  }

  // A start cost that names no currency leaves its auction out, logged, instead of failing the shop.
  ShopDataContainer& shops = GameDatabase::Instance().ShopDataContainer();
  // The map is copied, changed and set back as a whole. The shop data is then built anew, since
  // the object above was filled before the change.
  ShopDataContainer::AuctionMap changed = *shops.AuctionRawDataByAuctionIds();
  changed.Find("auc00002")->AuctionStartCost.ItemId = "gem";
  shops.SetAuctionRawDataByAuctionIds(changed);
  Auction::AuctionShopData without(kShop, Gender::male);
  without.Load();
  without.GenerateDataByShopData();
  EXPECT_EQ(Sorted(Ids(without.RawShopItemDatas)), Sorted({"cwg00001__", "cwg00002__"}));
  EXPECT_NE(Logs().find("auc00002 names no currency"), std::string::npos) << Logs();
}

TEST_F(AuctionShopTest, TheSelectedAuctionShowsItsPriceStockAndLimitAndIsBoughtAtTheWorldsPrice) {
  SetMoon(1000);
  // Nine of the ten units went to the other player.
  json::array sold;
  // The stock is ten, so nine sales leave one unit for the remaining text; the player's own
  // purchase makes it none. The buyer is another user, so these sales do not count against this
  // player's limit.
  for (int i = 0; i < 9; ++i) sold.push_back(json::string(otherSession.UserId));
  WriteSales(json::object{{"auc00001", sold}});
  ShopPanel* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->Kind(), ShopType::AuctionShop);
  EXPECT_EQ(shop->headerText->text(), LocalizationSystem::GetText("menu_auction"));

  const AuctionRawData auction = Auction("auc00001");
  // Read once and used as the reference for the cell, the price text, the confirmation and the
  // wallet at the end.
  const std::int64_t price = auction.GetCurrentCost();
  ASSERT_LT(price, auction.AuctionStartCost.Amount) << "the seed's price has fallen since its resetAt";
  UsableItemButtonDataPtr cell = Select(shop, "cwg00001__");
  ASSERT_NE(cell, nullptr);
  // The cells are handed around as their common base type; the auction's shown cost is on the
  // derived one.
  auto* auctionCell = dynamic_cast<Auction::AuctionItemButtonData*>(cell.get());
  ASSERT_NE(auctionCell, nullptr);
  EXPECT_EQ(auctionCell->CurrentShowCost, price);
  EXPECT_EQ(shop->showItemShop.priceText->text().rfind(std::to_string(price) + " ", 0), 0u) << shop->showItemShop.priceText->text();
  // The number of sales is fetched from the world after the selection, so the text is empty at
  // first and is waited for before it is compared.
  ASSERT_TRUE(TickUntilReal([shop] { return !shop->showItemShop.auctionRemainText->text().empty(); }));
  EXPECT_EQ(shop->showItemShop.auctionRemainText->text(), Auction::RemainingText(1));
  EXPECT_EQ(Auction::RemainingText(1).find(LocalizationSystem::GetText("pieces")), std::string::npos);
  ASSERT_TRUE(TickUntilReal([shop] { return !shop->shopStatus.statusText->text().empty(); }));
  // The first number is what the player may still buy and the second is the limit: 1/1 now, 0/1
  // after the purchase.
  EXPECT_EQ(shop->shopStatus.statusText->text(), LocalizationSystem::GetText("limited") + " 1/1");
  EXPECT_TRUE(shop->shopStatus.Running()) << "the countdown to the auction's end";
  ASSERT_TRUE(TickUntilReal([shop] { return shop->buyItemShopUI.buyButton->gameObject()->activeSelf(); }));

  shop->BuyItem()->OnClickBuyItem();
  ASSERT_TRUE(TickUntilReal([] { return Top() == Node::ConfirmShop; }));
  ConfirmShop* confirm = Shown<ConfirmShop>(Node::ConfirmShop);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->Data().ShopType, ShopType::AuctionShop);
  EXPECT_EQ(confirm->Data().ShopItemIdDict, (PurchaseItemData::ItemCounts{{"cwg00001__", 1}}));
  ASSERT_NE(confirm->Data().Auction, nullptr);
  // The price the player saw travels with the confirmation.
  EXPECT_EQ(confirm->Data().AuctionShownCost, price);
  confirm->OnConfirm();
  ASSERT_TRUE(TickUntilReal([] { return PlayerData::Inventory.GetItemAmount("cwg00001__") == 1; }));
  ASSERT_TRUE(TickUntilReal([] { return Top() == Node::Shop; }));
  // Reads the world's wallet and not the client's copy, which shows what was really charged.
  EXPECT_EQ(Server::IntMember(Server::PlayerRecords(server).Wallet(session.UserId), "currency02"), 1000 - price);

  // At the limit the selection offers no buy button and the line shows none left.
  shop->showItemShop.OnSelectItem(cell);
  Ticks(20);
  ASSERT_TRUE(TickUntilReal([shop] { return shop->shopStatus.statusText->text() == LocalizationSystem::GetText("limited") + " 0/1"; }));
  EXPECT_FALSE(shop->buyItemShopUI.buyButton->gameObject()->activeSelf());
  EXPECT_EQ(shop->showItemShop.auctionRemainText->text(), Auction::RemainingText(0));
}

// An auction is sold out once its number of sales reaches its stock: two sales against a stock of
// 2 are sold out, no sales against a stock of 1 are not. Sales listed under another auction's id
// do not count.
TEST_F(AuctionShopTest, AnAuctionIsSoldOutWhenItsSalesReachItsStockAMissingRecordBeingNoSales) {
  struct Case {
    const char* name;
    std::optional<json::object> sales;  // the shared record; none: never written
    std::int64_t stock;
    bool soldOut;
  };
  // The order matters: a written record stays for the rest of the test, so the rows without one
  // must come before the rows that write one.
  const std::vector<Case> cases = {
      {"no record, a stock of none", std::nullopt, 0, true},
      {"no record, a stock left", std::nullopt, 1, false},
      {"an empty list, a stock of none", json::object{{"auc00005", json::array()}}, 0, true},
      {"another auction's sales only", json::object{{"auc00001", json::array{"someone"}}}, 1, false},
      {"the stock sold", json::object{{"auc00005", json::array{"someone", "else"}}}, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.sales) WriteSales(*c.sales);
    AuctionRawData auction = Auction("auc00005");
    auction.Amount = c.stock;
    EXPECT_EQ(Await(BuyAuctionItem::IsSoldOut(auction)), c.soldOut);
  }
}

// Each row meets its obstacle after the item was listed and selected, so the check under test is
// the one made on pressing buy, not the filter that builds the list.
TEST_F(AuctionShopTest, ASoldOutClosedOrMissingAuctionEndsWithItsMessageBeforeTheConfirmation) {
  SetMoon(1000);
  // The stockless auction's record is there with no sale: it is sold out.
  WriteSales(json::object{{"auc00005", json::array()}});
  struct Case {
    const char* name;
    const char* itemId;
    // Applied to the selected cell's auction; null leaves it as the shop listed it.
    std::function<void(AuctionRawData&)> change;
    const char* key;
  };
  const std::vector<Case> cases = {
      {"no stock", "cwg00002__", nullptr, "auction_sold"},
      {"ended since the shop opened", "cwg00001__",
       [](AuctionRawData& a) { a.EndAt = TimeUtils::ClientNowOrOverride() - lv::TimeSpan(0, 1, 0); }, "auction_timeout"},
      {"no auction id", "cwg00001__", [](AuctionRawData& a) { a.AuctionId.clear(); }, "error_inventory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShopPanel* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    UsableItemButtonDataPtr cell = Select(shop, c.itemId);
    ASSERT_NE(cell, nullptr);
    auto* auctionCell = dynamic_cast<Auction::AuctionItemButtonData*>(cell.get());
    // Comes after the selection on purpose: the shop has already accepted the auction as on sale,
    // and the click then meets the changed one.
    if (c.change) c.change(auctionCell->auctionRawData);
    shop->BuyItem()->OnClickBuyItem();
    ASSERT_TRUE(TickUntilReal([] { return NavigatorState::IsPopupShowing(); }));
    EXPECT_NE(Top(), Node::ConfirmShop);
    const std::string name = ItemUtils::GetItemNameTextWithColorTier(c.itemId, cell->RawItemData->masterItem.tier);
    // The inventory error is a fixed text, while the other two messages are formatted with the
    // item's coloured name.
    const std::string expected = std::string(c.key) == "error_inventory" ? LocalizationSystem::GetText(c.key)
                                                                          : LocalizationSystem::GetTextFormat(c.key, name);
    EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, expected);
    // The popup has to go before the next row, or the wait for a popup would be met at once by the
    // old one.
    EXPECT_TRUE(NavigatorState::DismissPopup());
    Ticks(5);
    EXPECT_TRUE(shop->buyItemShopUI.buyButton->interactable()) << "the button is usable again";
    // Closing and waiting makes the next row open a new panel; with the shop still on top,
    // OpenShop's wait would end at once.
    shop->OnClose();
    ASSERT_TRUE(TickUntilReal([] { return Top() != Node::Shop; }));
  }
  EXPECT_EQ(PlayerData::Inventory.GetItemAmount("cwg00002__"), 0);
}

}  // namespace
}  // namespace Lumaville
