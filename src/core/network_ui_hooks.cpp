/*
 * Keeps the on-screen state of the network overlay, loading panel and alert popup in one static
 * record and forwards changes to installed presenters. A change is written to the record first and
 * presented afterwards, so code called from a presenter reads the new state. Popup buttons are
 * answered through the Press methods, which check visibility, hide the content if asked and then
 * run its action. The record has no lock.
 */
#include "core/network_ui_hooks.hpp"

#include <utility>

#include "core/main_game_message.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

namespace {

struct State {
  bool overlay = false;
  bool loading = false;
  std::uint64_t loadingShows = 0;
  NetworkUiHooks::SwitchPresenter overlayPresenter;
  NetworkUiHooks::SwitchPresenter loadingPresenter;

  bool popupShowing = false;
  UIAlertPopupData popup;
  std::function<void()> popupOnHide;
  NetworkUiHooks::PopupId popupId = 0;
  // Grows with every shown content and is not lowered by a hide, so an id kept by a caller does
  // not match later content; popupId falls back to 0 instead.
  NetworkUiHooks::PopupId lastId = 0;
  std::uint64_t popupShows = 0;
  NetworkUiHooks::PopupPresenter popupPresenter;

  NetworkUiHooks::Restarter restarter;
};

State& S() {
  static State state;
  return state;
}

// Calls a copy, so a presenter may install another one in its place while it runs.
void Present(const NetworkUiHooks::SwitchPresenter& presenter, bool shown) {
  if (auto copy = presenter) copy(shown);
}

void PresentPopup() {
  State& s = S();
  if (auto presenter = s.popupPresenter) presenter(s.popupShowing ? &s.popup : nullptr);
}

NetworkUiHooks::PopupId ShowInPopup(UIAlertPopupData data, std::function<void()> onHide) {
  State& s = S();
  // Checked before anything is written, so a popup already on screen keeps its content and id.
  if (MainGameMessageState::CurrentMessage() == MainGameMessage::Error) {
    lv::engine::Debug::Log("[NetworkUiHooks] The alert popup shows nothing in the error state");
    return 0;
  }
  s.popup = std::move(data);
  s.popupOnHide = std::move(onHide);
  s.popupShowing = true;
  s.popupId = ++s.lastId;
  ++s.popupShows;
  if (!s.popupPresenter) {
    lv::engine::Debug::LogWarning("[NetworkUiHooks] No navigator to show the popup: " + s.popup.message);
  }
  PresentPopup();
  return s.popupId;
}

// True means the button was visible and the press was taken, even when it has no action to run.
bool Press(const std::function<void()>& action, bool hideFirst) {
  auto run = action;  // a copy: hiding clears the content that holds the action
  if (hideFirst) NetworkUiHooks::HideAlertPopup();
  if (run) run();
  return true;
}

}  // namespace

void NetworkUiHooks::ShowClearOverlayNetwork() {
  if (S().overlay) return;
  S().overlay = true;
  Present(S().overlayPresenter, true);
}

void NetworkUiHooks::HideClearOverlayNetwork() {
  if (!S().overlay) return;
  S().overlay = false;
  Present(S().overlayPresenter, false);
}

bool NetworkUiHooks::IsClearOverlayNetworkShown() { return S().overlay; }

void NetworkUiHooks::SetOverlayPresenter(SwitchPresenter presenter) {
  S().overlayPresenter = std::move(presenter);
}

void NetworkUiHooks::ShowLoadingNetwork() {
  if (S().loading) return;
  S().loading = true;
  // Reached only on a change from hidden: show, show, hide, show counts 2.
  ++S().loadingShows;
  Present(S().loadingPresenter, true);
}

void NetworkUiHooks::HideLoading() {
  if (!S().loading) return;
  S().loading = false;
  Present(S().loadingPresenter, false);
}

bool NetworkUiHooks::IsLoadingShown() { return S().loading; }

std::uint64_t NetworkUiHooks::LoadingShowCount() { return S().loadingShows; }

void NetworkUiHooks::SetLoadingPresenter(SwitchPresenter presenter) {
  S().loadingPresenter = std::move(presenter);
}

NetworkUiHooks::PopupId NetworkUiHooks::ShowAlertPopup(UIAlertPopupData data) {
  return ShowInPopup(std::move(data), nullptr);
}

NetworkUiHooks::PopupId NetworkUiHooks::ShowMessagePopup(UIAlertPopupData data) {
  return ShowInPopup(std::move(data), nullptr);
}

NetworkUiHooks::PopupId NetworkUiHooks::ShowMessagePopup(std::string message,
                                                         std::function<void()> onClose) {
  UIAlertPopupData data;
  data.message = std::move(message);
  data.canClose = true;
  data.hidePopupOnSelectChoice = true;
  data.playSfxOnSelectChoice = true;
  return ShowInPopup(std::move(data), std::move(onClose));
}

// The record is cleared and the callback taken out before anything outside is called. onHide may
// therefore show a new popup: that one gets its own id and callback, and nothing after the call
// wipes them.
void NetworkUiHooks::HideAlertPopup() {
  State& s = S();
  if (!s.popupShowing) return;
  s.popupShowing = false;
  s.popup.Clear();
  s.popupId = 0;
  auto onHide = std::exchange(s.popupOnHide, nullptr);
  PresentPopup();
  if (onHide) onHide();
}

bool NetworkUiHooks::IsAlertPopupShowing() { return S().popupShowing; }

bool NetworkUiHooks::IsAlertPopupShowing(PopupId id) {
  // If content 1 is replaced by content 2, asking for 1 gives false although the popup is up. The
  // test for 0 rejects the id returned when the popup was refused.
  return id != 0 && S().popupShowing && S().popupId == id;
}

const UIAlertPopupData& NetworkUiHooks::AlertPopupData() { return S().popup; }

std::uint64_t NetworkUiHooks::AlertPopupShowCount() { return S().popupShows; }

bool NetworkUiHooks::IsConfirmVisible() {
  const State& s = S();
  return s.popupShowing && (!s.popup.confirm.empty() || s.popup.OnConfirm);
}

bool NetworkUiHooks::IsCancelVisible() {
  const State& s = S();
  return s.popupShowing && (!s.popup.cancel.empty() || s.popup.OnCancel);
}

bool NetworkUiHooks::IsCloseVisible() { return S().popupShowing && S().popup.canClose; }

bool NetworkUiHooks::PressConfirm() {
  if (!IsConfirmVisible()) return false;
  return Press(S().popup.OnConfirm, S().popup.hidePopupOnSelectChoice);
}

bool NetworkUiHooks::PressCancel() {
  if (!IsCancelVisible()) return false;
  return Press(S().popup.OnCancel, S().popup.hidePopupOnSelectChoice);
}

bool NetworkUiHooks::PressClose() {
  if (!IsCloseVisible()) return false;
  // Hiding comes first, so the onHide given to ShowMessagePopup runs before OnClose.
  return Press(S().popup.OnClose, true);
}

// Only stores the presenter; a popup already showing is not presented to it until the next show or
// hide.
void NetworkUiHooks::SetAlertPopupPresenter(PopupPresenter presenter) {
  S().popupPresenter = std::move(presenter);
}

void NetworkUiHooks::RestartGame() {
  if (auto restarter = S().restarter) {
    restarter();
    return;
  }
  lv::engine::Debug::LogWarning("[NetworkUiHooks] No navigator to restart the game");
}

void NetworkUiHooks::SetGameRestarter(Restarter restarter) {
  S().restarter = std::move(restarter);
}

void NetworkUiHooks::ResetForTests() { S() = State{}; }

}  // namespace Lumaville
