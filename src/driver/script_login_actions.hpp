#pragma once
// The answer script's login-reward action: "login" opens the login-reward screen and prints its
// tabs and the shown board's cells ("Login board Online: claimed claimable locked"), "login tab N"
// shows the board of tab N first (0 weekly, 1 monthly, 2 online, 30000 + a section for an event
// board), and a last word "claim" taps the board's first claimable cell and prints the claim's end
// and the cells again; the screen closes at the end. Gives up after the script's limit. Main thread.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> RunLoginAction(std::function<void(const std::string&)> print, std::vector<std::string> words,
                                      std::chrono::seconds limit);

}  // namespace Lumaville
