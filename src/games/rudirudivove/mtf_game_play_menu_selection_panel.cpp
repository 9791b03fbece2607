/*
 * Makes the option button open the option panel, clearing its earlier listeners first so that a
 * repeated Initialize does not open the panel twice per click.
 */
#include "games/rudirudivove/mtf_game_play_menu_selection_panel.hpp"

#include "engine/ui/button.hpp"
#include "games/rudirudivove/mtf_option_panel.hpp"

namespace Lumaville {

namespace ui = lv::engine::ui;
using lv::engine::Ref;

void MTFGamePlayMenuSelectionPanel::Initialize() {
  if (ui::Button* option = optionButton.Get()) {
    const Ref<MTFOptionPanel> panel = optionPanel;
    option->onClick.RemoveAllListeners();
    option->onClick.AddListener([panel] {
      if (MTFOptionPanel* open = panel.Get()) open->Open();
    });
  }
}

}  // namespace Lumaville
