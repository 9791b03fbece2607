/*
 * Adds a title text reference to the shared MTFPanel base and defines no behaviour of its own.
 */
#pragma once
// The loading cover.
#include "engine/component.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/rudirudivove/mtf_panel.hpp"

namespace Lumaville {

class MTFLoadingPanel final : public lv::engine::Cloneable<MTFLoadingPanel, MTFPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> TextTitle;
};

}  // namespace Lumaville
