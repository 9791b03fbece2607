#pragma once
// Spyfall's countdown.
#include <string>

#include "engine/ui/widgets_fwd.hpp"
#include "games/board/board_game_external_manager.hpp"

namespace Lumaville {

// The remaining time of a countdown: the number with no decimals and the symbol, none at 0.
class SpyfallCountdownPanel final : public lv::engine::Cloneable<SpyfallCountdownPanel, ExternalPanel> {
 public:
  std::string symbol = "s.";
  lv::engine::Ref<lv::engine::GameObject> icon;
  lv::engine::Ref<lv::engine::ui::Text> textDuration;
  void UpdateDuration(float duration);
  void ActiveDuration(bool active);
  // The text a duration shows ("" at 0 or less).
  static std::string DurationText(float duration, const std::string& symbol);
};

}  // namespace Lumaville
