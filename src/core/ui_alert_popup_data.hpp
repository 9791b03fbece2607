#pragma once
// UIAlertPopupData: the record of one alert message: title, message, button labels and actions,
// closability and the choice flags. Core fills it too (through NavigationHooks), so it lives at the
// bottom; the one alert popup that shows it is AlertPopupState (ui).
#include <functional>
#include <string>

namespace Lumaville {

struct UIAlertPopupData {
  std::string title;
  std::string message;
  std::string confirm;  // the confirm button's label
  std::string cancel;   // the cancel button's label; empty: no cancel button
  std::function<void()> OnConfirm;  // run by the confirm button
  std::function<void()> OnCancel;
  std::function<void()> OnClose;
  bool canClose = true;  // false: only the buttons close the popup
  bool playSfxOnSelectChoice = true;
  bool hidePopupOnSelectChoice = true;

  // Back to the defaults (texts empty, no actions).
  void Clear() { *this = UIAlertPopupData(); }
};

}  // namespace Lumaville
