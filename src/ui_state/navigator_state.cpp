/*
 * Keeps the navigator's presented state in one static store and exposes it through static
 * functions. Popup calls forward to the stored AlertPopupState. Each overlay and the loading panel
 * is a bool paired with a presenter, and both change through Turn, which calls the presenter only
 * on a real change. A notice goes two ways: to the toast queue, which may merge or delay it, and
 * to a capped history, which records it at once.
 */
#include "ui_state/navigator_state.hpp"

#include <utility>

namespace Lumaville {

namespace {

struct Presented {
  AlertPopupState alertPopup;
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

// The store is built on first use, so a call made during another file's static initialisation
// still finds it ready.
Presented& NavigatorStore() {
  static Presented state;
  return state;
}

void AddNotice(NavigatorNotice notice) {
  std::deque<NavigatorNotice>& notices = NavigatorStore().notices;
  notices.push_back(std::move(notice));
  // One notice is added per call, so dropping one is enough to hold the limit: the 201st pushes
  // out the first.
  if (notices.size() > NavigatorState::kNoticeHistory) notices.pop_front();
}

// Turns the switch and tells its presenter; nothing when it is already in that state.
void Turn(bool& state, bool shown, const NavigatorState::SwitchPresenter& presenter) {
  if (state == shown) return;
  // The flag changes before the presenter runs, so a presenter that reads the state sees the new
  // value, and one that asks for the same state again returns at the check above instead of
  // recursing.
  state = shown;
  // The reference points into the store; the copy keeps the function alive if the presenter
  // replaces itself during the call.
  if (auto copy = presenter) copy(shown);
}

}  // namespace

// ---- the alert popup

AlertPopupState& NavigatorState::AlertPopup() { return NavigatorStore().alertPopup; }

NavigatorState::PopupId NavigatorState::ShowAlertPopup(UIAlertPopupData data) {
  return AlertPopup().SetData(std::move(data));
}

NavigatorState::PopupId NavigatorState::ShowMessagePopup(std::string message, std::function<void()> onClose) {
  UIAlertPopupData data;
  data.message = std::move(message);
  data.canClose = true;
  data.hidePopupOnSelectChoice = true;
  data.playSfxOnSelectChoice = true;
  // onClose is passed as the content's onHide, not as the record's OnClose, so it runs on
  // HideAlertPopup too and not only on the close cross.
  return AlertPopup().SetData(std::move(data), std::move(onClose));
}

void NavigatorState::HideAlertPopup() { AlertPopup().HidePopup(); }

bool NavigatorState::IsPopupShowing() { return AlertPopup().IsShowing(); }

bool NavigatorState::IsAlertPopupShowing(PopupId id) { return AlertPopup().IsShowing(id); }

// No afterAction is passed here, so a press made this way runs the record's action without a
// presenter's sound.
bool NavigatorState::ConfirmPopup() { return AlertPopup().PressConfirm(); }

bool NavigatorState::CancelPopup() { return AlertPopup().PressCancel(); }

bool NavigatorState::DismissPopup() { return AlertPopup().PressClose(); }

// ---- the overlays and the loading panel

void NavigatorState::ShowClearOverlayNetwork() { Turn(NavigatorStore().overlay, true, NavigatorStore().overlayPresenter); }

void NavigatorState::HideClearOverlayNetwork() { Turn(NavigatorStore().overlay, false, NavigatorStore().overlayPresenter); }

bool NavigatorState::IsClearOverlayNetworkShown() { return NavigatorStore().overlay; }

// The new presenter is not told the current state, only the next change; a view attached while the
// overlay is up has to read the flag itself.
void NavigatorState::SetOverlayPresenter(SwitchPresenter presenter) {
  NavigatorStore().overlayPresenter = std::move(presenter);
}

void NavigatorState::ShowClearOverlay() { Turn(NavigatorStore().clearOverlay, true, NavigatorStore().clearOverlayPresenter); }

void NavigatorState::HideClearOverlay() { Turn(NavigatorStore().clearOverlay, false, NavigatorStore().clearOverlayPresenter); }

bool NavigatorState::IsClearOverlayShown() { return NavigatorStore().clearOverlay; }

void NavigatorState::SetClearOverlayPresenter(SwitchPresenter presenter) {
  NavigatorStore().clearOverlayPresenter = std::move(presenter);
}

void NavigatorState::ShowAlphaOverlay() { Turn(NavigatorStore().alphaOverlay, true, NavigatorStore().alphaOverlayPresenter); }

void NavigatorState::HideAlphaOverlay() { Turn(NavigatorStore().alphaOverlay, false, NavigatorStore().alphaOverlayPresenter); }

bool NavigatorState::IsAlphaOverlayShown() { return NavigatorStore().alphaOverlay; }

void NavigatorState::SetAlphaOverlayPresenter(SwitchPresenter presenter) {
  NavigatorStore().alphaOverlayPresenter = std::move(presenter);
}

void NavigatorState::ShowLoadingNetwork() {
  // Counted before Turn, which sets the flag this test reads. Show, show, hide, show counts 2,
  // because the second show finds the panel already up.
  if (!NavigatorStore().loading) ++NavigatorStore().loadingShows;
  Turn(NavigatorStore().loading, true, NavigatorStore().loadingPresenter);
}

void NavigatorState::HideLoading() { Turn(NavigatorStore().loading, false, NavigatorStore().loadingPresenter); }

bool NavigatorState::IsLoadingShown() { return NavigatorStore().loading; }

std::uint64_t NavigatorState::LoadingShowCount() { return NavigatorStore().loadingShows; }

void NavigatorState::SetLoadingPresenter(SwitchPresenter presenter) {
  NavigatorStore().loadingPresenter = std::move(presenter);
}

NotificationQueue& NavigatorState::Notifications() { return NavigatorStore().toasts; }

void NavigatorState::ShowNotification(std::string text, bool sendChatSystem, bool canStackRepeat) {
  // The toast queue gets a copy of the text because the notice below takes the original; moving it
  // here would leave an empty text in the history. The notice is added even when the toast merges,
  // so a repeat of a visible text gives one toast but two notices.
  NavigatorStore().toasts.SetDataNotification(text, sendChatSystem, canStackRepeat);
  NavigatorNotice notice;
  notice.text = std::move(text);
  notice.sendChatSystem = sendChatSystem;
  notice.canStackRepeat = canStackRepeat;
  AddNotice(std::move(notice));
}

void NavigatorState::ShowNotificationReward(std::string text,
                                            std::shared_ptr<const lv::services::content::Sprite> sprite) {
  // Sprite and text are passed as copies for the same reason: both are moved into the notice
  // afterwards.
  NavigatorStore().toasts.SetDataNotificationReward(sprite, text);
  NavigatorNotice notice;
  notice.text = std::move(text);
  notice.sprite = std::move(sprite);
  notice.isReward = true;
  AddNotice(std::move(notice));
}

const std::deque<NavigatorNotice>& NavigatorState::Notices() { return NavigatorStore().notices; }

void NavigatorState::ResetForTests() {
  Presented& s = NavigatorStore();
  // Assigning a fresh state drops the record and its callbacks uncalled, and popup ids start again
  // from 1.
  s.alertPopup = AlertPopupState();
  s.overlay = false;
  s.loading = false;
  s.loadingShows = 0;
  s.overlayPresenter = nullptr;
  s.loadingPresenter = nullptr;
  s.notices.clear();
  s.toasts.Reset();
}

}  // namespace Lumaville
