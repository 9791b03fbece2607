#pragma once
// NavigationProbe: core's navigation hooks filled with a recorded stack of node names, for tests of
// the folders below the navigator (they reach it only through NavigationHooks). Like the
// navigator, it closes nothing while the alert popup shows; the base node is "Base".
#include <string>
#include <vector>

#include "core/navigation_hooks.hpp"
#include "ui_state/navigator_state.hpp"

namespace lv::test {

class NavigationProbe {
 public:
  NavigationProbe() { Install(); }
  ~NavigationProbe() { Lumaville::NavigationHooks::ResetForTests(); }
  NavigationProbe(const NavigationProbe&) = delete;
  NavigationProbe& operator=(const NavigationProbe&) = delete;

  void Install() {
    Lumaville::NavigationHooks::SetNodeOpener([this](std::string name) { nodes.push_back(std::move(name)); });
    Lumaville::NavigationHooks::SetNodeCloser([this] {
      if (Lumaville::NavigatorState::IsPopupShowing() || nodes.empty()) return;
      nodes.pop_back();
    });
    Lumaville::NavigationHooks::SetRestarter([this] { ++restarts; });
    Lumaville::NavigationHooks::SetMessagePopupShower(
        [](Lumaville::UIAlertPopupData data) { Lumaville::NavigatorState::ShowAlertPopup(std::move(data)); });
  }

  std::string CurrentNode() const { return nodes.empty() ? "Base" : nodes.back(); }

  std::vector<std::string> nodes;
  int restarts = 0;
};

}  // namespace lv::test
