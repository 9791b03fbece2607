#pragma once
// DummyPanel: a navigator panel with no content of its own; its close button goes back.
#include "ui/navigation/navigation_node.hpp"

namespace Lumaville {

class DummyPanel : public NavigationNode {
 public:
  // The close button's only tap action goes back in the navigator.
  void WhenOpen() override;
  void WhenClose() override {}
};

}  // namespace Lumaville
