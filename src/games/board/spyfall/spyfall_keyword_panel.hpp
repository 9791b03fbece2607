/*
 * Declares a panel of two texts, a localized header that Open rewrites and a word that stays as it
 * was last set.
 */
#pragma once
// The keyword panel: the local player's word.
#include <string>

#include "engine/ui/widgets_fwd.hpp"
#include "games/board/board_game_external_manager.hpp"

namespace Lumaville {

class SpyfallKeywordPanel final : public lv::engine::Cloneable<SpyfallKeywordPanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> headerLabel;
  lv::engine::Ref<lv::engine::ui::Text> keywordText;
  void SetKeywordDisplay(const std::string& keyword);
  void Open() override;
};

}  // namespace Lumaville
