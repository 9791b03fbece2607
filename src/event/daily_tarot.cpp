#include "event/daily_tarot.hpp"

#include "app/main_scene/panel_template.hpp"

namespace Lumaville {

void DailyTarot::WhenClose() {
  NavigationNode::WhenClose();
  OnPanelClose.Invoke();
}

void DailyTarot::RegisterTemplate() { RegisterClosablePanelTemplate<DailyTarot>(Node::DailyTarot); }

}  // namespace Lumaville
