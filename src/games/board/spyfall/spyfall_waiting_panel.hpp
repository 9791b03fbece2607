#pragma once
// The waiting panel.
#include <string>

#include "engine/ui/widgets_fwd.hpp"
#include "games/board/board_game_external_manager.hpp"

namespace Lumaville {

// A title and a description while the player waits.
class SpyfallWaitingPanel final : public lv::engine::Cloneable<SpyfallWaitingPanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textTitle;
  lv::engine::Ref<lv::engine::ui::Text> textDescription;
  void SetInfo(const std::string& title, const std::string& description);
};

}  // namespace Lumaville
