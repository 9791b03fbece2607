#pragma once
// The cover while the hiders hide.
#include "engine/component.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/rudirudivove/mtf_panel.hpp"

namespace Lumaville {

// A cover saying the hiders are still hiding; the game's own flow does not open it.
class MTFWaitForPlayerHidePanel final : public lv::engine::Cloneable<MTFWaitForPlayerHidePanel, MTFPanel> {
 public:
  static constexpr const char* kTitle = "Wait for player hide";
  lv::engine::Ref<lv::engine::ui::Text> textTitle;
  void Open() override;
};

}  // namespace Lumaville
