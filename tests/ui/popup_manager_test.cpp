// The stock message popups: the text of each type, alone in the alert popup with its close control.
#include "ui_state/popup_manager.hpp"

#include <gtest/gtest.h>

#include "net/realtime/network_service.hpp"
#include "support/game/test_texts.hpp"
#include "support/log_capture.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

// Checks how PopupManager turns a message type into text and where that text then shows. A type
// leads to a localization key, the key to a text, and a suffix and format arguments are worked
// into the result. That result ends up in the alert popup or as a notice with a toast, both read
// back through NavigatorState. The navigator and the text table are shared by the whole process,
// so the fixture sets them up before each test and resets them after it.
class PopupManagerTest : public ::testing::Test {
 protected:
  PopupManagerTest() {
    SceneNavigator::ResetForTests();
    // Just five keys have a text here. The tests use the gaps too: a key without a text comes back
    // in brackets, and the unclosed brace of cant_exchange gives the formatter something it cannot
    // parse.
    lv::test::UseTexts({{"request_failed", "The request failed"},
                        {"data_item_error", "You do not have this item"},
                        {"item_locked_specific", "{0} is locked"},
                        {"mix_failed", "The mix failed"},
                        {"cant_exchange", "{0 is not a format"}});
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
  // The suffix is added as it stands, line break included. ItemLocked has a key but no text in the
  // fixture, so the key shows in brackets. Types without a key, among them the out-of-range 42,
  // give an empty string and drop their suffix as well.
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
  // The reference follows the live popup state, so the same variable shows the popup open here and
  // closed after the dismissal.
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

// Every type with its key, as the map set up holds them; Setup again leaves the same ten pairs.
TEST_F(PopupManagerTest, TheMapHoldsTheTenTypesWithAKey) {
  const std::pair<PopupMessageType, const char*> expected[] = {
      {PopupMessageType::RequestFailed, "request_failed"},   {PopupMessageType::ClubEditing, "club_editing"},
      {PopupMessageType::MaritalEditing, "marital_editing"}, {PopupMessageType::CantSell, "popup_cant_sell"},
      {PopupMessageType::ItemLocked, "item_locked"},         {PopupMessageType::ItemLockedFormat, "item_locked_specific"},
      {PopupMessageType::CantExchange, "cant_exchange"},     {PopupMessageType::MixFailed, "mix_failed"},
      {PopupMessageType::AlreadyClaimed, "already_claimed"}, {PopupMessageType::ItemUnvaliable, "data_item_error"},
  };
  for (int round = 0; round < 2; ++round) {
    PopupManager::Instance().Setup();
    const auto& map = PopupManager::Instance().popupMessageLocalizationMap();
    // A size of ten together with ten distinct expected types found below leaves no room for an
    // extra entry. The second round would show entries doubled or lost by running Setup again.
    ASSERT_EQ(map.size(), 10u);
    for (const auto& [type, key] : expected) EXPECT_EQ(map.at(type), key);
    EXPECT_EQ(map.count(PopupMessageType::Default), 0u);
    EXPECT_EQ(map.count(PopupMessageType::InvalidDate), 0u);
  }
}

TEST_F(PopupManagerTest, ArgumentsFillTheFormatInOnePassAndABadFormatShowsTheRawText) {
  // A player's text with braces stays text.
  EXPECT_EQ(PopupManager::GetLocalizationTextByType(PopupMessageType::ItemLockedFormat, "", "Hat {1}"),
            "Hat {1} is locked");
  // The suffix comes after the filled format: "Hat" goes into "{0} is locked", then "!" is added
  // at the end.
  EXPECT_EQ(PopupManager::GetLocalizationTextByType(PopupMessageType::ItemLockedFormat, "!", "Hat"), "Hat is locked!");
  // The capture has to exist before the call, since the failed format is reported while the text
  // is being built.
  lv::test::LogCapture log;
  EXPECT_EQ(PopupManager::GetLocalizationTextByType(PopupMessageType::CantExchange, "", "x"), "{0 is not a format");
  EXPECT_TRUE(log.Contains("cant_exchange"));
  // The bracketed key has no placeholder, so the argument "x" leaves no trace in it.
  EXPECT_EQ(PopupManager::GetLocalizationTextByType(PopupMessageType::ClubEditing, "", "x"), "[club_editing]");
}

TEST_F(PopupManagerTest, AToastTypeShowsAsANoticeWithItsFlags) {
  // Called without flags, both sendChatSystem and canStackRepeat come out true.
  PopupManager::ShowMessageNotification(PopupMessageType::MixFailed);
  ASSERT_EQ(NavigatorState::Notices().size(), 1u);
  EXPECT_EQ(NavigatorState::Notices().back().text, "The mix failed");
  EXPECT_TRUE(NavigatorState::Notices().back().sendChatSystem);
  EXPECT_TRUE(NavigatorState::Notices().back().canStackRepeat);
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
  ASSERT_EQ(NavigatorState::Notifications().Visible().size(), 1u);
  EXPECT_EQ(NavigatorState::Notifications().Visible().front().shownText, "The mix failed");
  // The same text again, now with both flags off: the latest notice carries the new flags, while
  // the toast list still holds one entry.
  PopupManager::ShowMessageNotification(PopupMessageType::MixFailed, false, false);
  EXPECT_FALSE(NavigatorState::Notices().back().sendChatSystem);
  EXPECT_EQ(NavigatorState::Notifications().Visible().size(), 1u) << "merged with the visible toast";
}

// The request road shows the stock RequestFailed popup for a failure of the type Unknown only.
TEST_F(PopupManagerTest, TheRequestRoadShowsTheStockRequestFailedMessage) {
  struct Case {
    ResponseErrorType error;
    bool shown;
  };
  const Case cases[] = {{ResponseErrorType::Unknown, true}, {ResponseErrorType::Other, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.error));
    // Without this hide, the popup of the Unknown row would still be showing in the Other row,
    // which expects none.
    NavigatorState::HideAlertPopup();
    ResponseData<std::optional<lv::services::gameserver::Rpc>> answer;
    answer.ResponseErrorType = c.error;
    const RpcOutcome<std::string> outcome = NetworkService::ReadRpcAnswer(answer, true);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(NavigatorState::IsPopupShowing(), c.shown);
    if (c.shown) {
      EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "The request failed");
    }
  }
}

}  // namespace
}  // namespace Lumaville
