#include "app/hud/handle_navigator_button.hpp"

#include "app/hud/side_button_ui.hpp"
#include "app/settings/setting_page_widgets.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

void GoToNavigationNodeButton::Init() {
  lv::engine::ui::Button* b = button.Get();
  if (b == nullptr) return;
  if (!initialized_) {
    initialInteractable_ = b->interactable();
    initialized_ = true;
  }
  b->onClick.RemoveAllListeners();
  const Node target = node;
  b->onClick.AddListener([target] {
    if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->GoTo(target);
  });
}

void GoToNavigationNodeButton::LockButton() {
  if (lv::engine::ui::Button* b = button.Get()) b->SetInteractable(false);
}

void GoToNavigationNodeButton::UnlockButton() {
  if (lv::engine::ui::Button* b = button.Get()) b->SetInteractable(initialInteractable_);
}

bool GoToNavigationNodeButton::IsInteractable() const {
  const lv::engine::ui::Button* b = button.Get();
  return b != nullptr && b->interactable();
}

GoToNavigationNodeButton* GoToNavigationNodeButton::Build(Node node, lv::engine::Transform* parent) {
  lv::engine::ui::Button* b = setting_page::MakeButton(std::string(NodeName(node)) + "Button", parent);
  auto* goTo = b->gameObject()->AddComponent<GoToNavigationNodeButton>();
  goTo->node = node;
  goTo->button = b;
  return goTo;
}

void HandleNavigatorButton::Initialize() {
  if (sideButton != nullptr) sideButton->Initialize();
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
