/*
 * Declares a panel of two texts whose one method of its own fills both and passes a close delay to
 * the base panel.
 */
#pragma once
// The phase's title.
#include <string>

#include "engine/component.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/rudirudivove/mtf_panel.hpp"

namespace Lumaville {

class MTFParsePresnetPanel final : public lv::engine::Cloneable<MTFParsePresnetPanel, MTFPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textTitle;
  lv::engine::Ref<lv::engine::ui::Text> textDescription;
  void SetTitle(const std::string& title, const std::string& description, float duration);
};

}  // namespace Lumaville
