// The name field of character creation: what it keeps as the player types, and which names it
// takes, each refusal with its message popup (the word refusals also emptying the field).
#include <string>

#include <gtest/gtest.h>

#include "avatar/creation/character_name_input.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/input_field.hpp"
#include "support/engine_fixture.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::CreateCharacter {
namespace {

TEST(CharacterNameFilter, KeepsOnlyTheFirstRunOfAllowedCharacters) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {
      {"Mali2026", "Mali2026"},
      {"Mali 2026", "Mali"},          // a space ends the run
      {"  Mali", "Mali"},             // what comes before the run is dropped
      {"!@#$%", ""},                  // nothing allowed at all
      {"", ""},
      {"\xE0\xB8\xA1\xE0\xB8\xB0\xE0\xB8\xA5\xE0\xB8\xB4", "\xE0\xB8\xA1\xE0\xB8\xB0\xE0\xB8\xA5\xE0\xB8\xB4"},  // Thai
      {"Mali\xE0\xB8\xA1\xE0\xB8\xB0-x", "Mali\xE0\xB8\xA1\xE0\xB8\xB0"},  // Latin and Thai in one run
      {"\xE0\xB9\x9B!", "\xE0\xB9\x9B"},  // U+0E5B, the last of the Thai block
      {"\xE0\xB9\x9C", ""},               // U+0E5C lies past it
      {"\xC3\xA9t\xC3\xA9", "t"},         // accented letters are not English letters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharacterNameInput::FilterName(c.typed), c.kept) << c.typed;
  }
}

class CharacterNameInputTest : public lv::test::EngineFixture {
 protected:
  CharacterNameInputTest() {
    NavigatorState::ResetForTests();
    field = lv::engine::GameObject::Create("Name")->AddComponent<lv::engine::ui::InputField>();
    input.nameInputText = field;
    input.Init();
  }
  ~CharacterNameInputTest() override { NavigatorState::ResetForTests(); }

  std::string ShownMessage() {
    AlertPopupState& popup = NavigatorState::AlertPopup();
    if (!popup.IsShowing()) return {};
    std::string message = popup.alertPopupData().message;
    popup.PressClose();
    return message;
  }

  lv::engine::ui::InputField* field = nullptr;
  CharacterNameInput input;
};

TEST_F(CharacterNameInputTest, TypingKeepsTheFirstAllowedRunInTheField) {
  field->SetText("Mali 2026");
  EXPECT_EQ(field->text(), "Mali");
  field->SetText("%%%");
  EXPECT_EQ(field->text(), "");
}

TEST_F(CharacterNameInputTest, TheFieldTakesNoMoreCharactersThanTheWorldsNameBound) {
  EXPECT_EQ(field->characterLimit(), 16);
  field->SetText(std::string(60, 'a'));
  EXPECT_EQ(field->text(), std::string(16, 'a'));
  // Thai counts as the world counts it, a character a unit: sixteen of them, 48 bytes.
  std::string thai;
  for (int i = 0; i < 20; ++i) thai += "\xE0\xB8\xA1";
  field->SetText(thai);
  EXPECT_EQ(field->text(), thai.substr(0, 16 * 3));
  std::string name;
  EXPECT_TRUE(input.TryGetNameText(name));
  EXPECT_EQ(name.size(), 48u) << "with \"system_\" the player's system chat room stays within 64 bytes";
}

TEST_F(CharacterNameInputTest, TakesOnlyANameLongerThanThreeCharactersWithoutBadWords) {
  struct Case {
    const char* typed;
    bool taken;
    std::string_view popupKey;
    bool emptied;
  };
  const Case cases[] = {
      {"", false, CharacterNameInput::kEmptyKey, false},
      {"abc", false, CharacterNameInput::kShortKey, false},
      {"\xE0\xB8\xA1\xE0\xB8\xB0\xE0\xB8\xA5", false, CharacterNameInput::kShortKey, false},  // three Thai characters
      {"abcd", true, "", false},
      {"\xE0\xB8\xA1\xE0\xB8\xB0\xE0\xB8\xA5\xE0\xB8\xB4", true, "", false},
      {"Mali2026Mali2026", true, "", false},  // the longest the field holds (a longer text is cut, below)
      {"shitty99", false, CharacterNameInput::kBadKey, true},
      {"admin123", false, CharacterNameInput::kProhibitedKey, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    field->SetText(c.typed);
    std::string name;
    EXPECT_EQ(input.TryGetNameText(name), c.taken);
    EXPECT_EQ(ShownMessage(), c.popupKey.empty() ? std::string() : LocalizationSystem::GetText(c.popupKey));
    if (c.taken) {
      EXPECT_EQ(name, c.typed);
    }
    EXPECT_EQ(field->text().empty(), c.emptied || std::string(c.typed).empty());
  }
}

}  // namespace
}  // namespace Lumaville::CreateCharacter
