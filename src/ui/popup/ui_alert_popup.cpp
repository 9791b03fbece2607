#include "ui/popup/ui_alert_popup.hpp"

namespace Lumaville {

void UIAlertPopup::SetData(UIAlertPopupData data) {
  data_ = std::move(data);
  showing_ = true;
  ++showCount_;
}

void UIAlertPopup::HidePopup() {
  if (!showing_) return;
  data_.Clear();
  showing_ = false;
  if (OnHide) {
    auto onHide = std::move(OnHide);
    OnHide = nullptr;
    onHide();
  }
}

bool UIAlertPopup::Press(const std::function<void()>& action, bool hideAfter) {
  // A copy runs: the action may replace the record that holds it. The hide follows the action.
  auto run = action;
  if (run) run();
  if (hideAfter) HidePopup();
  return true;
}

bool UIAlertPopup::PressConfirm() {
  if (!IsConfirmVisible()) return false;
  return Press(data_.OnConfirm, data_.hidePopupOnSelectChoice);
}

bool UIAlertPopup::PressCancel() {
  if (!IsCancelVisible()) return false;
  return Press(data_.OnCancel, data_.hidePopupOnSelectChoice);
}

bool UIAlertPopup::PressClose() {
  if (!IsCloseVisible()) return false;
  return Press(data_.OnClose, true);
}

}  // namespace Lumaville
