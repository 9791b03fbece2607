#pragma once
// The answer script's marriage actions, at the HUD:
//   "marry propose NAME"   proposes to the player NAME of the match, as the profile's marriage
//                          button does, once an earlier proposal's row is gone ("Proposal sent
//                          to NAME").
//   "marry register"       asks the partner of the engagement, present in the match, to register
//                          the marriage, as the marriage office's registration does; refused, it
//                          says why ("Registration refused: Your partner must be here with you.",
//                          "Registration refused: it costs 300 moon and 120 is held").
//   "marry accept engage|marry"  waits for the other player's request of that kind and accepts it
//                          ("Accepted the engage request of NAME").
//   "marry await single|engaged|married"  waits until the player's marriage is in that state and
//                          prints it ("Marriage: Engaged to NAME").
//   "marry divorce"        parts from the partner ("Divorced" or "Divorce failed").
// Each gives up after the script's limit. Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

// The user id of the player of the match shown by that name (empty when none is), and the shown
// name of a player of the match (the id itself when it is not there).
std::string UserIdNamed(const std::string& name);
std::string NameOf(const std::string& userId);

lv::engine::Task<void> RunMarryAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit,
                                      ScriptWaitLonger waitLonger = {});

}  // namespace Lumaville
