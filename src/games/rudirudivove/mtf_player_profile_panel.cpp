/*
 * Passes a player's record to the profile tile and writes the score and rank texts, skipping parts
 * that are not bound. SetDisplay does both, while UpdateScoreAndRank leaves the tile alone.
 */
#include "games/rudirudivove/mtf_player_profile_panel.hpp"

#include <algorithm>

#include "engine/ui/text.hpp"

namespace Lumaville {

// ---- profile and match information

void MTFPlayerProfilePanel::SetDisplay(const MTFPlayerRuntimeInfo& info) {
  if (MTFPlayerDisplaySlot* tile = displaySlot.Get()) tile->Initialize(info, source.nameOf ? source.nameOf(info.id) : info.id);
  UpdateScoreAndRank(info);
}

void MTFPlayerProfilePanel::UpdateScoreAndRank(const MTFPlayerRuntimeInfo& info) {
  if (textScore) textScore->SetText(std::to_string(info.score));
  // Ranks are shown from 1 up, so a record whose rank is 0 reads "#1", the same text Clear leaves.
  if (textRank) textRank->SetText("#" + std::to_string(std::max(1, info.rank)));
}

void MTFPlayerProfilePanel::MarkDead() {
  if (MTFPlayerDisplaySlot* tile = displaySlot.Get()) tile->MarkDeath();
}

void MTFPlayerProfilePanel::ResetDisplay() {
  if (MTFPlayerDisplaySlot* tile = displaySlot.Get()) tile->ResetDisplay();
}

void MTFPlayerProfilePanel::Clear() {
  if (textScore) textScore->SetText("0");
  if (textRank) textRank->SetText("#1");
  if (MTFPlayerDisplaySlot* tile = displaySlot.Get()) tile->Clear();
}

}  // namespace Lumaville
