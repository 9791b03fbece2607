/*
 * Locks and unlocks the HUD's feature buttons, together with the side button's groups. Initialize
 * indexes the buttons by the node they lead to, and LockForOnsen and the two lookups depend on
 * that index, so it has to run first. Locked buttons are remembered in one list, which
 * UnlockAllLockedButton empties whichever method filled it.
 */
#include "app/hud/handle_navigator_button.hpp"

#include "app/hud/side_button_ui.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

void HandleNavigatorButton::Initialize() {
  if (sideButton != nullptr) sideButton->Initialize();
  // Cleared first, so that initializing again does not list a button twice.
  buttonMap_.clear();
  for (const auto& button : featureButtons) {
    if (!button) continue;
    button->Init();
    buttonMap_[button->node].push_back(button);
  }
}

void HandleNavigatorButton::HandleOnChangeMatch(bool isOnsenMode) {
  if (isOnsenMode) {
    LockForOnsen();
  } else {
    UnlockAllLockedButton();
  }
}

void HandleNavigatorButton::LockForOnsen() {
  for (Node node : lockOnOnsen) {
    auto it = buttonMap_.find(node);
    // A node in the lock list may have no button in this HUD.
    if (it == buttonMap_.end()) continue;
    for (const auto& button : it->second) LockButton(button.Get());
  }
  if (sideButton != nullptr) sideButton->SetInteractableButtonGroups(false);
}

void HandleNavigatorButton::LockAllButton() {
  if (sideButton != nullptr) sideButton->SetInteractableButtonGroups(false);
  for (const auto& button : featureButtons) LockButton(button.Get());
}

void HandleNavigatorButton::UnlockAllLockedButton() {
  if (sideButton != nullptr) sideButton->SetInteractableButtonGroups(true);
  // Only buttons locked through this class are released. One locked twice is listed and released
  // twice.
  for (const auto& button : lockedButtons_) {
    if (button) button->UnlockButton();
  }
  lockedButtons_.clear();
}

void HandleNavigatorButton::LockButton(GoToNavigationNodeButton* button) {
  if (button == nullptr) return;
  button->LockButton();
  lockedButtons_.emplace_back(button);
}

lv::engine::GameObject* HandleNavigatorButton::GetFirstButtonObjectByNode(Node node) const {
  auto it = buttonMap_.find(node);
  if (it == buttonMap_.end() || it->second.empty() || !it->second.front()) return nullptr;
  return it->second.front()->gameObject();
}

// True means the node was indexed. The result can still be empty when its buttons are gone.
bool HandleNavigatorButton::TryGetNavigatorbuttons(Node node, std::vector<GoToNavigationNodeButton*>& buttons) const {
  buttons.clear();
  auto it = buttonMap_.find(node);
  if (it == buttonMap_.end()) return false;
  for (const auto& button : it->second) {
    if (button) buttons.push_back(button.Get());
  }
  return true;
}

}  // namespace Lumaville
