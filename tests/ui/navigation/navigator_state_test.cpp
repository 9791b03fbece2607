// What the navigator's canvas presents: the one alert popup with its error-state guard and
// buttons, and the overlay and loading switches.
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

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

// The popup, overlay and message states are static and outlive a test, so they are reset both
// before and after each one.
class SceneNavigatorTest : public ::testing::Test {
 protected:
  SceneNavigatorTest() { Reset(); }
  ~SceneNavigatorTest() override { Reset(); }
  static void Reset() {
    SceneNavigator::ResetForTests();
    // Without this an Error sent by one test would make each later ShowAlertPopup return 0.
    MainGameMessageState::ResetForTests();
  }

  static UIAlertPopupData Popup(std::string message, bool canClose = true) {
    UIAlertPopupData data;
    data.message = std::move(message);
    data.canClose = canClose;
    return data;
  }
};

TEST_F(SceneNavigatorTest, ThePopupShowsNothingInTheErrorState) {
  UIAlertPopupData data;
  data.message = "first";
  // A shown alert gets a nonzero id, which can later be used to ask whether this very alert is
  // still up. Zero means that the popup was refused.
  const auto first = NavigatorState::ShowAlertPopup(data);
  EXPECT_NE(first, 0u);
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Error);
  data.message = "second";
  EXPECT_EQ(NavigatorState::ShowAlertPopup(data), 0u);
  EXPECT_EQ(NavigatorState::ShowAlertPopup(data), 0u);
  EXPECT_EQ(NavigatorState::ShowMessagePopup("third", nullptr), 0u);
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "first");
  EXPECT_TRUE(NavigatorState::IsAlertPopupShowing(first));
  // Refused popups are not counted and do not replace the content: "first", shown before the
  // error, stays up with its id.
  EXPECT_EQ(NavigatorState::AlertPopup().ShowCount(), 1u);
}

TEST_F(SceneNavigatorTest, ButtonsActThenHideAndAnAlertTheActionShowsIsHiddenWithIt) {
  std::vector<std::string> ran;
  UIAlertPopupData data;
  data.confirm = "ok";
  // The action runs before the hide and so still sees the popup as shown, which is why ran holds
  // "shown". The hide that follows also takes down whatever the action put up.
  data.OnConfirm = [&ran] {
    ran.push_back(NavigatorState::IsPopupShowing() ? "shown" : "hidden");
    UIAlertPopupData next;
    next.message = "next";
    NavigatorState::ShowAlertPopup(next);  // hidden by the choice's hide right after
  };
  data.canClose = false;
  const auto id = NavigatorState::ShowAlertPopup(data);
  const AlertPopupState& alert = NavigatorState::AlertPopup();
  // Only the confirm side is filled in and canClose is false, so confirm is the one visible
  // button. Cancelling and dismissing are then refused with false and leave the alert up.
  EXPECT_TRUE(alert.IsConfirmVisible());
  EXPECT_FALSE(alert.IsCancelVisible());
  EXPECT_FALSE(alert.IsCloseVisible());
  EXPECT_FALSE(NavigatorState::CancelPopup());
  EXPECT_FALSE(NavigatorState::DismissPopup()) << "only its button closes an unclosable alert";
  EXPECT_TRUE(NavigatorState::ConfirmPopup());
  EXPECT_EQ(ran, std::vector<std::string>{"shown"});
  EXPECT_FALSE(NavigatorState::IsAlertPopupShowing(id));
  EXPECT_FALSE(alert.IsShowing());
  EXPECT_TRUE(alert.alertPopupData().message.empty()) << "the record is cleared by the hide";
  // The count covers both shows, the alert itself and the "next" from its action, although "next"
  // was hidden again within the same ConfirmPopup call.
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
  data.OnConfirm = [] { throw std::runtime_error("confirm failed"); };
  NavigatorState::ShowAlertPopup(data);
  lv::test::LogCapture log;
  // The exception does not reach the caller. It ends in the log, ConfirmPopup still returns true,
  // and the hide after the action takes place, so a failing action cannot leave the popup stuck on
  // screen.
  EXPECT_TRUE(NavigatorState::ConfirmPopup());
  EXPECT_TRUE(log.Contains("confirm failed"));
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
}

TEST_F(SceneNavigatorTest, HideActionsRunOnceWhenTheContentHidesNotWhenReplaced) {
  int closed = 0;
  // The second argument runs when this content is hidden, here through DismissPopup. The extra
  // HideAlertPopup finds nothing showing and must not run it again.
  NavigatorState::ShowMessagePopup("one", [&closed] { ++closed; });
  EXPECT_TRUE(NavigatorState::AlertPopup().IsCloseVisible());
  EXPECT_TRUE(NavigatorState::DismissPopup());
  EXPECT_EQ(closed, 1);
  NavigatorState::HideAlertPopup();
  EXPECT_EQ(closed, 1);

  NavigatorState::ShowMessagePopup("two", [&closed] { ++closed; });
  // Replacing the content drops the action of "two" without running it, so closed stays at 1
  // through the hide that follows.
  NavigatorState::ShowMessagePopup("three", nullptr);
  NavigatorState::HideAlertPopup();
  EXPECT_EQ(closed, 1);

  // The one-shot follow-up outlives a replaced content and runs after the hide.
  std::vector<std::string> order;
  NavigatorState::ShowMessagePopup("four", [&order] { order.push_back("content"); });
  // OnHide sits on the popup state, not in the shown data. It runs after the content's own action
  // and after the popup is down, so it sees no popup showing.
  NavigatorState::AlertPopup().OnHide = [&order] {
    order.push_back(NavigatorState::IsPopupShowing() ? "follow-up over a popup" : "follow-up");
  };
  NavigatorState::HideAlertPopup();
  // Neither action is kept after it has run: a second hide that ran either again would add a third
  // entry to order.
  NavigatorState::HideAlertPopup();
  EXPECT_EQ(order, (std::vector<std::string>{"content", "follow-up"}));
}

TEST_F(SceneNavigatorTest, TheOverlaysAndTheLoadingPanelAreSwitchesNotCounts) {
  // Each overlay has its own set of static functions, so plain function pointers are enough to put
  // all three through the same sequence.
  struct Overlay {
    const char* name;
    void (*setPresenter)(NavigatorState::SwitchPresenter);
    void (*show)();
    void (*hide)();
    bool (*shown)();
  };
  const Overlay overlays[] = {
      {"network", &NavigatorState::SetOverlayPresenter, &NavigatorState::ShowClearOverlayNetwork,
       &NavigatorState::HideClearOverlayNetwork, &NavigatorState::IsClearOverlayNetworkShown},
      {"clear", &NavigatorState::SetClearOverlayPresenter, &NavigatorState::ShowClearOverlay,
       &NavigatorState::HideClearOverlay, &NavigatorState::IsClearOverlayShown},
      {"alpha", &NavigatorState::SetAlphaOverlayPresenter, &NavigatorState::ShowAlphaOverlay,
       &NavigatorState::HideAlphaOverlay, &NavigatorState::IsAlphaOverlayShown},
  };
  for (const Overlay& o : overlays) {
    SCOPED_TRACE(o.name);
    std::vector<bool> presented;
    // The presenter is told of changes only. Show, show, hide, hide gives true, false: the second
    // show and the second hide change nothing.
    o.setPresenter([&presented](bool shown) { presented.push_back(shown); });
    // Two users show it; the first hide ends it for both.
    o.show();
    o.show();
    o.hide();
    EXPECT_FALSE(o.shown());
    o.hide();
    EXPECT_EQ(presented, (std::vector<bool>{true, false}));
    // The presenter refers to presented, which ends with this pass of the loop, so it must be
    // removed before then or a later switch would write to a dead vector.
    o.setPresenter(nullptr);
  }
  // The overlays are independent of each other.
  NavigatorState::ShowClearOverlay();
  NavigatorState::ShowAlphaOverlay();
  NavigatorState::HideClearOverlay();
  EXPECT_TRUE(NavigatorState::IsAlphaOverlayShown());
  // The clear overlay and its network form are separate switches: showing the first did not raise
  // the second.
  EXPECT_FALSE(NavigatorState::IsClearOverlayNetworkShown());

  NavigatorState::ShowLoadingNetwork();
  NavigatorState::ShowLoadingNetwork();
  // Showing a panel that is already up is not counted. Only after a hide does the next show count,
  // which takes the number from 1 to 2.
  EXPECT_EQ(NavigatorState::LoadingShowCount(), 1u);
  NavigatorState::HideLoading();
  NavigatorState::ShowLoadingNetwork();
  EXPECT_EQ(NavigatorState::LoadingShowCount(), 2u);
  EXPECT_TRUE(NavigatorState::IsLoadingShown());
}

}  // namespace
}  // namespace Lumaville
