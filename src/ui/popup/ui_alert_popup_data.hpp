#pragma once
// UIAlertPopupData: the record of one alert message: title, message, button labels and actions,
// closability and the choice flags. This is the part the start-up and the content update use;
// the alert popup's own fields (tooltip, price line, panel size) join it with the popup.
#include <functional>
#include <string>

namespace Lumaville {

class UIAlertPopupData {
 public:
  std::string title;
  std::string message;
  std::string confirm;
  std::string cancel;
  std::function<void()> OnConfirm;
  std::function<void()> OnCancel;
  std::function<void()> OnClose;
  bool canClose = true;
  bool playSfxOnSelectChoice = true;
  bool hidePopupOnSelectChoice = true;

  // Back to the defaults (texts empty, no actions).
  void Clear() { *this = UIAlertPopupData(); }
};

}  // namespace Lumaville
