// The amount and input popups driven as a player would: amounts typed past their bounds, a single
// possible amount, the price and rent lines, the close cross against the cancel button, and the
// one-line input with its limit.
#include "ui/popups/value_popups.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/color_utils.hpp"
#include "popup_fixture.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {
namespace {

using lv::engine::SystemLanguage;

// Holds one amount popup, built once and filled anew by each SetData, and records what its
// callbacks report: confirmed amounts in one list, cancel and close by name and in order in the
// other. The callbacks capture the fixture, so a test can compare the lists straight after a
// click.
class ValuePopupsTest : public test::PopupFixture {
 protected:
  ValuePopupsTest() {
    amount.Build(canvasRect);
    amount.Init();
  }

  // The price is for one unit, so the popup should show 1500 times the amount. Rent days and
  // isUseMultiple keep their defaults; tests that need them set them on the returned copy.
  UISlideValuePopupData Data(std::int32_t min, std::int32_t max) {
    UISlideValuePopupData data;
    data.title = "Buy";
    data.confirm = "OK";
    data.cancel = "Cancel";
    data.minValue = min;
    data.maxValue = max;
    data.price = 1500;
    data.currencyId = "currency01";
    data.onConfirm = [this](std::int32_t value) { confirmed.push_back(value); };
    data.onCancel = [this] { events.push_back("cancel"); };
    data.onClose = [this] { events.push_back("close"); };
    return data;
  }
  // Types into the number field as a player does: selects it, clears it, types.
  void TypeAmount(const std::string& text) {
    // Focus has to come first, since the popup ignores text changes in a field without it. The old
    // text is cleared without a notification, so the popup reacts to the typed text alone.
    amount.amountInputText->Select();
    amount.amountInputText->SetTextWithoutNotify("");
    amount.amountInputText->Type(text);
  }

  UISlideValuePopup amount;
  std::vector<std::int32_t> confirmed;
  std::vector<std::string> events;
};

TEST_F(ValuePopupsTest, TypedAmountsAreKeptInsideTheBounds) {
  struct Case {
    const char* typed;
    std::int32_t slider;
    const char* field;
  };
  // With bounds 2 to 20, a number outside goes to the nearer bound (1 to 2, 25 to 20). The twelve
  // nines do not fit in 32 bits and must still end at 20, not wrap around. A lone minus sign holds
  // no number and gives the minimum.
  const Case cases[] = {
      {"7", 7, "7"},     {"25", 20, "20"},  {"999999999999", 20, "20"}, {"-", 2, "2"},
      {"1", 2, "2"},     {"2", 2, "2"},     {"20", 20, "20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Filling the popup again puts the amount back to its minimum, so no case starts from the
    // result of the one before.
    amount.SetData(Data(2, 20));
    TypeAmount(c.typed);
    EXPECT_EQ(amount.Amount(), c.slider);
    EXPECT_EQ(amount.amountInputText->text(), c.field);
  }
  // Without the field's focus a change of its text changes nothing.
  amount.SetData(Data(2, 20));
  // The amount stays at 2, where SetData put it, although 15 lies within the bounds.
  amount.amountInputText->DeactivateInputField();
  amount.amountInputText->SetText("15");
  EXPECT_EQ(amount.Amount(), 2);
}

TEST_F(ValuePopupsTest, TheSliderAndButtonsMoveThePriceAndAConfirmReturnsTheAmount) {
  amount.SetData(Data(1, 10));
  EXPECT_TRUE(amount.IsShowing());
  EXPECT_EQ(amount.priceText->text(), "1,500");
  EXPECT_EQ(amount.priceText->color(), ColorUtils::GetRGBColor("B2660F"));
  ASSERT_TRUE(amount.addButton->Click());
  ASSERT_TRUE(amount.addButton->Click());
  // Two clicks from the minimum of 1 give 3, and 3 x 1500 = 4,500. Label and field must both
  // follow the slider.
  EXPECT_EQ(amount.Amount(), 3);
  EXPECT_EQ(amount.priceText->text(), "4,500");
  EXPECT_EQ(amount.amountInputText->text(), "3");
  // Takes the amount from 3 to 2, so the jump to 10 below starts away from the upper bound.
  ASSERT_TRUE(amount.removeButton->Click());
  amount.amountItemInputSlide->SetValue(40);  // the slider keeps the bounds
  EXPECT_EQ(amount.Amount(), 10);
  ASSERT_TRUE(amount.confirmButton->Click());
  EXPECT_EQ(confirmed, std::vector<std::int32_t>{10});
  EXPECT_FALSE(amount.IsShowing());
}

TEST_F(ValuePopupsTest, ASinglePossibleAmountHidesTheSliderAndIsWhatAConfirmReturns) {
  // Equal bounds leave nothing to choose, so the controls are hidden, but the confirm must still
  // report 4 rather than nothing.
  amount.SetData(Data(4, 4));
  EXPECT_FALSE(amount.amountItemInputSlide->gameObject()->activeSelf());
  EXPECT_FALSE(amount.addButton->gameObject()->activeSelf());
  EXPECT_FALSE(amount.removeButton->gameObject()->activeSelf());
  ASSERT_TRUE(amount.confirmButton->Click());
  EXPECT_EQ(confirmed, std::vector<std::int32_t>{4});
  // The same popup is used again: a wider range has to bring back the slider that the single
  // amount hid.
  amount.SetData(Data(1, 5));
  EXPECT_TRUE(amount.amountItemInputSlide->gameObject()->activeSelf());
}

TEST_F(ValuePopupsTest, AnUnpricedAmountShowsNoPriceAndARentedOneItsDaysInEitherLanguage) {
  UISlideValuePopupData data = Data(1, 9);
  // Blanks the price although data.price is still 1500.
  data.isUseMultiple = true;
  amount.SetData(data);
  amount.amountItemInputSlide->SetValue(5);
  EXPECT_EQ(amount.priceText->text(), "");
  for (const SystemLanguage l : test::kBothLanguages) {
    UseLanguage(l);
    // A fresh copy drops isUseMultiple from the part above. The language is set before SetData,
    // and the expected unit is looked up in that same language.
    data = Data(1, 9);
    data.rentDayDuration = 7;
    amount.SetData(data);
    amount.amountItemInputSlide->SetValue(3);
    // 7 days for each unit x 3 units = 21 days.
    EXPECT_EQ(amount.rentTimeText->text(), "21 " + LocalizationSystem::GetText("timeUnit_day"));
  }
  // data still holds the last pass's values, so only the rent changes here, and below only the
  // currency.
  data.rentDayDuration = 0;
  amount.SetData(data);
  EXPECT_EQ(amount.rentTimeText->text(), "");
  data.currencyId.clear();
  amount.SetData(data);
  EXPECT_FALSE(amount.curIconImage->gameObject()->activeSelf());
}

TEST_F(ValuePopupsTest, TheCloseCrossCallsOnCloseAndTheCancelButtonOnCancel) {
  amount.SetData(Data(1, 3));
  ASSERT_TRUE(amount.closeButton->Click());
  EXPECT_EQ(events, std::vector<std::string>{"close"});
  EXPECT_FALSE(amount.IsShowing());
  // The close hid the popup, so it is filled again to show it before the cancel. The events list
  // is not cleared and keeps the order of both.
  amount.SetData(Data(1, 3));
  ASSERT_TRUE(amount.cancelButton->Click());
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(events, (std::vector<std::string>{"close", "cancel"}));
  EXPECT_FALSE(amount.IsShowing());
  EXPECT_TRUE(confirmed.empty());
}

TEST_F(ValuePopupsTest, TheInputFieldPopupReturnsTheTextWithinItsLimit) {
  UIInputFieldPopup input;
  input.Build(canvasRect);
  input.Init();
  std::vector<std::string> entered;
  UIInputFieldPopupData data;
  data.titleText = "Club name";
  data.messageText = "";
  data.confirmText = "OK";
  data.initialTextInput = "Sea";
  data.textLimit = 6;
  data.onConfirm = [&entered](std::string text) { entered.push_back(std::move(text)); };
  input.SetData(data);
  EXPECT_TRUE(input.IsShowing());
  EXPECT_EQ(input.inputField->text(), "Sea");
  // Typing appends to the initial text: "Sea" leaves room for 3 of the 6 characters, so "sid" is
  // taken and the rest dropped.
  input.inputField->Type("side walk");
  EXPECT_EQ(input.inputField->text(), "Seasid");
  ASSERT_TRUE(input.confirmButton->Click());
  EXPECT_EQ(entered, std::vector<std::string>{"Seasid"});
  EXPECT_FALSE(input.IsShowing());
  // Shown again with the same callbacks, so a cross that also confirmed would add a second entry.
  input.SetData(data);
  ASSERT_TRUE(input.closeButton->Click());
  EXPECT_FALSE(input.IsShowing());
  EXPECT_EQ(entered.size(), 1u) << "the cross only hides";
}

TEST_F(ValuePopupsTest, TheTextFieldPopupBindsItsLabelsAndReportsTheText) {
  UITextFieldPopup* popup = UITextFieldPopup::Build(canvasRect);
  UseLanguage(SystemLanguage::English);
  std::vector<std::string> entered;
  int cancelled = 0;
  UITextfieldPopupData data;
  // Title and labels are localization keys, not the words shown: "warning_title" appears as
  // "Warning" in English.
  data.title = "warning_title";
  data.confirmLabel = "ok";
  data.cancelLabel = "cancel";
  data.onConfirm = [&entered](std::string text) { entered.push_back(std::move(text)); };
  data.onCancel = [&cancelled] { ++cancelled; };
  popup->SetData(data);
  EXPECT_EQ(popup->title->text(), "Warning");
  EXPECT_EQ(popup->confirmLabel->text(), "OK");
  // No new SetData follows, so the label has to renew itself when the language changes.
  UseLanguage(SystemLanguage::Thai);
  EXPECT_EQ(popup->confirmLabel->text(), "ตกลง") << "the labels follow the language";
  popup->SelectTextField();
  popup->content->Type("hello");
  ASSERT_TRUE(popup->confirmButton->Click());
  // The cancel is clicked right after the confirm on the same popup, so confirming must leave the
  // cancel button usable.
  ASSERT_TRUE(popup->cancelButton->Click());
  EXPECT_EQ(entered, std::vector<std::string>{"hello"});
  EXPECT_EQ(cancelled, 1);
  // Clear has to drop the confirm listener, or a popup filled again could still call the earlier
  // callback.
  popup->Clear();
  EXPECT_EQ(popup->confirmButton->onClick.GetListenerCount(), 0u);
  EXPECT_FALSE(popup->message->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Lumaville
