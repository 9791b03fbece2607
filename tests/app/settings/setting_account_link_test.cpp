// The account page against the world with a guest identity: linking Google settles its button and
// claims the one-time account-binding gift through the player hub, once; the marker follows the
// gift's counter.
#include "app/settings/setting_account.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <boost/json.hpp>

#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "net/realtime/network_service.hpp"
#include "net/social_sign_in_managers.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "server/player_records.hpp"
#include "services/social/local_device_account.hpp"
#include "tests/app/settings/client_world_fixture.hpp"
#include "localization/localization_system.hpp"
#include "localization/localized_text_ui.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

// Links Google from the account page, with a local device account in place of the real sign-in,
// and follows the account-binding gift on both sides: the server's wallet and counter, and the
// client's wallet and marker. The constructor loads the account, player record and wallet before
// building the page, so the page starts from a guest whose gift is unclaimed. The sign-in manager
// is shared between tests and holds a pointer to this fixture's device account, so TearDown
// detaches it before the fixture goes.
class SettingAccountLinkTest : public test::IdentityWorldFixture {
 protected:
  // The identity service belongs to the base fixture and so already exists here; the device
  // account is built with its token issuer.
  SettingAccountLinkTest() : google(ids.TokenIssuer()) {
    GoogleSigninManager::ResetForTests();
    GoogleSigninManager::SetWebClientId("lumaville-web-client.local");
    GoogleSigninManager::Instance().SetSignIn(&google);
    EXPECT_TRUE(Await(NetworkService::UpdateLocalAccount()));
    EXPECT_TRUE(Await(PlayerHub::RefreshPlayerInfo(true)));
    // The client's wallet starts from the server's copy, so the gift can be checked as a change on
    // each side.
    PlayerHub::InitWallet(server.AdminGetAccount(session.UserId)->Wallet);
    Texts({{"popup_link", "Linked with {0}"},
           {"game_setting_login", "Link with {0}"},
           {"game_setting_linked", "Linked: {0}"},
           {"menu_confirm", "OK"}});
    root = SettingAccount::Build(page, nullptr);
    page.Initialize();
  }
  void TearDown() override {
    if (lv::engine::GameObject* object = root.Get()) lv::engine::Object::DestroyImmediate(object);
    GoogleSigninManager::Instance().SetSignIn(nullptr);
    GoogleSigninManager::SetWebClientId(std::string());
    // The device account of this fixture was configured once; the next one is configured anew.
    GoogleSigninManager::ResetForTests();
    // The client's wallet is static too; an empty one keeps this balance out of the next test.
    PlayerHub::InitWallet(std::string_view("{}"));
    IdentityWorldFixture::TearDown();
  }
  std::int64_t Moons() { return Server::PlayerRecords(server).Wallet(session.UserId).at("currency02").as_int64(); }
  std::int64_t BindAccount() {
    // A gift still to claim is counted here. It reads 0 once the gift is taken, and the page's
    // marker goes out with it.
    return Server::PlayerRecords(server).Read(session.UserId).at("rewardCount").at("bindAccount").as_int64();
  }

  lv::services::social::LocalDeviceAccount google;
  lv::engine::Ref<lv::engine::GameObject> root;
  SettingAccount page;
};

TEST_F(SettingAccountLinkTest, LinkingGoogleClaimsTheGiftOnce) {
  // A guest: both providers offer the link; the gift is still to claim.
  ASSERT_EQ(page.signInButtonDict.size(), 2u) << "Apple is the layout's";
  EXPECT_TRUE(page.linkGoogleBtn->interactable());
  EXPECT_EQ(page.linkGoogleText->key, "game_setting_login");
  EXPECT_TRUE(page.linkGivawayWarning->activeSelf());
  const std::int64_t moons = Moons();
  // The client keeps its own balance, so it gets its own baseline: the server paying 100 does not
  // by itself show that the client's wallet was updated.
  const std::int64_t clientMoons = PlayerHub::Wallet().CurrentWalletData->At(CurrencyType::currency02);

  page.linkGoogleBtn->onClick.Invoke();
  ASSERT_TRUE(TickUntilReal([] { return NavigatorState::IsPopupShowing(); }));
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Linked with Google");
  EXPECT_FALSE(page.linkGoogleBtn->interactable());
  EXPECT_EQ(page.linkGoogleText->key, "game_setting_linked");
  // The popup reports the link, not the claim. Waiting for the marker lets the gift arrive before
  // the balances are read.
  ASSERT_TRUE(TickUntilReal([this] { return !page.linkGivawayWarning->activeSelf(); })) << "the marker follows the counter";
  EXPECT_EQ(Moons(), moons + 100) << "the account-binding gift";
  EXPECT_EQ(BindAccount(), 0);
  EXPECT_EQ(PlayerHub::Wallet().CurrentWalletData->At(CurrencyType::currency02), clientMoons + 100);
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());

  // A second link result claims nothing more.
  NavigatorState::AlertPopup().PressConfirm();
  // Calls the page's link handler directly with a success, without another sign-in. The gift has
  // been taken, so the balance must stay at 100 above the start.
  page.OnLinkFinishedBySignInMethod(true, SignInMethod::Google);
  Ticks(120);
  EXPECT_EQ(Moons(), moons + 100);
}

TEST_F(SettingAccountLinkTest, AFailedLinkLeavesTheButtonAndTheGift) {
  lv::services::social::ScriptedResult cancelled;
  cancelled.outcome = lv::services::social::ScriptedOutcome::Cancel;
  // Applies to the next sign-in, so it has to be set before the click.
  google.ScriptNext(cancelled);
  const std::int64_t moons = Moons();
  page.linkGoogleBtn->onClick.Invoke();
  // A cancelled link shows no popup to wait for, so frames run first and then the overlay is
  // waited down.
  Ticks(120);
  TickUntilReal([] { return !NavigatorState::IsAlphaOverlayShown(); });
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
  EXPECT_FALSE(NavigatorState::IsPopupShowing()) << "no message";
  EXPECT_TRUE(page.linkGoogleBtn->interactable());
  EXPECT_TRUE(page.linkGivawayWarning->activeSelf());
  EXPECT_EQ(Moons(), moons);
}

}  // namespace
}  // namespace Lumaville
