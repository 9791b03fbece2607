/*
 * Implements small UI wrappers that tolerate missing widgets, and a two-button switch. Apart from
 * onClick, which needs its button set, the wrappers test their references and do nothing, or
 * report false or empty text, when one is missing. In SwitchButton a click runs the action and
 * then changes the look, which is also copied to the synced switches.
 */
#include "games/party/labelled_widgets.hpp"

#include <algorithm>
#include <stdexcept>

#include "base/text.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
// The drop-down needs its item's widgets complete.
#include "engine/ui/dropdown.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"

namespace Lumaville {

namespace ui = lv::engine::ui;

std::string TMPTextUtils::GetTMPText(const ui::Text* display) { return display ? display->text() : std::string(); }

void TMPTextUtils::SetTMPText(ui::Text* display, const std::string& value) {
  if (display != nullptr) display->SetText(value);
}

// ---- ButtonWidthLabel

ui::UiEvent<>& ButtonWidthLabel::onClick() { return button->onClick; }

bool ButtonWidthLabel::Interactable() const {
  const ui::Button* b = button.Get();
  return b != nullptr && b->interactable();
}

void ButtonWidthLabel::SetInteractable(bool value) {
  if (ui::Button* b = button.Get()) b->SetInteractable(value);
}

void ButtonWidthLabel::AddCleanListener(std::function<void()> action) {
  ui::Button* b = button.Get();
  // Without a button the action is discarded, not kept for later.
  if (b == nullptr) return;
  b->onClick.RemoveAllListeners();
  b->onClick.AddListener(std::move(action));
}

void ButtonWidthLabel::RemoveAllListeners() {
  if (ui::Button* b = button.Get()) b->onClick.RemoveAllListeners();
}

void ButtonWidthLabel::Active(bool active) {
  if (ui::Button* b = button.Get()) b->gameObject()->SetActive(active);
}

// ---- InputFieldWidthLabel

void InputFieldWidthLabel::UpdateTextLengthGUI() {
  const ui::InputField* field = input.Get();
  if (!textLength.isValide() || field == nullptr) return;
  // The length counts UTF-16 units, so a character outside the basic plane counts as two: "Hi"
  // plus one emoji such as a smiley, with a limit of 20, gives "4/20".
  textLength.SetText(std::to_string(lv::Utf16Length(field->text())) + "/" + std::to_string(field->characterLimit()));
}

// ---- SwitchButton

void SwitchButton::Start() {
  // The listeners hold a reference they can test rather than a plain this, so a click after the
  // switch is gone does nothing.
  lv::engine::Ref<SwitchButton> self(this);
  if (ui::Button* b = enableButton.Get()) {
    b->onClick.AddListener([self] {
      if (self) self->Enable();
    });
  }
  if (ui::Button* b = disableButton.Get()) {
    b->onClick.AddListener([self] {
      if (self) self->Disable();
    });
  }
}

void SwitchButton::Enable() {
  // The action runs before the look changes, so it still sees enableButton showing. DisableButton
  // then brings up the button for switching off.
  if (onEnable) onEnable();
  DisableButton(true);
}

void SwitchButton::Disable() {
  if (onDisable) onDisable();
  EnableButton(true);
}

void SwitchButton::EnableButton(bool useSynceMember) {
  if (ui::Button* b = enableButton.Get()) b->gameObject()->SetActive(true);
  if (ui::Button* b = disableButton.Get()) b->gameObject()->SetActive(false);
  if (!useSynceMember) return;
  // A copy: a member's look never changes the list.
  const std::vector<lv::engine::Ref<SwitchButton>> members = synceMember;
  for (const auto& member : members) {
    // Passing false stops the change after one level. Two switches that list each other would
    // otherwise call back and forth without end.
    if (SwitchButton* m = member.Get()) m->EnableButton(false);
  }
}

void SwitchButton::DisableButton(bool useSynceMember) {
  if (ui::Button* b = disableButton.Get()) b->gameObject()->SetActive(true);
  if (ui::Button* b = enableButton.Get()) b->gameObject()->SetActive(false);
  if (!useSynceMember) return;
  const std::vector<lv::engine::Ref<SwitchButton>> members = synceMember;
  for (const auto& member : members) {
    if (SwitchButton* m = member.Get()) m->DisableButton(false);
  }
}

void SwitchButton::AddSyncMember(SwitchButton* member) {
  // Duplicates are not filtered; a switch added twice is updated twice and needs two removals.
  if (member == nullptr || member == this) return;
  synceMember.emplace_back(member);
}

void SwitchButton::RemoveSyncMember(SwitchButton* member) {
  const auto it = std::find_if(synceMember.begin(), synceMember.end(),
                               [member](const lv::engine::Ref<SwitchButton>& kept) { return kept.Get() == member; });
  if (it != synceMember.end()) synceMember.erase(it);
}

void SwitchButton::Active(bool active) { gameObject()->SetActive(active); }

}  // namespace Lumaville
