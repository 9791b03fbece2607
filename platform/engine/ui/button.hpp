#pragma once
// Button: raises onClick when clicked while it is active and interactable.
#include "engine/ui/selectable.hpp"

namespace lv::engine::ui {

class Button : public Cloneable<Button, Selectable>, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  // Raises onClick when the button is enabled, on an active object and interactable (canvas
  // groups included). True when it did. Tests call it directly; a left click calls it too.
  bool Click();

  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace lv::engine::ui
