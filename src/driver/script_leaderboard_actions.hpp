#pragma once
// The answer script's leaderboard action: "leaderboard" opens the leaderboards as the HUD's
// tournament button opens them and prints the board once it shows ("Leaderboard ID (ranking|
// tournament): NAME - DESCRIPTION", its rows and the player's own row); "leaderboard next" shows
// the open panel's next board. Gives up after the script's limit. Main thread.
#include <chrono>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> ShowLeaderboards(ScriptPrint print, bool next, std::chrono::seconds limit);

}  // namespace Lumaville
