#pragma once
// The answer script's work and career actions, at the HUD:
//   "work"                  opens the work board from the HUD and prints it: its state, the slots,
//                           the careers' jobs ("Work board: SelectWork", "Work jobs car_0001: ...").
//   "work take JOB..."      taps the jobs' cards, each into the first empty slot ("Work slots: ...").
//   "work start"            the chosen jobs to the confirmation ("Work confirm: stamina 15, ...") and
//                           confirmed; done once they run ("Working: wrk_0001 Processing 4m 59s | ...").
//   "work rent"             rents the rent slot for moon and prints the slots again.
//   "work minimise"         minimises the running work (the HUD's work button shows it again).
//   "work abandon"          ends the running work; the jobs that ended go to the claim.
//   "work wait"             waits until the work has ended ("Work reward: exp 60, ..."), however long
//                           its jobs take.
//   "work claim"            claims the reward: the board closes, the reward notice opens, the wallet
//                           is printed.
//   "career CAREER"         makes CAREER the active career ("Career: car_0002", then the skills the
//                           HUD's skill list shows: "Skills: ...").
// Each gives up after the script's limit; the wait after its jobs' time and the limit, which it
// tells `waitLonger` so that the script's backstop waits as long. Main thread.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> RunWorkAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit,
                                     ScriptWaitLonger waitLonger = {});
lv::engine::Task<void> RunCareerAction(ScriptPrint print, std::string careerId, std::chrono::seconds limit);

}  // namespace Lumaville
