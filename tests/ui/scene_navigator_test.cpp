// The navigator's least form: closing nodes (not under a popup), popups waiting in order, their
// buttons, and core's hooks pointing here.
#include "ui/navigation/scene_navigator.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/navigation_hooks.hpp"
#include "core/network_ui_hooks.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

class SceneNavigatorTest : public ::testing::Test {
 protected:
  SceneNavigatorTest() {
    SceneNavigator::ResetForTests();
    NetworkUiHooks::ResetForTests();
  }
  ~SceneNavigatorTest() override {
    SceneNavigator::ResetForTests();
    NetworkUiHooks::ResetForTests();
  }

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
  SceneNavigator::ShowMessagePopup(Popup("Saved"));
  SceneNavigator::CloseCurrentNode();
  EXPECT_EQ(SceneNavigator::CurrentNode(), "PhotoMode") << "a popup is showing";
  ASSERT_TRUE(SceneNavigator::DismissPopup());
  SceneNavigator::CloseCurrentNode();
  EXPECT_EQ(SceneNavigator::CurrentNode(), "Bag");
  SceneNavigator::CloseCurrentNode();
  EXPECT_EQ(SceneNavigator::CurrentNode(), "Base");
  SceneNavigator::CloseCurrentNode();
  EXPECT_EQ(SceneNavigator::CurrentNode(), "Base");
  EXPECT_TRUE(SceneNavigator::Nodes().empty());
}

TEST_F(SceneNavigatorTest, PopupsShowInOrderAndOnlyTheirButtonClosesAnUnclosableOne) {
  std::vector<std::string> confirmed;
  UIAlertPopupData restart = Popup("Restart the game", false);
  restart.OnConfirm = [&] {
    confirmed.push_back("restart");
    SceneNavigator::ShowMessagePopup(Popup("Restarting"));
  };
  SceneNavigator::ShowMessagePopup(restart);
  SceneNavigator::ShowMessagePopup(Popup("Second"));
  EXPECT_FALSE(SceneNavigator::DismissPopup());
  EXPECT_EQ(SceneNavigator::Popups().front().message, "Restart the game");
  EXPECT_TRUE(SceneNavigator::ConfirmPopup());
  EXPECT_EQ(confirmed, (std::vector<std::string>{"restart"}));
  ASSERT_EQ(SceneNavigator::Popups().size(), 2u);
  EXPECT_EQ(SceneNavigator::Popups().front().message, "Second");
  EXPECT_EQ(SceneNavigator::ShownPopups().size(), 3u);
  EXPECT_TRUE(SceneNavigator::ConfirmPopup());
  EXPECT_TRUE(SceneNavigator::ConfirmPopup());
  EXPECT_FALSE(SceneNavigator::ConfirmPopup());
}

TEST_F(SceneNavigatorTest, AThrowingConfirmActionIsLoggedAndThePopupIsClosed) {
  UIAlertPopupData data = Popup("Broken");
  data.OnConfirm = [] { throw std::runtime_error("confirm failed"); };
  SceneNavigator::ShowMessagePopup(data);
  lv::test::LogCapture log;
  EXPECT_TRUE(SceneNavigator::ConfirmPopup());
  EXPECT_TRUE(log.Contains("confirm failed"));
  EXPECT_FALSE(SceneNavigator::IsPopupShowing());
}

TEST_F(SceneNavigatorTest, CoresHooksReachTheNavigatorOnceInstalled) {
  SceneNavigator::OpenNode("PhotoMode");
  NavigationHooks::CloseCurrentNode();
  EXPECT_EQ(SceneNavigator::CurrentNode(), "PhotoMode") << "no hook yet";
  SceneNavigator::InstallHooks();
  NavigationHooks::CloseCurrentNode();
  NetworkUiHooks::ShowMessagePopup(Popup("Hello"));
  EXPECT_EQ(SceneNavigator::CurrentNode(), "Base");
  ASSERT_TRUE(SceneNavigator::IsPopupShowing());
  EXPECT_EQ(SceneNavigator::Popups().front().message, "Hello");
}

}  // namespace
}  // namespace Lumaville
