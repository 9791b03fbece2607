/*
 * Gathers buttons from two panels and a given list, locks them in one pass and remembers the
 * locked ones, so that unlocking touches those buttons alone.
 */
#include "dialog/guide_buttons.hpp"

#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"

namespace Lumaville {

void GuideButtons::SetLocked(lv::engine::ui::Button& button, bool locked) {
  button.SetInteractable(!locked);
  lv::engine::ui::ColorBlock colors = button.colors();
  colors.colorMultiplier = locked ? LockedColorMultiplier : 1;
  // The block is a local copy, so the new multiplier reaches the button only through this call.
  button.SetColors(colors);
}

void GuideButtons::Initialize() {
  guideButtons.clear();
  if (lv::engine::GameObject* panel = interactionPanel.Get()) {
    lv::engine::Transform* parent = panel->transform();
    for (int i = 0; i < parent->childCount(); ++i) {
      if (auto* button = parent->GetChild(i)->gameObject()->GetComponent<lv::engine::ui::Button>()) {
        guideButtons.emplace_back(button);
      }
    }
  }
  if (lv::engine::GameObject* quest = questFloatPanel.Get()) {
    for (lv::engine::ui::Button* button : quest->GetComponentsInChildren<lv::engine::ui::Button>(true)) {
      guideButtons.emplace_back(button);
    }
  }
  for (const auto& button : uiButtons) {
    if (button) guideButtons.push_back(button);
  }
  // A button found by two of the sources is locked and listed twice; unlocking it twice ends in
  // the same state.
  for (const auto& button : guideButtons) LockGuideButtons(button.Get());
}

void GuideButtons::LockGuideButtons(lv::engine::ui::Button* button) {
  if (button == nullptr) return;
  SetLocked(*button, true);
  lockedButtons.emplace_back(button);
}

void GuideButtons::UnLockGuideButtons() {
  for (const auto& button : lockedButtons) {
    // References are tested again, as a button may be destroyed while it is locked.
    if (button) SetLocked(*button, false);
  }
  lockedButtons.clear();
}

}  // namespace Lumaville
