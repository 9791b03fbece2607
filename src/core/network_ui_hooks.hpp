#pragma once
// What the request road shows on screen: the transparent network overlay (one on/off switch), the
// network loading panel, the one alert popup (silent while the main game is in its Error state)
// and the game restart. The navigator (ui) sits above net and core, so the state lives here and ui
// mirrors it through presenters it installs; tests read and answer it directly.
#include <cstdint>
#include <functional>
#include <string>

#include "core/ui_alert_popup_data.hpp"

namespace Lumaville {

class NetworkUiHooks {
 public:
  using SwitchPresenter = std::function<void(bool shown)>;
  // Called with the content now shown, or null when the popup hides.
  using PopupPresenter = std::function<void(const UIAlertPopupData* shown)>;
  using Restarter = std::function<void()>;
  // Names one content of the alert popup; 0: the content was not shown.
  using PopupId = std::uint64_t;

  // ---- the transparent network overlay: one switch shared by every request, not a count
  static void ShowClearOverlayNetwork();
  static void HideClearOverlayNetwork();
  static bool IsClearOverlayNetworkShown();
  static void SetOverlayPresenter(SwitchPresenter presenter);

  // ---- the network loading panel; nothing when it is already in that state
  static void ShowLoadingNetwork();
  static void HideLoading();
  static bool IsLoadingShown();
  // How many times the panel went from hidden to shown since the start (or the last reset).
  static std::uint64_t LoadingShowCount();
  static void SetLoadingPresenter(SwitchPresenter presenter);

  // ---- the one alert popup. Main thread.
  // Puts the content into the popup (replacing what it shows) and returns its id. While the main
  // game's current message is Error the call does nothing and returns 0. Without a presenter (no
  // navigator) a warning with the message is logged.
  static PopupId ShowAlertPopup(UIAlertPopupData data);
  // The same popup and guard (the stock message popups of the navigator).
  static PopupId ShowMessagePopup(UIAlertPopupData data);
  // Only the message, closable, hiding on any choice, with the selection sound; onClose (may be
  // empty) runs once when this content hides (not when another content replaces it).
  static PopupId ShowMessagePopup(std::string message, std::function<void()> onClose);
  static void HideAlertPopup();
  static bool IsAlertPopupShowing();
  // Whether the popup still shows the content of that id.
  static bool IsAlertPopupShowing(PopupId id);
  // The content shown (the empty record when hidden).
  static const UIAlertPopupData& AlertPopupData();
  // How many contents were shown since the start (or the last reset).
  static std::uint64_t AlertPopupShowCount();
  // A button shows when its label is not empty or it has an action; the close cross only when the
  // content can be closed. A press of a hidden button does nothing and gives false. Choosing a
  // button hides the popup first when hidePopupOnSelectChoice (the close cross always hides),
  // then runs its action.
  static bool IsConfirmVisible();
  static bool IsCancelVisible();
  static bool IsCloseVisible();
  static bool PressConfirm();
  static bool PressCancel();
  static bool PressClose();
  static void SetAlertPopupPresenter(PopupPresenter presenter);

  // ---- restart: clears the screens and returns to the title scene (the navigator installs it).
  // Without a restarter a warning is logged and nothing else happens.
  static void RestartGame();
  static void SetGameRestarter(Restarter restarter);

  // Everything hidden, counters at 0, no presenters and no restarter (tests).
  static void ResetForTests();
};

}  // namespace Lumaville
