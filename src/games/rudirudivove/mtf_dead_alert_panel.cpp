/*
 * Opening the panel runs the base Open first, then writes the label if textAlert is set.
 */
#include "games/rudirudivove/mtf_dead_alert_panel.hpp"

#include "engine/ui/text.hpp"
#include "games/rudirudivove/mtf_ui_parts.hpp"

namespace Lumaville {

namespace {

using mtf_ui::MtfText;

}  // namespace

void MTFDeadAlertPanel::Open() {
  MTFPanel::Open();
  if (textAlert) textAlert->SetText(MtfText("you_are_dead_label"));
}

}  // namespace Lumaville
