#pragma once
// The answer script's duel actions, at the HUD:
//   "rps challenge NAME"   challenges the player NAME of the match, as the profile's challenge does
//                          ("Challenge sent to NAME").
//   "rps accept"           waits for a challenge and accepts it ("Accepted the duel of NAME").
//   "rps decline"          waits for a challenge and declines it ("Declined the duel of NAME").
//   "rps pick rock|paper|scissors"  waits for the duel's choice and taps that sign ("Picked rock").
//   "rps await"            waits for the duel's end and prints its result ("Duel result: win, rock
//                          against scissors", or "Duel ended without a result").
// Each gives up after the script's limit. Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> RunDuelAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);

}  // namespace Lumaville
