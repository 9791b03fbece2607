/*
 * Declares a panel that adds one text reference to MTFPanel and refreshes that text whenever it
 * opens.
 */
#pragma once
// The dead alert.
#include "engine/component.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/rudirudivove/mtf_panel.hpp"

namespace Lumaville {

class MTFDeadAlertPanel final : public lv::engine::Cloneable<MTFDeadAlertPanel, MTFPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textAlert;
  void Open() override;
};

}  // namespace Lumaville
