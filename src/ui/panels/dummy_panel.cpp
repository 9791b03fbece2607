#include "ui/panels/dummy_panel.hpp"

#include "engine/ui/button.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

void DummyPanel::WhenOpen() {
  if (closeButton == nullptr) return;
  closeButton->onClick.RemoveAllListeners();
  closeButton->onClick.AddListener([] {
    if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->Back();
  });
}

}  // namespace Lumaville
