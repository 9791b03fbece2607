/*
 * Writes the caller's title and description into the waiting panel's two texts; opening and
 * closing stay with the base.
 */
#include "games/board/spyfall/spyfall_waiting_panel.hpp"

#include <string>

#include "games/board/spyfall/spyfall_panel_parts.hpp"

namespace Lumaville {

namespace {

using spyfall_parts::Write;

}  // namespace

void SpyfallWaitingPanel::SetInfo(const std::string& title, const std::string& description) {
  Write(textTitle, title);
  Write(textDescription, description);
}

}  // namespace Lumaville
