/*
 * Declares the panel that tells local players their role, in a fixed red for seekers.
 */
#pragma once
// The role reveal.
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/rudirudivove/mtf_game_manager.hpp"
#include "games/rudirudivove/mtf_panel.hpp"

namespace Lumaville {

class MTFShowRolePanel final : public lv::engine::Cloneable<MTFShowRolePanel, MTFPanel> {
 public:
  // May be unset; SetDisplay then only sets the close delay.
  lv::engine::Ref<lv::engine::ui::Text> roleText;
  // Read at each SetDisplay for a hider.
  lv::engine::Color hiderColor{0, 0.7f, 0, 1};
  void SetDisplay(const MTFPlayerRuntimeInfo& localPlayerInfo, float duration);
};

}  // namespace Lumaville
