#pragma once
// What core asks of the scene navigator: closing the current navigation node and showing a
// message in the alert popup. The navigator (ui) sits above core, so it installs these hooks at
// start-up (SceneNavigator::InstallHooks) and core calls them; the folders above ui call the
// navigator directly.
#include <functional>

#include "core/ui_alert_popup_data.hpp"

namespace Lumaville {

class NavigationHooks {
 public:
  using NodeCloser = std::function<void()>;
  using MessagePopupShower = std::function<void(UIAlertPopupData data)>;

  // Installed on the main thread at start-up; an empty function removes the hook.
  static void SetNodeCloser(NodeCloser closer);
  static void SetMessagePopupShower(MessagePopupShower shower);

  // Closes the current navigation node; nothing without a navigator.
  static void CloseCurrentNode();
  // Shows the record in the navigator's alert popup; without a navigator a warning with the
  // message is logged.
  static void ShowMessagePopup(UIAlertPopupData data);

  // Removes the hooks (tests).
  static void ResetForTests();
};

}  // namespace Lumaville
