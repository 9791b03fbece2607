#pragma once
// The answer script's rename actions:
//   "rename NAME"      opens the rename screen, types NAME and confirms: "Rename cost: x1 eis00002__",
//                      then "Renamed: NAME, HUD shows NAME, moon 20, tickets 0", or the refusal the
//                      screen showed ("Rename refused: ..."). The success popup's "ok" is pressed
//                      (the current map is joined again).
//   "clubrename NAME"  the same on the club's rename screen ("Club renamed: NAME").
// Each gives up after the script's limit. Main thread.
#include <chrono>
#include <string>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> RunRenameAction(ScriptPrint print, bool club, std::string name, std::chrono::seconds limit);

}  // namespace Lumaville
