// The redeem-code page against the world: a code accepted (the field cleared, the success popup, the
// wallet paid), then refused as used (the field kept, the failure popup); an empty field sends
// nothing.
#include "app/settings/setting_redeem_code.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "protocol/masterdata_bundle.hpp"
#include "engine/game_object.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "net/request_road_fixture.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/world.hpp"
#include "server/world_rules.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"
#include "net/realtime/network_service.hpp"

namespace Lumaville {
namespace {

// Drives the redeem page through its own input field and button while an embedded world answers,
// then compares three places: the popup's texts, the field and the wallet in the server's records.
// The features are installed before the player signs in, so that this sign-in sets up the wallet
// the tests read. The session and the texts are in place before the page is built. Submit waits on
// the shared popup state, so a test that submits twice has to close the first popup in between.
class SettingRedeemCodeTest : public lv::test::RequestRoadFixture {
 protected:
  SettingRedeemCodeTest() {
    MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder());
    world = std::make_unique<Server::World>(server, Server::WorldRules::Load(Server::WorldRules::SourceTreeFile()));
    Server::AddFeatures(*world);
    world->Install();
    // A player the world has set up (its first sign-in after the features are installed).
    session = server.AuthenticateCustom("custom-redeem", std::string("redeem"), true, {});
    NetworkService::SetSession(session);
    // Both languages get the same table, so the expected strings hold whichever of the two is
    // current.
    for (auto language : {lv::engine::SystemLanguage::Thai, lv::engine::SystemLanguage::English}) {
      LocalizationSystem::SetTable(language, {{"redeem_success_title", "Redeemed"},
                                              {"redeem_success_desc", "Enjoy"},
                                              {"redeem_failed_title", "Not redeemed"},
                                              {"redeem_failed_desc", "Check the code"},
                                              {"menu_confirm", "Confirm"}});
    }
    scenes.emplace(loop_);  // the page's widgets live in the frame loop's scenes
    root = SettingRedeemCode::Build(page, nullptr);
    page.Initialize();
  }
  // The page's object goes while its scenes still exist; the base fixture, which owns the loop and
  // server, is torn down last.
  void TearDown() override {
    lv::engine::Object::DestroyImmediate(root);
    NavigatorState::ResetForTests();
    scenes.reset();
    RequestRoadFixture::TearDown();
  }

  // Read from the server's record and not from the client's wallet, so a change here proves that
  // the world paid.
  std::int64_t Coins() { return Server::PlayerRecords(server).Wallet(session.UserId).at("currency01").as_int64(); }

  // Types `code` and presses confirm; true once a popup shows.
  bool Submit(const std::string& code) {
    page.inputCode->SetText(code);
    page.button->onClick.Invoke();
    return TickUntilReal([] { return NavigatorState::IsPopupShowing(); });
  }

  std::unique_ptr<Server::World> world;
  std::optional<lv::engine::SceneManager> scenes;
  SettingRedeemCode page;
  lv::engine::GameObject* root = nullptr;
};

TEST_F(SettingRedeemCodeTest, ACodeIsAcceptedThenRefusedAsUsed) {
  AlertPopupState& alert = NavigatorState::AlertPopup();
  // The tests compare against this starting balance, so they don't depend on what a new account is
  // given.
  const std::int64_t coins = Coins();
  ASSERT_TRUE(Submit("LUMAWELCOME"));
  EXPECT_EQ(alert.alertPopupData().title, "Redeemed");
  EXPECT_EQ(alert.alertPopupData().message, "Enjoy");
  EXPECT_EQ(alert.alertPopupData().confirm, "Confirm");
  EXPECT_EQ(page.inputCode->text(), "") << "an accepted code clears the field";
  EXPECT_EQ(Coins(), coins + 500);
  // Without this the second Submit would return at once on the popup that is still open, and the
  // test would read the old texts.
  EXPECT_TRUE(alert.PressConfirm());
  ASSERT_FALSE(NavigatorState::IsPopupShowing());

  ASSERT_TRUE(Submit("LUMAWELCOME"));
  EXPECT_EQ(alert.alertPopupData().title, "Not redeemed");
  EXPECT_EQ(alert.alertPopupData().message, "Check the code");
  EXPECT_EQ(page.inputCode->text(), "LUMAWELCOME") << "a refused code stays in the field";
  EXPECT_EQ(Coins(), coins + 500) << "nothing more is given";
}

TEST_F(SettingRedeemCodeTest, TheCodeIsSentAsTyped) {
  // The leading space makes this a different code. Had the page trimmed it, the world would have
  // accepted it as in the test above.
  ASSERT_TRUE(Submit(" LUMAWELCOME"));
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().title, "Not redeemed") << "not trimmed";
  EXPECT_EQ(page.inputCode->text(), " LUMAWELCOME");
}

TEST_F(SettingRedeemCodeTest, AnEmptyFieldSendsNothing) {
  const std::int64_t coins = Coins();
  page.inputCode->SetText("");
  page.button->onClick.Invoke();
  // Nothing signals that a request was not sent, so a few frames run before the popup and balance
  // are checked.
  Ticks(5);
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(Coins(), coins);
}

}  // namespace
}  // namespace Lumaville
