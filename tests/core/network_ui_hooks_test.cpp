// The request road's screen state in core: the overlay switch, the loading panel, the one alert
// popup with its error-state guard and buttons, the restart hook and the main-game message holder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/main_game_message.hpp"
#include "core/network_ui_hooks.hpp"
#include "support/log_capture.hpp"

namespace {

using Lumaville::MainGameMessage;
using Lumaville::MainGameMessageState;
using Lumaville::NetworkUiHooks;
using Lumaville::UIAlertPopupData;

// Exercises two static holders of screen state, NetworkUiHooks and MainGameMessageState, with no
// real screen behind them. Tests install small lambdas as presenter, restarter or forwarder, call
// the hooks, and then read back flags, popup ids and counts. The holders are linked: once the
// Error message has been sent, popup requests are refused with id 0. Since their state is static,
// the fixture resets both before and after each test.
class NetworkUiHooksTest : public ::testing::Test {
 protected:
  NetworkUiHooksTest() { Reset(); }
  ~NetworkUiHooksTest() override { Reset(); }
  static void Reset() {
    NetworkUiHooks::ResetForTests();
    MainGameMessageState::ResetForTests();
  }
};

TEST_F(NetworkUiHooksTest, TheOverlayAndTheLoadingPanelAreSwitchesNotCounts) {
  std::vector<bool> overlay;
  // The presenter hears of changes only: show, show, hide, hide gives true, false.
  NetworkUiHooks::SetOverlayPresenter([&overlay](bool shown) { overlay.push_back(shown); });
  NetworkUiHooks::ShowClearOverlayNetwork();
  NetworkUiHooks::ShowClearOverlayNetwork();
  NetworkUiHooks::HideClearOverlayNetwork();
  EXPECT_FALSE(NetworkUiHooks::IsClearOverlayNetworkShown());
  NetworkUiHooks::HideClearOverlayNetwork();
  EXPECT_EQ(overlay, (std::vector<bool>{true, false}));

  NetworkUiHooks::ShowLoadingNetwork();
  NetworkUiHooks::ShowLoadingNetwork();
  // The count goes up when the panel passes from hidden to shown, so the repeated show adds
  // nothing and only the show after the hide makes it 2.
  EXPECT_EQ(NetworkUiHooks::LoadingShowCount(), 1u);
  NetworkUiHooks::HideLoading();
  NetworkUiHooks::ShowLoadingNetwork();
  EXPECT_EQ(NetworkUiHooks::LoadingShowCount(), 2u);
  EXPECT_TRUE(NetworkUiHooks::IsLoadingShown());
}

TEST_F(NetworkUiHooksTest, ThePopupShowsNothingInTheErrorState) {
  UIAlertPopupData data;
  data.message = "first";
  const auto first = NetworkUiHooks::ShowAlertPopup(data);
  EXPECT_NE(first, 0u);
  // The popup is already up when the error state begins; it stays, and only later requests are
  // refused.
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Error);
  data.message = "second";
  EXPECT_EQ(NetworkUiHooks::ShowAlertPopup(data), 0u);
  EXPECT_EQ(NetworkUiHooks::ShowMessagePopup(data), 0u);
  EXPECT_EQ(NetworkUiHooks::ShowMessagePopup("third", nullptr), 0u);
  EXPECT_EQ(NetworkUiHooks::AlertPopupData().message, "first");
  EXPECT_TRUE(NetworkUiHooks::IsAlertPopupShowing(first));
  EXPECT_EQ(NetworkUiHooks::AlertPopupShowCount(), 1u);
}

TEST_F(NetworkUiHooksTest, ButtonsHideFirstThenAct) {
  std::vector<std::string> ran;
  UIAlertPopupData data;
  data.confirm = "ok";
  data.OnConfirm = [&ran] {
    ran.push_back(NetworkUiHooks::IsAlertPopupShowing() ? "shown" : "hidden");
    UIAlertPopupData next;
    next.message = "next";
    NetworkUiHooks::ShowAlertPopup(next);  // an action that opens another popup keeps it open
  };
  // Without canClose neither cancel nor close can be pressed, which leaves confirm as the way out.
  data.canClose = false;
  const auto id = NetworkUiHooks::ShowAlertPopup(data);
  EXPECT_FALSE(NetworkUiHooks::IsCancelVisible());
  EXPECT_FALSE(NetworkUiHooks::PressCancel());
  EXPECT_FALSE(NetworkUiHooks::PressClose());
  // The popup hides before OnConfirm runs; hiding afterwards would close the "next" popup that the
  // action has just opened.
  EXPECT_TRUE(NetworkUiHooks::PressConfirm());
  EXPECT_EQ(ran, std::vector<std::string>{"hidden"});
  // An id stands for one showing: a popup is up again, but under a new id.
  EXPECT_FALSE(NetworkUiHooks::IsAlertPopupShowing(id));
  EXPECT_EQ(NetworkUiHooks::AlertPopupData().message, "next");
}

TEST_F(NetworkUiHooksTest, AMessagesCloseActionRunsOnceWhenItHidesNotWhenReplaced) {
  int closed = 0;
  NetworkUiHooks::ShowMessagePopup("one", [&closed] { ++closed; });
  EXPECT_TRUE(NetworkUiHooks::IsCloseVisible());
  EXPECT_TRUE(NetworkUiHooks::PressClose());
  EXPECT_EQ(closed, 1);
  // The popup is already hidden, so this hide must not run the close action again.
  NetworkUiHooks::HideAlertPopup();
  EXPECT_EQ(closed, 1);

  NetworkUiHooks::ShowMessagePopup("two", [&closed] { ++closed; });
  // Replacing "two" drops its close action without running it, and "three" has none, so the count
  // stays at 1.
  NetworkUiHooks::ShowMessagePopup("three", nullptr);
  NetworkUiHooks::HideAlertPopup();
  EXPECT_EQ(closed, 1);
}

TEST_F(NetworkUiHooksTest, RestartAndTheMainGameMessage) {
  lv::test::LogCapture log;
  NetworkUiHooks::RestartGame();
  EXPECT_TRUE(log.Contains("No navigator to restart the game"));
  int restarts = 0;
  NetworkUiHooks::SetGameRestarter([&restarts] { ++restarts; });
  NetworkUiHooks::RestartGame();
  EXPECT_EQ(restarts, 1);

  std::vector<MainGameMessage> forwarded;
  MainGameMessageState::SetForwarder([&forwarded](MainGameMessage m) { forwarded.push_back(m); });
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
  // A repeated message is not forwarded: three sends reach the forwarder as two.
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Error);
  EXPECT_EQ(forwarded, (std::vector<MainGameMessage>{MainGameMessage::Playing, MainGameMessage::Error}));
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Error);
  EXPECT_EQ(Lumaville::MainGameMessageName(MainGameMessage::Error), "Error");
}

}  // namespace
