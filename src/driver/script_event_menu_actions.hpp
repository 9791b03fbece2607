#pragma once
// The answer script's event-menu action, its words run in order: "eventmenu" alone prints whether
// the HUD's event button is shown; "open [MAIN [SUB]]" opens the event menu (optionally focused on a
// main event and a sub-event by member name) and prints its toggles with their badges and the page
// on screen; "tab ID" turns on a category toggle (main + 1000, sub + n x 1000); "section N" clicks the
// section tab N of the frame on screen; "claim" claims on the page on screen (a login board's or a
// milestone track's first claimable cell, the VIP gift box) and prints the outcome and the badges again; "close" closes the
// menu. Gives up after the script's limit. Main thread.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> RunEventMenuAction(std::function<void(const std::string&)> print, std::vector<std::string> words,
                                          std::chrono::seconds limit);

}  // namespace Lumaville
