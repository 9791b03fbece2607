/*
 * Runs the typed-hint panel from opening to sending. Opening clears the sent flag, binds the
 * widgets and empties the field before the base panel opens, and each edit rewrites the counter
 * from the field's own text. Sending passes the text to onSendHint and then sets isHintSent.
 */
#include "games/board/spyfall/spyfall_hint_panel.hpp"

#include <string>

#include "base/text.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "games/board/spyfall/spyfall_panel_parts.hpp"
#include "localization/localization_system.hpp"
#include "protocol/board_game_codes.hpp"
#include "social/chat/profanity_checker.hpp"

namespace Lumaville {

namespace {

using spyfall_parts::PlaySfx;
using spyfall_parts::Write;

}  // namespace

std::string SpyfallHintPanel::CounterText(const std::string& typed) {
  // Counted in UTF-16 units, so a character outside the basic plane costs two: "hi" plus one such
  // emoji gives 40 - 4, shown as "36/40". Signed 64-bit arithmetic lets a longer text go below
  // zero instead of wrapping.
  const std::int64_t left = CharMax - static_cast<std::int64_t>(lv::Utf16Length(typed));
  return std::to_string(left) + "/" + std::to_string(CharMax);
}

void SpyfallHintPanel::Open() {
  PlaySfx(SfxEnum::openMenu);
  Write(titleTextLabel, LocalizationSystem::GetSpyfallLocalized("Describe_Keyword"));
  isHintSent = false;
  AddListener();
  ClearText();
  ExternalPanel::Open();
}

static_assert(SpyfallHintPanel::CharMax == static_cast<std::int32_t>(BoardGameProtocol::kHintLimit),
              "the hint field takes what the world relays");

void SpyfallHintPanel::AddListener() {
  if (ButtonSentHint) {
    ButtonSentHint->onClick.RemoveAllListeners();
    ButtonSentHint->onClick.AddListener([this] { SendHint(); });
  }
  if (inputField) {
    // The world relays a hint of at most CharMax characters.
    inputField->SetCharacterLimit(CharMax);
    inputField->onValueChanged.RemoveAllListeners();
    inputField->onValueChanged.AddListener([this](const std::string& word) { OnValueChange(word); });
  }
}

void SpyfallHintPanel::ClearText() {
  if (inputField) inputField->SetText("");
  Write(countText, CounterText(""));
}

void SpyfallHintPanel::SetRoleKeywordDisplay(const std::string& keyword) {
  Write(keywordText, keyword);
  Write(countText, CounterText(""));
}

void SpyfallHintPanel::OnValueChange(const std::string&) {
  Write(countText, CounterText(inputField ? inputField->text() : std::string()));
}

void SpyfallHintPanel::SendHint() {
  std::string text = inputField ? inputField->text() : std::string();
  // An empty field skips the checker but still reaches onSendHint, as an empty hint.
  if (!text.empty()) text = ProfanityChecker::Censoring(text);
  PlaySfx(SfxEnum::confirm);
  if (onSendHint) onSendHint(text);
  isHintSent = true;
}

}  // namespace Lumaville
