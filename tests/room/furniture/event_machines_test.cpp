// The exchange, gachapon and event machines in a room match with another player, against the
// embedded world: the exchange machine opens the exchange panel of its shop; the gachapon buys one
// draw of its box through the confirm-purchase node and shows the draw's tier effect to the other
// player, each tier and facing as its rules say, and a failed draw lets the player go with no effect;
// the event decorations take the level of their event's progress and carry the gift panel's
// event-exchange payload.
#include "room/furniture/machines/event_machines.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "core/tooltip_type.hpp"
#include "inventory/craft_machine.hpp"
#include "room/furniture/machines/craft_machine_interact.hpp"
#include "minigame/farming/plot_machines.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "server/player_records.hpp"
#include "store/confirm_shop.hpp"
#include "store/purchase_item_data.hpp"
#include "tests/room/furniture/machine_world_fixture.hpp"
#include "ui/widgets/small_widgets.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

namespace json = boost::json;

constexpr const char* kCapsule = "fii00002__";  // the shipped capsule machine: "interact-gachapon-Default-gacha_lucky01-L"

class EventMachinesTest : public test::MachineWorldFixture {
 protected:
  // Registered before each test body runs, because the tests open these two nodes and then fetch
  // their components with Shown.
  EventMachinesTest() {
    ConfirmShop::RegisterTemplate();
    CraftMachine::RegisterTemplate();
  }
  // The moon the world holds, and the client's wallet as a load would show it.
  void SetMoney(std::int64_t currency02) {
    // The whole wallet is read, one member changed and the whole written back, so the other
    // currencies of the record survive.
    Server::PlayerRecords records(server);
    json::object wallet = records.Wallet(session.UserId);
    wallet["currency02"] = currency02;
    records.WriteWallet(session.UserId, wallet);
    // The client's wallet is copied before the change, so a holder of the earlier WalletData does
    // not see it altered. When no wallet is loaded yet, an empty one is used instead of
    // dereferencing null.
    auto shown = std::make_shared<WalletData>(PlayerHub::Wallet().CurrentWalletData ? *PlayerHub::Wallet().CurrentWalletData : WalletData());
    (*shown)[CurrencyType::currency02] = currency02;
    PlayerHub::SetWallet(shown);
  }
  // Reads the server's record, not the wallet shown by the client, so the balance checks prove
  // what was really stored.
  std::int64_t Money() { return Server::IntMember(Server::PlayerRecords(server).Wallet(session.UserId), "currency02"); }
  // The effects the other player was shown: (effect, offset).
  std::vector<std::pair<std::string, std::string>> PeerEffects() const {
    std::vector<std::pair<std::string, std::string>> effects;
    // A message without one of the texts still adds an entry with an empty string, so the size of
    // the result equals the number of effect messages.
    for (const RoomMatchData& data : PeerMessages(MatchOperationCode::FurnitureParticle)) {
      effects.emplace_back(MessageStateData::TryGetText(data, OperationHashKey::Value2).value_or(""),
                           MessageStateData::TryGetText(data, OperationHashKey::Value3).value_or(""));
    }
    return effects;
  }
  std::vector<std::string> PeerEnters() const {
    std::vector<std::string> animations;
    for (const RoomMatchData& data : PeerMessages(MatchOperationCode::FurnitureInteract)) {
      // A message that carries no state counts as an Enter. Other states, such as a leave, are
      // skipped, so this list can be empty although interact messages did arrive.
      if (MessageStateData::TryGetText(data, OperationHashKey::State).value_or("Enter") != "Enter") continue;
      animations.push_back(MessageStateData::TryGetText(data, OperationHashKey::Value2).value_or(""));
    }
    return animations;
  }
};

// Follows one paid draw from start to end: activating the machine opens the confirm node,
// confirming buys the draw, and the result comes back to the machine, which tells the peer.
TEST_F(EventMachinesTest, TheCapsuleMachineBuysOneDrawAndShowsItsTierToThePeer) {
  SetMoney(100);
  auto* machine = PlaceMachine<GachaponMachine>(kCapsule, "g1", 6, 6);
  ASSERT_NE(machine, nullptr);
  machine->ActivateFurnitureAction();
  ASSERT_TRUE(TickUntilReal([] { return Top() == Node::ConfirmShop; }));
  ConfirmShop* confirm = Shown<ConfirmShop>(Node::ConfirmShop);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->Data().ShopType, ShopType::GachaMachineShop);
  // The placed machine's own item id is what the shop is asked for, with a count of one.
  EXPECT_EQ(confirm->Data().ShopItemIdDict, (PurchaseItemData::ItemCounts{{kCapsule, 1}}));
  EXPECT_EQ(confirm->Data().DetailImageType, DetailImageType::Unknown) << "no picture of its own";
  EXPECT_EQ(machine->FaceDirection(), "L");

  // Messages from opening the node are dropped here, so the first Enter read below belongs to the
  // purchase.
  othersStates.clear();
  confirm->OnConfirm();
  // The peer's effect is the sign that the draw has come back, so the balance is read after it:
  // 100 - 25 = 75.
  ASSERT_TRUE(TickUntilReal([this] { return !PeerEffects().empty(); }));
  EXPECT_EQ(Money(), 75) << "one pull of 25";
  const auto [effect, offset] = PeerEffects().front();
  EXPECT_EQ(offset, "(-1.00, 3.00, -0.50)") << "the left facing's place";
  // The test does not fix which tier is drawn, so the facing suffix is checked and not the full
  // effect name.
  EXPECT_TRUE(effect.ends_with("_L")) << effect;
  // The working animation and the return to idle arrive as separate messages, hence the wait for
  // two. Comparing the first and the last tolerates others in between.
  ASSERT_TRUE(TickUntilReal([this] { return PeerEnters().size() >= 2; }));
  EXPECT_EQ(PeerEnters().front(), "Process") << "the machine works while the draw is bought";
  EXPECT_EQ(PeerEnters().back(), "Idle");
  EXPECT_EQ(Top(), Node::MainGame) << "the confirm node closed";
}

// Feeds chosen results straight into OnBuyComplete instead of buying, so each tier, a malformed
// result and a failure can be tested without depending on the draw.
TEST_F(EventMachinesTest, EachTierAndFacingPlaysItsEffectAndAFailedDrawNone) {
  auto* machine = PlaceMachine<GachaponMachine>(kCapsule, "g1", 6, 6);
  ASSERT_NE(machine, nullptr);
  struct Case {
    const char* result;
    bool success;
    const char* facing;  // value 2 of the machine's function
    // With nullopt no effect at all is expected, and the offset of that case is not looked at.
    std::optional<std::string> effect;
    const char* offset;
  };
  // For tiers 1, 4 and 5 the number in the effect name is 37 plus the tier, so "5" gives 042. A
  // result that is no number falls back to tier 1. A tier of 6 has no effect name, yet the facing
  // suffix is still added, leaving "_L". An empty facing keeps the trailing underscore and takes
  // the same offset as "R".
  const std::vector<Case> cases = {
      {"5", true, "L", "042_gashapon_machine_05_L", "(-1.00, 3.00, -0.50)"},
      {"1", true, "R", "038_gashapon_machine_01_R", "(-0.50, 3.00, 1.00)"},
      {"not a number", true, "L", "038_gashapon_machine_01_L", "(-1.00, 3.00, -0.50)"},
      {"4", true, "", "041_gashapon_machine_04_", "(-0.50, 3.00, 1.00)"},
      {"6", true, "L", "_L", "(-1.00, 3.00, -0.50)"},
      {"3", false, "L", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    // The function is replaced on the placed machine, so one machine serves all facings. With "L"
    // it is the same text as the shipped item's.
    machine->itemFunction = Function::ItemFunction(std::string("interact-gachapon-Default-gacha_lucky01-") + c.facing);
    machine->ActivateFurnitureAction();
    ASSERT_TRUE(TickUntilReal([] { return Top() == Node::ConfirmShop; }));
    // The confirm node is closed without confirming, so the result under test is the one passed to
    // OnBuyComplete below.
    SceneNavigator::ClearAllPanel();
    // A few ticks let messages caused by activating and closing go out before the list is cleared.
    // Otherwise they could be counted as results of the draw.
    Ticks(3);
    othersStates.clear();
    machine->OnBuyComplete(PurchaseCallbackParam{c.success, c.result});
    // Waits for an interact message because both outcomes send one. Waiting for an effect would
    // time out in the failed case.
    ASSERT_TRUE(TickUntilReal([this] {
      return !PeerMessages(MatchOperationCode::FurnitureInteract).empty();
    }));
    // Extra ticks give a late or doubled message time to arrive, which the checks for "none" and
    // "exactly one" need to mean anything.
    Ticks(10);
    // The message awaited above is then not an Enter, since PeerEnters is empty: the machine does
    // not go back through an animation after a failure.
    if (!c.effect) {
      EXPECT_TRUE(PeerEffects().empty()) << "a failed draw shows nothing";
      EXPECT_TRUE(PeerEnters().empty());
      continue;
    }
    ASSERT_EQ(PeerEffects().size(), 1u);
    EXPECT_EQ(PeerEffects()[0].first, *c.effect);
    EXPECT_EQ(PeerEffects()[0].second, c.offset);
    // A single Idle is expected. The Process seen in the test above belongs to buying through the
    // confirm node, which is skipped here.
    EXPECT_EQ(PeerEnters(), (std::vector<std::string>{"Idle"}));
  }
}

TEST_F(EventMachinesTest, ADrawThatCannotBePaidLetsThePlayerGoWithoutAnEffect) {
  // Ten is below the price of 25, so the draw is refused before any purchase.
  SetMoney(10);
  auto* machine = PlaceMachine<GachaponMachine>(kCapsule, "g1", 6, 6);
  ASSERT_NE(machine, nullptr);
  machine->ActivateFurnitureAction();
  ASSERT_TRUE(TickUntilReal([] { return Top() == Node::ConfirmShop; }));
  othersStates.clear();
  ConfirmShop* confirm = Shown<ConfirmShop>(Node::ConfirmShop);
  ASSERT_NE(confirm, nullptr);
  confirm->OnConfirm();
  // The wallet's not-enough popup; nothing is sent and the player leaves with cancel.
  EXPECT_TRUE(NavigatorState::IsPopupShowing());
  // A refused confirm leaves its node open under the popup, which is why the test has to cancel
  // the purchase itself further down.
  EXPECT_EQ(Top(), Node::ConfirmShop);
  // If the popup does not accept a dismiss, it is closed by cancel, so it is gone before the
  // purchase is cancelled.
  if (!NavigatorState::DismissPopup()) NavigatorState::CancelPopup();
  confirm->CancelBuy();
  ASSERT_TRUE(TickUntilReal([] { return Top() == Node::MainGame; }));
  // An effect that must not come gives nothing to wait for, so a generous fixed number of ticks
  // passes before the checks.
  Ticks(150);
  EXPECT_TRUE(PeerEffects().empty());
  EXPECT_EQ(Money(), 10);
}

TEST_F(EventMachinesTest, TheExchangeMachineOpensTheExchangePanelOfItsShop) {
  // The third part of the function names the exchange type and the fourth the shop. "Blender"
  // matches no type on purpose, to reach the fallback to Default and its Exchange help.
  AddItem("fii09001__", ItemSubtype::interactive, 1, 1, "interact-exchangemachine-Mixer-exchange_mixer01");
  AddItem("fii09002__", ItemSubtype::interactive, 1, 1, "interact-exchangemachine-Blender-exchange_01");
  struct Case {
    const char* itemId;
    const char* shop;
    ExchangeType type;
    TooltipType help;
  };
  for (const Case& c : {Case{"fii09001__", "exchange_mixer01", ExchangeType::Mixer, TooltipType::Mixer},
                        Case{"fii09002__", "exchange_01", ExchangeType::Default, TooltipType::Exchange}}) {
    SCOPED_TRACE(c.itemId);
    auto* machine = PlaceMachine<ExchangeMachine>(c.itemId, std::string("x-") + c.itemId, 4, 4);
    ASSERT_NE(machine, nullptr);
    othersStates.clear();
    machine->ActivateFurnitureAction();
    // Exchange machines share the CraftMachine node, so the shop id, the type and the empty recipe
    // list are what show that it was opened as an exchange.
    ASSERT_TRUE(TickUntilReal([] { return Top() == Node::CraftMachine; }));
    CraftMachine* panel = Shown<CraftMachine>(Node::CraftMachine);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ShopId(), c.shop);
    EXPECT_EQ(panel->Type(), c.type) << "an unknown type is Default";
    EXPECT_FALSE(panel->IsClubMachine());
    EXPECT_TRUE(panel->Recipes().empty());
    ASSERT_NE(panel->toolTipButton.Get(), nullptr);
    EXPECT_EQ(panel->toolTipButton->tooltipType, c.help) << "the help follows the machine's type";
    EXPECT_TRUE(panel->toolTipButton->gameObject()->activeSelf());
    // The panel must be gone before the next round. Otherwise the wait for the CraftMachine node
    // would succeed at once on the old panel, with the first machine's shop.
    panel->OnClose();
    ASSERT_TRUE(TickUntilReal([] { return Top() == Node::MainGame; }));
    ASSERT_TRUE(TickUntilPeerGot(FurnitureInteractState::Leave)) << "closing the panel lets the player go";
  }
}

TEST_F(EventMachinesTest, TheDecorationsGrowByTheirEventAndCarryItsGiftPayload) {
  // The last two parts of each function come back unchanged as the third and fourth entries of the
  // gift payload: "cat01" and "grp01" here, "cat02" and "2" for the pagoda.
  AddItem("fid09001__", ItemSubtype::interactive, 1, 1, "interact-goldenpie-cat01-grp01");
  AddItem("fid09002__", ItemSubtype::interactive, 1, 1, "interact-sandpagoda-cat02-2");
  auto* pie = PlaceMachine<GoldenPie>("fid09001__", "pie", 4, 4);
  auto* pagoda = PlaceMachine<SandPagoda>("fid09002__", "pagoda", 8, 4);
  ASSERT_NE(pie, nullptr);
  ASSERT_NE(pagoda, nullptr);
  EXPECT_EQ(pie->GiftPayload(), (std::vector<std::string>{"EventGoldenPie2506", "1", "cat01", "grp01",
                                                          "confirm_send_pineapple", "send_pineapple_success",
                                                          "send_pineapple", "Server"}));
  EXPECT_EQ(pagoda->GiftPayload(), (std::vector<std::string>{"", "3", "cat02", "2", "confirm_send_calendula",
                                                             "send_calendula_success", "send_calendula", "Server"}));
  // The level follows the world's achievement record, read once the pieces are placed.
  EXPECT_TRUE(TickUntilReal([pie] { return !pie->ShownLevel().empty(); }));
  // The wait above is needed because ShownLevel can still be empty just after placing, while the
  // achievement record is being read.
  EXPECT_EQ(pie->ShownLevel(), "fid00639__") << "the world's golden-pie achievement at no progress: the first level";
  EXPECT_EQ(pagoda->ShownLevel(), "") << "below its first threshold the pagoda keeps its model";
}

TEST_F(EventMachinesTest, TheWorldsMachineItemsBecomeTheirMachines) {
  struct Case {
    const char* itemId;
    // A cast's target type cannot be stored in a table, so each case carries a lambda without
    // captures, which converts to this plain function pointer.
    bool (*is)(FurnitureInteraction*);
  };
  const std::vector<Case> cases = {
      {"fii00002__", [](FurnitureInteraction* m) { return dynamic_cast<GachaponMachine*>(m) != nullptr; }},
      {"fii00003__", [](FurnitureInteraction* m) { return dynamic_cast<CraftMachineInteract*>(m) != nullptr; }},
      {"fii00004__", [](FurnitureInteraction* m) { return dynamic_cast<HarvestMachine*>(m) != nullptr; }},
      {"fii00005__", [](FurnitureInteraction* m) { return dynamic_cast<WaterMachine*>(m) != nullptr; }},
  };
  int x = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.itemId);
    // Placed through the base type, so the placement does not presuppose the class and the cast
    // below decides it. The column moves by 3 each time (2, 5, 8, 11) to keep the machines apart.
    FurnitureInteraction* machine = PlaceMachine<FurnitureInteraction>(c.itemId, std::string("w-") + c.itemId, x, 10);
    x += 3;
    ASSERT_NE(machine, nullptr);
    EXPECT_TRUE(c.is(machine));
    EXPECT_TRUE(machine->IsManualLeave());
  }
}

}  // namespace
}  // namespace Lumaville
