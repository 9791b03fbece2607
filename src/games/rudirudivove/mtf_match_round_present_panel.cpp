/*
 * Builds the round title from zero-based indices and shows it with a close delay: round 0 of match
 * 1 reads as match 2, round 1.
 */
#include "games/rudirudivove/mtf_match_round_present_panel.hpp"

#include "engine/ui/text.hpp"
#include "games/rudirudivove/mtf_ui_parts.hpp"

namespace Lumaville {

namespace {

using mtf_ui::MtfText;

}  // namespace

std::string MTFRoundTitle(std::int32_t round, std::int32_t match) {
  return MtfText("match") + std::to_string(match + 1) + " " + MtfText("round") + std::to_string(round + 1);
}

void MTFMatchRoundPresentPanel::SetTitle(std::int32_t round, std::int32_t match, float duration) {
  if (textTitle) textTitle->SetText(MTFRoundTitle(round, match));
  // Set even when no title text is bound.
  SetCloseDelay(duration);
}

}  // namespace Lumaville
