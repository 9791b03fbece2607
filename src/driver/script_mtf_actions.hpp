#pragma once
// The answer script's RuDiruDivove: "mtf ready" and "mtf start" in the lobby (the ready button,
// the host's start), "mtf play" (the host starts once everybody is ready, the others mark
// themselves ready), "mtf leave"; in the game "mtf await TEXT" (until the game's state line
// shows TEXT: "hide", "seek", "round result", "the end", "Party lobby"), "mtf hide [BUSH]" (walks
// up to the bush and hides; without a bush, the one in reach), "mtf unhide", "mtf break [BUSH]",
// "mtf skill NAME [BUSH]" and, on the reward screen, "mtf card N" (1 to 4). Each request waits for
// the server's answer (5 s at most) and prints the game's lines. Gives up after the script's
// limit. Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> UseMtf(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);

}  // namespace Lumaville
