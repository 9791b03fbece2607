/*
 * Declares a panel made of one player tile with score and rank texts, whose methods forward to the
 * tile or write the texts.
 */
#pragma once
// The local player's profile tile.
#include "engine/component.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/rudirudivove/mtf_game_manager.hpp"
#include "games/rudirudivove/mtf_panel.hpp"
#include "games/rudirudivove/mtf_player_display_slot.hpp"

namespace Lumaville {

class MTFPlayerProfilePanel final : public lv::engine::Cloneable<MTFPlayerProfilePanel, MTFPanel> {
 public:
  lv::engine::Ref<MTFPlayerDisplaySlot> displaySlot;
  lv::engine::Ref<lv::engine::ui::Text> textScore;
  lv::engine::Ref<lv::engine::ui::Text> textRank;
  // Gives the tile its name; without a nameOf function the player's id is shown.
  MTFListSource source;
  void SetDisplay(const MTFPlayerRuntimeInfo& info);
  void UpdateScoreAndRank(const MTFPlayerRuntimeInfo& info);
  void MarkDead();
  void ResetDisplay();
  void Clear();
};

}  // namespace Lumaville
