#pragma once
// The answer script's club action: "clubpanel open|tab N|swap|join NAME|cancel NAME|visit [NAME]|
// donate mint|moon|checkin|members|requests|approve N|close". It opens the club panel (node
// Club) when it is not open, does the step with the panel's own buttons and prints the panel: its
// mode and header, the shown tab with its rows (clubs, members, requests or the info and the
// activity log). Gives up after the script's limit. Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> UseClubPanel(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);

}  // namespace Lumaville
