/*
 * Holds references to a button and the panel it opens; Initialize connects the two and must run
 * before clicks open anything.
 */
#pragma once
// The play menu.
#include "engine/component.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/rudirudivove/mtf_panel.hpp"

namespace Lumaville {

class MTFOptionPanel;

class MTFGamePlayMenuSelectionPanel final : public lv::engine::Cloneable<MTFGamePlayMenuSelectionPanel, MTFPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> optionButton;
  lv::engine::Ref<MTFOptionPanel> optionPanel;
  void Initialize();
};

}  // namespace Lumaville
