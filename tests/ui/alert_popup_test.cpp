// The alert popup on a canvas, as a player meets it: a message alone with its close cross, an
// alert that may not close, a long message that scrolls, the sizes, the price line, the tooltip
// button, the choice sounds, and a question replaced while a request waits on its answer.
#include "ui/popups/ui_alert_popup.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/color_utils.hpp"
#include "core/main_game_message.hpp"
#include "data/sfx_data.hpp"
#include "engine/tasks.hpp"
#include <memory>
#include "popup_fixture.hpp"
#include "ui/popups/ui_tool_tip_popup.hpp"
#include "ui/widgets/small_widgets.hpp"
#include "ui_state/navigator_state.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {
namespace {

using lv::engine::SystemLanguage;
using lv::engine::ui::TextAnchor;

// Shows alert records on one UIAlertPopup and checks what the player would see and what stays in
// NavigatorState. The tests fill a UIAlertPopupData, pass it to SetData, then read the widgets and
// press buttons through Click. SetData replaces an alert already showing, so one popup serves
// several records in a row, and leftovers of the earlier record would be noticed. It also returns
// an id, with which AwaitAnswer learns that its question has gone from the screen.
class AlertPopupTest : public test::PopupFixture {
 protected:
  AlertPopupTest() {
    alert.Build(canvasRect);
    alert.Init();
  }

  // A widget counts as shown only if its parents are active too, so parts of a hidden panel read
  // as hidden. A null widget also reads as hidden, which makes an expected widget fail the check
  // instead of crashing it.
  bool Shown(const lv::engine::Component* widget) const { return widget && widget->gameObject()->activeInHierarchy(); }

  UIAlertPopup alert;
};

TEST_F(AlertPopupTest, AMessageAloneShowsItsCloseCrossWhichHidesTheAlertAndResetsTheRecord) {
  // The language is set before GetText, because the record carries finished text and not a key.
  // The second round also proves that an alert can be shown again after its cross was pressed.
  for (const SystemLanguage l : test::kBothLanguages) {
    UseLanguage(l);
    UIAlertPopupData data;
    data.message = LocalizationSystem::GetText("request_failed");
    alert.SetData(data);
    ASSERT_TRUE(alert.IsShowing());
    EXPECT_TRUE(alert.popupObject->activeSelf());
    EXPECT_EQ(alert.message->text(), l == SystemLanguage::Thai ? "เกิดข้อผิดพลาด กรุณาลองใหม่อีกครั้ง"
                                                              : "Something went wrong. Please try again.");
    // Title, confirm and cancel were left empty in the record, and an empty text hides its part.
    EXPECT_FALSE(Shown(alert.title.Get()));
    EXPECT_FALSE(Shown(alert.confirmButton.Get()));
    EXPECT_FALSE(Shown(alert.cancelButton.Get()));
    EXPECT_TRUE(Shown(alert.closeButton.Get()));
    EXPECT_FALSE(Shown(alert.toolTipButton.Get())) << "no tooltip";
    ASSERT_TRUE(alert.closeButton->Click());
    EXPECT_FALSE(alert.IsShowing());
    EXPECT_FALSE(alert.popupObject->activeSelf());
    // Closing puts the stored record back to its defaults: closable, sounds on, hiding on a
    // choice, no price, small panel. Otherwise settings of this alert would linger in the state
    // after it closed.
    const UIAlertPopupData& cleared = NavigatorState::AlertPopup().alertPopupData();
    EXPECT_TRUE(cleared.message.empty());
    EXPECT_EQ(cleared.tooltipType, TooltipType::Unknown);
    EXPECT_TRUE(cleared.canClose && cleared.playSfxOnSelectChoice && cleared.hidePopupOnSelectChoice);
    EXPECT_EQ(cleared.chargeValue, 0);
    EXPECT_EQ(cleared.panelSize, UIAlertPopupData::ePanelSize::Small);
  }
}

TEST_F(AlertPopupTest, AnAlertThatMayNotCloseHasNoCrossAndClosesOnlyThroughItsChoice) {
  int confirmed = 0;
  UIAlertPopupData data;
  data.title = "Update";
  data.message = "Restart now?";
  data.confirm = "OK";
  data.OnConfirm = [&confirmed] { ++confirmed; };
  data.canClose = false;
  alert.SetData(data);
  EXPECT_TRUE(Shown(alert.title.Get()));
  EXPECT_TRUE(Shown(alert.confirmButton.Get()));
  EXPECT_EQ(alert.confirmText->text(), "OK");
  EXPECT_FALSE(Shown(alert.cancelButton.Get()));
  EXPECT_FALSE(Shown(alert.closeButton.Get()));
  EXPECT_FALSE(alert.closeButton->Click()) << "a hidden cross takes no press";
  EXPECT_TRUE(alert.IsShowing());
  // Dismissing through the navigator has to respect canClose as well, or the alert could vanish
  // without its choice being made.
  EXPECT_FALSE(NavigatorState::DismissPopup());
  ASSERT_TRUE(alert.confirmButton->Click());
  EXPECT_EQ(confirmed, 1);
  EXPECT_FALSE(alert.IsShowing());
}

// With no confirm or cancel text, canClose alone decides whether there is a button. Without the
// cross the message area gains 90 in height: 210 becomes 300 on the small panel and 530 becomes
// 620 on the big one, while the panel itself keeps its size.
TEST_F(AlertPopupTest, EachPanelSizeSizesThePanelAndTheMessageAreaByItsButtons) {
  struct Case {
    UIAlertPopupData::ePanelSize size;
    bool canClose;
    float width, height, minHeight;
  };
  const Case cases[] = {
      {UIAlertPopupData::ePanelSize::Small, true, 700, 480, 210},
      {UIAlertPopupData::ePanelSize::Middle, true, 900, 620, 350},
      {UIAlertPopupData::ePanelSize::Big, true, 1200, 800, 530},
      {UIAlertPopupData::ePanelSize::Small, false, 700, 480, 300},
      {UIAlertPopupData::ePanelSize::Big, false, 1200, 800, 620},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.size));
    UIAlertPopupData data;
    data.message = "short";
    data.canClose = c.canClose;
    data.panelSize = c.size;
    alert.SetData(data);
    EXPECT_FLOAT_EQ(alert.rectPopup->rect().width, c.width);
    EXPECT_FLOAT_EQ(alert.rectPopup->rect().height, c.height);
    EXPECT_FLOAT_EQ(alert.messageLayoutElement->minHeight(), c.minHeight);
  }
  // A number that names none of the sizes above gives a zero size.
  EXPECT_EQ(UIAlertPopup::PanelSize(static_cast<UIAlertPopupData::ePanelSize>(7)), (lv::engine::Vector2{0, 0}));
}

TEST_F(AlertPopupTest, ALongMessageScrollsFromTheTopAndAShortOneIsCentred) {
  std::string longText;
  // Forty copies of a 45-character sentence make 1800 characters, more than the small panel's
  // message area can show at once.
  for (int i = 0; i < 40; ++i) longText += "The quick brown fox jumps over the lazy dog. ";
  UIAlertPopupData data;
  data.message = longText;
  alert.SetData(data);
  EXPECT_TRUE(alert.IsMessageScrolling());
  // The line breaks that pad a scrolling text, one before and two after, go into the widget only.
  // The stored record must stay as the caller wrote it.
  EXPECT_EQ(alert.message->text(), "<br>" + longText + "<br><br>");
  EXPECT_EQ(alert.message->alignment(), TextAnchor::UpperCenter);
  EXPECT_TRUE(alert.messageScroll->enabled());
  EXPECT_TRUE(alert.messageMask->enabled());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, longText) << "the record keeps its text";

  data.message = "Saved.";
  alert.SetData(data);  // replaces the long one in place
  // The same widgets serve both forms, so going back to a short text has to undo the padding, the
  // alignment, the scrolling and the mask together.
  EXPECT_FALSE(alert.IsMessageScrolling());
  EXPECT_EQ(alert.message->text(), "Saved.");
  EXPECT_EQ(alert.message->alignment(), TextAnchor::MiddleCenter);
  EXPECT_FALSE(alert.messageScroll->enabled());
  EXPECT_FALSE(alert.messageMask->enabled());
}

TEST_F(AlertPopupTest, ThePriceLineShowsThePriceWithSeparatorsInTheCurrencysColourBetweenBlueBrackets) {
  UIAlertPopupData data;
  data.message = "Buy the hat?";
  data.chargeText = "Price ";
  data.chargeIcon = "currency02";
  data.chargeValue = 1234567;
  alert.SetData(data);
  // The brackets are split over two texts, the opening one before the charge text and the closing
  // one after the number. Their colour comes from tags inside the text, so the currency's colour
  // on priceText reaches only the digits.
  EXPECT_EQ(alert.requireText->text(), "<color=#3799B2>(</color>Price ");
  EXPECT_EQ(alert.priceText->text(), "1,234,567<color=#3799B2>)</color>");
  EXPECT_EQ(alert.priceText->color(), ColorUtils::GetRGBColor("3242A9"));
  EXPECT_TRUE(alert.currencyIcon->enabled());

  data.chargeIcon = "currency01";
  alert.SetData(data);
  EXPECT_EQ(alert.priceText->color(), ColorUtils::GetRGBColor("B2660F"));
  data.chargeIcon = "currency05";
  alert.SetData(data);
  EXPECT_EQ(alert.priceText->color(), (lv::engine::Color{0, 0, 0, 1}));

  // A value of 0 means no price. The charge text and icon name are still set in the record, yet
  // the whole line must go blank, brackets included.
  data.chargeValue = 0;
  alert.SetData(data);
  EXPECT_FALSE(alert.currencyIcon->enabled());
  EXPECT_EQ(alert.priceText->text(), "");
  EXPECT_EQ(alert.requireText->text(), "");
}

TEST_F(AlertPopupTest, AChoicePlaysItsSoundOnceWithoutChangingTheCallersRecord) {
  int confirmed = 0;
  int cancelled = 0;
  UIAlertPopupData data;
  data.message = "Sell?";
  data.confirm = "Sell";
  data.cancel = "Keep";
  data.OnConfirm = [&confirmed] { ++confirmed; };
  data.OnCancel = [&cancelled] { ++cancelled; };
  // The same record shown twice: each press runs the caller's action once and plays one sound.
  alert.SetData(data);
  // If the popup wrapped the sound into the caller's own OnConfirm, the second showing would wrap
  // it again and one press would play two sounds.
  alert.SetData(data);
  ASSERT_TRUE(alert.confirmButton->Click());
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(PlayedSounds(), std::vector<std::string>{SfxData::GetSfxName(SfxEnum::confirm)});
  alert.SetData(data);
  ASSERT_TRUE(alert.cancelButton->Click());
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(PlayedSounds().back(), SfxData::GetSfxName(SfxEnum::cancel));

  // No sound when the record says not, nor for a button without an action.
  data.playSfxOnSelectChoice = false;
  // With sounds off the action still runs, which takes confirmed from 1 to 2. The next press has
  // sounds on but no action, and is still accepted. Neither adds to the two sounds played so far.
  alert.SetData(data);
  ASSERT_TRUE(alert.confirmButton->Click());
  data.playSfxOnSelectChoice = true;
  data.OnConfirm = nullptr;
  alert.SetData(data);
  ASSERT_TRUE(alert.confirmButton->Click());
  EXPECT_EQ(PlayedSounds().size(), 2u);
  EXPECT_EQ(confirmed, 2);
}

TEST_F(AlertPopupTest, TheTooltipButtonOpensTheTooltipOfTheRecordInEitherLanguage) {
  UiToolTipPopup tooltip;
  tooltip.Build(canvasRect);
  tooltip.Init();
  for (const SystemLanguage l : test::kBothLanguages) {
    UseLanguage(l);
    UIAlertPopupData data;
    data.message = "Craft this?";
    data.tooltipType = TooltipType::Craft;
    alert.SetData(data);
    Tick();
    ASSERT_TRUE(Shown(alert.toolTipButton.Get()));
    ASSERT_TRUE(alert.toolTipButton->button->Click());
    EXPECT_TRUE(tooltip.IsShowing());
    EXPECT_EQ(tooltip.message->text(), LocalizationSystem::GetTooltip("tooltip022"));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It pins the language, which the line above cannot do because it compares two results of the
    // same lookup.
    EXPECT_EQ(tooltip.message->text().rfind(l == SystemLanguage::Thai ? "การคราฟต์" : "Crafting", 0), 0u);
    // Hidden again so that in the next round only that round's press can make it show.
    tooltip.HidePopup();
  }
  UIAlertPopupData plain;
  plain.message = "no help";
  alert.SetData(plain);
  EXPECT_FALSE(Shown(alert.toolTipButton.Get()));
}

TEST_F(AlertPopupTest, NothingShowsInTheMainGamesErrorState) {
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Error);
  UIAlertPopupData data;
  data.message = "late";
  // An id of 0 means that no alert was shown.
  EXPECT_EQ(alert.SetData(data), 0u);
  EXPECT_FALSE(alert.IsShowing());
  EXPECT_FALSE(alert.popupObject->activeSelf());
}

// A question awaited the way the request executor awaits its retry question: settled when answered
// or when its content no longer shows. Replaced by another alert, it settles as declined and its
// actions never run; answered, the answer is taken before the hide.
lv::engine::Task<int> AwaitAnswer(std::shared_ptr<int> answer, AlertPopupState::PopupId id) {
  // The shared pointer is a parameter held in the coroutine's frame, so this raw pointer stays
  // valid for as long as the task waits.
  const int* state = answer.get();
  // The answer is 0 while open, 1 for confirm and 2 for cancel. The second condition ends the wait
  // when the question leaves the screen unanswered.
  auto settled = [state, id] { return *state != 0 || !NavigatorState::IsAlertPopupShowing(id); };
  co_await lv::engine::WaitUntil(settled);
  co_return *answer;  // 0: declined
}

TEST_F(AlertPopupTest, AQuestionReplacedWhileItsAnswerIsAwaitedCompletesAsDeclined) {
  auto ask = [this](std::shared_ptr<int> answer) {
    UIAlertPopupData data;
    data.title = "Request failed";
    data.confirm = "OK";
    data.cancel = "Cancel";
    // Both actions share ownership of the answer, so it outlives this lambda and can be written
    // whenever a button is pressed.
    data.OnConfirm = [answer] { *answer = 1; };
    data.OnCancel = [answer] { *answer = 2; };
    data.canClose = false;
    return alert.SetData(std::move(data));
  };
  auto first = std::make_shared<int>(0);
  auto waiting = AwaitAnswer(first, ask(first));
  Tick();
  ASSERT_FALSE(waiting.IsCompleted());
  UIAlertPopupData other;
  other.message = "You have been disconnected.";
  // The new alert takes the question's place without running either action. The answer stays 0,
  // and the wait ends because the first id no longer shows.
  alert.SetData(other);
  ASSERT_TRUE(RunUntilCompleted(waiting));
  EXPECT_EQ(waiting.GetResult(), 0);
  EXPECT_EQ(alert.message->text(), "You have been disconnected.");

  auto second = std::make_shared<int>(0);
  auto answered = AwaitAnswer(second, ask(second));
  Tick();
  // Cancel writes 2 and hides the alert, so both conditions of the wait hold by the time it is
  // checked. The result must be the 2 and not a decline.
  ASSERT_TRUE(alert.cancelButton->Click());
  ASSERT_TRUE(RunUntilCompleted(answered));
  EXPECT_EQ(answered.GetResult(), 2);
  EXPECT_FALSE(alert.IsShowing());
}

}  // namespace
}  // namespace Lumaville
