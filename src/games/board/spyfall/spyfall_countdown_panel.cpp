/*
 * Turns remaining seconds into the countdown's text and icon, which both show above 0 and both go
 * away at 0 or less.
 */
#include "games/board/spyfall/spyfall_countdown_panel.hpp"

#include <string>

#include "base/culture.hpp"
#include "games/board/spyfall/spyfall_panel_parts.hpp"

namespace Lumaville {

namespace {

using spyfall_parts::Write;

}  // namespace

// ---- countdown

std::string SpyfallCountdownPanel::DurationText(float duration, const std::string& symbol) {
  if (duration <= 0) return "";
  return lv::FormatNumber(duration, "F0", lv::CultureInfo::InvariantCulture()) + symbol;
}

// With the symbol "s.", 3 writes "3s." and shows the icon.
void SpyfallCountdownPanel::UpdateDuration(float duration) {
  Write(textDuration, DurationText(duration, symbol));
  ActiveDuration(duration > 0);
}

void SpyfallCountdownPanel::ActiveDuration(bool active) {
  if (icon && icon->activeSelf() != active) icon->SetActive(active);
}

}  // namespace Lumaville
