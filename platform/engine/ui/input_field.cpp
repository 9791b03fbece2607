/*
 * Keeps the edited text as UTF-8 and decides which characters may enter it. Whole values come
 * through Assign and Filter, typed ones through Type; both apply the content type, then
 * onValidateInput, then the limit, and refresh the label before raising onValueChanged. The focus
 * flag gates Submit and DeactivateInputField, so an edit ends once. Listeners may destroy the
 * field, so methods that go on after an event hold a Ref to it and test that first.
 */
#include "engine/ui/input_field.hpp"

#include <utility>

#include "base/text.hpp"
#include "engine/ui/text.hpp"

namespace lv::engine::ui {

namespace {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
// Letters for names: ASCII letters and every character beyond ASCII that is not a space or a
// control character (Thai and other scripts).
bool IsNameLetter(char32_t c) { return IsAsciiLetter(c) || (c >= 0x80 && !IsWhiteSpace(c) && c != 0xFFFD); }

// Characters vary in byte length, so the text is decoded from the front. Empty text gives 0.
char32_t LastCharacter(const std::string& text) {
  char32_t last = 0;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char ch = DecodeUtf8(text, i);
    last = ch.codePoint;
    i += ch.length;
  }
  return last;
}

// Code points above U+FFFF take a surrogate pair in UTF-16.
std::size_t Utf16Units(char32_t c) { return c > 0xFFFF ? 2 : 1; }

// Removes the last character (a whole code point).
void RemoveLastCharacter(std::string& text) {
  // Ends as the first byte of the last character, so the erase never leaves part of a sequence
  // behind.
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size();) {
    start = i;
    i += DecodeUtf8(text, i).length;
  }
  if (!text.empty()) text.erase(start);
}

}  // namespace

// Judges a character only as an addition at the end of the text, so callers must pass what has
// been accepted so far. For DecimalNumber, "1.5" refuses a second point, and a minus is accepted
// only while the text is empty.
bool InputField::IsAllowed(ContentType type, const std::string& text, char32_t c) {
  if (c == 0) return false;
  switch (type) {
    case ContentType::Standard:
    case ContentType::Autocorrected:
    case ContentType::Password:
    case ContentType::Custom:
      return true;
    case ContentType::IntegerNumber:
      return IsDigit(c) || (c == U'-' && text.empty());
    case ContentType::DecimalNumber:
      if (IsDigit(c)) return true;
      if (c == U'-') return text.empty();
      if (c == U'.') return text.find('.') == std::string::npos;
      return false;
    case ContentType::Pin:
      return IsDigit(c);
    case ContentType::Alphanumeric:
      return IsDigit(c) || IsAsciiLetter(c);
    case ContentType::Name: {
      if (IsNameLetter(c)) return true;
      const char32_t last = LastCharacter(text);
      // A space can't come first or follow a space or an apostrophe; the next rule also allows
      // just one apostrophe in the whole name.
      if (c == U' ') return !text.empty() && last != U' ' && last != U'\'';
      if (c == U'\'') return !text.empty() && last != U' ' && last != U'\'' && text.find('\'') == std::string::npos;
      return false;
    }
    case ContentType::EmailAddress: {
      if (IsDigit(c) || IsAsciiLetter(c)) return true;
      if (c == U'@') return !text.empty() && text.find('@') == std::string::npos;
      if (c == U'.') return !text.empty() && LastCharacter(text) != U'.';
      static constexpr char32_t kSymbols[] = U"!#$%&'*+-/=?^_`{|}~";
      for (char32_t s : kSymbols) {
        // The array includes the literal's terminating zero, which must not count as a symbol.
        if (s != 0 && s == c) return true;
      }
      return false;
    }
  }
  return false;
}

bool InputField::Fits(const std::string& text, char32_t character) const {
  if (characterLimit_ <= 0) return true;
  // With a limit of 5 and 4 units used, a Thai letter fits (5) but an emoji beyond U+FFFF doesn't
  // (6).
  return Utf16Length(text) + Utf16Units(character) <= static_cast<std::size_t>(characterLimit_);
}

// Rebuilds the value from nothing, checking each character against the output so far and not
// against the current text. As an IntegerNumber, "12-3" becomes "123", because the minus is no
// longer first.
std::string InputField::Filter(std::string_view value) const {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size();) {
    const Utf8Char ch = DecodeUtf8(value, i);
    i += ch.length;
    char32_t c = ch.codePoint;
    if (!multiLine() && (c == U'\n' || c == U'\r' || c == U'\t')) continue;
    if ((c == U'\n' || c == U'\r') && contentType_ != ContentType::Standard && contentType_ != ContentType::Autocorrected &&
        contentType_ != ContentType::Custom) {
      continue;
    }
    // Line breaks that got this far skip the content check; the ones to drop were removed above.
    if (c != U'\n' && c != U'\r' && !IsAllowed(contentType_, out, c)) continue;
    if (onValidateInput) {
      // The replacement isn't checked against the content type again, only against the limit.
      c = onValidateInput(out, c);
      if (c == 0) continue;
    }
    // Stops at the first character that doesn't fit, so the result is never filled up with later,
    // shorter ones.
    if (!Fits(out, c)) break;
    AppendUtf8(out, c);
  }
  return out;
}

void InputField::Assign(std::string_view value, bool sendCallback) {
  std::string filtered = Filter(value);
  // Compares after filtering, so a value that differs only in refused characters raises no event.
  if (filtered == text_) return;
  text_ = std::move(filtered);
  UpdateLabel();
  if (sendCallback) onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int value) {
  // A negative limit becomes 0, which means no limit.
  characterLimit_ = value < 0 ? 0 : value;
  if (characterLimit_ > 0 && Utf16Length(text_) > static_cast<std::size_t>(characterLimit_)) {
    text_ = Utf16Truncate(text_, static_cast<std::size_t>(characterLimit_));
    UpdateLabel();
    onValueChanged.Invoke(text_);
  }
}

void InputField::SetContentType(ContentType value) {
  contentType_ = value;
  // Password and Pin are masked, so the label can change although the text itself is left as it
  // is.
  UpdateLabel();
}

void InputField::SetTextComponent(Text* text) {
  textComponent_ = text;
  UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* graphic) {
  placeholder_ = graphic;
  UpdateLabel();
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent()) {
    if (contentType_ == ContentType::Password || contentType_ == ContentType::Pin) {
      // One asterisk per code point; counting bytes would show three for a single Thai letter.
      label->SetText(std::string(CodePointCount(text_), '*'));
    } else {
      label->SetText(text_);
    }
  }
  if (Graphic* p = placeholder()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsActive() || !IsInteractable()) return;
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that calls this again doesn't raise onEndEdit twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::Select() {
  if (!IsActive() || !IsInteractable()) return;
  Selectable::Select();
  // OnSelect also activates the field, so this acts only if editing hasn't begun yet.
  if (!focused_) ActivateInputField();
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  Ref<InputField> self(this);
  // Listeners run before editing starts, so they still see the field unfocused unless it already
  // was focused.
  onSelect.Invoke(text_);
  if (self) ActivateInputField();
}

void InputField::OnDeselect() {
  Ref<InputField> self(this);
  // onEndEdit comes before onDeselect, and its listener may destroy the field.
  DeactivateInputField();
  if (!self) return;
  Selectable::OnDeselect();
  onDeselect.Invoke(text_);
}

void InputField::OnPointerDown(PointerEventData& eventData) { Selectable::OnPointerDown(eventData); }

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  if (!focused_) ActivateInputField();
}

// Works on the live text, so every accepted character raises its own event. On an empty Standard
// field, "ab\bc" leaves "ac" and returns 3: a backspace isn't subtracted from the count.
int InputField::Type(std::string_view text) {
  if (!IsActive() || !IsInteractable() || readOnly_) return 0;
  Ref<InputField> self(this);
  if (!focused_) Select();
  // Selecting runs listeners, which may have destroyed the field or ended the edit.
  if (!self || !focused_) return 0;
  int entered = 0;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char ch = DecodeUtf8(text, i);
    i += ch.length;
    char32_t c = ch.codePoint;
    // Dropped so that "\r\n" acts as one line break.
    if (c == U'\r') continue;
    if (c == U'\b') {
      if (text_.empty()) continue;
      RemoveLastCharacter(text_);
      UpdateLabel();
      onValueChanged.Invoke(text_);
      if (!self) return entered;
      continue;
    }
    // MultiLineSubmit also submits here; only MultiLineNewline inserts the break.
    if (c == U'\n' && lineType_ != LineType::MultiLineNewline) {
      Submit();
      break;
    }
    if (c == U'\t' && !multiLine()) continue;
    if (c != U'\n' && !IsAllowed(contentType_, text_, c)) continue;
    if (onValidateInput) {
      c = onValidateInput(text_, c);
      if (c == 0) continue;
    }
    // Unlike Filter, goes on to the next character, so a shorter one may still fit.
    if (!Fits(text_, c)) continue;
    AppendUtf8(text_, c);
    ++entered;
    UpdateLabel();
    onValueChanged.Invoke(text_);
    // A listener that ends the edit also stops the rest of the input.
    if (!self || !focused_) return entered;
  }
  return entered;
}

void InputField::Submit() {
  if (!focused_) return;
  Ref<InputField> self(this);
  onSubmit.Invoke(text_);
  // If an onSubmit listener has already ended the edit, this does nothing.
  if (self) DeactivateInputField();
}

void InputField::OnEnable() {
  // A field never comes back from being disabled still in editing.
  focused_ = false;
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  // Editing ends without onEndEdit: the field is going away, not being confirmed.
  focused_ = false;
  Selectable::OnDisable();
}

void InputField::RemapReferences(const ReferenceRemap& remap) {
  Selectable::RemapReferences(remap);
  // Both widget references go through the remap; the remaining settings are plain values and need
  // none.
  textComponent_ = remap(textComponent_);
  placeholder_ = remap(placeholder_);
}

}  // namespace lv::engine::ui
