/*
 * Filters the name field while the player types and checks the result when it is asked for. Init
 * must run first, since it sets the limit and the listener that passes each change through
 * FilterName; TryGetNameText then runs the length and word checks on what the field holds.
 */
#include "avatar/creation/character_name_input.hpp"
#include "ui_state/navigator_state.hpp"

#include "base/regex.hpp"
#include "base/text.hpp"
#include "engine/ui/input_field.hpp"
#include "social/chat/profanity_checker.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville::CreateCharacter {

namespace {

void ShowNameMessage(std::string_view key) { NavigatorState::ShowMessagePopup(LocalizationSystem::GetText(key)); }

// Built on the first call and reused, so a keystroke does not compile the pattern again.
const lv::Regex& AllowedRun() {
  static const lv::Regex regex{std::string(CharacterNameInput::kAllowedPattern)};
  return regex;
}

}  // namespace

// Text after the first gap is dropped, not joined: "ab cd" gives "ab", and " ab" gives "ab".
std::string CharacterNameInput::FilterName(std::string_view text) {
  const lv::RegexMatch match = AllowedRun().Match(text);
  return match.success ? match.value : std::string();
}

void CharacterNameInput::Init() {
  lv::engine::ui::InputField* field = nameInputText.Get();
  if (field == nullptr) return;
  field->SetCharacterLimit(static_cast<int>(MaximumTextLength));
  // The listener captures this, so the object must stay alive and in place for as long as the
  // field can call it.
  field->onValueChanged.AddListener([this](const std::string& text) { OnInputValueChange(text); });
}

void CharacterNameInput::OnInputValueChange(const std::string& nameText) {
  lv::engine::ui::InputField* field = nameInputText.Get();
  if (field == nullptr) return;
  const std::string kept = FilterName(nameText);
  // Without notifying: the kept run is already filtered.
  if (kept != field->text()) field->SetTextWithoutNotify(kept);
}

void CharacterNameInput::SetInteractable(bool interactable) {
  if (lv::engine::ui::InputField* field = nameInputText.Get()) field->SetInteractable(interactable);
}

void CharacterNameInput::ClearText() {
  if (lv::engine::ui::InputField* field = nameInputText.Get()) field->SetTextWithoutNotify("");
}

// The length check comes first and stops the word check, so a refusal shows one popup. nameText is
// filled even on false, and a missing field reads as an empty name.
bool CharacterNameInput::TryGetNameText(std::string& nameText) {
  const lv::engine::ui::InputField* field = nameInputText.Get();
  nameText = field != nullptr ? field->text() : std::string();
  return CheckNameTextLength(nameText) && CheckNameBadWord(nameText);
}

bool CharacterNameInput::CheckNameTextLength(const std::string& nameText) {
  if (nameText.empty()) {
    ShowNameMessage(kEmptyKey);
    return false;
  }
  // The bound itself is refused: "Bob" has 3 units and fails, "Anna" has 4 and passes.
  if (lv::Utf16Length(nameText) <= MinimumTextLength) {
    ShowNameMessage(kShortKey);
    return false;
  }
  return true;
}

bool CharacterNameInput::CheckNameBadWord(const std::string& nameText) {
  std::string_view refusal;
  // Profanity is tested first, so a name that fails both tests shows only the profanity message.
  if (ProfanityChecker::ContainsProfanity(nameText)) {
    refusal = kBadKey;
  } else if (ProfanityChecker::ContainsProhibitedWords(nameText)) {
    refusal = kProhibitedKey;
  }
  if (refusal.empty()) return true;
  ShowNameMessage(refusal);
  ClearText();
  return false;
}

}  // namespace Lumaville::CreateCharacter
