#pragma once
// The answer script's party-game actions ("party ..."):
//   "party board ..."           the HUD's party-game board (driver/script_party_board_actions.hpp).
//   "party create GAME NAME N [GHOST]"  the board's create form, as "party board create" fills it: a
//                               party match of GAME ("vuduvadidorun", "hideandseek") named NAME for
//                               N players (GHOST one of the twelve bosses of a VuduvAdido room,
//                               "ghost_030" without it); done in its lobby ("Party match created:
//                               NAME").
//   "party list [GAME]"         prints the open party matches ("Party matches: NAME (1/4, ...)").
//   "party find NAME [private]" lists the party matches until one named NAME (private when asked)
//                               is there ("Party match found: ...").
//   "party join NAME [PASSWORD]"  joins the listed party match named NAME (with a private room's
//                               password) and enters its lobby.
//   "party ready" / "party start" / "party leave"  the lobby's Ready, Start (the host) and Leave
//                               buttons.
//   "party password [TEXT]"     the host sets or clears the room's password.
//   "party kick NAME"           the host's kick of the lobby row showing NAME ("No lobby row of
//                               NAME" when none does).
// Each gives up after the script's limit. Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> RunPartyAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);

}  // namespace Lumaville
