/*
 * Makes the close button go back through the scene navigator, which is looked up at click time,
 * not on opening.
 */
#include "ui/panels/dummy_panel.hpp"

#include "engine/ui/button.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/button_binding.hpp"

namespace Lumaville {

void DummyPanel::WhenOpen() {
  if (closeButton == nullptr) return;
  BindOnlyClick(closeButton, [] {
    if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->Back();
  });
}

}  // namespace Lumaville
