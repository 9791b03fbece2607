// The house protection panel against the embedded world: the floors of the own room and the marital
// house read from storage in their stored order, each floor's state (countdown or price and rental
// period, the licence requirement), the buy button's rule, the purchase accepted and read back, the
// purchases refused before any request, and a countdown that reaches zero turning the floor buyable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/json.hpp>

#include "core/config.hpp"
#include "core/time_utils.hpp"
#include "data/configuration_data.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "engine/file_io.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "room/protection/security_data.hpp"
#include "room/protection/tarn_security_house_panel.hpp"
#include "server/procedures/room_documents.hpp"
#include "server/player_records.hpp"
#include "support/game/world_groups.hpp"
#include "tests/app/settings/client_world_fixture.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::TarnSecurity {
namespace {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

// 2026-12-27 12:00:00 +07:00.
constexpr std::int64_t kNoon = 1'798'347'600;
constexpr std::int64_t kDay = 86'400;
// What the protected floor has left beyond a day: the client's clock runs on from its sync while
// the game data loads and the panel opens, more than a second on a loaded machine.
constexpr std::int64_t kLeftOverADay = 600;

// A protectedEnd of 0 marks an unprotected floor: isProtected is false and protectedEndAt is left
// out altogether, not written as null or as an epoch time. A positive value is Unix seconds and is
// stored as ISO text.
json::object Floor(const std::string& zoneId, std::int64_t protectedEnd) {
  json::object floor{{"areaId", zoneId}, {"wallId", "fiw00001__"}, {"floorId", "fif00001__"},
                     {"isProtected", protectedEnd > 0}, {"furnitures", json::array()}};
  if (protectedEnd > 0) floor["protectedEndAt"] = Server::IsoTime(protectedEnd);
  return floor;
}

// Seeds one player with two own floors, one licence and 1000 coins, and lets a test open the real
// panel and press its buttons. The members below pair a view of the panel (texts, buttons) with a
// view of the server (stored documents, request log), so that a purchase can be checked on both
// sides.
class ProtectionPanelTest : public test::ClientWorldFixture {
 protected:
  ProtectionPanelTest() {
    // The server's clock stands still at noon, so a purchase made at any moment of a test ends at
    // exactly kNoon + 7 * kDay. It has to be set before the sync on the next line, which gives the
    // client this time to count from.
    server.SetClock([] { return kNoon; });
    Await(NetworkService::SyncServerTime());
    // The placeholders are matched by number, not by place: in the purchase texts {0} is the house
    // and {1} the floor, so the confirmation reads "Protect floor 2 of My Room?".
    Texts({{"map_myroom", "My Room"},
           {"map_coupleroom", "Marital House"},
           {"protect_room", "Floor {0}"},
           {"tarn_confirm_buy", "Protect floor {1} of {0}?"},
           {"tarn_buy_success", "Floor {1} of {0} is protected"},
           {"timeUnit_day", "d"},
           {"ok", "OK"},
           {"cancel", "Cancel"}});
    // Both sets of hooks are in place before the game data is loaded, and the load is awaited, so
    // that prices and items are known before a panel opens.
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    EXPECT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    const auto features = lv::json::Parse<ConfigurationData>(
        lv::engine::File::ReadAllText(MasterdataBundle::SourceTreeFolder() / "Static" / "TicketFeatures.json"));
    Config::SetStaticData(&features);
    TarnSecurityHousePanel::RegisterScene(*scenes);
    // zone_myroom02 is put in before zone_myroom01 on purpose: the JSON object keeps its insertion
    // order, and the tests rely on button 0 being the protected floor and button 1 the open one.
    // Sorting these entries would break them.
    Store("Metadata", "MyroomAreas", session.UserId,
          json::object{{"zone_myroom02", Floor("zone_myroom02", kNoon + kDay + kLeftOverADay)},
                       {"zone_myroom01", Floor("zone_myroom01", 0)}});
    // One licence and the default 1000 coins: enough for a floor at 300, so a test that needs a
    // refusal calls Hold again with less.
    Hold(1);
  }
  // The navigator, popup, configuration, game data and wallet are reached through static calls and
  // outlive the fixture object, so they are put back here before the base class takes its world
  // down.
  void TearDown() override {
    SceneNavigator::ResetForTests();
    NavigatorState::ResetForTests();
    Config::Reset();
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    PlayerHub::InitWallet(std::string_view("{}"));
    ClientWorldFixture::TearDown();
  }

  // Writing to a key that exists replaces the whole document, which the countdown test uses to
  // leave a single floor in the room. The marital house's document has an empty owner.
  void Store(const std::string& collection, const std::string& key, const std::string& owner, const json::object& value) {
    Lumaville::Server::WritePublicDocument(server, {collection, key, owner}, value);
  }
  // A missing document gives an empty object, so a caller's at() on a floor id throws and fails
  // the test instead of reading a default.
  json::object Stored(const std::string& collection, const std::string& key, const std::string& owner) {
    const auto objects = server.AdminReadStorage({gs::StorageObjectId{collection, key, owner, ""}});
    return objects.empty() ? json::object() : json::parse(objects.front().Value).as_object();
  }
  // The licence held (amount), on the server and then in the client's player state and wallet.
  void Hold(std::int64_t licences, std::int64_t coins = 1000) {
    // The server's records are changed first and the client is then filled from them, so the two
    // sides agree on what the player holds. Amounts are set, not added: Hold(0) takes the licence
    // away.
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    Server::ObjectMember(Server::ObjectMember(info, "items"), "eis00096__")["amount"] = licences;
    records.Write(session.UserId, info);
    // The wallet is read, changed and written back, so currencies other than currency01 keep their
    // amounts.
    json::object wallet = records.Wallet(session.UserId);
    wallet["currency01"] = coins;
    records.WriteWallet(session.UserId, wallet);
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(json::serialize(records.Read(session.UserId))));
    PlayerHub::InitWallet(server.AdminGetAccount(session.UserId)->Wallet);
  }
  // Goes to the panel and runs frames until it has read its floors. A wait that runs out is
  // recorded as a failure without stopping the test, and the result may then be null, hence the
  // ASSERT_NE after each call.
  TarnSecurityHousePanel* Open() {
    SceneNavigator& navigator = *SceneNavigator::Instance();
    navigator.GoTo(Node::TarnSecurityHouse);
    NodeData* record = &navigator.Record(Node::TarnSecurityHouse);
    // The scene is looked up afresh on each poll because the record gets it some time after GoTo
    // returns.
    EXPECT_TRUE(TickUntilReal([record] {
      auto* panel = dynamic_cast<TarnSecurityHousePanel*>(record->navigationScene);
      return panel != nullptr && panel->IsReady();
    }));
    return dynamic_cast<TarnSecurityHousePanel*>(record->navigationScene);
  }
  static SecurityButton& Button(TarnSecurityHousePanel& panel, std::size_t i) { return *panel.securityButtons.at(i).Get(); }
  // An unset reference reads as "?", so a check for an empty text can't pass just because the text
  // object is missing.
  static std::string Text(const lv::engine::Ref<lv::engine::ui::Text>& text) { return text.Get() ? text->text() : "?"; }
  static bool Buyable(TarnSecurityHousePanel& panel) { return panel.purchaseButton->interactable(); }
  // Counts over the server's whole request log, not since the last call: a test that opens the
  // panel several times sees the sum.
  int Purchases() const {
    int count = 0;
    for (const auto& entry : server.RequestLog()) count += entry.operation == "rpc:area_purchase_protect";
    return count;
  }
};

TEST_F(ProtectionPanelTest, TheFloorsShowTheirStateInStoredOrderAndOnlyAnUnprotectedOneCanBeBought) {
  TarnSecurityHousePanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->currentType, SecurityType::map_myroom) << "the first tab";
  ASSERT_EQ(panel->securityButtons.size(), 2u);

  // The stored order: the protected zone_myroom02 first.
  SecurityButton& protectedFloor = Button(*panel, 0);
  EXPECT_EQ(protectedFloor.ButtonData.AreaId, "zone_myroom02");
  // The number comes from the position in the stored order, not from the zone id: zone_myroom02
  // comes first and is "Floor 1".
  EXPECT_EQ(Text(protectedFloor.nameText), "Floor 1");
  EXPECT_TRUE(protectedFloor.IsProtected());
  EXPECT_TRUE(protectedFloor.protectImageObject->activeSelf());
  EXPECT_EQ(Text(protectedFloor.rentTimeText), "1 d") << "a day and ten minutes left";
  EXPECT_EQ(Text(protectedFloor.priceText), "");
  EXPECT_TRUE(protectedFloor.selected) << "the first floor is selected";
  EXPECT_FALSE(Buyable(*panel)) << "a protected floor is not bought";

  SecurityButton& openFloor = Button(*panel, 1);
  EXPECT_EQ(Text(openFloor.nameText), "Floor 2");
  EXPECT_FALSE(openFloor.IsProtected());
  EXPECT_FALSE(openFloor.protectImageObject->activeSelf());
  // An unprotected floor uses the same two texts differently: the price is the currency id and the
  // amount, and the time text holds the rental period instead of what is left.
  EXPECT_EQ(Text(openFloor.priceText), "currency01 300");
  EXPECT_NE(Text(openFloor.rentTimeText), "") << "the 7-day rental period";
  EXPECT_FALSE(openFloor.conditionText->gameObject()->activeSelf()) << "the licence is held";

  // Selecting a floor deselects the other, and the buy button follows the selected floor.
  openFloor.itemButton->onClick.Invoke();
  EXPECT_TRUE(openFloor.selected);
  EXPECT_FALSE(protectedFloor.selected);
  EXPECT_TRUE(Buyable(*panel));

  // The marital house: no marriage, no floors.
  panel->menuButtons.at(1)->onClick.Invoke();
  // Changing the tab replaces the list, so the button references taken above must not be used from
  // here on.
  EXPECT_EQ(panel->currentType, SecurityType::map_coupleroom);
  EXPECT_TRUE(panel->securityButtons.empty());
  EXPECT_FALSE(Buyable(*panel));
}

// The panel goes while its floors are still being read: the read ends on its own times and leaves
// the panel's place alone. The world's open transaction holds the read (sent from a worker) until the
// panel is gone, so the read is surely in flight whatever the machine's load.
TEST_F(ProtectionPanelTest, APanelGoneWhileItsFloorsAreReadLetsTheReadEndUntouched) {
  SceneNavigator& navigator = *SceneNavigator::Instance();
  // Taken before the navigation, so that growth of the log beyond this count shows that a request
  // was answered after the panel was asked for.
  const std::size_t before = server.RequestLog().size();
  {
    gs::LocalServer::Transaction hold(server);
    navigator.GoTo(Node::TarnSecurityHouse);
    NodeData* record = &navigator.Record(Node::TarnSecurityHouse);
    ASSERT_TRUE(
        TickUntilReal([record] { return dynamic_cast<TarnSecurityHousePanel*>(record->navigationScene) != nullptr; }));
    // A few frames for the panel to start its read. The check that it is not ready then proves
    // that the read is still waiting on the open transaction.
    Ticks(3);
    auto* panel = dynamic_cast<TarnSecurityHousePanel*>(record->navigationScene);
    ASSERT_FALSE(panel->IsReady());
    // The panel has to be destroyed before the commit. The other way round, the read could finish
    // while the panel still exists and the case would not be tested.
    lv::engine::Object::DestroyImmediate(panel->gameObject());
    hold.Commit();
  }
  // The read is answered and its answer taken with no panel to show it.
  ASSERT_TRUE(TickUntilReal([this, before] { return server.RequestLog().size() > before; }));
  // Frames for the answer's remaining steps to run on the main loop. No expectation follows: the
  // test passes if those steps leave the destroyed panel untouched.
  Ticks(60);
}

TEST_F(ProtectionPanelTest, APurchaseIsConfirmedPaidAndTheFloorCountsDownFromTheAnsweredEnd) {
  TarnSecurityHousePanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  Button(*panel, 1).itemButton->onClick.Invoke();
  panel->purchaseButton->onClick.Invoke();
  // One popup state serves both the question and the success message. That is why the wait after
  // the confirmation compares the message too: IsShowing alone could still be true for the
  // question.
  AlertPopupState& alert = NavigatorState::AlertPopup();
  ASSERT_TRUE(alert.IsShowing());
  EXPECT_EQ(alert.alertPopupData().message, "Protect floor 2 of My Room?");
  ASSERT_TRUE(alert.PressConfirm());
  ASSERT_TRUE(TickUntilReal([&alert] { return alert.IsShowing() && alert.alertPopupData().message == "Floor 2 of My Room is protected"; }));
  EXPECT_EQ(Purchases(), 1);
  // 1000 held less the price of 300.
  EXPECT_EQ(PlayerHub::Wallet().Mint(), 700) << "the answered wallet";
  const json::object stored = Stored("Metadata", "MyroomAreas", session.UserId).at("zone_myroom01").as_object();
  // The end written on the server is exact because its clock stands still: 1798347600 + 604800 =
  // 1798952400.
  EXPECT_EQ(Server::ParseTime(stored, "protectedEndAt"), kNoon + 7 * kDay);

  ASSERT_TRUE(alert.PressConfirm());
  Tick();
  ASSERT_EQ(panel->securityButtons.size(), 2u);
  // The button is fetched again after the purchase instead of keeping a reference from before it,
  // since the list may have been filled anew.
  SecurityButton& bought = Button(*panel, 1);
  EXPECT_TRUE(bought.selected) << "the bought floor stays selected";
  EXPECT_TRUE(bought.IsProtected());
  EXPECT_EQ(bought.ButtonData.EndAt, lv::DateTimeOffset::FromUnixTimeSeconds(kNoon + 7 * kDay));
  EXPECT_EQ(Text(bought.priceText), "");
  EXPECT_FALSE(Buyable(*panel));
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
}

// The two refusals differ in the buy button. Without the licence it is off; with 299 coins, one
// short of the price, it stays on, because its rule does not look at the money and the wallet is
// checked when buying.
TEST_F(ProtectionPanelTest, PurchasesThatCannotBePaidSendNothing) {
  struct Case {
    const char* name;
    std::int64_t licences;
    std::int64_t coins;
    bool buyable;
  };
  for (const Case& c : {Case{"without the licence", 0, 1000, false}, Case{"with too little money", 1, 299, true}}) {
    SCOPED_TRACE(c.name);
    // The holdings are set before the panel opens, so that it is built from this case's licence
    // and coins.
    Hold(c.licences, c.coins);
    TarnSecurityHousePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    SecurityButton& floor = Button(*panel, 1);
    floor.itemButton->onClick.Invoke();
    EXPECT_EQ(Buyable(*panel), c.buyable);
    EXPECT_EQ(floor.conditionText->gameObject()->activeSelf(), c.licences == 0) << "the requirement overlay";
    // Bought all the same (the button's state aside): the licence's or the wallet's alert, no request.
    PurchaseSecurity purchase([](const RoomData&) {});
    // BuyService is called directly, which reaches its own checks even in the case where the
    // button is off.
    Await(purchase.BuyService(floor.ButtonData));
    EXPECT_EQ(Purchases(), 0);
    EXPECT_TRUE(NavigatorState::AlertPopup().IsShowing());
    // The popup is hidden and the panel left, with a few frames to finish, so that the next case
    // opens the panel anew and its popup check can't be met by this one's alert.
    NavigatorState::HideAlertPopup();
    SceneNavigator::Instance()->Back();
    Ticks(5);
  }
}

TEST_F(ProtectionPanelTest, AFloorWithoutAPriceOrInAnUnknownCurrencyIsNotBought) {
  TarnSecurityHousePanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  // A copy, so the changes below don't reach the panel's own floor.
  SecurityButtonData data = Button(*panel, 1).ButtonData;
  // The case without a price goes first: it ends silently and expects no popup, while the unknown
  // currency leaves one open.
  data.Cost.reset();
  PurchaseSecurity purchase([](const RoomData&) {});
  Await(purchase.BuyService(data));
  EXPECT_FALSE(NavigatorState::AlertPopup().IsShowing());

  // The amount stays at 300, which the player could pay in currency01, so the currency id is what
  // causes the refusal.
  data.Cost = BaseReward("currency", "currency42", 300);
  Await(purchase.BuyService(data));
  EXPECT_TRUE(NavigatorState::AlertPopup().IsShowing()) << "the request-failed message";
  EXPECT_EQ(Purchases(), 0);
}

TEST_F(ProtectionPanelTest, ACountdownShowsHoursUnderADayAndTurnsTheFloorBuyableAtZero) {
  // Replaces the two seeded floors with one that ends 86399 seconds after noon, a second short of
  // a day, so the text is in hours from the start.
  Store("Metadata", "MyroomAreas", session.UserId, json::object{{"zone_myroom01", Floor("zone_myroom01", kNoon + kDay - 1)}});
  TarnSecurityHousePanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  SecurityButton& floor = Button(*panel, 0);
  // Only "23:59:" is compared, because the client's clock may have moved on by some seconds since
  // its sync.
  EXPECT_EQ(Text(floor.rentTimeText).substr(0, 6), "23:59:") << "under a day: hours, minutes and seconds";
  EXPECT_FALSE(Buyable(*panel));
  // A day of one-minute frames.
  for (int i = 0; i < kDay / 60 + 1 && floor.IsProtected(); ++i) Tick(60.0);
  // Two more frames for the texts and the buy button to follow the change, with no click and no
  // new read by the test.
  Ticks(2, 60.0);
  EXPECT_FALSE(floor.IsProtected());
  EXPECT_FALSE(floor.protectImageObject->activeSelf());
  EXPECT_EQ(Text(floor.priceText), "currency01 300");
  EXPECT_TRUE(Buyable(*panel)) << "the selected floor is buyable again";
}

TEST_F(ProtectionPanelTest, TheMaritalHousesFloorIsBoughtForTheCoupleAtItsOwnPrice) {
  const std::string couple = lv::test::WorldCouple(server, session.UserId, "Couple:Road and Malee").Id;
  Store("MarryMetadata", couple + ":MarryArea", "", json::object{{"zone_coupleroom01", Floor("zone_coupleroom01", 0)}});
  // The couple's id has to be known to the client before the panel opens; without one, the second
  // tab stays empty, as in the first test.
  PlayerData::Marry.Uid = couple;
  TarnSecurityHousePanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  panel->menuButtons.at(1)->onClick.Invoke();
  ASSERT_EQ(panel->securityButtons.size(), 1u);
  SecurityButton& house = Button(*panel, 0);
  EXPECT_EQ(house.ButtonData.AreaId, "zone_coupleroom01");
  EXPECT_EQ(Text(house.priceText), "currency02 10");
  // No floor was clicked: the first floor of a newly opened tab is selected by itself.
  EXPECT_TRUE(Buyable(*panel));
  panel->purchaseButton->onClick.Invoke();
  AlertPopupState& alert = NavigatorState::AlertPopup();
  EXPECT_EQ(alert.alertPopupData().message, "Protect floor 1 of Marital House?");
  ASSERT_TRUE(alert.PressConfirm());
  ASSERT_TRUE(TickUntilReal([&alert] { return alert.IsShowing() && alert.alertPopupData().message == "Floor 1 of Marital House is protected"; }));
  ASSERT_TRUE(alert.PressConfirm());
  Tick();
  EXPECT_TRUE(Button(*panel, 0).IsProtected());
  const json::object stored = Stored("MarryMetadata", couple + ":MarryArea", "").at("zone_coupleroom01").as_object();
  EXPECT_EQ(Server::ParseTime(stored, "protectedEndAt"), kNoon + 7 * kDay);
}

// Days are rounded down, so 3 * 86400 - 1 = 259199 seconds reads "2 d", and exactly 86400 is the
// first value shown in days. A negative remainder reads as zero.
TEST(SecurityTexts, TheRemainingTimeIsHoursUnderADayAndWholeDaysFromThen) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  // The day's unit is set for both languages, so the result doesn't depend on which one is
  // current.
  LocalizationSystem::SetTable(lv::engine::SystemLanguage::English, {{"timeUnit_day", "d"}});
  LocalizationSystem::SetTable(lv::engine::SystemLanguage::Thai, {{"timeUnit_day", "d"}});
  for (const Case& c : {Case{0, "00:00:00"}, Case{59, "00:00:59"}, Case{kDay - 1, "23:59:59"}, Case{kDay, "1 d"},
                        Case{kDay + 1, "1 d"}, Case{3 * kDay - 1, "2 d"}, Case{-5, "00:00:00"}}) {
    EXPECT_EQ(SecurityData::RemainingText(lv::TimeSpan::FromSeconds(static_cast<double>(c.seconds))), c.text) << c.seconds;
  }
  LocalizationSystem::ResetForTests();
}

}  // namespace
}  // namespace Lumaville::TarnSecurity
