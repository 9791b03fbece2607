// The club gacha against the embedded world: both pulls refused outside the own club's room, the
// ten-pull prices, a ten-pull in mint paid by the member and shown, and a ticket pull refused for
// want of tickets.
#include <gtest/gtest.h>

#include <string>

#include <boost/json.hpp>

#include "world/match/match_fixture.hpp"
#include "content/sprite_loader.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/gacha_club.hpp"
#include "store/show_currency.hpp"
#include "ui/popups/base_popup.hpp"
#include "support/game/player_services.hpp"
#include "support/temp_data_dir.hpp"
#include "support/world_content.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/areas/area_data.hpp"

namespace Lumaville {
namespace {

namespace json = boost::json;

// Follows the club gacha screen from its buttons through the confirmation to the paid wallet, on
// an in-process server. Whether a pull is allowed depends on the club whose room was visited last.
// SetUp therefore creates the club and builds the screen but leaves Initialize to each test, which
// has to set LastVisitedClubId before calling it. That id, the popup and the club manager are
// static state, which TearDown clears or hides for the next test.
class GachaClubWorldTest : public lv::test::MatchFixture {
 protected:
  GachaClubWorldTest() { MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder()); }
  void SetUp() override {
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    lv::test::InstallPlayerServices();
    ASSERT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    ClubManager::ResetForTests();
    TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-12-27T12:00:00+07:00"));
    // The level and the funds are stored before the refresh below, because the client reads them
    // from the server's records before the club is requested.
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    info["baseLevel"] = json::object{{"level", 20}, {"exp", 0}};
    records.Write(session.UserId, info);
    records.WriteWallet(session.UserId, json::object{{"currency01", 100000}, {"currency02", 5000}});
    ASSERT_TRUE(Await(PlayerHub::RefreshPlayerInfo(true)));
    Await(PlayerHub::ReloadWallet());
    lv::engine::Task<bool> created = ClubManager::RequestCreateClub("Lotus");
    // The result is asserted in two steps: it may be read only after the task has come to its end.
    ASSERT_TRUE(Drive(created));
    ASSERT_TRUE(created.GetResult());
    // Creating the club may have changed the stored wallet, so the client's copy is read once more
    // before the screen shows it.
    Await(PlayerHub::ReloadWallet());
    // The ticket's icon is read from the world's content.
    ASSERT_TRUE(content.Start(contentDir.Path(), loop_, [this](const std::function<bool()>& done) { return TickUntilReal(done); }));
    root = GachaClub::BuildTemplate();
    // A plain pointer into root's object, valid only until TearDown destroys root.
    screen = root->GetComponent<GachaClub>();
  }
  // The screen is destroyed before the sprite loader is reset and the content stopped, as its
  // icons come from there. The base teardown runs last.
  void TearDown() override {
    lv::engine::Object::DestroyImmediate(root.Get());
    NavigatorState::HideAlertPopup();
    AreaData::LastVisitedClubId.clear();
    ClubManager::ResetForTests();
    GameDatabase::ResetForTests();
    lv::test::ResetPlayerServices();
    SpriteLoader::ResetForTests();
    content.Stop();
    MatchFixture::TearDown();
  }
  // Without a popup showing this is empty, so a message left over from an earlier alert cannot
  // satisfy a comparison.
  std::string Popup() { return NavigatorState::IsPopupShowing() ? NavigatorState::AlertPopup().alertPopupData().message : ""; }
  // A label that was never bound reads as empty, so the comparison fails instead of a null pointer
  // being followed.
  std::string Text(const lv::engine::Ref<lv::engine::ui::Text>& text) { return text.Get() != nullptr ? text.Get()->text() : ""; }

  lv::test::TempDataDir contentDir;
  lv::test::WorldContent content;
  lv::engine::Ref<lv::engine::GameObject> root;
  GachaClub* screen = nullptr;
};

TEST_F(GachaClubWorldTest, OutsideTheOwnClubBothPullsAreRefused) {
  // Any id other than the own club's will do. It has to be set before Initialize, after which
  // isSelfClub is checked.
  AreaData::LastVisitedClubId = "another-club";
  screen->Initialize();
  ASSERT_NE(screen->gachaCostData, nullptr);
  EXPECT_FALSE(screen->isSelfClub);
  // The screen says who may pull here before a tap does, and shows the wallet and the way out.
  ASSERT_NE(screen->permissionText.Get(), nullptr);
  EXPECT_TRUE(screen->permissionText->gameObject()->activeSelf());
  EXPECT_EQ(screen->permissionText->text(), LocalizationSystem::GetText("club_permission_gacha"));
  ASSERT_NE(screen->showCurrency.Get(), nullptr);
  EXPECT_TRUE(screen->showCurrency->gameObject()->activeSelf());
  EXPECT_NE(screen->closeButton, nullptr);
  screen->OnClickMoonBuy();
  EXPECT_EQ(Popup(), LocalizationSystem::GetText("club_permission_gacha"));
  // Hidden so that the next check reads the popup raised by the ticket button and not this one.
  NavigatorState::HideAlertPopup();
  screen->OnClickTicketBuy();
  EXPECT_EQ(Popup(), LocalizationSystem::GetText("club_permission_gacha"));
}

TEST_F(GachaClubWorldTest, TenPullsInMintArePaidAndShownAndATicketPullNeedsItsTickets) {
  AreaData::LastVisitedClubId = ClubManager::Instance().MyClubId();
  screen->Initialize();
  ASSERT_TRUE(screen->isSelfClub);
  EXPECT_FALSE(screen->permissionText->gameObject()->activeSelf()) << "a member in the own club pulls";
  // The currency price stands after its own currency's icon (this gacha is paid in mint), the
  // tickets held after the ticket's.
  lv::engine::Transform* priceIcon = screen->moonBuyButton->transform()->Find("MoonIcon");
  ASSERT_NE(priceIcon, nullptr);
  // The object is called MoonIcon although the price is in mint, so the sprite is what tells the
  // currency.
  EXPECT_EQ(priceIcon->GetComponent<lv::engine::ui::Image>()->sprite(), PopupParts::CurrencyIconName("currency01"));
  ASSERT_NE(screen->showCurrency->gachaTicketIcon.Get(), nullptr);
  EXPECT_FALSE(screen->showCurrency->gachaTicketIcon->sprite().empty());
  EXPECT_EQ(Text(screen->moonPriceText), "300");
  EXPECT_EQ(Text(screen->ticketPriceText), "1");
  // The toggle alone has to update both price labels and the request: 300 mint becomes 3000, one
  // ticket becomes ten, and Multiple becomes 10.
  screen->toggleMultiple.Get()->SetIsOn(true);
  EXPECT_EQ(Text(screen->moonPriceText), "3000");
  EXPECT_EQ(Text(screen->ticketPriceText), "10");
  EXPECT_EQ(screen->gachaClubRequest.Multiple, 10);

  // No tickets: refused before any confirmation.
  screen->OnClickTicketBuy();
  // Shows only that no confirmation was asked for; which message appears instead is left open.
  EXPECT_NE(Popup(), LocalizationSystem::GetText("gacha_confirm"));
  NavigatorState::HideAlertPopup();

  screen->OnClickMoonBuy();
  ASSERT_EQ(Popup(), LocalizationSystem::GetText("gacha_confirm"));
  NavigatorState::AlertPopup().PressConfirm();
  // The pull goes on after the button press, so the loop is ticked until the screen has written
  // its report.
  ASSERT_TRUE(Until([this] { return !screen->lastReport.empty(); }));
  // Searching with rfind from position 0 can match only at the very start, which makes this a
  // prefix check; the whole report is printed if it fails.
  ASSERT_EQ(screen->lastReport.rfind("Club gacha: won", 0), 0u) << screen->lastReport;
  const json::object wallet = Server::PlayerRecords(server).Wallet(session.UserId);
  // An upper bound rather than an exact balance: 3000 is paid, and up to 200 mint may come back
  // for each of the ten pulls, so at most 99000 remains. Whatever the club's creation cost only
  // lowers it.
  EXPECT_LE(wallet.at("currency01").as_int64(), 100000 - 3000 + 10 * 200);
  EXPECT_EQ(PlayerHub::Wallet().Mint(), wallet.at("currency01").as_int64()) << "the client took the answer's wallet";
  // The refused ticket tap earlier in this test must not leave the request set to pay with
  // tickets.
  EXPECT_FALSE(screen->gachaClubRequest.UseTicket);
}

}  // namespace
}  // namespace Lumaville
