#include "ui/navigation/scene_navigator.hpp"

#include <utility>

#include "core/navigation_hooks.hpp"
#include "engine/debug.hpp"
#include "ui/state/navigator_state.hpp"

namespace Lumaville {

namespace {

struct Stack {
  std::string baseNode = "Base";
  std::vector<std::string> nodes;
  SceneNavigator::Restarter restarter;
};

Stack& State() {
  static Stack state;
  return state;
}

}  // namespace

void SceneNavigator::InstallHooks() {
  NavigationHooks::SetNodeOpener([](std::string name) { SceneNavigator::OpenNode(std::move(name)); });
  NavigationHooks::SetNodeCloser([] { SceneNavigator::CloseCurrentNode(); });
  NavigationHooks::SetRestarter([] { SceneNavigator::RestartGame(); });
  NavigationHooks::SetMessagePopupShower([](UIAlertPopupData data) { NavigatorState::ShowMessagePopup(std::move(data)); });
}

// ---- nodes

void SceneNavigator::OpenNode(std::string name) { State().nodes.push_back(std::move(name)); }

void SceneNavigator::CloseCurrentNode() {
  Stack& s = State();
  if (NavigatorState::IsPopupShowing() || s.nodes.empty()) return;
  s.nodes.pop_back();
}

std::string SceneNavigator::CurrentNode() {
  const Stack& s = State();
  return s.nodes.empty() ? s.baseNode : s.nodes.back();
}

const std::vector<std::string>& SceneNavigator::Nodes() { return State().nodes; }

const std::string& SceneNavigator::BaseNode() { return State().baseNode; }

void SceneNavigator::SetBaseNode(std::string name) { State().baseNode = std::move(name); }

// ---- restart

void SceneNavigator::RestartGame() {
  if (auto restarter = State().restarter) {
    restarter();
    return;
  }
  lv::engine::Debug::LogWarning("[SceneNavigator] No restarter is installed to restart the game");
}

void SceneNavigator::SetGameRestarter(Restarter restarter) { State().restarter = std::move(restarter); }

void SceneNavigator::ResetForTests() {
  State() = Stack{};
  NavigatorState::ResetForTests();
  NavigationHooks::ResetForTests();
}

}  // namespace Lumaville
