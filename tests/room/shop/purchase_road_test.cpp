// The one purchase confirmation and its handlers against the embedded world in a room match: the
// handler each shop kind gets, the appearance keys' request lines, a general shop's purchase
// through the node (one outcome, then cancel only goes back), a wallet short of the price (nothing
// sent, the node stays, cancel reports the failure once before the cancel action), a purchase
// whose answer was lost and retried charged once, and the gacha machine's ten-pull multipliers and
// wallet checks with tickets.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include <boost/json.hpp>

#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "server/player_records.hpp"
#include "store/confirm_shop.hpp"
#include "store/purchase/purchase_handlers.hpp"
#include "support/game/purchase_kinds_as_wired.hpp"
#include "tests/room/furniture/machine_world_fixture.hpp"
#include "ui/navigation/node.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

namespace json = boost::json;
namespace gs = lv::services::gameserver;

// The handler's exact class is compared through typeid, so a subclass returned in place of the
// expected handler fails here, where a dynamic_cast would let it pass.
TEST(PurchaseHandlersTest, EachShopKindGetsItsHandler) {
  // The handlers of the features above the store, as the client registers them.
  std::optional<lv::test::PurchaseKindsAsWired> wired(std::in_place);
  struct Case {
    ShopType type;
    const std::type_info& handler;
  };
  // The last row casts a bare number to ShopType to show that a kind with no handler of its own
  // still gets the default one instead of a null pointer.
  const std::vector<Case> cases = {
      {ShopType::None, typeid(PurchaseDefaultItem)},
      {ShopType::Default, typeid(PurchaseDefaultItem)},
      {ShopType::CostumeShop, typeid(PurchaseDefaultItem)},
      {ShopType::ExchangeShop, typeid(PurchaseDefaultItem)},
      {ShopType::AppearanceShop, typeid(PurchaseAppearanceItem)},
      {ShopType::GachaAppearanceShop, typeid(PurchaseAppearanceGachaItem)},
      {ShopType::GachaMachineShop, typeid(PurchaseGachaMachineItem)},
      {ShopType::BuildModeShop, typeid(PurchaseFurnitureItem)},
      {ShopType::ClubShop, typeid(PurchaseClubItem)},
      {ShopType::AuctionShop, typeid(PurchaseAuctionItem)},
      {ShopType::AppearanceColorShop, typeid(PurchaseAppearanceItem)},
      {static_cast<ShopType>(42), typeid(PurchaseDefaultItem)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    PurchaseItemData data;
    data.ShopType = c.type;
    const std::shared_ptr<BasePurchase> handler = BasePurchase::Create(data);
    ASSERT_NE(handler, nullptr);
    // typeid gives the class of the object itself when its operand is a reference to a polymorphic
    // type. Binding the reference first keeps the smart pointer's operator call out of the typeid
    // operand.
    const BasePurchase& made = *handler;
    EXPECT_EQ(typeid(made), c.handler);
    // The flag is checked in both directions: true for the auction and the two gacha kinds, false
    // for the other rows.
    EXPECT_EQ(handler->HasCustomPrice(), c.type == ShopType::AuctionShop || c.type == ShopType::GachaMachineShop ||
                                             c.type == ShopType::GachaAppearanceShop);
  }
  // Taken back, those kinds buy as the store's default shop does.
  wired.reset();
  for (ShopType type : {ShopType::BuildModeShop, ShopType::ClubShop}) {
    PurchaseItemData data;
    data.ShopType = type;
    const std::shared_ptr<BasePurchase> handler = BasePurchase::Create(data);
    ASSERT_NE(handler, nullptr);
    const BasePurchase& made = *handler;
    EXPECT_EQ(typeid(made), typeid(PurchaseDefaultItem)) << static_cast<int>(type);
  }
  // Both appearance kinds share one handler class, so the table above cannot tell them apart. The
  // code can: 9 for the colour shop, 5 for the plain one.
  PurchaseItemData colour;
  colour.ShopType = ShopType::AppearanceColorShop;
  PurchaseItemData plain;
  plain.ShopType = ShopType::AppearanceShop;
  EXPECT_EQ(PurchaseAppearanceItem(colour).Code(), 9);
  EXPECT_EQ(PurchaseAppearanceItem(plain).Code(), 5);
}

TEST(PurchaseHandlersTest, AppearanceKeysSendTheItemWithoutItsColourAndTheColourApart) {
  // The text before the first underscore is the item and gets two underscores appended, so the
  // full key and the bare item lead to the same id. The colour is the second part, and anything
  // after it, such as p2, is dropped.
  EXPECT_EQ(FullItemIdOf("ahr10001_ff6699_p2"), "ahr10001__");
  EXPECT_EQ(FullItemIdOf("ahr10001"), "ahr10001__");
  EXPECT_EQ(ColorOfKey("ahr10001_ff6699_p2"), "ff6699");
  EXPECT_EQ(ColorOfKey("ahr10001_ff6699"), "ff6699");
  EXPECT_EQ(ColorOfKey("ahr10001"), "");

  PurchaseItemData data;
  data.ShopType = ShopType::AppearanceShop;
  data.ShopId = "shop_app_00001";
  data.ShopItemIdDict = {{"ahb20001_112233", 1}, {"ahr10001_ff6699_p2", 1}, {"ahr20001", 1}};
  PurchaseAppearanceItem appearance(data);
  // The request lines are read after this call, which goes through the order's keys.
  appearance.ShowShopItem();
  // This has to be an ASSERT, because the lines below index the first two entries.
  ASSERT_EQ(appearance.Request().items.size(), 2u) << "a key without a colour is left out";
  // The keys are written in sorted order, so these positions hold whether the dictionary keeps key
  // order or insertion order.
  EXPECT_EQ(appearance.Request().items[0].itemId, "ahb20001__");
  EXPECT_EQ(appearance.Request().items[0].colorId, "112233");
  EXPECT_EQ(appearance.Request().items[1].itemId, "ahr10001__");
  EXPECT_EQ(appearance.Request().items[1].colorId, "ff6699");

  // The hair gacha draws in the colour of the last key that names one, or the default.
  data.ShopType = ShopType::GachaAppearanceShop;
  // The order still has its three keys. The last, ahr20001, names no colour, so the one before it
  // decides and ff6699 wins over 112233.
  EXPECT_EQ(PurchaseAppearanceGachaItem(data).Request().colorId, "ff6699");
  data.ShopItemIdDict = {{"ahr20001", 1}};
  EXPECT_EQ(PurchaseAppearanceGachaItem(data).Request().colorId, "f1f1f1");
}

TEST(PurchaseHandlersTest, PriceLinesAddUpByItemAndIgnoreEmptyAmounts) {
  // Two lines for the same item add their amounts, 2 + 1 = 3, while the unit price stays 50.
  // Amounts of 0 and -3 must leave no entry at all, which is why the size is checked before the
  // content.
  PurchaseDefaultItem handler(PurchaseItemData{});
  handler.AddPrice("con00001__", CurrencyType::currency01, 50, 2);
  handler.AddPrice("con00001__", CurrencyType::currency01, 50, 1);
  handler.AddPrice("mat00001__", CurrencyType::currency01, 10, 0);
  handler.AddPrice("mat00002__", CurrencyType::currency01, 10, -3);
  ASSERT_EQ(handler.PriceDatas().size(), 1u);
  EXPECT_EQ(handler.PriceDatas().at("con00001__"), (BasePurchase::CostData{CurrencyType::currency01, 50, 3}));
}

// googletest builds a new fixture object for each test, so the reports and counters below start
// fresh. Tests set a wallet, open the confirmation with Open, act on the node and then compare the
// recorded callbacks with the world's records.
class PurchaseRoadTest : public test::MachineWorldFixture {
 protected:
  static constexpr const char* kShop = "shop_general_00001";
  static constexpr const char* kDrink = "con00001__";  // 50 mint
  static constexpr const char* kCapsule = "fii00002__";  // the capsule machine of "gacha_lucky01": 25 moon, ticket con00003__

  PurchaseRoadTest() { ConfirmShop::RegisterTemplate(); }
  void TearDown() override {
    // NavigatorState is reached through static calls, so its state would outlive the fixture
    // object. It is reset before the base class takes down the world.
    NavigatorState::ResetForTests();
    test::MachineWorldFixture::TearDown();
  }
  // The wallet exists twice, in the world's records and in the client's PlayerHub. With tellClient
  // false only the record changes, which lets a test make the two disagree.
  void SetWallet(std::int64_t mint, std::int64_t moon, bool tellClient = true) {
    Server::PlayerRecords records(server);
    // The stored wallet is read, changed and written back, so its other members keep their values.
    json::object wallet = records.Wallet(session.UserId);
    wallet["currency01"] = mint;
    wallet["currency02"] = moon;
    records.WriteWallet(session.UserId, wallet);
    if (!tellClient) return;
    auto data = std::make_shared<WalletData>();
    (*data)[CurrencyType::currency01] = mint;
    (*data)[CurrencyType::currency02] = moon;
    PlayerHub::SetWallet(data);
  }
  std::int64_t StoredMint() { return Server::IntMember(Server::PlayerRecords(server).Wallet(session.UserId), "currency01"); }
  // Counts logged requests, not completed purchases, so a retried call counts again.
  std::size_t Purchases() {
    std::size_t count = 0;
    for (const auto& entry : server.RequestLog()) count += entry.operation == gs::RpcOperation("purchase") ? 1 : 0;
    return count;
  }
  // Opens the confirmation for the order; reports and cancels are counted.
  ConfirmShop* Open(PurchaseItemData data) {
    // Both callbacks are replaced here, so any that the caller put into the order are lost. They
    // capture the fixture and write to its members.
    data.OnBuyComplete = [this](const PurchaseCallbackParam& result) {
      reports.push_back(result.IsSuccess);
      // Keeps the cancel count as it stood when the report came, so a test can tell which of the
      // two ran first.
      cancelledBeforeReport = cancelled;
    };
    data.OnCancelPurchase = [this] { ++cancelled; };
    SceneNavigator::Instance()->GoToNode(
        Node::ConfirmShop,
        [data](NavigationNode* node) {
          // The order reaches the node through this setup callback, which holds its own copy of
          // the data.
          if (auto* confirm = dynamic_cast<ConfirmShop*>(node)) confirm->SetShopData(data);
        },
        false, true);
    // An ASSERT cannot be used in a function that returns a value, so callers check the returned
    // pointer themselves.
    EXPECT_TRUE(TickUntilReal([] { return Top() == Node::ConfirmShop; }));
    return Shown<ConfirmShop>(Node::ConfirmShop);
  }
  // The order names no price. The confirmation works it out from the shop and the amount.
  PurchaseItemData GeneralOrder(std::int32_t amount) {
    PurchaseItemData data;
    data.ShopType = ShopType::Default;
    data.ShopId = kShop;
    data.ShopItemIdDict = {{kDrink, amount}};
    return data;
  }

  // A list instead of a flag, so that a second report for the same order shows up.
  std::vector<bool> reports;
  int cancelled = 0;
  // Stays at -1 until a report arrives, which keeps "no report" apart from "reported before any
  // cancel", which is 0.
  int cancelledBeforeReport = -1;
};

TEST_F(PurchaseRoadTest, AGeneralShopsPurchaseIsReportedOnceAndCancelThenOnlyGoesBack) {
  SetWallet(1000, 0);
  ConfirmShop* confirm = Open(GeneralOrder(3));
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->PriceDataDict(), (BasePurchase::PriceMap{{CurrencyType::currency01, 150}})) << "3 at 50";
  // Read before confirming, so the check is on the gain and does not depend on what the player
  // starts with.
  const std::int64_t held = HeldOnServer(kDrink);
  confirm->OnConfirm();
  // The outcome arrives while the game ticks, not inside OnConfirm, so the test waits for the
  // callback.
  ASSERT_TRUE(TickUntilReal([this] { return !reports.empty(); }));
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_EQ(StoredMint(), 850);
  EXPECT_EQ(HeldOnServer(kDrink), held + 3);
  EXPECT_EQ(PlayerData::Inventory.GetItemAmount(kDrink), held + 3) << "the client holds what the world gave";
  ASSERT_TRUE(TickUntilReal([] { return Top() != Node::ConfirmShop; })) << "the node closes after the outcome";
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
  // Checked again once the node has closed, because closing could otherwise add a second report.
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(cancelled, 0) << "closing after the outcome is no cancel";
}

TEST_F(PurchaseRoadTest, AWalletShortOfThePriceSendsNothingAndCancelReportsTheFailureOnce) {
  // The order costs 3 x 50 = 150, so 100 is short by 50.
  SetWallet(100, 0);
  server.ClearRequestLog();
  ConfirmShop* confirm = Open(GeneralOrder(3));
  ASSERT_NE(confirm, nullptr);
  confirm->OnConfirm();
  // No outcome is expected, so there is no condition to wait for. A few ticks give a wrongly sent
  // request the chance to appear.
  Ticks(5);
  EXPECT_TRUE(NavigatorState::IsPopupShowing()) << "the wallet's not-enough popup";
  EXPECT_EQ(Purchases(), 0u);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(Top(), Node::ConfirmShop) << "the node stays";
  EXPECT_TRUE(confirm->confirmButton->interactable()) << "and may be confirmed again";
  NavigatorState::DismissPopup();
  Ticks(2);
  confirm->CancelBuy();
  EXPECT_EQ(reports, std::vector<bool>{false});
  EXPECT_EQ(cancelled, 1);
  // A value of 1 would mean the cancel action came first, and -1 that nothing was reported.
  EXPECT_EQ(cancelledBeforeReport, 0) << "the failure is reported before the cancel action runs";
  ASSERT_TRUE(TickUntilReal([] { return Top() != Node::ConfirmShop; }));
  EXPECT_EQ(StoredMint(), 100);
}

TEST_F(PurchaseRoadTest, APurchaseWhoseAnswerWasLostAndRetriedIsChargedOnce) {
  SetWallet(1000, 0);
  gs::Fault lost;
  lost.kind = gs::FaultKind::ServiceUnavailable;
  // The fault strikes after the work is done: the world has charged and delivered, but the client
  // sees a failure and has to ask again.
  lost.afterWork = true;
  server.InjectFault(gs::RpcOperation("purchase"), lost);
  ConfirmShop* confirm = Open(GeneralOrder(2));
  ASSERT_NE(confirm, nullptr);
  const std::int64_t held = HeldOnServer(kDrink);
  confirm->OnConfirm();
  ASSERT_TRUE(TickUntilReal([this] { return !reports.empty(); }));
  EXPECT_EQ(reports, std::vector<bool>{true});
  // 1000 - 2 x 50 = 900. A retry handled as a new purchase would leave 800 and add four drinks
  // instead of two.
  EXPECT_EQ(StoredMint(), 900) << "2 at 50, once";
  EXPECT_EQ(HeldOnServer(kDrink), held + 2);
  EXPECT_GE(Purchases(), 2u) << "the answer was lost and the call retried";
}

// A ten-pull takes up to ten tickets and pays the remaining pulls in moon at 25 each. With 3
// tickets that is 7 x 25 = 175, with 12 tickets nothing, and the currency button ignores tickets
// and needs 10 x 25 = 250. The rows sit on both sides of these limits.
TEST_F(PurchaseRoadTest, TheGachaMachinesTenPullsPayWithTicketsAsFarAsTheyReach) {
  struct Case {
    std::int32_t tickets;
    bool tenPull;
    bool useTicket;
    std::int64_t moon;
    // Compared for ten-pulls alone; the one-pull rows fill these in without a check.
    std::int32_t ticketMultiply, currencyMultiply;
    bool enough;
  };
  const std::vector<Case> cases = {
      // One pull: the ticket button checks only the tickets, the currency button one pull's price.
      {1, false, true, 0, 1, 1, true},
      {0, false, true, 1000, 0, 1, false},
      {0, false, false, 25, 0, 1, true},
      {0, false, false, 24, 0, 1, false},
      // Ten pulls with 3 tickets: the ticket button pays 7 pulls in moon, the currency button 10.
      {3, true, true, 175, 3, 7, true},
      {3, true, true, 174, 3, 7, false},
      {3, true, false, 250, 3, 7, true},
      {3, true, false, 249, 3, 7, false},
      {12, true, true, 0, 10, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tickets) + (c.tenPull ? " ten" : " one") + (c.useTicket ? " ticket" : " moon") +
                 " with " + std::to_string(c.moon));
    json::object items;
    if (c.tickets > 0) items["con00003__"] = json::object{{"amount", c.tickets}};
    HoldItems(items);
    SetWallet(0, c.moon);
    PurchaseItemData data;
    data.ShopType = ShopType::GachaMachineShop;
    data.ShopItemIdDict = {{kCapsule, 1}};
    ConfirmShop* confirm = Open(data);
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(confirm->IsGachaShop());
    EXPECT_EQ(confirm->PriceDataDict(), (BasePurchase::PriceMap{{CurrencyType::currency02, 25}})) << "one pull";
    // The multipliers and the request are read after this call, since it sets the number of pulls.
    confirm->OnToggleGachaTenMultiply(c.tenPull);
    if (c.tenPull) {
      EXPECT_EQ(confirm->TicketMultiply(), c.ticketMultiply);
      EXPECT_EQ(confirm->CurrencyMultiply(), c.currencyMultiply);
      const auto* machine = dynamic_cast<PurchaseGachaMachineItem*>(confirm->Purchase());
      ASSERT_NE(machine, nullptr);
      EXPECT_EQ(machine->Request().multiple, 10);
      // The request's ticket flag follows the tickets held, not the button the row presses: the
      // rows with 3 tickets and the currency button expect true as well.
      EXPECT_EQ(machine->Request().useTicket, c.ticketMultiply > 0);
    }
    EXPECT_EQ(confirm->IsEnoughWallet(c.useTicket), c.enough);
    // A row that falls short can leave a popup open. It is cleared here so that it does not carry
    // over into the next row, which runs in the same world.
    if (!NavigatorState::DismissPopup()) NavigatorState::CancelPopup();
    confirm->CancelBuy();
    ASSERT_TRUE(TickUntilReal([] { return Top() != Node::ConfirmShop; }));
  }
}

TEST_F(PurchaseRoadTest, ARefusedDrawIsReportedOnceAsAFailureAndChargesNothing) {
  // The client believes it can pay; the world knows better.
  SetWallet(0, 100);
  // The client keeps 100 while the record drops to 10. One pull costs 25, so the client's own
  // check passes and the refusal has to come from the world.
  SetWallet(0, 10, false);
  PurchaseItemData data;
  data.ShopType = ShopType::GachaMachineShop;
  data.ShopItemIdDict = {{kCapsule, 1}};
  ConfirmShop* confirm = Open(data);
  ASSERT_NE(confirm, nullptr);
  confirm->ConfirmBuyGacha(false);
  ASSERT_TRUE(TickUntilReal([this] { return !reports.empty(); }));
  EXPECT_EQ(reports, std::vector<bool>{false});
  EXPECT_EQ(NavigatorState::Notices().back().text, LocalizationSystem::GetText("noti_buy_failed"));
  EXPECT_EQ(Server::IntMember(Server::PlayerRecords(server).Wallet(session.UserId), "currency02"), 10);
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
  // Lets time run on after the failure, so that a timeout still pending for this draw would show
  // up as a second report.
  Pass(30);
  EXPECT_EQ(reports.size(), 1u) << "no second outcome after the time limit";
}

}  // namespace
}  // namespace Lumaville
