#pragma once
// The answer script's fusion actions, on the open fusion panel (an NPC's "fusion_shop" row that
// "talk" and "answer" open):
//   "fusion"            waits for the panel and prints its costumes and slots ("Fusion costumes:
//                       cgs00001__ x3, ...", the shown subtype tab with its tiles in the grid's order
//                       and the sort, "Fusion slots: cgs00001__, -, ...", the card and price).
//   "fusion sort"       taps the sort button (name, tier, price) and prints the panel.
//   "fusion put ITEM [N]"  taps the costume's subtype tab (when another is shown), then N times its
//                       tile, and prints the panel.
//   "fusion take N"     taps the N-th slot (from 1), taking its unit back.
//   "fusion make"       confirms the fusion and waits for the prize ("Fusion prize ITEM xN"), or
//                       prints why nothing was sent.
//   "fusion close"      closes the panel.
// Each gives up after the script's limit. Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> RunFusionAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);

}  // namespace Lumaville
