#pragma once
// PartyGamePopupPanel: the party-game scene's alerts in the party-game table's words. A message of
// the key with its "OK" (and "Cancel" when a cancel action is given), the sound "cancel", shown on
// the scene's alert popup (the navigator's when the panel names none). Main thread.
#include <functional>
#include <string>

#include "core/ui_alert_popup_data.hpp"
#include "engine/component.hpp"

namespace Lumaville {

class PartyGamePopupPanel final : public lv::engine::Cloneable<PartyGamePopupPanel> {
 public:
  // Where the alert shows; the navigator's alert popup when empty.
  std::function<void(UIAlertPopupData)> alertPopup;

  void ShowPopup(UIAlertPopupData data);
  // The alert of the party-game text of `localizeId`: its confirm runs `onAccept`; with `onCancel`
  // a cancel button runs it.
  void ShowPartyGameAlertPopup(const std::string& localizeId, std::function<void()> onAccept,
                               std::function<void()> onCancel = {});
  // The alert as ShowPartyGameAlertPopup builds it.
  static UIAlertPopupData BuildAlert(const std::string& localizeId, std::function<void()> onAccept,
                                     std::function<void()> onCancel);
};

}  // namespace Lumaville
