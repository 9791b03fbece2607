/*
 * Fills the title and description texts that are bound, then hands the duration on as the panel's
 * close delay.
 */
#include "games/rudirudivove/mtf_parse_present_panel.hpp"

#include "engine/ui/text.hpp"

namespace Lumaville {

void MTFParsePresnetPanel::SetTitle(const std::string& title, const std::string& description, float duration) {
  if (textTitle) textTitle->SetText(title);
  if (textDescription) textDescription->SetText(description);
  SetCloseDelay(duration);
}

}  // namespace Lumaville
