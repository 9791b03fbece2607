#pragma once
// InputField: editable text. The character limit counts UTF-16 units (a Thai letter is one, most
// emoji two) and the text never holds half a character: a character that does not fit whole is
// refused. The content type filters what may be typed (digits for numbers and PINs, letters and
// digits for alphanumeric, ...). Events: onValueChanged on each change, onSubmit when Enter ends
// the edit of a single-line field, onEndEdit whenever editing ends, onSelect / onDeselect with the
// selection. Type(text) enters text as a player would, one character at a time.
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/selectable.hpp"

namespace lv::engine::ui {

class Text;

class InputField : public Cloneable<InputField, Selectable>, public IPointerClickHandler {
 public:
  enum class ContentType {
    Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress,
    Password, Pin, Custom
  };
  enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  UiEvent<const std::string&> onSubmit;
  UiEvent<const std::string&> onSelect;
  UiEvent<const std::string&> onDeselect;
  // Called for each typed character (after the content type's own check) with the text so far;
  // returns the character to insert, or 0 to refuse it.
  std::function<char32_t(const std::string& text, char32_t character)> onValidateInput;

  const std::string& text() const { return text_; }
  // Filtered by the content type (and line breaks removed for a single line), cut to the limit;
  // raises onValueChanged when the text changes.
  void SetText(std::string_view value) { Assign(value, true); }
  void SetTextWithoutNotify(std::string_view value) { Assign(value, false); }
  // 0 for no limit. Lowering it cuts the text (raising onValueChanged).
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int value);
  ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType value);
  LineType lineType() const { return lineType_; }
  void SetLineType(LineType value) { lineType_ = value; }
  bool multiLine() const { return lineType_ != LineType::SingleLine; }
  bool readOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  // The label that shows the text (asterisks for a password) and the placeholder shown while the
  // text is empty.
  Text* textComponent() const { return textComponent_.Get(); }
  void SetTextComponent(Text* text);
  Graphic* placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Graphic* graphic);

  bool isFocused() const { return focused_; }
  // Starts editing (when active and interactable) and selects the field.
  void ActivateInputField();
  // Ends editing: onEndEdit with the text.
  void DeactivateInputField();
  void Select() override;

  // Types the text character by character: activates the field first; each character the content
  // type, onValidateInput and the limit allow is appended and raises onValueChanged. A line break
  // in a single-line field presses Enter (Submit) and the rest is not typed. Returns the number of
  // characters entered. Nothing happens for a field that is inactive, not interactable or read
  // only.
  int Type(std::string_view text);
  // Enter: onSubmit with the text, then editing ends (onEndEdit).
  void Submit();

  void OnPointerClick(PointerEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;

  void RemapReferences(const ReferenceRemap& remap) override;

  // The content type's rule for one character typed at the end of `text`.
  static bool IsAllowed(ContentType type, const std::string& text, char32_t character);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Assign(std::string_view value, bool sendCallback);
  std::string Filter(std::string_view value) const;
  bool Fits(const std::string& text, char32_t character) const;
  void UpdateLabel();

  std::string text_;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  LineType lineType_ = LineType::SingleLine;
  bool readOnly_ = false;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  bool focused_ = false;
};

}  // namespace lv::engine::ui
