#pragma once
// The answer script's daily-mission actions, on the daily-mission screen as the menu opens it:
//   "daily [board general|risingstar|halloween]"  opens the board (node DailyMission, swapped to the
//                       rising-star board when asked and open; node HalloweenDailyMission) and prints
//                       it: "Daily board daily_mission: submitted 0/5, points 20/60", one line per
//                       card "[1] dms_g001 mat00001__ 3/3 canClaim reroll" and the milestone strip.
//   "... submit N"      submits the N-th card (or the card of mission id N) through the world
//                       and prints the board again.
//   "... reroll N"      rerolls the N-th card (its confirmation accepted).
//   "... claim N"       claims the N-th milestone of the strip (the reset alert accepted).
//   "... buy"           buys the rising-star access (its confirmation accepted).
// A refusal prints the popup the screen showed. Each gives up after the script's limit. Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> RunDailyMissionAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);

}  // namespace Lumaville
