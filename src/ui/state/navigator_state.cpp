/*
 * Holds the popup, overlay, loading and notification state of the navigator in one process-wide
 * object that the static NavigatorState methods read and change. Popup calls all end in the same
 * AlertPopupState, so the method used to open a popup makes no difference to how it is confirmed,
 * cancelled or hidden. Each overlay and the loading panel is a plain on/off switch paired with a
 * presenter callback, which Turn calls when the value changes. A notification goes two ways: to
 * the toast queue, and as a record into a bounded history that Notices returns.
 */
#include "ui/state/navigator_state.hpp"

#include <utility>

namespace Lumaville {

namespace {

struct Presented {
  AlertPopupState alertPopup;
  // Switched by ShowClearOverlayNetwork and HideClearOverlayNetwork; clearOverlay is a separate
  // switch with its own presenter.
  bool overlay = false;
  bool clearOverlay = false;
  bool alphaOverlay = false;
  bool loading = false;
  std::uint64_t loadingShows = 0;
  NavigatorState::SwitchPresenter overlayPresenter;
  NavigatorState::SwitchPresenter clearOverlayPresenter;
  NavigatorState::SwitchPresenter alphaOverlayPresenter;
  NavigatorState::SwitchPresenter loadingPresenter;
  std::deque<NavigatorNotice> notices;
  NotificationQueue toasts;
};

// Built on first use, so it does not depend on the initialization order of other statics. Nothing
// here locks it.
Presented& State() {
  static Presented state;
  return state;
}

void AddNotice(NavigatorNotice notice) {
  std::deque<NavigatorNotice>& notices = State().notices;
  notices.push_back(std::move(notice));
  // One notice is added per call, so removing one from the front is enough to keep the size within
  // kNoticeHistory; the oldest goes first.
  if (notices.size() > NavigatorState::kNoticeHistory) notices.pop_front();
}

// Turns the switch and tells its presenter; nothing when it is already in that state.
void Turn(bool& state, bool shown, const NavigatorState::SwitchPresenter& presenter) {
  // The switches do not count their callers: after two shows, one hide turns the switch off.
  if (state == shown) return;
  // Stored before the presenter runs, so a presenter that asks for the state reads the new value,
  // and one that repeats the same request returns at the check above.
  state = shown;
  // The copy keeps the callable alive if the presenter replaces itself through its setter while it
  // runs. Without a presenter only the state changes.
  if (auto copy = presenter) copy(shown);
}

}  // namespace

// ---- the alert popup

AlertPopupState& NavigatorState::AlertPopup() { return State().alertPopup; }

NavigatorState::PopupId NavigatorState::ShowAlertPopup(UIAlertPopupData data) {
  return AlertPopup().SetData(std::move(data));
}

NavigatorState::PopupId NavigatorState::ShowMessagePopup(UIAlertPopupData data) {
  return AlertPopup().SetData(std::move(data));
}

// Builds a popup with only a message and a close control. An empty onClose is accepted;
// PopupManager passes nullptr here.
NavigatorState::PopupId NavigatorState::ShowMessagePopup(std::string message, std::function<void()> onClose) {
  UIAlertPopupData data;
  data.message = std::move(message);
  data.canClose = true;
  data.hidePopupOnSelectChoice = true;
  data.playSfxOnSelectChoice = true;
  return AlertPopup().SetData(std::move(data), std::move(onClose));
}

void NavigatorState::HideAlertPopup() { AlertPopup().HidePopup(); }

bool NavigatorState::IsPopupShowing() { return AlertPopup().IsShowing(); }

bool NavigatorState::IsAlertPopupShowing(PopupId id) { return AlertPopup().IsShowing(id); }

bool NavigatorState::ConfirmPopup() { return AlertPopup().PressConfirm(); }

bool NavigatorState::CancelPopup() { return AlertPopup().PressCancel(); }

bool NavigatorState::DismissPopup() { return AlertPopup().PressClose(); }

// ---- the overlays and the loading panel

void NavigatorState::ShowClearOverlayNetwork() { Turn(State().overlay, true, State().overlayPresenter); }

void NavigatorState::HideClearOverlayNetwork() { Turn(State().overlay, false, State().overlayPresenter); }

bool NavigatorState::IsClearOverlayNetworkShown() { return State().overlay; }

// Only stores the presenter. One that is set while the switch is already on is not called for it
// and must read the current state itself.
void NavigatorState::SetOverlayPresenter(SwitchPresenter presenter) {
  State().overlayPresenter = std::move(presenter);
}

void NavigatorState::ShowClearOverlay() { Turn(State().clearOverlay, true, State().clearOverlayPresenter); }

void NavigatorState::HideClearOverlay() { Turn(State().clearOverlay, false, State().clearOverlayPresenter); }

bool NavigatorState::IsClearOverlayShown() { return State().clearOverlay; }

void NavigatorState::SetClearOverlayPresenter(SwitchPresenter presenter) {
  State().clearOverlayPresenter = std::move(presenter);
}

void NavigatorState::ShowAlphaOverlay() { Turn(State().alphaOverlay, true, State().alphaOverlayPresenter); }

void NavigatorState::HideAlphaOverlay() { Turn(State().alphaOverlay, false, State().alphaOverlayPresenter); }

bool NavigatorState::IsAlphaOverlayShown() { return State().alphaOverlay; }

void NavigatorState::SetAlphaOverlayPresenter(SwitchPresenter presenter) {
  State().alphaOverlayPresenter = std::move(presenter);
}

void NavigatorState::ShowLoadingNetwork() {
  // Counts changes from hidden to shown, not calls: show, show, hide, show adds 2. It has to come
  // before Turn, which sets the flag tested here.
  if (!State().loading) ++State().loadingShows;
  Turn(State().loading, true, State().loadingPresenter);
}

void NavigatorState::HideLoading() { Turn(State().loading, false, State().loadingPresenter); }

bool NavigatorState::IsLoadingShown() { return State().loading; }

std::uint64_t NavigatorState::LoadingShowCount() { return State().loadingShows; }

void NavigatorState::SetLoadingPresenter(SwitchPresenter presenter) {
  State().loadingPresenter = std::move(presenter);
}

NotificationQueue& NavigatorState::Notifications() { return State().toasts; }

void NavigatorState::ShowNotification(std::string text, bool sendChatSystem, bool canStackRepeat) {
  // The queue gets the text before it is moved into the notice; in the other order it would be
  // given a moved-from string.
  State().toasts.SetDataNotification(text, sendChatSystem, canStackRepeat);
  NavigatorNotice notice;
  notice.text = std::move(text);
  notice.sendChatSystem = sendChatSystem;
  notice.canStackRepeat = canStackRepeat;
  AddNotice(std::move(notice));
}

void NavigatorState::ShowNotificationReward(std::string text,
                                            std::shared_ptr<const lv::services::content::Sprite> sprite) {
  // Text and sprite are both used here first, because the notice takes them over below.
  State().toasts.SetDataNotificationReward(sprite, text);
  NavigatorNotice notice;
  notice.text = std::move(text);
  notice.sprite = std::move(sprite);
  notice.isReward = true;
  AddNotice(std::move(notice));
}

const std::deque<NavigatorNotice>& NavigatorState::Notices() { return State().notices; }

void NavigatorState::ResetForTests() {
  Presented& s = State();
  s.alertPopup = AlertPopupState();
  // Written directly instead of through Turn, so the presenter is not told.
  s.overlay = false;
  s.loading = false;
  s.loadingShows = 0;
  s.overlayPresenter = nullptr;
  s.loadingPresenter = nullptr;
  s.notices.clear();
  s.toasts.Reset();
}

}  // namespace Lumaville
