#pragma once
// UIAlertPopup: the alert popup as a record of what it shows (title, message, the visible buttons)
// with the presses a player makes (Confirm, Cancel, Close), so that the start-up and tests read
// and answer it. A button shows when its label is not empty or it has an action; the close cross
// shows when the record can be closed. Hiding resets the shown record and calls OnHide once.
#include <functional>
#include <string>

#include "core/ui_alert_popup_data.hpp"

namespace Lumaville {

class UIAlertPopup {
 public:
  // Shows the record in place of the one shown (its actions replace the old ones).
  void SetData(UIAlertPopupData data);
  void HidePopup();

  bool IsShowing() const { return showing_; }
  const UIAlertPopupData& alertPopupData() const { return data_; }
  bool IsConfirmVisible() const { return showing_ && (!data_.confirm.empty() || data_.OnConfirm); }
  bool IsCancelVisible() const { return showing_ && (!data_.cancel.empty() || data_.OnCancel); }
  bool IsCloseVisible() const { return showing_ && data_.canClose; }
  // How many records were shown so far.
  int ShowCount() const { return showCount_; }

  // The player's presses; false (nothing happens) when the button is not visible.
  bool PressConfirm();
  bool PressCancel();
  bool PressClose();

  // Called once after the popup hides, then cleared.
  std::function<void()> OnHide;

 private:
  bool Press(const std::function<void()>& action, bool hideAfter);

  UIAlertPopupData data_;
  bool showing_ = false;
  int showCount_ = 0;
};

}  // namespace Lumaville
