#pragma once
// The answer script's farming actions, on the farming spots of the room the player is in:
//   "farm"                  prints every farming spot: "Farm: ID ITEM STATE GRAPHIC".
//   "farm plant [SEED]"     taps the first empty plot (of the item SEED); done once the answer is
//                           applied ("Farm planted: ID growing").
//   "farm water"            taps the first growing plot ("Farm watered: ID ...").
//   "farm harvest"          taps the first ripe plot or public plant ("Farm harvested: ID dead, reward
//                           ITEM"; a public plant grows again).
//   "farm clear"            taps the first dead plot ("Farm cleared: ID idle").
//   "farm sweep"            sweeps the first full leaf pile, as its minigame ends ("Farm swept: ID
//                           growing, reward ITEM").
//   "farm await STATE"      waits until a farming spot of the room is in STATE (idle, growing,
//                           protect, unProtect, dead) and prints it ("Farm seen: ID STATE").
//   "farm await finished"   waits until the world has told a plant of the room ripe (its push 30
//                           or 31) and prints it ("Farm finished: ID ITEM STATE GRAPHIC").
// Each gives up after the script's limit. Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> RunFarmAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);

}  // namespace Lumaville
