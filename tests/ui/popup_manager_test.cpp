// The stock message popups: the text of each type, alone in the alert popup with its close control.
#include "ui/state/popup_manager.hpp"

#include <gtest/gtest.h>

#include "support/game/test_texts.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/state/navigator_state.hpp"

namespace Lumaville {
namespace {

class PopupManagerTest : public ::testing::Test {
 protected:
  PopupManagerTest() {
    SceneNavigator::ResetForTests();
    lv::test::UseTexts({{"request_failed", "The request failed"}, {"data_item_error", "You do not have this item"}});
  }
  ~PopupManagerTest() override {
    SceneNavigator::ResetForTests();
    lv::test::ResetTexts();
  }
};

TEST_F(PopupManagerTest, TheTextOfEachType) {
  struct Case {
    PopupMessageType type;
    const char* cat;
    const char* text;
  };
  const Case cases[] = {
      {PopupMessageType::RequestFailed, "", "The request failed"},
      {PopupMessageType::RequestFailed, "\nCode : 3 : x", "The request failed\nCode : 3 : x"},
      {PopupMessageType::ItemUnvaliable, "", "You do not have this item"},
      {PopupMessageType::ItemLocked, "", "[item_locked]"},
      {PopupMessageType::InvalidDate, "suffix", ""},
      {PopupMessageType::Default, "", ""},
      {static_cast<PopupMessageType>(42), "x", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(PopupManager::GetLocalizationTextByType(c.type, c.cat), c.text);
  }
}

TEST_F(PopupManagerTest, AMessagePopupShowsTheTextAloneWithItsCloseControl) {
  PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
  const AlertPopupState& alert = NavigatorState::AlertPopup();
  ASSERT_TRUE(alert.IsShowing());
  EXPECT_EQ(alert.alertPopupData().message, "The request failed");
  EXPECT_TRUE(alert.alertPopupData().title.empty());
  EXPECT_FALSE(alert.IsConfirmVisible());
  EXPECT_FALSE(alert.IsCancelVisible());
  EXPECT_TRUE(alert.IsCloseVisible());
  EXPECT_TRUE(NavigatorState::DismissPopup());
  EXPECT_FALSE(alert.IsShowing());
}

}  // namespace
}  // namespace Lumaville
