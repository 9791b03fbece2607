/*
 * Declares the in-game option box, an MTFPanel whose buttons get their handlers when Initialize
 * runs; resume and close just shut it, while Leave shuts it and then calls onLeave, which the
 * owner supplies.
 */
#pragma once
// The option panel.
#include <functional>

#include "base/event.hpp"
#include "engine/component.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/rudirudivove/mtf_panel.hpp"

namespace Lumaville {

class MTFOptionPanel final : public lv::engine::Cloneable<MTFOptionPanel, MTFPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> headerText;
  lv::engine::Ref<lv::engine::ui::Button> quitButton;
  lv::engine::Ref<lv::engine::ui::Text> quitText;
  lv::engine::Ref<lv::engine::ui::Button> resumeButton;
  lv::engine::Ref<lv::engine::ui::Text> resumeText;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  std::function<void()> onLeave;
  void Initialize();
  void Leave();
};

}  // namespace Lumaville
