#pragma once
// SceneNavigator (least form): the stack of navigation nodes (panels and screens over a base
// node) and the alert popups on top of them, kept as records that tests and the text view read
// and answer. InstallHooks points core's node hook here and makes this layer present the one
// alert popup of NetworkUiHooks. Main thread only.
#include <deque>
#include <string>
#include <vector>

#include "core/navigation_hooks.hpp"
#include "core/ui_alert_popup_data.hpp"

namespace Lumaville {

class SceneNavigator {
 public:
  SceneNavigator() = delete;

  // Points core's node hook at CloseCurrentNode and presents each content the one alert popup
  // (NetworkUiHooks) shows through ShowMessagePopup.
  static void InstallHooks();

  // ---- nodes ----
  // Opens a node over the current one.
  static void OpenNode(std::string name);
  // Nothing while a popup is showing or when no node is open; otherwise closes the top node, so
  // the previous node (or, after the last one, the base node) shows again.
  static void CloseCurrentNode();
  // The node showing: the top of the stack, or the base node.
  static std::string CurrentNode();
  static const std::vector<std::string>& Nodes();
  static const std::string& BaseNode();
  static void SetBaseNode(std::string name);

  // ---- alert popups ----
  // Shows the popup; while another is showing it waits behind it.
  static void ShowMessagePopup(const UIAlertPopupData& data);
  static bool IsPopupShowing();
  // The open popups, the showing one first.
  static const std::deque<UIAlertPopupData>& Popups();
  // Every popup shown since the start (or the last reset), in order.
  static const std::vector<UIAlertPopupData>& ShownPopups();
  // The showing popup's confirm button: closes it, then runs its OnConfirm (an error there is
  // logged). False when no popup is showing.
  static bool ConfirmPopup();
  // Closes the showing popup without its button; false when none shows or it cannot be closed.
  static bool DismissPopup();

  // Empties nodes and popups, base node "Base", the node hook and the popup presenter removed
  // (tests).
  static void ResetForTests();
};

}  // namespace Lumaville
