#pragma once
// The answer script's event-game action, played on the pages of the event menu:
//   "eventgame bingo [draw N]"   the bingo's table and points; N draws, each printed;
//   "eventgame dice [roll N]"    the treasure-hunt board's position and the dice held; N rolls;
//   "eventgame scratch [buy N]"  the tickets and the prize list; N cards bought and scratched;
//   "eventgame pairs [turn I ...]" the board and points; each card position I turned in order;
//   "eventgame missions wonderland|detective [submit N]" the event mission board's cards and
//                                milestones; the first submittable card submitted, N times.
// The event menu opens on the game's sub-event and closes at the end. Gives up after the script's
// limit. Main thread.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> RunEventGameAction(std::function<void(const std::string&)> print, std::vector<std::string> words,
                                          std::chrono::seconds limit);

}  // namespace Lumaville
