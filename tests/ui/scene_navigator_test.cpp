// The navigator's least form: closing nodes (not under the alert), the one alert popup with its
// error-state guard and buttons, the overlay and loading switches, the restart, and core's hooks.
#include "ui/navigation/scene_navigator.hpp"
#include "ui/state/navigator_state.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/main_game_message.hpp"
#include "core/navigation_hooks.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

// Drives the navigator through its static calls and checks how open nodes, the single alert popup,
// the overlay and loading switches, the restarter and core's hooks affect one another. The central
// rule is that a showing alert blocks closing the current node, whichever way the close is asked
// for. Since one alert state serves everything, a new content replaces the old one and every
// answer works on what is showing now.
class SceneNavigatorTest : public ::testing::Test {
 protected:
  SceneNavigatorTest() { Reset(); }
  ~SceneNavigatorTest() override { Reset(); }
  // Both states have to go back. An Error message left over from one test would make the navigator
  // refuse each popup of the next.
  static void Reset() {
    SceneNavigator::ResetForTests();
    MainGameMessageState::ResetForTests();
  }

  // Sets neither a confirm nor a cancel label, so tests that need those buttons fill the labels in
  // themselves.
  static UIAlertPopupData Popup(std::string message, bool canClose = true) {
    UIAlertPopupData data;
    data.message = std::move(message);
    data.canClose = canClose;
    return data;
  }
};

TEST_F(SceneNavigatorTest, ClosingReopensThePreviousNodeThenTheBaseAndNeverUnderAPopup) {
  SceneNavigator::OpenNode("Bag");
  SceneNavigator::OpenNode("PhotoMode");
  NavigatorState::ShowMessagePopup(Popup("Saved"));
  SceneNavigator::CloseCurrentNode();
  EXPECT_EQ(SceneNavigator::CurrentNode(), "PhotoMode") << "a popup is showing";
  ASSERT_TRUE(NavigatorState::DismissPopup());
  SceneNavigator::CloseCurrentNode();
  EXPECT_EQ(SceneNavigator::CurrentNode(), "Bag");
  // Bag was the last open node. Closing it falls back to "Base", which is not itself in the list:
  // one more close changes nothing and Nodes() is empty.
  SceneNavigator::CloseCurrentNode();
  EXPECT_EQ(SceneNavigator::CurrentNode(), "Base");
  SceneNavigator::CloseCurrentNode();
  EXPECT_EQ(SceneNavigator::CurrentNode(), "Base");
  EXPECT_TRUE(SceneNavigator::Nodes().empty());
}

// Every road that answers or removes an alert leaves nothing behind that keeps the node open.
TEST_F(SceneNavigatorTest, AnAlertAnsweredThroughAnyRoadLetsTheNodeClose) {
  struct Road {
    const char* name;
    std::function<bool()> answer;
  };
  // Each entry returns whether its way of answering was accepted. Hiding from the code has no such
  // result here, so its lambda returns true itself.
  const std::vector<Road> roads = {
      {"confirm", [] { return NavigatorState::ConfirmPopup(); }},
      {"cancel", [] { return NavigatorState::CancelPopup(); }},
      {"close cross", [] { return NavigatorState::DismissPopup(); }},
      {"the popup's own press", [] { return NavigatorState::AlertPopup().PressConfirm(); }},
      {"hidden from the code", [] {
         NavigatorState::HideAlertPopup();
         return true;
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    SceneNavigator::OpenNode("Bag");
    int answered = 0;
    UIAlertPopupData data = Popup("Sell the hat?");
    data.confirm = "Sell";
    data.cancel = "Keep";
    data.OnConfirm = [&answered] { ++answered; };
    data.OnCancel = [&answered] { ++answered; };
    // Passes a copy, because the same data is moved into the second call below.
    NavigatorState::ShowAlertPopup(data);
    // A second content replaces the first in place; nothing queues behind it.
    NavigatorState::ShowMessagePopup(std::move(data));
    SceneNavigator::CloseCurrentNode();
    ASSERT_EQ(SceneNavigator::CurrentNode(), "Bag") << "the alert holds the node";
    ASSERT_TRUE(road.answer());
    EXPECT_FALSE(NavigatorState::IsPopupShowing());
    // Confirm and cancel share the counter, so 2 would mean that both ran or one ran twice. The
    // bound is not an exact 1, which leaves room for a road that runs neither action.
    EXPECT_LE(answered, 1);
    SceneNavigator::CloseCurrentNode();
    EXPECT_EQ(SceneNavigator::CurrentNode(), "Base");
  }
}

TEST_F(SceneNavigatorTest, ThePopupShowsNothingInTheErrorState) {
  UIAlertPopupData data;
  data.message = "first";
  // A shown alert gets an id other than 0; 0 is the answer of a refused one, as the calls after
  // the Error message show.
  const auto first = NavigatorState::ShowAlertPopup(data);
  EXPECT_NE(first, 0u);
  // The error state stops new contents but leaves the alert that is already up: its message, its
  // id and the show count of 1 stay.
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Error);
  data.message = "second";
  EXPECT_EQ(NavigatorState::ShowAlertPopup(data), 0u);
  EXPECT_EQ(NavigatorState::ShowMessagePopup(data), 0u);
  EXPECT_EQ(NavigatorState::ShowMessagePopup("third", nullptr), 0u);
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "first");
  EXPECT_TRUE(NavigatorState::IsAlertPopupShowing(first));
  EXPECT_EQ(NavigatorState::AlertPopup().ShowCount(), 1u);
}

TEST_F(SceneNavigatorTest, ButtonsActThenHideAndAnAlertTheActionShowsIsHiddenWithIt) {
  std::vector<std::string> ran;
  UIAlertPopupData data;
  data.confirm = "ok";
  data.OnConfirm = [&ran] {
    // Records whether the popup is still up while its action runs. "shown" proves that the action
    // comes before the hide.
    ran.push_back(NavigatorState::IsPopupShowing() ? "shown" : "hidden");
    UIAlertPopupData next;
    next.message = "next";
    NavigatorState::ShowAlertPopup(next);  // hidden by the choice's hide right after
  };
  data.canClose = false;
  const auto id = NavigatorState::ShowAlertPopup(data);
  const AlertPopupState& alert = NavigatorState::AlertPopup();
  EXPECT_TRUE(alert.IsConfirmVisible());
  // No cancel label was set, so there is no cancel button, and CancelPopup below returns false
  // without closing anything.
  EXPECT_FALSE(alert.IsCancelVisible());
  EXPECT_FALSE(alert.IsCloseVisible());
  EXPECT_FALSE(NavigatorState::CancelPopup());
  EXPECT_FALSE(NavigatorState::DismissPopup()) << "only its button closes an unclosable alert";
  EXPECT_TRUE(NavigatorState::ConfirmPopup());
  EXPECT_EQ(ran, std::vector<std::string>{"shown"});
  EXPECT_FALSE(NavigatorState::IsAlertPopupShowing(id));
  EXPECT_FALSE(alert.IsShowing());
  EXPECT_TRUE(alert.alertPopupData().message.empty()) << "the record is cleared by the hide";
  // The alert shown from inside the action counts as well, although the hide removed it right
  // away: one for "ok", one for "next".
  EXPECT_EQ(alert.ShowCount(), 2u);

  // Without hidePopupOnSelectChoice the popup stays after its action.
  data.hidePopupOnSelectChoice = false;
  data.OnConfirm = [&ran] { ran.push_back("kept"); };
  NavigatorState::ShowAlertPopup(data);
  EXPECT_TRUE(NavigatorState::ConfirmPopup());
  EXPECT_TRUE(alert.IsShowing());
}

TEST_F(SceneNavigatorTest, AThrowingConfirmActionIsLoggedAndThePopupIsClosed) {
  UIAlertPopupData data = Popup("Broken");
  // The exception must not leave ConfirmPopup: it is logged, the call still returns true and the
  // hide still happens. Otherwise a failing action would leave an alert that keeps its node open.
  data.OnConfirm = [] { throw std::runtime_error("confirm failed"); };
  NavigatorState::ShowMessagePopup(data);
  lv::test::LogCapture log;
  EXPECT_TRUE(NavigatorState::ConfirmPopup());
  EXPECT_TRUE(log.Contains("confirm failed"));
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
}

TEST_F(SceneNavigatorTest, HideActionsRunOnceWhenTheContentHidesNotWhenReplaced) {
  int closed = 0;
  NavigatorState::ShowMessagePopup("one", [&closed] { ++closed; });
  EXPECT_TRUE(NavigatorState::AlertPopup().IsCloseVisible());
  EXPECT_TRUE(NavigatorState::DismissPopup());
  EXPECT_EQ(closed, 1);
  // Nothing is showing any more, so this hide finds no action to run and the count stays at 1.
  NavigatorState::HideAlertPopup();
  EXPECT_EQ(closed, 1);

  NavigatorState::ShowMessagePopup("two", [&closed] { ++closed; });
  // Replacing "two" drops its action without running it, so the count is still 1 after the hide.
  // Work that must happen in any case does not belong in a content's hide action.
  NavigatorState::ShowMessagePopup("three", nullptr);
  NavigatorState::HideAlertPopup();
  EXPECT_EQ(closed, 1);

  // The one-shot follow-up outlives a replaced content and runs after the hide.
  std::vector<std::string> order;
  NavigatorState::ShowMessagePopup("four", [&order] { order.push_back("content"); });
  // This follow-up belongs to the popup state, not to the content. It runs after the content's own
  // action, when nothing is showing any more, and the second hide below does not run it again.
  NavigatorState::AlertPopup().OnHide = [&order] {
    order.push_back(NavigatorState::IsPopupShowing() ? "follow-up over a popup" : "follow-up");
  };
  NavigatorState::HideAlertPopup();
  NavigatorState::HideAlertPopup();
  EXPECT_EQ(order, (std::vector<std::string>{"content", "follow-up"}));
}

TEST_F(SceneNavigatorTest, TheOverlayAndTheLoadingPanelAreSwitchesNotCounts) {
  std::vector<bool> overlay;
  // The presenter hears of changes only: show, show, hide, hide reaches it as one true and one
  // false. A single hide therefore ends any number of shows.
  NavigatorState::SetOverlayPresenter([&overlay](bool shown) { overlay.push_back(shown); });
  NavigatorState::ShowClearOverlayNetwork();
  NavigatorState::ShowClearOverlayNetwork();
  NavigatorState::HideClearOverlayNetwork();
  EXPECT_FALSE(NavigatorState::IsClearOverlayNetworkShown());
  NavigatorState::HideClearOverlayNetwork();
  EXPECT_EQ(overlay, (std::vector<bool>{true, false}));

  NavigatorState::ShowLoadingNetwork();
  NavigatorState::ShowLoadingNetwork();
  // The count goes up when the panel changes from hidden to shown. The repeated call adds nothing,
  // while showing it again after HideLoading makes it 2.
  EXPECT_EQ(NavigatorState::LoadingShowCount(), 1u);
  NavigatorState::HideLoading();
  NavigatorState::ShowLoadingNetwork();
  EXPECT_EQ(NavigatorState::LoadingShowCount(), 2u);
  EXPECT_TRUE(NavigatorState::IsLoadingShown());
}

TEST_F(SceneNavigatorTest, TheRestartRunsTheInstalledRestarter) {
  lv::test::LogCapture log;
  // With no restarter set, the call logs a message and returns, so it can be made before the
  // program has installed one.
  SceneNavigator::RestartGame();
  EXPECT_TRUE(log.Contains("No restarter is installed to restart the game"));
  int restarts = 0;
  SceneNavigator::SetGameRestarter([&restarts] { ++restarts; });
  SceneNavigator::RestartGame();
  EXPECT_EQ(restarts, 1);
}

TEST_F(SceneNavigatorTest, CoresHooksReachTheNavigatorOnceInstalled) {
  SceneNavigator::OpenNode("PhotoMode");
  // Relies on the fixture's reset leaving no hooks installed. Until then a close through core does
  // nothing, and a popup is logged with its message instead of being shown.
  NavigationHooks::CloseCurrentNode();
  lv::test::LogCapture log;
  NavigationHooks::ShowMessagePopup(Popup("Unseen"));
  EXPECT_TRUE(log.Contains("No navigator to show the popup: Unseen"));
  EXPECT_EQ(SceneNavigator::CurrentNode(), "PhotoMode") << "no hook yet";
  EXPECT_FALSE(NavigatorState::IsPopupShowing());

  SceneNavigator::InstallHooks();
  NavigationHooks::CloseCurrentNode();
  EXPECT_EQ(SceneNavigator::CurrentNode(), "Base");
  SceneNavigator::OpenNode("PhotoMode");
  NavigationHooks::ShowMessagePopup(Popup("Hello"));
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Hello");
  // The hook goes through the same guard as a direct close, so core cannot close a node under an
  // alert either; after the dismissal the same call succeeds.
  NavigationHooks::CloseCurrentNode();
  EXPECT_EQ(SceneNavigator::CurrentNode(), "PhotoMode") << "core's alert holds the node too";
  ASSERT_TRUE(NavigatorState::DismissPopup());
  NavigationHooks::CloseCurrentNode();
  EXPECT_EQ(SceneNavigator::CurrentNode(), "Base");
}

}  // namespace
}  // namespace Lumaville
