#pragma once
// The answer script's arcade action: "arcade GAME" starts the arcade game of that id as its machine
// does, answers the ticket question, taps the play's screen every 0.8 s until the game ends, prints
// the result ("Arcade GAME: Victory with N points, tickets left M") and quits the game. It gives up
// after the script's limit. "arcade launcher GAME" starts it from the HUD's arcade launcher button and
// the launcher panel's button of the game instead, and says at the end whether the panel is still
// open. Main thread.
#include <chrono>
#include <functional>
#include <string>

#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> PlayArcadeGame(std::function<void(const std::string&)> print, std::string gameId,
                                      std::chrono::seconds limit, bool fromLauncher = false);

}  // namespace Lumaville
