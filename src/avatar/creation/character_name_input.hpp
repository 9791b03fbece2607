#pragma once
// CharacterNameInput: the name field of character creation (also of renaming the player and of
// creating a club). As the player types, the field keeps only its first run of English letters,
// digits and Thai characters, at most MaximumTextLength of them (the world's bound of a name); a
// name is taken only when it is longer than MinimumTextLength and holds no profane or prohibited
// word, otherwise the player is told why with a message popup. Main thread only.
#include <string>
#include <string_view>

#include "engine/object.hpp"
#include "protocol/text_limits.hpp"

namespace lv::engine::ui {
class InputField;
}

namespace Lumaville::CreateCharacter {

class CharacterNameInput {
 public:
  // A name of this many characters (UTF-16 units) or fewer is too short.
  static constexpr std::size_t MinimumTextLength = 3;
  // The field takes at most this many characters (UTF-16 units): the world's bound of a name, so
  // that the player's system chat room ("system_" and the name) stays within the chat's room names.
  static constexpr std::size_t MaximumTextLength = TextLimits::kName;
  // The characters a name is made of: English letters, digits and the Thai block U+0E01..U+0E5B.
  static constexpr std::string_view kAllowedPattern = "[a-zA-Z0-9\u0E01-\u0E5B]+";
  static constexpr std::string_view kEmptyKey = "create_name_empty_popup";
  static constexpr std::string_view kShortKey = "create_name_short_popup";
  static constexpr std::string_view kBadKey = "create_name_bad_popup";
  static constexpr std::string_view kProhibitedKey = "create_name_prohibited_popup";

  // The field's first run of allowed characters of text; "" when it has none.
  static std::string FilterName(std::string_view text);

  // The field's character limit is MaximumTextLength; each change of its text runs OnInputValueChange.
  void Init();
  void OnInputValueChange(const std::string& nameText);
  void SetInteractable(bool interactable);
  void ClearText();
  // The field's text; true only when the length and the word checks pass (each refusal shows its
  // popup).
  bool TryGetNameText(std::string& nameText);
  bool CheckNameTextLength(const std::string& nameText);
  // A profane or prohibited name shows its popup and empties the field.
  bool CheckNameBadWord(const std::string& nameText);

  lv::engine::Ref<lv::engine::ui::InputField> nameInputText;
};

}  // namespace Lumaville::CreateCharacter
