#pragma once
// The answer script's craft actions, at the HUD (the craft panel opened by the HUD's Craft button):
//   "craft"                 opens the craft panel and prints the materials it lists ("Craft
//                           materials: mat00376__ x6, ...").
//   "craft lay ITEM [N]"    taps the material N times (1 without) and prints the table and the
//                           results ("Craft table: ...", "Craft results: fid00001__ Table Lamp
//                           100.00% (selected), cgs00001__ ?????? 50.00%").
//   "craft take N"          taps the table's N-th slot (from 1), taking its unit back.
//   "craft star" / "craft candy" / "craft protect"   switches that boost and prints the results.
//   "craft make"            confirms the selected result and waits for the outcome ("Craft success
//                           ITEM, owned N" or "Craft failure ITEM"), then the wallet.
//   "craft close"           closes the panel.
//   "craft detail ITEM"     shows the item's detail popup as a held item button does, with the
//                           recipe lines of a recipe the player knows ("Item detail ITEM \"NAME\",
//                           owned N, recipe: mat00376__ 2, ..."); "craft detail close" hides it.
// Each gives up after the script's limit. Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> RunCraftAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);

}  // namespace Lumaville
