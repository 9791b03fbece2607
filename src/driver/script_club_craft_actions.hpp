#pragma once
// The answer script's actions at a club room's advanced craft machine:
//   "clubcraft"              taps the room's craft machine as the player does and prints what it
//                            shows: the recipe chooser ("Club machine \"NAME\" recipes: [1] ITEM
//                            NAME, ..."), the advanced craft panel (below), or the machine's state
//                            ("Club machine Process: TIMER").
//   "clubcraft choose N"     chooses the chooser's N-th recipe (from 1) with its select button and
//                            prints the advanced craft panel that opens ("Advanced craft ITEM
//                            \"NAME\" (1H. 0M.): mat00001__ 0/3 held 5 +0, ...; start off, fill on").
//   "clubcraft add N [K]"    taps the N-th material's add button K times (1 without) and prints the
//                            panel; "clubcraft remove N [K]" its remove button.
//   "clubcraft all"          taps the put-all button and prints the panel.
//   "clubcraft fill"         confirms the fill, waits for the world's answers and prints the panel.
//   "clubcraft start"        confirms the start and waits for the panel to close; prints the machine.
//   "clubcraft abandon"      confirms the abandon and waits for the panel to close; prints the machine.
//   "clubcraft machine"      prints the machine's state without tapping it.
//   "clubcraft close"        closes the open panel.
// Each gives up after the script's limit. Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> RunClubCraftAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);

}  // namespace Lumaville
