#pragma once
// The answer script's party-game board: "party board" opens the board with the HUD's button and
// prints its list ("Party board: NAME (1/4, vuduvadidorun), ..."); "party board create GAME NAME
// PLAYERS [GHOST]" fills the board's create form (game, name, player count and, for VuduvAdido, the
// boss among the form's ghosts: its first, "ghost_030", without one) and presses Create; "party board
// join NAME [PASSWORD]" refreshes until a box of that room shows, taps it, presses Join and types the
// password when the board asks for it. A create or join ends in the game's lobby ("Party match
// created: NAME", "Joined party match NAME") or back home with the board's alert printed. Gives up
// after the script's limit. Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> UsePartyBoard(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);

}  // namespace Lumaville
