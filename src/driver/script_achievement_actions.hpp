#pragma once
// The answer script's achievement action: "achievement [tab N] [claim ID]": the quest screen opened
// on its achievement module (node Quest without a parameter); it prints the tabs ("Achievement tabs:
// growth*, daily ..." with * for a tab whose achievements can be claimed) and the selected tab's
// rows (id, amounts, claim state). "tab N" selects the Nth tab (from 1) first; "claim ID" opens the
// tab of achievement ID (unless a tab is given), taps the claim of its row and prints the world's outcome, the rows after it, the
// achievement badge and the trophies. Gives up after the script's limit. Main thread.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> UseAchievements(std::function<void(const std::string&)> print, std::vector<std::string> words,
                                       std::chrono::seconds limit);

// The answer script's event-page action: "eventpage SECTION [claim N]": the section's page (a
// member name such as sectionevent00048 or its number) made from its template as the event menu
// makes it, with its schedule row, after the event achievement managers have read the player's
// and the community's progress. It prints the page's kind and state (the pirate fight's hours and
// success picture, the bar's fill and text) and its cells or rows with their claim states; "claim N"
// taps the N-th cell or row (from 1), waits for the world's answer and prints them again. The page
// goes away afterwards. Gives up after the script's limit. Main thread.
lv::engine::Task<void> UseEventPage(std::function<void(const std::string&)> print, std::vector<std::string> words,
                                    std::chrono::seconds limit);

}  // namespace Lumaville
