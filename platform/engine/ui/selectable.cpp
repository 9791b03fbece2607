/*
 * Shows a widget's state by fading its target graphic to a matching colour. The state itself is
 * not stored: setters and event handlers change a flag or a setting and then call
 * UpdateSelectionState, which works the state out afresh from the flags and the canvas groups
 * above. Code that changes one of these inputs must make that call too, or the graphic keeps its
 * old colour.
 */
#include "engine/ui/selectable.hpp"

#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"

namespace lv::engine::ui {

// The pressed and selected flags are left at false, so a copy of a widget that is held down does
// not start out pressed.
Selectable::Selectable(const Selectable& other)
    : UIBehaviour(other),
      interactable_(other.interactable_),
      targetGraphic_(other.targetGraphic_),
      transition_(other.transition_),
      colors_(other.colors_) {}

void Selectable::SetInteractable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  if (!value) {
    // Without this the widget would show as pressed again once turned back on. The selection is
    // cleared only if this object holds it, so another widget's stays.
    pointerDown_ = false;
    EventSystem* es = EventSystem::current();
    if (es && es->currentSelectedGameObject() == gameObject()) es->SetSelectedGameObject(nullptr);
  }
  UpdateSelectionState();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  targetGraphic_ = graphic;
  UpdateSelectionState();
}

// Null when the target is missing or is another kind of graphic.
Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic()); }

void Selectable::SetImage(Image* image) { SetTargetGraphic(image); }

void Selectable::SetTransition(Transition value) {
  transition_ = value;
  UpdateSelectionState();
}

void Selectable::SetColors(const ColorBlock& value) {
  colors_ = value;
  UpdateSelectionState();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::InteractableAt(transform()); }

Selectable::SelectionState Selectable::currentSelectionState() const {
  // The order is the priority: a selected widget shows Pressed while held and Selected again after
  // the release, and Disabled hides both.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  return SelectionState::Normal;
}

void Selectable::Select() {
  EventSystem* es = EventSystem::current();
  if (!es) {
    // With no event system to hold the selection, the widget marks itself as selected.
    OnSelect();
    return;
  }
  if (es->currentSelectedGameObject() == gameObject()) return;
  es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  if (IsInteractable()) {
    EventSystem* es = EventSystem::current();
    if (es) es->SetSelectedGameObject(gameObject());
  }
  // Set even when the widget is not interactable; currentSelectionState tests that first, so it
  // still shows Disabled.
  pointerDown_ = true;
  UpdateSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  pointerDown_ = false;
  UpdateSelectionState();
}

void Selectable::OnSelect() {
  hasSelection_ = true;
  UpdateSelectionState();
}

void Selectable::OnDeselect() {
  hasSelection_ = false;
  UpdateSelectionState();
}

void Selectable::OnEnable() {
  pointerDown_ = false;
  UpdateSelectionState();
}

// Clears the flags without a fade; OnEnable applies the state when the widget comes back.
void Selectable::OnDisable() {
  pointerDown_ = false;
  hasSelection_ = false;
}

void Selectable::UpdateSelectionState() {
  Graphic* g = targetGraphic();
  if (!g || transition_ != Transition::ColorTint) return;
  Color tint = colors_.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::Normal: tint = colors_.normalColor; break;
    case SelectionState::Highlighted: tint = colors_.highlightedColor; break;
    case SelectionState::Pressed: tint = colors_.pressedColor; break;
    case SelectionState::Selected: tint = colors_.selectedColor; break;
    case SelectionState::Disabled: tint = colors_.disabledColor; break;
  }
  g->CrossFadeColor(tint * colors_.colorMultiplier, colors_.fadeDuration, true, true);
}

void Selectable::RemapReferences(const ReferenceRemap& remap) { targetGraphic_ = remap(targetGraphic_); }

}  // namespace lv::engine::ui
