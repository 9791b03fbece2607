#pragma once
// The party games' small building blocks, also used by other screens: a null-safe text holder,
// controls paired with their label (button, drop-down, text input, text) and SwitchButton, an
// on/off control of two buttons whose look other switches may mirror.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace lv::engine::ui {
class Button;
class Dropdown;
class InputField;
class Text;
}  // namespace lv::engine::ui

namespace Lumaville {

class TMPTextUtils {
 public:
  TMPTextUtils() = delete;
  // The display's text; "" without a display.
  static std::string GetTMPText(const lv::engine::ui::Text* display);
  // Sets the text when the display exists.
  static void SetTMPText(lv::engine::ui::Text* display, const std::string& value);
};

// A text display that may be missing: reads give "" and writes do nothing then.
struct TMPTextElement {
  lv::engine::Ref<lv::engine::ui::Text> tmpText;

  std::string text() const { return TMPTextUtils::GetTMPText(tmpText.Get()); }
  void SetText(const std::string& value) { TMPTextUtils::SetTMPText(tmpText.Get(), value); }
  bool isValide() const { return tmpText.Get() != nullptr; }
};

class ButtonWidthLabel : public lv::engine::Cloneable<ButtonWidthLabel> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> button;
  TMPTextElement labelElement;

  // The button's click event (the button must be set).
  lv::engine::ui::UiEvent<>& onClick();
  bool Interactable() const;
  void SetInteractable(bool value);
  // Every click listener removed, then the action added: exactly one listener after it.
  void AddCleanListener(std::function<void()> action);
  void RemoveAllListeners();
  // Activates or deactivates the button's object.
  void Active(bool active);
};

class DropDownWidthLabel : public lv::engine::Cloneable<DropDownWidthLabel> {
 public:
  lv::engine::Ref<lv::engine::ui::Dropdown> dropdown;
  TMPTextElement labelElement;
};

class InputFieldWidthLabel : public lv::engine::Cloneable<InputFieldWidthLabel> {
 public:
  lv::engine::Ref<lv::engine::ui::InputField> input;
  TMPTextElement labelElement;
  TMPTextElement textLength;

  // "<length>/<limit>" of the input's text when both the counter's display and the input exist.
  void UpdateTextLengthGUI();
};

class TextWidthLabel : public lv::engine::Cloneable<TextWidthLabel> {
 public:
  TMPTextElement labelElement;
  TMPTextElement textElement;
};

// An on/off control: pressing enableButton runs onEnable and shows disableButton, pressing
// disableButton runs onDisable and shows enableButton. The members of synceMember mirror the look
// only: they run no action of their own and pass nothing on.
class SwitchButton : public lv::engine::Cloneable<SwitchButton> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> enableButton;
  lv::engine::Ref<lv::engine::ui::Button> disableButton;
  std::function<void()> onEnable;
  std::function<void()> onDisable;
  std::vector<lv::engine::Ref<SwitchButton>> synceMember;

  void Enable();
  void Disable();
  // Shows enableButton (hides disableButton); with useSynceMember the members do the same.
  void EnableButton(bool useSynceMember);
  // Shows disableButton (hides enableButton); with useSynceMember the members do the same.
  void DisableButton(bool useSynceMember);
  // This switch itself is never added; another may be added twice.
  void AddSyncMember(SwitchButton* member);
  // Removes its first occurrence.
  void RemoveSyncMember(SwitchButton* member);
  void Active(bool active);

 protected:
  // The two buttons' clicks added (their other listeners stay).
  void Start() override;
};

}  // namespace Lumaville
