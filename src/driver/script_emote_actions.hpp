#pragma once
// The answer script's emote action, on the character of the player:
//   "emote [ITEM]"   opens the emote panel from the HUD's emote button, shows its action tab and
//                    taps the emote ITEM there (without ITEM: the first emote after the floor sit),
//                    closes the panel and prints what the character plays
//                    ("Emote: ITEM, the character plays ANIMATION"), or why it could not
//                    ("Emote: no emote ITEM in the action tab (shown: ...)").
// Gives up after the script's limit. Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> RunEmoteAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);

}  // namespace Lumaville
