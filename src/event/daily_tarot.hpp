#pragma once
// DailyTarot: the panel node DailyTarot where the player draws the day's tarot card. OnPanelClose
// runs each time the panel closes.
#include "base/event.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace Lumaville {

class DailyTarot : public NavigationNode {
 public:
  lv::Event<> OnPanelClose;

  void WhenClose() override;

  // The panel's template under its node's address (composition root).
  static void RegisterTemplate();
};

}  // namespace Lumaville
