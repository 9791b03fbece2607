#pragma once
// UIAlertPopupData: the record of one alert message: title, message, button labels and actions,
// the tooltip, closability and the choice flags, the price line and the panel size. Core fills it
// too (through NavigationHooks), so it lives at the bottom; the one alert popup that shows it is
// AlertPopupState (ui/state), presented by the canvas's UIAlertPopup.
#include <cstdint>
#include <functional>
#include <string>

#include "core/tooltip_type.hpp"

namespace Lumaville {

struct UIAlertPopupData {
  // The popup's size: Small 700 x 480, Middle 900 x 620, Big 1200 x 800.
  enum class ePanelSize : std::int32_t { Small = 0, Middle = 1, Big = 2 };

  std::string title;
  std::string message;
  std::string confirm;  // the confirm button's label
  std::string cancel;   // the cancel button's label; empty: no cancel button
  std::function<void()> OnConfirm;  // run by the confirm button
  std::function<void()> OnCancel;
  std::function<void()> OnClose;
  TooltipType tooltipType = TooltipType::Unknown;  // Unknown: no tooltip button
  bool canClose = true;  // false: only the buttons close the popup
  bool playSfxOnSelectChoice = true;
  bool hidePopupOnSelectChoice = true;
  // The price line: its text after "(", the currency as a CurrencyType member name, the price
  // (0: no price line).
  std::string chargeText;
  std::string chargeIcon;
  std::int64_t chargeValue = 0;
  ePanelSize panelSize = ePanelSize::Small;

  // Back to the defaults (texts empty, no actions).
  void Clear() { *this = UIAlertPopupData(); }
};

}  // namespace Lumaville
