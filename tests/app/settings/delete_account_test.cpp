// The account deletion against the world, on the virtual clock: the club refusal, the typed
// confirmation, a deactivation the world refuses, a failing local clean-up that still ends in the
// restart, and the next start reading the pending deletion.
#include "app/settings/delete_account.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/restart_event.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "net/realtime/network_service.hpp"
#include "player/club_records.hpp"
#include "social/club/club_manager.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "server/player_records.hpp"
#include "services/identity/local_identity_service.hpp"
#include "support/log_capture.hpp"
#include "tests/app/settings/client_world_fixture.hpp"
#include "localization/localization_system.hpp"
#include "support/game/world_groups.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::Setting {
namespace {

namespace gs = lv::services::gameserver;
namespace identity = lv::services::identity;

// Plays the account deletion from the page's button to the restart, with the world, the identity
// service and the client's static state all real enough to be checked afterwards. TypeAndConfirm
// starts the road and UntilPopup runs frames until it reports something. The outcome is then read
// from three sides: the deletion date in the server's record, the signed-in identity, and the
// number of restart events. The last test needs no page: it checks how the request is filled from
// the player's marriage.
class DeleteAccountTest : public test::IdentityWorldFixture {
 protected:
  DeleteAccountTest() {
    Texts({{"delete_account_club", "Leave your club first"},
           {"confirm_delete_message", "DELETE"},
           {"confirm_message_mismatch", "The text does not match"},
           {"delete_account_success", "Your account will be deleted"},
           {"ok", "OK"}});
    root = lv::engine::GameObject::Create("AccountPage");
    page.Build(root->transform());
    page.SetComponent();
    // The handler captures this fixture, so its id is kept for TearDown to remove it; left
    // registered, it would count into a destroyed object on a later restart.
    restarts = RestartEvent::Add([this] { ++restarted; });
  }
  void TearDown() override {
    RestartEvent::Remove(restarts);
    // The restart's splash scene may have taken the page with the main scene.
    if (lv::engine::GameObject* object = root.Get()) lv::engine::Object::DestroyImmediate(object);
    IdentityWorldFixture::TearDown();
  }

  // Gives the raw text of the date, or nullopt when the record has no such field, which is how the
  // tests tell an untouched account from one pending deletion.
  std::optional<std::string> DeleteAt() {
    const boost::json::object info = Server::PlayerRecords(server).Read(session.UserId);
    const boost::json::value* at = info.if_contains("toBeDeleteAt");
    if (at == nullptr) return std::nullopt;
    return std::string(at->as_string());
  }
  // Opens the confirmation, types the text and confirms; true once the road has ended (a popup
  // shows or the overlay is down again).
  void TypeAndConfirm(const std::string& typed) {
    page.accountDeletionButton->onClick.Invoke();
    // ASSERT_TRUE needs a function that returns void, and a failure here leaves this helper but
    // not the test that called it.
    ASSERT_TRUE(page.popupGameObject->activeSelf());
    page.textInput->SetText(typed);
    page.confirmDeleteButton->onClick.Invoke();
  }
  // A popup already open satisfies this at once, so an earlier one must be closed before the next
  // wait.
  bool UntilPopup() { return TickUntilReal([] { return NavigatorState::IsPopupShowing(); }); }

  lv::engine::Ref<lv::engine::GameObject> root;
  DeleteAccount page;
  RestartEvent::HandlerId restarts = 0;
  int restarted = 0;
};

TEST_F(DeleteAccountTest, AClubMemberIsToldToLeaveAndSeesNoConfirmation) {
  PlayerData::PlayerInfo.Club = std::make_shared<PlayerClubInfo>();
  PlayerData::PlayerInfo.Club->ClubUid = "club-0001";
  // The player's club holder, as its load leaves it for a member.
  ClubManager::Instance().PlayerClub().Id = "club-0001";
  page.accountDeletionButton->onClick.Invoke();
  // The club holder is a shared instance. It is cleared before the assertions, so a failing one
  // cannot leave the membership behind for later tests. No frame has run since the click: the
  // refusal is decided within it.
  ClubManager::Instance().PlayerClub().Reset(true);
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Leave your club first");
  EXPECT_FALSE(page.popupGameObject->activeSelf());
}

TEST_F(DeleteAccountTest, OnlyTheExactConfirmationTextDeactivates) {
  // One near miss each: wrong case, a trailing space, a leading space, a letter short, and nothing
  // typed. Together they show that the text is neither trimmed nor compared without case.
  for (const char* typed : {"Delete", "DELETE ", " DELETE", "DELET", ""}) {
    SCOPED_TRACE(typed);
    TypeAndConfirm(typed);
    ASSERT_TRUE(UntilPopup());
    EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "The text does not match");
    EXPECT_EQ(page.textInput->text(), "") << "the field is emptied";
    EXPECT_TRUE(page.popupGameObject->activeSelf()) << "the confirmation stays";
    // PressClose is tried only if PressConfirm returned false. Either way the popup must be gone,
    // or UntilPopup in the next round would accept the old one.
    EXPECT_TRUE(NavigatorState::AlertPopup().PressConfirm() || NavigatorState::AlertPopup().PressClose());
    Tick();
  }
  // Checked once after all five attempts: no date was stored and the guest is still signed in.
  EXPECT_EQ(DeleteAt(), std::nullopt);
  EXPECT_NE(ids.CurrentUser(), nullptr);
}

TEST_F(DeleteAccountTest, ARefusedDeactivationKeepsEverything) {
  // A club of the world the client's record does not know of yet: the world refuses.
  lv::test::WorldClub(server, session.UserId, "Club:Sunflowers");
  TypeAndConfirm("DELETE");
  // No frame has run since the confirm click, so the hiding cannot depend on the world's answer.
  EXPECT_FALSE(page.popupGameObject->activeSelf()) << "hidden before the request";
  // The overlay may not be up yet right after the click. Frames run first, so that the wait below
  // sees it come down and not merely absent.
  Ticks(200);
  TickUntilReal([] { return !NavigatorState::IsAlphaOverlayShown(); });
  // Another popup is allowed here; what must not appear is the success message.
  EXPECT_FALSE(NavigatorState::AlertPopup().IsShowing() &&
               NavigatorState::AlertPopup().alertPopupData().message == "Your account will be deleted");
  EXPECT_EQ(DeleteAt(), std::nullopt);
  EXPECT_NE(ids.CurrentUser(), nullptr) << "no sign-out, no identity deletion";
  EXPECT_EQ(restarted, 0);
}

TEST_F(DeleteAccountTest, ADeactivationEndsInTheRestartAndTheNextStartReadsThePendingDeletion) {
  TypeAndConfirm("DELETE");
  ASSERT_TRUE(UntilPopup());
  AlertPopupState& alert = NavigatorState::AlertPopup();
  EXPECT_EQ(alert.alertPopupData().message, "Your account will be deleted");
  EXPECT_EQ(alert.alertPopupData().confirm, "OK");
  EXPECT_FALSE(alert.PressClose()) << "only its button closes it";
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
  // While the popup is open the date is stored and the identity is gone, yet no restart has been
  // raised. Confirming is what sets off the restart.
  ASSERT_TRUE(DeleteAt().has_value());
  EXPECT_EQ(ids.CurrentUser(), nullptr) << "the identity account is deleted";
  EXPECT_EQ(restarted, 0);
  ASSERT_TRUE(alert.PressConfirm());
  ASSERT_TRUE(TickUntilReal([this] { return restarted == 1; }));

  // The next start signs in to the same account and loads the player record: the account is
  // pending deletion.
  const gs::Session next = server.AuthenticateCustom("custom-road", std::nullopt, false, {});
  // The same user id shows that deactivation only marks the account: it can still sign in, and the
  // client learns of the deletion from the loaded record.
  ASSERT_EQ(next.UserId, session.UserId);
  NetworkService::SetSession(next);
  ASSERT_TRUE(Await(PlayerHub::RefreshPlayerInfo(true)));
  EXPECT_FALSE(PlayerData::IsAccountValid());
  // The client's parsed date, written out again, must match the server's text character for
  // character.
  EXPECT_EQ(PlayerData::PlayerInfo.ToBeDeleteAt.ToIsoString(), *DeleteAt());
}

TEST_F(DeleteAccountTest, AFailingLocalCleanUpIsLoggedAndTheRoadGoesOn) {
  lv::test::LogCapture logs;
  // Only the next identity deletion fails. The world's deactivation is separate from it, so the
  // date is still stored and the success message still shown.
  ids.FailNext(identity::IdentityOperation::Delete, identity::AuthError::Failure, "the device is offline");
  TypeAndConfirm("DELETE");
  ASSERT_TRUE(UntilPopup());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Your account will be deleted");
  EXPECT_TRUE(logs.Contains("The identity account could not be deleted"));
  EXPECT_TRUE(DeleteAt().has_value());
  ASSERT_TRUE(NavigatorState::AlertPopup().PressConfirm());
  EXPECT_TRUE(TickUntilReal([this] { return restarted == 1; }));
}

TEST(DeactivateRequest, APlayersMarriageIsSentAndASinglePlayerSendsNull) {
  // This test has no fixture, so it sets the static player data to an empty marriage itself and
  // resets it at the end.
  PlayerData::PlayerInfo.Marry = PlayerMarryInfo{};
  DeactivateRequest single = DeleteAccount::RequestOfPlayer();
  // An empty marriage must become nullopt and not an empty string, so that the request carries no
  // ids at all.
  EXPECT_EQ(single.marryGroupId, std::nullopt);
  EXPECT_EQ(single.marryPartner, std::nullopt);
  PlayerData::PlayerInfo.Marry.MarryUid = "marry-0001";
  PlayerData::PlayerInfo.Marry.PartnerUid = "partner-0001";
  DeactivateRequest married = DeleteAccount::RequestOfPlayer();
  EXPECT_EQ(married.marryGroupId, "marry-0001");
  EXPECT_EQ(married.marryPartner, "partner-0001");
  PlayerData::ResetForTests();
}

}  // namespace
}  // namespace Lumaville::Setting
