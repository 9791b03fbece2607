#pragma once
// Spyfall's option panel.
#include <functional>

#include "engine/ui/widgets_fwd.hpp"
#include "games/board/board_game_external_manager.hpp"

namespace Lumaville {

// The option panel: resume (back to the game) and quit (the board game left).
class SpyfallSettingPanel final : public lv::engine::Cloneable<SpyfallSettingPanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> titleLabel;
  lv::engine::Ref<lv::engine::ui::Text> resumeLabel;
  lv::engine::Ref<lv::engine::ui::Text> quitLabel;
  lv::engine::Ref<lv::engine::ui::Button> resumeButton;
  lv::engine::Ref<lv::engine::ui::Button> quitButton;
  std::function<void()> onQuit;
  void Initialize();
  void AddListener();
  void Resume();
  void Quit();
};

}  // namespace Lumaville
