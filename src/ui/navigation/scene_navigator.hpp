#pragma once
// SceneNavigator (least form): the stack of navigation nodes (panels and screens over a base
// node) and the game restart. What the canvas presents (the alert popup, the notices, the
// overlays) is NavigatorState, below the folders that raise it. InstallHooks points core's
// navigation hooks here. Main thread only.
#include <functional>
#include <string>
#include <vector>

namespace Lumaville {

class SceneNavigator {
 public:
  using Restarter = std::function<void()>;

  SceneNavigator() = delete;

  // Points core's navigation hooks (opening and closing a node, the restart, the message popup
  // of core) here.
  static void InstallHooks();

  // ---- nodes ----
  // Opens a node over the current one.
  static void OpenNode(std::string name);
  // Nothing while the alert popup is showing or when no node is open; otherwise closes the top
  // node, so the previous node (or, after the last one, the base node) shows again.
  static void CloseCurrentNode();
  // The node showing: the top of the stack, or the base node.
  static std::string CurrentNode();
  static const std::vector<std::string>& Nodes();
  static const std::string& BaseNode();
  static void SetBaseNode(std::string name);

  // ---- restart: clears the screens and returns to the title scene through the restarter the
  // client installs. Without one a warning is logged and nothing else happens.
  static void RestartGame();
  static void SetGameRestarter(Restarter restarter);

  // Empties nodes, base node "Base", no restarter or core hooks, and resets NavigatorState (tests).
  static void ResetForTests();
};

}  // namespace Lumaville
