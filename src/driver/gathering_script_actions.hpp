#pragma once
// The answer script's gathering minigame actions:
//   "minigame equip ITEM"       picks ITEM as the equipment or the bait of the minigames whose
//                               spots list it, as a tap in the HUD's side panel does
//                               ("Minigame equipped: ITEM for Fishing_Left").
//   "minigame sit SPOT"         uses the spot of that function id in the room ("fishing_01"), as
//                               the player's interaction does, and is done once its panel is open
//                               ("Minigame opened: Fishing at fishing_01") or refused (the
//                               notification is printed as a toast).
//   "minigame walk SPOT"        the player's character walks to the spot of that function id, as a
//                               tap on the floor does, until the HUD offers it (the spots used on
//                               collision, as the pier's, are offered once the character reaches
//                               them): "Minigame walked to SPOT: the HUD offers it (left ITEM,
//                               right ITEM)", each side's icon, "shown" without one or "none".
//   "minigame use"              presses the HUD's interaction button on the spot it offers; done
//                               as "minigame sit" is.
//   "minigame play fever|miss"  in the open panel, waits for the round's play and taps inside the
//                               hit window (fever) or outside it (miss); a gameplay without a
//                               window runs out by itself. Done once the round's reward drops
//                               ("Minigame round: fever, reward ITEM") or the panel closed.
//   "minigame await TEXT"       waits until the open panel's state names TEXT ("Waiting", "Idle")
//                               or, for "closed", until no gathering panel is open.
//   "minigame leave"            closes the open panel as its close button does.
//   "minigame watch"            waits until another player's reward drops at a spot of the room,
//                               printing the other players' states as they come ("Minigame seen:
//                               NAME at SPOT: Waiting", "Minigame seen: NAME got ITEM at SPOT")
//                               and their rods after each message ("Minigame seen: NAME's rod at
//                               SPOT: cast").
//   "minigame left|right [ITEM]" presses the HUD's equipment (left) or bait (right) button of the
//                               spot in front of the player and prints its side panel ("Minigame
//                               left panel: ctr00001__ (chosen)"); with ITEM presses that item's
//                               button ("Minigame picked: ITEM for Fishing_Left, the button shows
//                               SPRITE, the panel closed").
// Each gives up after the script's limit. Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> RunMinigameAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);

}  // namespace Lumaville
