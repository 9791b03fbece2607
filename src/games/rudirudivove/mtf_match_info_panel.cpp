/*
 * Writes the match and round numbers, the indicator images and the countdown into the panel's
 * widgets. Indices arrive counted from zero and are shown from one. A text that is not bound is
 * skipped.
 */
#include "games/rudirudivove/mtf_match_info_panel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/text.hpp"
#include "games/rudirudivove/mtf_ui_parts.hpp"

namespace Lumaville {

namespace {

using mtf_ui::MtfText;
using mtf_ui::MtfObjectOf;

}  // namespace

void MTFMatchInfoPanel::SetDisplay(std::int32_t currentRound, std::int32_t currentMatch) {
  if (textMatch) textMatch->SetText(MtfText("match") + std::to_string(currentMatch + 1));
  if (textRound) textRound->SetText(MtfText("round") + std::to_string(currentRound + 1));
  // Images up to and including the current index are on: round 1 lights images 0 and 1. The signed
  // cast lets a negative round turn all of them off.
  for (std::size_t i = 0; i < roundImage.size(); ++i) {
    mtf_ui::Active(MtfObjectOf(roundImage[i]), currentRound >= static_cast<std::int32_t>(i));
  }
  for (std::size_t i = 0; i < matchImage.size(); ++i) {
    mtf_ui::Active(MtfObjectOf(matchImage[i]), currentMatch >= static_cast<std::int32_t>(i));
  }
}

void MTFMatchInfoPanel::SetParseCountdown(float current) {
  // Negative time is held at zero, then rounded to nearest: 2.5 shows 3, 0.4 shows 0.
  if (textParseCountdown) textParseCountdown->SetText(std::to_string(std::lround(std::max(0.0f, current))));
}

void MTFMatchInfoPanel::ShowRoundElement() { mtf_ui::Active(MtfObjectOf(roundElement), true); }

void MTFMatchInfoPanel::HideRoundElement() { mtf_ui::Active(MtfObjectOf(roundElement), false); }

}  // namespace Lumaville
