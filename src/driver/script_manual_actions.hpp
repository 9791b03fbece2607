#pragma once
// The answer script's manual action:
//   "manual"        presses the HUD's manual side button and reports the manual as it opened:
//                   "Manual opened at manual001 (TITLE): 56 rows, 11 headings, N unseen" and the
//                   picture shown.
//   "manual TOPIC"  the same, then taps the row of TOPIC ("manual033"): "Manual topic TOPIC
//                   (TITLE): picture manual/TOPIC.png, N unseen"; a heading's row does nothing.
// The manual stays open (the next action's screenshot shows it). Gives up after the script's
// limit. Main thread.
#include <chrono>
#include <string>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> RunManualAction(ScriptPrint print, std::string topic, std::chrono::seconds limit);

}  // namespace Lumaville
