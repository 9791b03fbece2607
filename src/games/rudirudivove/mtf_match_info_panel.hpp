/*
 * Holds the widgets for match and round progress, which SetDisplay refreshes together while the
 * countdown is set separately.
 */
#pragma once
// The match and round indicators.
#include <cstdint>
#include <vector>

#include "engine/component.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/rudirudivove/mtf_panel.hpp"

namespace lv::engine {
class GameObject;
}  // namespace lv::engine

namespace Lumaville {

class MTFMatchInfoPanel final : public lv::engine::Cloneable<MTFMatchInfoPanel, MTFPanel> {
 public:
  // Switched on and off by ShowRoundElement and HideRoundElement; SetDisplay leaves it alone.
  lv::engine::Ref<lv::engine::GameObject> roundElement;
  lv::engine::Ref<lv::engine::ui::Text> textMatch;
  lv::engine::Ref<lv::engine::ui::Text> textRound;
  lv::engine::Ref<lv::engine::ui::Text> textParseCountdown;
  // Entry i stands for zero-based match i, so the order of the entries is the order they light up.
  std::vector<lv::engine::Ref<lv::engine::GameObject>> matchImage;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> roundImage;
  void SetDisplay(std::int32_t currentRound, std::int32_t currentMatch);
  void SetParseCountdown(float current);
  void ShowRoundElement();
  void HideRoundElement();
};

}  // namespace Lumaville
