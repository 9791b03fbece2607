// The restart back to the splash scene: its order, the restart event with a throwing subscriber,
// the named restart steps of features, the one restart at a time, the can't-restart popup, and
// the sign-out questions.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "content/additive_scene_handler.hpp"
#include "core/navigation_hooks.hpp"
#include "core/restart_event.hpp"
#include "engine/application.hpp"
#include "engine/audio.hpp"
#include "net/firebase_service.hpp"
#include "net/network_response_error_handler.hpp"
#include "net/realtime/network_service.hpp"
#include "services/functions/local_functions.hpp"
#include "services/identity/credential.hpp"
#include "services/identity/local_identity_service.hpp"
#include "services/identity/provider_tokens.hpp"
#include "support/game/recorded_navigator_features.hpp"
#include "support/log_capture.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/image_fader.hpp"
#include "ui/navigation/navigator_fixture.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville::navigator_test {
namespace {

namespace identity = lv::services::identity;

// The localization tables and the application's state are static, so the fixture resets both
// before and after a test. Without the second reset, the broken template that one test installs or
// the quit request that another raises would reach the tests that follow.
class SceneNavigatorRestartTest : public NavigatorFixture {
 protected:
  SceneNavigatorRestartTest() {
    LocalizationSystem::ResetForTests();
    // The {0} of error_cannot_restart takes the text of the failure: "tutorial state is locked"
    // gives "The game cannot restart. tutorial state is locked". The two sign-out questions have
    // different texts, so a test can tell from the popup's message which of them is being asked.
    const LocalizationSystem::Table texts = {{"error_cannot_restart", "The game cannot restart. {0}"},
                                             {"title_error_popup", "Error"},
                                             {"ok", "OK"},
                                             {"cancel", "Cancel"},
                                             {"game_setting_logout", "Sign out"},
                                             {"popup_confirm_logout_restart", "Sign out and restart?"},
                                             {"popup_confirm_logout_account_not_linked", "This account is not linked."}};
    // The same texts go in for both languages, so the expected messages hold whichever of the two
    // is in use.
    LocalizationSystem::SetTable(lv::engine::SystemLanguage::Thai, texts);
    LocalizationSystem::SetTable(lv::engine::SystemLanguage::English, texts);
    lv::engine::Application::ResetForTests();
  }
  ~SceneNavigatorRestartTest() override {
    LocalizationSystem::ResetForTests();
    lv::engine::Application::ResetForTests();
  }

  // Restarts and ticks until the navigator has finished.
  void RestartAndSettle() {
    // IsRestarting falls after a failed restart as well as after a good one, so the tests of
    // failures use this helper too. ASSERT_TRUE returns from the helper alone: after a timeout the
    // calling test still runs its own expectations.
    Navigator().RestartGame();
    ASSERT_TRUE(TickUntil([this] { return !Navigator().IsRestarting(); }));
    Ticks(30);  // the fade back to clear
  }
};

TEST_F(SceneNavigatorRestartTest, FromTheMainSceneOrTheTitleTheGameEndsAtTheSplashWithTheScreenClear) {
  for (const char* start : {"MainGame", "StartGame"}) {
    SCOPED_TRACE(start);
    StartAt(start);
    // The panel and the additive scene bring the stack to three entries with the scene's own node,
    // so the restart has something to clear.
    Navigator().GoTo(Node::Bag);
    OpenAdditive(Node::UserProfile);
    AdditiveSceneHandler::ClearInstacneSceneData();
    // A state other than Unknown is set first; otherwise the check for Unknown after the restart
    // would pass even if nothing had reset the message.
    MainGameMessageState::SendMainGameMessage(MainGameMessage::Error);
    std::vector<std::string> order;
    // The subscriber writes down what holds at the moment the event is raised. Of the three stack
    // entries one is left by then, and the overlay is up, which gives "event under overlay, stack
    // 1". Checks made after the restart could not show this order.
    RestartEvent::Add([&order] {
      order.push_back(std::string("event under ") + (NavigatorState::IsAlphaOverlayShown() ? "overlay" : "nothing") +
                      ", stack " + std::to_string(SceneNavigator::GetNodeStack().size()));
    });
    // The fader is fetched before the restart and read after it, so the test relies on the
    // navigator's canvas outliving the change of scene.
    ImageFader* fader = Navigator().GetNavigatorCanvas()->SceneFader();
    RestartAndSettle();
    EXPECT_EQ(Scenes().GetActiveScene()->name(), "Splash");
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(order, std::vector<std::string>{"event under overlay, stack 1"}) << "the panels cleared first";
    EXPECT_FALSE(RestartEvent::HasSubscribers()) << "a part subscribes again when it is made again";
    EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Unknown);
    EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
    EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
    EXPECT_EQ(fader->Alpha(), 0.0f);
    EXPECT_FALSE(NavigatorState::IsPopupShowing());
  }
}

// A failed request's restart popup is confirmed, and the socket's close then puts the main game in
// its error state while the restart runs: the splash must not start in it, or its alerts show nothing.
TEST_F(SceneNavigatorRestartTest, AnErrorSentWhileTheRestartRunsDoesNotOutlastIt) {
  StartAt("MainGame");
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Error);
  Navigator().RestartGame();
  // One tick takes the restart past its start, and the assertion below proves that it has not
  // ended, so the second Error falls inside the run. The first Error alone would not show that a
  // late message is dropped too.
  Ticks(1);
  ASSERT_TRUE(Navigator().IsRestarting());
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Error);
  ASSERT_TRUE(TickUntil([this] { return !Navigator().IsRestarting(); }));
  EXPECT_EQ(Scenes().GetActiveScene()->name(), "Splash");
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Unknown);
  UIAlertPopupData alert;
  alert.message = "The splash's alert";
  // The result other than 0 and the text held by the popup together show that the alert was
  // accepted. An Error state left over from the restart would have kept it away.
  EXPECT_NE(NavigatorState::ShowAlertPopup(std::move(alert)), 0u);
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "The splash's alert");
}

// What the request road reads of the restart: it runs from its start to the splash's load, and
// its count moves on at both ends, so that a request begun before either is known to belong to the
// game that was sent back. A restart popup asked for meanwhile shows nothing.
TEST_F(SceneNavigatorRestartTest, TheRestartsProgressMovesOnAtItsStartAndAtItsEnd) {
  StartAt("MainGame");
  // The progress is read through core's hooks, so they are installed before the first snapshot is
  // taken.
  SceneNavigator::InstallHooks();
  const NavigationHooks::RestartProgress before = NavigationHooks::CurrentRestartProgress();
  EXPECT_FALSE(before.restarting);
  Navigator().RestartGame();
  // No tick lies between RestartGame and this snapshot: the flag and the epoch must change within
  // the call itself, or a request begun right after it would count as part of the old game.
  const NavigationHooks::RestartProgress during = NavigationHooks::CurrentRestartProgress();
  EXPECT_TRUE(during.restarting);
  // The epochs are compared for inequality, not for a step of one. A caller keeps the epoch it
  // began with and later asks whether it is still the same.
  EXPECT_NE(during.epoch, before.epoch);
  Ticks(1);
  NetworkResponseErrorHandler::ShowRestartGamePopup("A late failure");
  EXPECT_FALSE(NavigatorState::IsPopupShowing()) << "the game restarts already";
  ASSERT_TRUE(TickUntil([this] { return !Navigator().IsRestarting(); }));
  const NavigationHooks::RestartProgress after = NavigationHooks::CurrentRestartProgress();
  EXPECT_FALSE(after.restarting);
  EXPECT_NE(after.epoch, during.epoch);
  // The same call that showed nothing during the restart now shows its popup, so the silence is
  // tied to the running restart and does not last.
  NetworkResponseErrorHandler::ShowRestartGamePopup("A failure at the splash");
  EXPECT_TRUE(NavigatorState::IsPopupShowing());
}

TEST_F(SceneNavigatorRestartTest, AThrowingSubscriberStopsTheOnesAfterItShowsThePopupAndTheSplashStillLoads) {
  StartAt("MainGame");
  std::vector<std::string> ran;
  // The throwing subscriber stands between two that record themselves. "first" without "third"
  // therefore proves both that subscribers run in the order they were added and that the exception
  // ends the round.
  RestartEvent::Add([&ran] { ran.push_back("first"); });
  // The exception's text holds a {0} of its own. It must come out unchanged, which shows that the
  // text put into the template is not formatted a second time.
  RestartEvent::Add([] { throw std::runtime_error("club state {0} is gone"); });
  RestartEvent::Add([&ran] { ran.push_back("third"); });
  lv::test::LogCapture log;
  RestartAndSettle();
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  // A restart that succeeds empties the list of subscribers; this one failed in the event, so the
  // three stay, the one that threw included.
  EXPECT_EQ(RestartEvent::SubscriberCount(), 3u) << "kept after the failure";
  EXPECT_EQ(Scenes().GetActiveScene()->name(), "Splash");
  ASSERT_TRUE(NavigatorState::IsPopupShowing()) << "nothing of the restart hides it";
  const UIAlertPopupData& popup = NavigatorState::AlertPopup().alertPopupData();
  EXPECT_EQ(popup.title, "Error");
  EXPECT_EQ(popup.message, "The game cannot restart. club state {0} is gone") << "the brace is not a placeholder";
  EXPECT_FALSE(popup.canClose);
  EXPECT_TRUE(log.Contains("Couldn't restart game: The game cannot restart. club state {0} is gone"));
  // The popup was shown with canClose false, so dismissing it is refused and returns false.
  // Confirming is the way out, and that requests the quit.
  EXPECT_FALSE(NavigatorState::DismissPopup());
  EXPECT_TRUE(NavigatorState::ConfirmPopup());
  EXPECT_TRUE(lv::engine::Application::IsQuitRequested()) << "its only button quits";
}

TEST_F(SceneNavigatorRestartTest, ABadTemplateShowsTheRawTextWithALogLine) {
  StartAt("MainGame");
  // The placeholder is never closed, so the template cannot be formatted. Both languages are
  // replaced, because the fixture filled both and either may be read.
  LocalizationSystem::SetTable(lv::engine::SystemLanguage::Thai, {{"error_cannot_restart", "Cannot restart {0"}});
  LocalizationSystem::SetTable(lv::engine::SystemLanguage::English, {{"error_cannot_restart", "Cannot restart {0"}});
  lv::test::LogCapture log;
  // The reason "socket" appears nowhere in the expected message: when formatting fails, the
  // template is shown as it stands instead of a half-filled text, and the log names the key to
  // repair.
  Navigator().ShowPopupCantRestart("socket");
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Cannot restart {0");
  EXPECT_TRUE(log.Contains("error_cannot_restart"));
}

TEST_F(SceneNavigatorRestartTest, ASplashThatDoesNotLoadShowsTheCantRestartPopup) {
  StartAt("MainGame");
  // Registering the name again replaces the fixture's splash with one whose building throws. The
  // failure comes after the event here, at the load itself.
  Scenes().RegisterScene("Splash", [](lv::engine::Scene&) { throw std::runtime_error("broken splash"); });
  RestartAndSettle();
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  // The scene's own exception text does not reach the player. The {0} is filled with nothing,
  // which leaves the template's trailing space at the end of the message.
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "The game cannot restart. ");
}

TEST_F(SceneNavigatorRestartTest, ASecondRestartWhileOneRunsIsIgnored) {
  StartAt("MainGame");
  int raised = 0;
  RestartEvent::Add([&raised] { ++raised; });
  std::vector<std::string> loads;
  // The loads are recorded by scene name, so a second restart that slipped through would show as a
  // second "Splash" even if the counter of the event missed it.
  Scenes().sceneLoaded.Add([&loads](lv::engine::Scene& scene, lv::engine::LoadSceneMode) { loads.push_back(scene.name()); });
  lv::test::LogCapture log;
  Navigator().RestartGame();
  // The hooks are reset and installed anew so that the second request surely travels from core to
  // this navigator. It arrives while the first restart still runs.
  NavigationHooks::ResetForTests();
  SceneNavigator::InstallHooks();
  NavigationHooks::RestartGame();
  ASSERT_TRUE(TickUntil([this] { return !Navigator().IsRestarting(); }));
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(loads, std::vector<std::string>{"Splash"});
  EXPECT_TRUE(log.Contains("this restart is ignored"));
  // Once it has ended, the next restart runs.
  RestartEvent::Add([&raised] { ++raised; });
  // The first restart emptied the subscriber list, which is why the counter was added again above.
  // The count goes from 1 to 2; had the old subscriber stayed, it would have reached 3.
  RestartAndSettle();
  EXPECT_EQ(raised, 2);
}

TEST_F(SceneNavigatorRestartTest, FeaturesStepsRunInTheirOrderAndTheMainSceneLeavesInsteadOfDisconnecting) {
  StartAt("MainGame");
  std::vector<std::string> order;
  // Makes a step that notes its name and returns a finished task. The name is captured by value
  // because the step outlives this call, while the list is shared by reference.
  const auto step = [&order](std::string name) {
    return [&order, name]() -> lv::engine::Task<void> {
      order.push_back(name);
      return lv::engine::CompletedTask();
    };
  };
  // Registered out of order; they run in the restart's.
  EXPECT_TRUE(SceneNavigator::SetRestartStep(SceneNavigator::kResetInitTutorial, step("tutorial")));
  EXPECT_TRUE(SceneNavigator::SetRestartStep(SceneNavigator::kForceLeaveAndDisconnect, step("leave")));
  EXPECT_TRUE(SceneNavigator::SetRestartStep(SceneNavigator::kResetClubRoomEditorInfo, step("club")));
  EXPECT_TRUE(SceneNavigator::SetRestartStep(SceneNavigator::kResetQuestManager, step("quests")));
  // A name outside the restart's known steps is refused with false. Nothing is stored, so "never"
  // does not turn up in the order below.
  EXPECT_FALSE(SceneNavigator::SetRestartStep("SomethingElse", step("never")));
  RestartEvent::Add([&order] { order.push_back("event"); });
  lv::test::LogCapture log;
  RestartAndSettle();
  // The leave step is registered but does not run, since no feature reports a main-scene
  // controller at this point.
  EXPECT_EQ(order, (std::vector<std::string>{"club", "quests", "tutorial", "event"})) << "no main-scene controller: no leave";
  // A null step takes the registration away; the second restart below must then do without it.
  SceneNavigator::SetRestartStep(SceneNavigator::kResetQuestManager, nullptr);

  order.clear();
  SceneNavigator::SetRestartStep(SceneNavigator::kResetInitTutorial, nullptr);
  lv::test::RecordedNavigatorFeatures features;
  // Now a main-scene controller is reported, so the leave step runs. The quest and tutorial steps
  // were removed and the event's subscriber went with the first restart, which leaves "club" and
  // "leave".
  features.mainGameControllerExists = true;
  RestartAndSettle();
  // A step without a registration is skipped with a log line and does not fail the restart, so a
  // game built without that feature can still restart.
  EXPECT_TRUE(log.Contains("No restart step is registered for TutorialController.ResetInitTutorial; skipped"));
  EXPECT_EQ(order, (std::vector<std::string>{"club", "leave"}));
}

TEST_F(SceneNavigatorRestartTest, TheRestartClearsTheSoundModuleAfterTheFeaturesStepsAndBeforeTheSocketGoes) {
  StartAt("MainGame");
  SoundManager::RegisterAudioPrefabs();
  SoundManager* sound = SoundManager::Instance();
  const auto music = lv::engine::AudioClip::Create("map_town01", 60);
  sound->PlayBGM(music);
  Ticks(10);
  // The music must be known to be on before the restart, or "music gone" in the event would prove
  // nothing.
  ASSERT_EQ(sound->currentBgmClip(), music);
  std::vector<std::string> order;
  // The two probes enclose the clearing of the sound: the tutorial step still finds the clip, and
  // the event, which comes after the features' steps, does not.
  SceneNavigator::SetRestartStep(SceneNavigator::kResetInitTutorial, [&order, sound]() -> lv::engine::Task<void> {
    order.push_back(sound->currentBgmClip() ? "tutorial, music on" : "tutorial, music gone");
    return lv::engine::CompletedTask();
  });
  RestartEvent::Add([&order, sound] {
    order.push_back(sound->currentBgmClip() ? "event, music on" : "event, music gone");
  });
  RestartAndSettle();
  EXPECT_EQ(order, (std::vector<std::string>{"tutorial, music on", "event, music gone"}));
  EXPECT_EQ(sound->currentBgmClip(), nullptr);
  // The next music of the splash scene plays again.
  sound->PlayBGM(music);
  // The same SoundManager is asked to play the same clip again, so the restart stops the music
  // without leaving the module unusable.
  EXPECT_EQ(sound->currentBgmClip(), music);
}

TEST_F(SceneNavigatorRestartTest, AFailingStepStopsTheRestartWithTheCantRestartPopup) {
  StartAt("MainGame");
  // This lambda is no coroutine, so the exception leaves the call itself and not a task that is
  // awaited later. The restart has to catch it there as well.
  SceneNavigator::SetRestartStep(SceneNavigator::kResetInitTutorial, []() -> lv::engine::Task<void> {
    throw std::runtime_error("tutorial state is locked");
  });
  RestartAndSettle();
  // A failing step ends the restart before the scene change and the player stays in MainGame,
  // unlike a failing event subscriber, after which the splash still loads.
  EXPECT_EQ(Scenes().GetActiveScene()->name(), "MainGame");
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "The game cannot restart. tutorial state is locked");
  EXPECT_FALSE(Navigator().IsRestarting()) << "a later restart may run";
}

// The sign-out asks once for a linked account and twice for an unlinked one; a no at either
// question signs nothing out. The account is the identity service's user, linked to the social
// network's sign-in or not.
TEST_F(SceneNavigatorRestartTest, TheSignOutAsksOnceOrTwiceAndANoSignsNothingOut) {
  struct Case {
    const char* name;
    bool linked;
    std::vector<bool> answers;  // true: confirm
    int questions;
    bool signedOut;
  };
  // In these rows the number of answers equals the number of questions. For {true, false} the
  // first yes brings up the second question, and the no to that one leaves the user signed in and
  // calls the cancel callback once.
  const std::vector<Case> cases = {
      {"linked, yes", true, {true}, 1, true},
      {"linked, no", true, {false}, 1, false},
      {"not linked, yes twice", false, {true, true}, 2, true},
      {"not linked, yes then no", false, {true, false}, 2, false},
  };
  // The identity service and the test share one issuer, so a token that the test issues for the
  // social network is one the service accepts when linking.
  auto issuer = std::make_shared<identity::ProviderTokenIssuer>("navigator-test-key");
  identity::LocalIdentitySettings settings;
  settings.persist = false;
  settings.tokenIssuer = issuer;
  identity::LocalIdentityService ids(settings);
  lv::services::functions::LocalFunctionsService cloud(&ids);
  // The platform holds plain pointers to ids and cloud, which are locals of this test. It is
  // installed before the Firebase service is initialized and reset at the end, while both objects
  // still exist.
  FirebasePlatform platform;
  platform.identity = &ids;
  platform.functions = &cloud;
  FirebasePlatform::Install(platform);
  NetworkService::firebaseService().InitializeFirebaseService();
  int subject = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAt("MainGame");
    auto signIn = ids.SignInAnonymouslyAsync();
    ASSERT_TRUE(RunUntilCompleted(signIn));
    const auto signedIn = signIn.GetResult();
    ASSERT_TRUE(signedIn.User);
    if (c.linked) {
      identity::ProviderTokenClaims claims;
      claims.provider = std::string(identity::ProviderIds::kSocialNetwork);
      // The number goes up for each linked case (player-1, then player-2), so two users are not
      // linked to the same social account.
      claims.subject = "player-" + std::to_string(++subject);
      auto link = signedIn.User->LinkWithCredentialAsync(identity::SocialNetworkAuthProvider::GetCredential(issuer->Issue(claims)));
      ASSERT_TRUE(RunUntilCompleted(link));
      link.GetResult();
    }
    // Checks the starting point before anything is asked, because the number of questions depends
    // on this value.
    ASSERT_EQ(NetworkService::IsAccountLinked(), c.linked);
    int cancels = 0, signedOutCallbacks = 0;
    // The first argument is false: sign out without a restart. The callbacks are counted, not just
    // flagged, so a callback that ran twice would be noticed.
    Navigator().ShowSignOutConfirmationPopup(false, [&signedOutCallbacks] { ++signedOutCallbacks; },
                                             [&cancels] { ++cancels; });
    int questions = 0;
    for (bool yes : c.answers) {
      // The question does not have to be up at once, so the test waits for it. The ten ticks after
      // the answer let the navigator act on it, either with the second question or with the
      // sign-out itself.
      ASSERT_TRUE(TickUntil([] { return NavigatorState::IsPopupShowing(); }));
      ++questions;
      EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message,
                questions == 1 ? "Sign out and restart?" : "This account is not linked.");
      ASSERT_TRUE(yes ? NavigatorState::ConfirmPopup() : NavigatorState::CancelPopup());
      Ticks(10);
    }
    EXPECT_EQ(questions, c.questions);
    EXPECT_EQ(NetworkService::GetCurrentFirebaseUser() == nullptr, c.signedOut) << "the identity user signed out";
    EXPECT_EQ(signedOutCallbacks, c.signedOut ? 1 : 0);
    EXPECT_EQ(cancels, c.signedOut ? 0 : 1);
    EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
    EXPECT_FALSE(Navigator().IsRestarting()) << "no restart was asked for";
    // After a no the user is still signed in. Signing out here gives the next case a fresh
    // anonymous user, not the one that this case may have linked.
    if (NetworkService::GetCurrentFirebaseUser()) ids.SignOut();
  }
  FirebasePlatform::ResetForTests();
}

TEST_F(SceneNavigatorRestartTest, ASignOutStepThatThrowsIsLoggedAndLeavesNoOverlay) {
  StartAt("MainGame");
  lv::test::LogCapture log;
  // The callback that should follow the sign-out throws. The exception must end inside the
  // navigator, and the overlay that blocks input must come down all the same.
  Navigator().ShowSignOutConfirmationPopup(false, [] { throw std::runtime_error("the local save is locked"); });
  ASSERT_TRUE(TickUntil([] { return NavigatorState::IsPopupShowing(); }));
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  Ticks(10);
  if (NavigatorState::IsPopupShowing()) {  // the account is not linked: asked once more
    ASSERT_TRUE(NavigatorState::ConfirmPopup());
    Ticks(10);
  }
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
  EXPECT_TRUE(log.Contains("The sign-out failed")) << "the failing step (the identity or the callback) is logged";
}

}  // namespace
}  // namespace Lumaville::navigator_test
