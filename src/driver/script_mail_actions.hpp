#pragma once
// The answer script's mailbox action: "mail [TAB] [readall|claimall|deleteall|read N|claim N|delete N]"
// opens the mailbox (node Mails), chooses the tab (friend, system, announce; the panel's current one
// without), prints the menu's and the tabs' red dots and the tab's cards ("Mail N: TITLE ..."), does
// the step and prints the cards again. "banner ID" opens the notice banners on the banner's group,
// taps the banner ID's card once its picture shows and is done once the node its link names is the
// open screen ("Banner ID opened NODE"). Each gives up after the script's limit. Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> UseMailbox(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);
lv::engine::Task<void> FollowBanner(ScriptPrint print, std::string bannerId, std::chrono::seconds limit);

}  // namespace Lumaville
