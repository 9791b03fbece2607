/*
 * Opens like any MTFPanel, then writes the fixed title if a text is bound.
 */
#include "games/rudirudivove/mtf_wait_for_player_hide_panel.hpp"

#include "engine/ui/text.hpp"

namespace Lumaville {

void MTFWaitForPlayerHidePanel::Open() {
  MTFPanel::Open();
  if (textTitle) textTitle->SetText(kTitle);
}

}  // namespace Lumaville
