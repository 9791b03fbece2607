/*
 * Types into an InputField, sets its text directly, and checks the stored text, what the label and
 * placeholder show, and the events. Typed characters pass one by one through the content type's
 * filter or a custom validator and then the character limit, each accepted one raising its own
 * change. SetText applies the content type and the limit to the text as a whole. The listeners
 * write to the fixture's log with a prefix per event, so tests can compare kind, text and order
 * together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "support/ui_fixture.hpp"

namespace lv::engine::ui {
namespace {

class InputFields : public test::UiFixture {
 protected:
  void SetUp() override {
    auto* background = ImageBox("Input", root, 100, 100, 300, 40);
    field = background->gameObject()->AddComponent<InputField>();
    label = Box("Text", background->transform(), 0, 0, 300, 40)->gameObject()->AddComponent<Text>();
    hint = Box("Placeholder", background->transform(), 0, 0, 300, 40)->gameObject()->AddComponent<Text>();
    hint->SetText("Name...");
    field->SetTextComponent(label);
    field->SetPlaceholder(hint);
    // Each listener logs the text it is handed, not the field's, so the checks also cover the
    // argument.
    field->onValueChanged.AddListener([this](const std::string& t) { log.push_back("changed:" + t); });
    field->onEndEdit.AddListener([this](const std::string& t) { log.push_back("end:" + t); });
    field->onSubmit.AddListener([this](const std::string& t) { log.push_back("submit:" + t); });
    field->onSelect.AddListener([this](const std::string& t) { log.push_back("select:" + t); });
    field->onDeselect.AddListener([this](const std::string& t) { log.push_back("deselect:" + t); });
  }

  InputField* field = nullptr;
  Text* label = nullptr;
  Text* hint = nullptr;
};

// "สวัสดี" is six UTF-16 units (each Thai letter and mark is one); "😀" is two.
const std::string kThai = "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5";
const std::string kSmile = "\xF0\x9F\x98\x80";

// Lengths differ by unit here: a Thai letter is three UTF-8 bytes but one UTF-16 unit, an emoji
// four bytes and two units. That is why the expected four Thai characters are the first 12 bytes.
TEST_F(InputFields, TheCharacterLimitCountsUtf16UnitsAndNeverSplitsACharacter) {
  struct Case {
    int limit;
    std::string typed;
    std::string expected;
  };
  const Case cases[] = {
      {0, kThai + kSmile, kThai + kSmile},          // no limit
      {6, kThai + "a", kThai},                       // Thai: one unit per letter or mark
      {4, kThai, kThai.substr(0, 12)},               // the first four code points
      {2, kSmile + kSmile, kSmile},                  // an emoji takes two units
      {3, "ab" + kSmile, "ab"},                      // the emoji does not fit whole: refused
      {3, "ab" + kSmile + "c", "abc"},               // a later character that fits is taken
      {7, kThai + kSmile, kThai},
      {8, kThai + kSmile, kThai + kSmile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    // Emptied before the new limit is set, so no text from the previous case is left for the limit
    // to cut.
    field->SetTextWithoutNotify("");
    field->SetCharacterLimit(c.limit);
    field->Type(c.typed);
    EXPECT_EQ(field->text(), c.expected);
    // Without a limit, 100 merely stands above the longest text in the table, which is 8 units.
    EXPECT_LE(Utf16Length(field->text()), c.limit > 0 ? static_cast<std::size_t>(c.limit) : 100u);
    EXPECT_TRUE(IsValidUtf8(field->text()));

    // Setting the text cuts it at the limit, never inside a surrogate pair.
    field->SetText(c.typed);
    // Setting and typing can differ: with limit 3, typing "ab", an emoji and "c" skips the emoji
    // and gives "abc", while setting it keeps the part before the cut, "ab".
    EXPECT_EQ(field->text(), c.limit > 0 ? Utf16Truncate(c.typed, static_cast<std::size_t>(c.limit)) : c.typed);
  }
}

TEST_F(InputFields, LoweringTheLimitCutsTheText) {
  field->SetText("ab" + kSmile);
  log.clear();
  // The text is 2 + 2 = 4 units long. A cut at 3 would fall inside the emoji, so the whole emoji
  // goes, with a single change event.
  field->SetCharacterLimit(3);
  EXPECT_EQ(field->text(), "ab");
  EXPECT_EQ(log, (test::Lines{"changed:ab"}));
  EXPECT_EQ(label->text(), "ab");
}

TEST_F(InputFields, TypingRaisesAChangePerCharacterAndEnterSubmits) {
  // Type returns how many characters were taken. The line break ends the edit and is not counted,
  // and what follows it is not typed. Submit comes before end.
  EXPECT_EQ(field->Type("hi\nignored"), 2);
  EXPECT_EQ(log, (test::Lines{"select:", "changed:h", "changed:hi", "submit:hi", "end:hi"}));
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->text(), "hi");
  EXPECT_EQ(label->text(), "hi");
  EXPECT_FALSE(hint->enabled()) << "the placeholder hides once there is text";

  log.clear();
  // The third backspace meets an empty text and raises no event.
  field->Type("\b\b\b");
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(log, (test::Lines{"changed:h", "changed:"}));
  EXPECT_TRUE(hint->enabled());

  // A multi-line field takes the line break as text.
  field->SetLineType(InputField::LineType::MultiLineNewline);
  field->Type("a\nb");
  EXPECT_EQ(field->text(), "a\nb");
  // Backspace removes a whole emoji.
  field->Type(kSmile + "\b");
  EXPECT_EQ(field->text(), "a\nb");
}

TEST_F(InputFields, TapElsewhereEndsTheEditAndTheFieldCanBeClickedToEdit) {
  events->ClickObject(field->gameObject());
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(events->currentSelectedGameObject(), field->gameObject());
  field->Type("x");
  log.clear();
  // The field covers x 100 to 400 and y 100 to 140, so this tap is outside it. It ends the edit
  // without a submit, and end comes before deselect.
  events->Click({900, 450});  // nothing there
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(log, (test::Lines{"end:x", "deselect:x"}));
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

TEST_F(InputFields, ContentTypesFilterWhatIsTypedAndSet) {
  struct Case {
    InputField::ContentType type;
    std::string typed;
    std::string expected;
  };
  const Case cases[] = {
      {InputField::ContentType::Standard, "a-1. b", "a-1. b"},
      {InputField::ContentType::IntegerNumber, "-12-3a4", "-1234"},
      {InputField::ContentType::DecimalNumber, "-1.2.5x", "-1.25"},
      {InputField::ContentType::Pin, "12a-34", "1234"},
      {InputField::ContentType::Alphanumeric, "ab c_1" + kThai, "abc1"},
      {InputField::ContentType::Name, " John  O'Neil" + kThai, "John O'Neil" + kThai},
      {InputField::ContentType::EmailAddress, "a..b@@c.d e", "a.b@c.de"},
  };
  // Each filter drops single characters and keeps the rest: "-12-3a4" loses the second minus and
  // the letter, "-1.2.5x" the second point and the letter. A name loses its leading space and one
  // of two spaces in a row. Typing and setting must agree.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    field->SetContentType(c.type);
    field->SetTextWithoutNotify("");
    field->Type(c.typed);
    EXPECT_EQ(field->text(), c.expected);
    field->SetText(c.typed);
    EXPECT_EQ(field->text(), c.expected);
  }
  field->SetContentType(InputField::ContentType::Password);
  field->SetText("pa" + kSmile);
  // The emoji counts as one character here, although it takes two units of a character limit.
  EXPECT_EQ(label->text(), "***") << "a password shows one mark per character";
}

TEST_F(InputFields, ACustomValidatorAndReadOnlyOrInactiveFields) {
  // Gets one whole code point at a time and returns the one to insert, or 0 to refuse it. 'b'
  // becomes 'B', since 98 - 97 + 65 = 66, and '!' is dropped.
  field->onValidateInput = [](const std::string&, char32_t c) -> char32_t {
    if (c >= U'a' && c <= U'z') return c - U'a' + U'A';
    return c == U'!' ? 0 : c;
  };
  field->Type("ab!c");
  EXPECT_EQ(field->text(), "ABC");

  // Three states refuse typing: read-only, not interactable and inactive. Each is undone before
  // the next is set, so every 0 has a single cause.
  field->SetReadOnly(true);
  EXPECT_EQ(field->Type("d"), 0);
  field->SetReadOnly(false);
  field->SetInteractable(false);
  EXPECT_EQ(field->Type("d"), 0);
  field->SetInteractable(true);
  field->gameObject()->SetActive(false);
  EXPECT_EQ(field->Type("d"), 0);
  EXPECT_EQ(field->text(), "ABC");
}

TEST_F(InputFields, SingleLineTextLosesItsLineBreaks) {
  // The tab is removed along with the line break, and the words are joined without a space.
  field->SetText("one\ntwo\tthree");
  EXPECT_EQ(field->text(), "onetwothree");
  log.clear();
  field->SetText("onetwothree");
  EXPECT_TRUE(log.empty()) << "no change, no event";
}

}  // namespace
}  // namespace lv::engine::ui
