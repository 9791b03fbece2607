#pragma once
// AlertPopupState: the one alert popup of the navigator canvas (NavigatorState::AlertPopup), kept as
// the record it shows with the presses a player makes (confirm, cancel, the close cross), so that
// the text view and tests read and answer it. Every folder shows its alerts here, through the
// navigator's shortcuts. Showing replaces what is shown (nothing queues); while the main game's
// current message is Error nothing is shown. Main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "core/ui_alert_popup_data.hpp"

namespace Lumaville {

class AlertPopupState {
 public:
  // Names one content of the popup; 0: the content was not shown.
  using PopupId = std::uint64_t;
  // What draws the popup: told the record each time one is shown, and null when it hides.
  using View = std::function<void(const UIAlertPopupData* shown)>;

  // Shows the record in place of the one shown (its actions replace the old ones, which are
  // dropped uncalled) and returns its id; 0 and nothing shown in the main game's Error state.
  // onHide (may be empty) runs once when this content hides, not when another content replaces it.
  PopupId SetData(UIAlertPopupData data, std::function<void()> onHide = nullptr);
  // Resets the record shown, hides the popup, then runs the content's onHide and the one-shot
  // OnHide. Nothing when hidden.
  void HidePopup();

  bool IsShowing() const { return showing_; }
  // Whether the popup still shows the content of that id.
  bool IsShowing(PopupId id) const { return id != 0 && showing_ && id_ == id; }
  // The record shown (the empty record when hidden).
  const UIAlertPopupData& alertPopupData() const { return data_; }
  // A button shows when its label is not empty or it has an action; the close cross when the
  // record can be closed.
  bool IsConfirmVisible() const { return showing_ && (!data_.confirm.empty() || data_.OnConfirm); }
  bool IsCancelVisible() const { return showing_ && (!data_.cancel.empty() || data_.OnCancel); }
  bool IsCloseVisible() const { return showing_ && data_.canClose; }
  // How many records were shown since the start (or the last reset).
  std::uint64_t ShowCount() const { return showCount_; }

  // The player's presses; false (nothing happens) when the button is not visible. A choice runs
  // its action, then afterAction (the presenter's choice sound; the record is never changed for
  // it), then hides the popup when hidePopupOnSelectChoice; the close cross runs OnClose and always
  // hides. The hide comes after the action, so an alert the action shows is hidden with it:
  // callers that chain alerts hide the current one first. An error thrown by either is logged.
  bool PressConfirm(const std::function<void()>& afterAction = nullptr);
  bool PressCancel(const std::function<void()>& afterAction = nullptr);
  bool PressClose();
  // Whether a press of the choice would play its sound: the record asks for it and the choice
  // has an action.
  bool ConfirmPlaysSound() const { return showing_ && data_.playSfxOnSelectChoice && data_.OnConfirm != nullptr; }
  bool CancelPlaysSound() const { return showing_ && data_.playSfxOnSelectChoice && data_.OnCancel != nullptr; }

  // Called once after the popup hides, then cleared; one action, a second assignment replaces the
  // first. Callers that must not replace a showing alert chain their follow-up here.
  std::function<void()> OnHide;

  // The view of the popup (a text view, a recorder); empty: none.
  void SetView(View view) { view_ = std::move(view); }

 private:
  bool Press(const std::function<void()>& action, const std::function<void()>& afterAction, bool hide);

  UIAlertPopupData data_;
  std::function<void()> contentOnHide_;
  View view_;
  bool showing_ = false;
  PopupId id_ = 0;
  PopupId lastId_ = 0;
  std::uint64_t showCount_ = 0;
};

}  // namespace Lumaville
