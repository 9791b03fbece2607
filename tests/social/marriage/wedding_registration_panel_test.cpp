// The wedding-room ticket's panel against the embedded world: its price from the item master data
// with thousands separators, the refusals (no couple, a ticket held, a short wallet) that buy
// nothing, and a purchase that leaves the panel only through its button, which then shows the
// ticket as a reward.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include <boost/json.hpp>

#include "core/config.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "server/player_records.hpp"
#include "support/log_capture.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "social/marriage/wedding_registration_panel.hpp"
#include "tests/app/settings/client_world_fixture.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::test {
namespace {

namespace json = boost::json;

// The fixture writes this id into the player's items by hand, so it has to be the id the panel
// sells; the first test asserts that against MarriageManager.
constexpr const char* kTicket = "eis00085__";

class WeddingRegistrationPanelTest : public ClientWorldFixture {
 protected:
  // The storage hooks go in before the game data loads, and the canvas and panel templates are
  // registered before any test navigates. The checks are EXPECT because gtest's ASSERT macros
  // cannot be used in a constructor, so a failed load is reported and the set-up carries on.
  WeddingRegistrationPanelTest() {
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    {
      // The capture lives only for this block. Each line that is not a plain Log, warnings
      // included, is joined into the failure message, so a failed load tells its reason.
      lv::test::LogCapture log;
      const bool loaded = Await(GameDatabase::Instance().LoadAllGameData());
      std::string errors;
      for (const auto& line : log.Lines()) {
        if (line.type != lv::engine::LogType::Log) errors += line.text + "\n";
      }
      EXPECT_TRUE(loaded) << errors;
    }
    EXPECT_TRUE(Await(Config::SyncServerConfig()));
    RegisterNavigatorCanvasTemplate();
    SceneNavigator::InstallHooks();
    WeddingRegistrationPanel::RegisterTemplate();
    PlayerData::IsInitialized = true;
    Texts({{"marriage_wedding_regis_title", "Wedding registration"},
           {"marriage_wedding_regis_desc_1", "Pay {0} for a {1}"},
           {"marriage_wedding_regis_desc_2", "Your {0} is ready"},
           {"marriage_wedding_regis_unqualified", "Married couples only"},
           {"marriage_wedding_regis_already", "You hold one"}});
    // The partner gets an account of its own in the world, so the partnerUid that Become writes
    // names a user that exists there.
    partnerId = server.AuthenticateCustom("custom-partner", "partner", true, {}).UserId;
    world->SetUpAccount(partnerId);
  }
  // Navigator, database and wallet are static state that would outlive the fixture, so they are
  // reset here, before the base class takes its part down.
  void TearDown() override {
    SceneNavigator::ResetForTests();
    NavigatorState::ResetForTests();
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    PlayerHub::InitWallet(std::string_view("{}"));
    ClientWorldFixture::TearDown();
  }

  // Sets both sides to the same state: the record and wallet are written to the server first, then
  // the client's copies are rebuilt from what the server now holds. Only currency02 is replaced in
  // the wallet; its other entries stay as they were read.
  void Change(const std::function<void(json::object&)>& change, std::int64_t moon) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    change(info);
    records.Write(session.UserId, info);
    json::object wallet = records.Wallet(session.UserId);
    wallet["currency02"] = moon;
    records.WriteWallet(session.UserId, wallet);
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(json::serialize(records.Read(session.UserId))));
    PlayerHub::InitWallet(server.AdminGetAccount(session.UserId)->Wallet);
  }
  // Married to the partner (or single), holding `tickets` tickets, with that much moon.
  void Become(bool married, std::int64_t tickets, std::int64_t moon) {
    Change(
        [&](json::object& info) {
          info["marry"] = married ? json::object{{"State", 2}, {"marryUid", "couple-1"}, {"partnerUid", partnerId}}
                                  : json::object{{"State", 0}, {"marryUid", ""}, {"partnerUid", ""}};
          // With zero tickets the entry is still written, with amount 0, so a ticket left by an
          // earlier case is overwritten.
          Server::ObjectMember(info, "items")[kTicket] = json::object{{"amount", tickets}};
        },
        moon);
  }
  // Reads the server's record, not the client's inventory. An absent ticket entry counts as 0, but
  // the record must have an items object, since at() throws without one.
  std::int64_t WorldTickets() {
    const json::object info = Server::PlayerRecords(server).Read(session.UserId);
    const json::value* item = info.at("items").as_object().if_contains(kTicket);
    return item ? Server::IntMember(item->as_object(), "amount") : 0;
  }
  std::int64_t WorldMoon() { return Server::IntMember(Server::PlayerRecords(server).Wallet(session.UserId), "currency02"); }

  // Gives null, with a failure recorded, when the panel does not appear in time; callers assert on
  // the pointer before using it.
  WeddingRegistrationPanel* Open() {
    SceneNavigator::Instance()->GoTo(Node::WeddingRegistration);
    WeddingRegistrationPanel* panel = nullptr;
    EXPECT_TRUE(TickUntilReal([&panel] {
      panel = lv::engine::Object::FindObjectOfType<WeddingRegistrationPanel>();
      return panel != nullptr;
    }));
    return panel;
  }
  static std::string Description(WeddingRegistrationPanel& panel) { return panel.descLabel->text(); }
  static std::string Alert() {
    return NavigatorState::AlertPopup().IsShowing() ? NavigatorState::AlertPopup().alertPopupData().message : std::string();
  }
  // The ticket's master record priced at `amount` of moon, on the client.
  static void PriceTicket(std::int64_t amount) {
    ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
    // A copy of the whole map is edited and read back in, so the other items keep their records
    // and only the ticket's price and currency change.
    ItemDataContainer::ItemDataMap all = *items.ItemDataDict();
    RawItemData ticket = *items.GetItemDataByItemId(kTicket);
    ticket.masterItem.buy.amount = amount;
    ticket.masterItem.buy.currency = CurrencyType::currency02;
    all.Set(kTicket, ticket);
    items.ReadItemDataStorageData(all);
  }

  std::string partnerId;
};

TEST_F(WeddingRegistrationPanelTest, ThePriceIsTheTicketsMoonPriceWithThousandsSeparators) {
  ASSERT_EQ(MarriageManager::WeddingCreateRoomTicketId(), kTicket);
  PriceTicket(12345);
  EXPECT_EQ(WeddingRegistrationPanel::GetCreateRoomTicketCost(), (WalletData{{CurrencyType::currency02, 12345}}));
  Become(true, 0, 0);
  WeddingRegistrationPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  // The searched text stops before {1}, so the ticket's own name is not pinned; 12345 must read as
  // 12,345, and the next check rules out decimals.
  EXPECT_NE(Description(*panel).find("Pay 12,345 for a "), std::string::npos) << Description(*panel);
  EXPECT_EQ(Description(*panel).find(".00"), std::string::npos) << Description(*panel);
}

TEST_F(WeddingRegistrationPanelTest, TheRefusalsBuyNothing) {
  const std::int64_t price = WeddingRegistrationPanel::GetCreateRoomTicketCost().At(CurrencyType::currency02);
  // The last case holds price - 1, which a price of 0 would turn into a negative wallet.
  ASSERT_GT(price, 0);
  struct Case {
    const char* what;
    bool married;
    std::int64_t tickets;
    std::int64_t moon;
    const char* alert;  // "" for the wallet's own alert
    bool staysOpen;
  };
  // Each case breaks a single condition and meets the other two: the single player has the full
  // price and no ticket, the holder is married and can pay, and the last is married without a
  // ticket but one moon short.
  const Case cases[] = {
      {"no couple", false, 0, price, "Married couples only", false},
      {"a ticket held", true, 1, price, "You hold one", true},
      {"a moon short", true, 0, price - 1, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Become(c.married, c.tickets, c.moon);
    WeddingRegistrationPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    const std::string before = Description(*panel);
    panel->okButton->onClick.Invoke();
    // Frames pass before the checks, so a purchase wrongly begun by the press has time to show in
    // the overlay, the tickets or the moon.
    Ticks(30);
    EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
    EXPECT_EQ(WorldTickets(), c.tickets);
    EXPECT_EQ(WorldMoon(), c.moon);
    ASSERT_TRUE(NavigatorState::AlertPopup().IsShowing());
    if (*c.alert != '\0') {
      EXPECT_EQ(Alert(), c.alert);
    }
    const bool open = lv::engine::Object::FindObjectOfType<WeddingRegistrationPanel>() != nullptr;
    EXPECT_EQ(open, c.staysOpen);
    // The pointer is used again only while the panel is still found, as the refusal for no couple
    // closes it.
    if (open) {
      EXPECT_EQ(Description(*panel), before);
      EXPECT_TRUE(panel->closeButton->gameObject()->activeSelf());
    }
    // An alert left showing would satisfy the next case's IsShowing check without a new refusal.
    NavigatorState::HideAlertPopup();
    if (open) SceneNavigator::Instance()->Back();
    // The next Open searches by type, so it could return this panel if it were still there.
    ASSERT_TRUE(TickUntilReal([] { return lv::engine::Object::FindObjectOfType<WeddingRegistrationPanel>() == nullptr; }));
  }
}

TEST_F(WeddingRegistrationPanelTest, APurchaseIsLeftThroughTheButtonWhichShowsTheTicket) {
  const std::int64_t price = WeddingRegistrationPanel::GetCreateRoomTicketCost().At(CurrencyType::currency02);
  // Five moon above the price, so exactly 5 must remain after one purchase.
  Become(true, 0, price + 5);
  WeddingRegistrationPanel* panel = Open();
  ASSERT_NE(panel, nullptr);

  // A second press while the first runs is held by the clear overlay: one ticket is bought. The
  // world's open transaction holds the purchase (sent from a worker) until both presses are made,
  // so the first is surely still running at the second whatever the machine's load.
  {
    lv::services::gameserver::LocalServer::Transaction hold(server);
    panel->okButton->onClick.Invoke();
    EXPECT_TRUE(NavigatorState::IsClearOverlayShown());
    panel->okButton->onClick.Invoke();
    EXPECT_TRUE(NavigatorState::IsClearOverlayShown());
    // The purchase can finish only after this, so the wait for the overlay to clear has to come
    // after the block.
    hold.Commit();
  }
  ASSERT_TRUE(TickUntilReal([] { return !NavigatorState::IsClearOverlayShown(); }));
  EXPECT_EQ(WorldTickets(), 1);
  EXPECT_EQ(WorldMoon(), 5);
  EXPECT_TRUE(PlayerData::Inventory.IsItemAvailable(kTicket));
  EXPECT_NE(Description(*panel).find("is ready"), std::string::npos) << Description(*panel);
  EXPECT_FALSE(panel->closeButton->gameObject()->activeSelf());
  // The wrapper below calls this callback, and calling an empty std::function would throw.
  ASSERT_TRUE(panel->onClosePanel);

  // The button now closes the panel, and its close shows the bought ticket.
  int shown = 0;
  // The capture takes the original callback before the assignment replaces it, so the wrapper
  // counts the call and still runs the real close.
  panel->onClosePanel = [inner = panel->onClosePanel, &shown] {
    ++shown;
    inner();
  };
  panel->okButton->onClick.Invoke();
  ASSERT_TRUE(TickUntilReal([] { return lv::engine::Object::FindObjectOfType<WeddingRegistrationPanel>() == nullptr; }));
  EXPECT_EQ(shown, 1);
  // Still one ticket: the same button that bought it now only closes.
  EXPECT_EQ(WorldTickets(), 1);
}

}  // namespace
}  // namespace Lumaville::test
