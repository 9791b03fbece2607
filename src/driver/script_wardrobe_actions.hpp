#pragma once
// The answer script's wardrobe action: "wear ITEM" opens the wardrobe with the HUD's button, tries
// the costume ITEM on as a tap on its cell does, keeps it in sight for a moment, saves the look with
// the confirm button's save and is done once the player's character wears it ("Wearing: ITEM"; an
// empty item, "csh00000__", takes the slot's costume off). Gives up after the script's limit. Main
// thread.
#include <chrono>
#include <string>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> Wear(ScriptPrint print, std::string itemId, std::chrono::seconds limit);

}  // namespace Lumaville
