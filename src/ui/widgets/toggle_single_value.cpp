/*
 * Keeps an index in step with a group of toggles. Init applies the starting choice and then
 * attaches the listeners; from there toggle events pass through OnValueChanged, which filters them
 * and calls the stored callback. The position in the toggle list is the value, so the list must be
 * filled before set-up and keep its order.
 */
#include "ui/widgets/toggle_single_value.hpp"

#include <cstddef>
#include <utility>

#include "engine/ui/toggle.hpp"

namespace Lumaville {

// Null covers both an index out of range and an entry whose toggle is gone.
lv::engine::ui::Toggle* ToggleSingleValue::At(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= toggles.size()) return nullptr;
  return toggles[static_cast<std::size_t>(index)].Get();
}

void ToggleSingleValue::SetValue(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= toggles.size()) return;
  if (lv::engine::ui::Toggle* toggle = At(index)) toggle->SetIsOn(true);
  currentValue = index;
}

void ToggleSingleValue::SetValue(bool value) {
  // The index is stored before the toggle moves, so a listener fired by SetIsOn finds its own
  // index already current and skips the callback.
  currentValue = value ? 0 : 1;
  if (lv::engine::ui::Toggle* toggle = At(currentValue)) toggle->SetIsOn(true);
}

void ToggleSingleValue::SetupToggles(std::function<void(int)> onValueChange) {
  onValueChage = std::move(onValueChange);
  // The listeners are added once; a second set-up only replaces the callback.
  if (listening_) return;
  listening_ = true;
  for (std::size_t i = 0; i < toggles.size(); ++i) {
    lv::engine::ui::Toggle* toggle = toggles[i].Get();
    if (toggle == nullptr) continue;
    const int index = static_cast<int>(i);
    toggle->onValueChanged.AddListener([this, index](bool isOn) { OnValueChanged(isOn, index); });
  }
}

void ToggleSingleValue::Init(int index, std::function<void(int)> cb) {
  SetValue(index);
  SetupToggles(std::move(cb));
}

void ToggleSingleValue::Init(bool value, std::function<void(int)> cb) {
  SetValue(value);
  SetupToggles(std::move(cb));
}

void ToggleSingleValue::Trigger(int index, bool isOn) {
  if (lv::engine::ui::Toggle* toggle = At(index)) toggle->SetIsOn(isOn);
}

void ToggleSingleValue::SetInteractable(int index, bool interactable) {
  if (lv::engine::ui::Toggle* toggle = At(index)) toggle->SetInteractable(interactable);
}

void ToggleSingleValue::OnValueChanged(bool isToggleOn, int index) {
  // Moving from 0 to 2 raises two events: "0 off" is dropped here, and "2 on" stores 2 and calls
  // the callback once.
  if (!isToggleOn || index == currentValue) return;
  currentValue = index;
  if (onValueChage) onValueChage(index);
}

}  // namespace Lumaville
