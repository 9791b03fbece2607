#pragma once
// How core closes the current navigation node: the scene navigator (ui) sits above core, so it
// installs this hook at start-up (SceneNavigator::InstallHooks) and core calls it. Alert popups go
// through the one popup of NetworkUiHooks.
#include <functional>

namespace Lumaville {

class NavigationHooks {
 public:
  using NodeCloser = std::function<void()>;

  // Installed on the main thread at start-up; an empty function removes the hook.
  static void SetNodeCloser(NodeCloser closer);

  // Closes the current navigation node; nothing without a navigator.
  static void CloseCurrentNode();

  // Removes the hook (tests).
  static void ResetForTests();
};

}  // namespace Lumaville
