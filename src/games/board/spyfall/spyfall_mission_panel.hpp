#pragma once
// The mission panel.
#include <string>

#include "engine/ui/widgets_fwd.hpp"
#include "games/board/board_game_external_manager.hpp"

namespace Lumaville {

// The reminder from the end of the keyword phase to the next lobby: the word's category and the
// local player's word.
class SpyfallMissionPanel final : public lv::engine::Cloneable<SpyfallMissionPanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textCategory;
  lv::engine::Ref<lv::engine::ui::Text> textKey;
  void SetInfo(const std::string& category, const std::string& key);
  void Open() override;
};

}  // namespace Lumaville
