#pragma once
// How core shows an alert popup and closes the current navigation node: the scene navigator (ui)
// sits above core, so it installs these hooks at start-up (SceneNavigator::InstallHooks) and core
// calls them.
#include <functional>
#include <string>

#include "core/ui_alert_popup_data.hpp"

namespace Lumaville {

class NavigationHooks {
 public:
  using PopupShower = std::function<void(const UIAlertPopupData& data)>;
  using NodeCloser = std::function<void()>;

  // Installed on the main thread at start-up; an empty function removes the hook.
  static void SetPopupShower(PopupShower shower);
  static void SetNodeCloser(NodeCloser closer);

  // Shows the alert popup; without a navigator the popup is not shown and a warning with its
  // message says so.
  static void ShowMessagePopup(const UIAlertPopupData& data);
  // Closes the current navigation node; nothing without a navigator.
  static void CloseCurrentNode();

  // Removes both hooks (tests).
  static void ResetForTests();
};

}  // namespace Lumaville
