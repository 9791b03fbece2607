#pragma once
// The answer script's mailbox action: "mail [TAB] [readall|claimall|deleteall|read N|claim N|delete N]"
// opens the mailbox (node Mails), chooses the tab (friend, system, announce; the panel's current one
// without), prints the menu's and the tabs' red dots and the tab's cards ("Mail N: TITLE ..."), does
// the step and prints the cards again. Gives up after the script's limit. Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_dialog_actions.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> UseMailbox(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);

}  // namespace Lumaville
