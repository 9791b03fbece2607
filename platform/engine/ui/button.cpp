/*
 * Puts pointer clicks and direct calls through one check, so an inactive or non-interactable
 * button stays silent.
 */
#include "engine/ui/button.hpp"

namespace lv::engine::ui {

bool Button::Click() {
  if (!IsActive() || !IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  Click();
}

}  // namespace lv::engine::ui
