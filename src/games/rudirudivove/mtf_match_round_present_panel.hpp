#pragma once
// The round's title.
#include <cstdint>
#include <string>

#include "engine/component.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/rudirudivove/mtf_panel.hpp"

namespace Lumaville {

class MTFMatchRoundPresentPanel final : public lv::engine::Cloneable<MTFMatchRoundPresentPanel, MTFPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textTitle;
  void SetTitle(std::int32_t round, std::int32_t match, float duration);
};

// Round title "{0}{1} {2}{3}": the "match" text, match + 1, the "round" text, round + 1.
std::string MTFRoundTitle(std::int32_t round, std::int32_t match);

}  // namespace Lumaville
