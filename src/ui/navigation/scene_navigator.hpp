#pragma once
// SceneNavigator (least form): the stack of navigation nodes (panels and screens over a base
// node) and the alert popups on top of them, kept as records that tests and the text view read
// and answer. InstallHooks points core's node hook here and makes this layer present the one
// alert popup of NetworkUiHooks. Main thread only.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/navigation_hooks.hpp"
#include "core/ui_alert_popup_data.hpp"

namespace lv::services::content {
class Sprite;
}

namespace Lumaville {

// One short notice of the navigator: a text notice, or a reward notice with its icon.
struct NavigatorNotice {
  std::string text;
  // The icon of a reward notice; null for a text notice and for a reward without an icon.
  std::shared_ptr<const lv::services::content::Sprite> sprite;
  bool isReward = false;
  // A text notice echoed to the chat's system channel.
  bool sendChatSystem = false;
  // A text notice that stacks with a repeat of the same text.
  bool canStackRepeat = false;
};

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

  // ---- notices ----
  // A short text notice.
  static void ShowNotification(std::string text, bool sendChatSystem = false, bool canStackRepeat = false);
  // A reward notice with its icon.
  static void ShowNotificationReward(std::string text, std::shared_ptr<const lv::services::content::Sprite> sprite);
  // The notices shown since the start (or the last reset), in order; the oldest are dropped past
  // kNoticeHistory.
  static const std::deque<NavigatorNotice>& Notices();
  static constexpr std::size_t kNoticeHistory = 200;

  // Empties nodes, popups and notices, base node "Base", the node hook and the popup presenter removed
  // (tests).
  static void ResetForTests();
};

}  // namespace Lumaville
