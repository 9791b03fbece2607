#pragma once
// NavigatorState: what the navigator's canvas presents, kept below every folder that raises it:
// the one alert popup (AlertPopupState) with its shortcuts, the notices, the three input-blocking
// overlays (clear, alpha and network) and the network loading panel. data, player and net call it directly; the canvas above
// presents it through the views and presenters it sets. Main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "core/ui_alert_popup_data.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/notification_queue.hpp"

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

class NavigatorState {
 public:
  using SwitchPresenter = std::function<void(bool shown)>;
  using PopupId = AlertPopupState::PopupId;

  NavigatorState() = delete;

  // ---- the alert popup ----
  // The one alert popup of the canvas.
  static AlertPopupState& AlertPopup();
  // Put the record into the alert popup (replacing what it shows) and return its id; 0 when
  // nothing is shown (the main game's Error state).
  static PopupId ShowAlertPopup(UIAlertPopupData data);
  // Only the message, closable, hiding on any choice, with the selection sound; onClose (may be
  // empty) runs once when this content hides (not when another content replaces it).
  static PopupId ShowMessagePopup(std::string message, std::function<void()> onClose = nullptr);
  static void HideAlertPopup();
  static bool IsPopupShowing();
  // Whether the alert popup still shows the content of that id.
  static bool IsAlertPopupShowing(PopupId id);
  // The showing alert's buttons (AlertPopupState's presses): false when the button is not shown.
  static bool ConfirmPopup();
  static bool CancelPopup();
  // The close cross; false when none shows or the alert cannot be closed.
  static bool DismissPopup();

  // ---- notices ----
  // The toasts that present the notices (at most three visible, the rest queued).
  static NotificationQueue& Notifications();
  // A short text notice: recorded and shown as a toast.
  static void ShowNotification(std::string text, bool sendChatSystem = false, bool canStackRepeat = false);
  // A reward notice with its icon: recorded and shown as a reward toast.
  static void ShowNotificationReward(std::string text, std::shared_ptr<const lv::services::content::Sprite> sprite);
  // The notices shown since the start (or the last reset), in order; the oldest are dropped past
  // kNoticeHistory.
  static const std::deque<NavigatorNotice>& Notices();
  static constexpr std::size_t kNoticeHistory = 200;

  // ---- the transparent network overlay: one switch shared by every request, not a count
  static void ShowClearOverlayNetwork();
  static void HideClearOverlayNetwork();
  static bool IsClearOverlayNetworkShown();
  // Told each change of the overlay (a view of it); empty: none.
  static void SetOverlayPresenter(SwitchPresenter presenter);

  // ---- the transparent clear overlay (navigation, short flows) and the dimming alpha overlay
  // (longer requests, pausing, the restart): plain switches, not counts, so the first hide ends
  // an overlay for every user
  static void ShowClearOverlay();
  static void HideClearOverlay();
  static bool IsClearOverlayShown();
  static void SetClearOverlayPresenter(SwitchPresenter presenter);
  static void ShowAlphaOverlay();
  static void HideAlphaOverlay();
  static bool IsAlphaOverlayShown();
  static void SetAlphaOverlayPresenter(SwitchPresenter presenter);

  // ---- the network loading panel; nothing when it is already in that state
  static void ShowLoadingNetwork();
  static void HideLoading();
  static bool IsLoadingShown();
  // How many times the panel went from hidden to shown since the start (or the last reset).
  static std::uint64_t LoadingShowCount();
  static void SetLoadingPresenter(SwitchPresenter presenter);

  // Hides the popup (counters at 0), the overlays and the loading panel, drops the notices, the
  // toasts and the presenters (tests).
  static void ResetForTests();
};

}  // namespace Lumaville
