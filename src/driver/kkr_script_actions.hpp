#pragma once
// The answer script's VuduvAdido actions, played in a round of the game's scene as a player would
// (the local player's poses and requests; the outcome comes back as the world's pushes):
//   kkr walk ROOM           to a room of the drawn house (its id or name)
//   kkr walk ghost          beside the boss ghost as this client shows it, again each second until
//                           it turns on the player
//   kkr circle              the house searched for the totems and the piece of relationship, the
//                           totems into the towers, the piece cast at the circle (the boss to heaven)
//   kkr ghosts              prints the ghosts the client shows: index, ghost id, room and state
//   kkr revive NAME         beside the down player of that name, revived once the world tells it
//   kkr search N|ID|all     the Nth furniture of the room the player is in, one by its id, or the
//                           house until the bag holds the four keys and four cipher digits
//   kkr repair              the generator, when it is broken
//   kkr hide                in the jar of the room
//   kkr torch TOWER ITEM    puts a mystic item of the bag into a flame tower
//   kkr use ITEM            a consumable of the bag
//   kkr cipher CODE|auto    four digits at the cipher machine, or the bag's digits in every order
//                           until the machine opens
//   kkr escape              through the exit door with the four keys
//   kkr play                search all, repair, cipher auto and escape, one after another
//   kkr pick N              the Nth face-down reward card
//   kkr bag                 prints the shared bag
//   kkr await TEXT          waits for a line of the game that holds TEXT (after the last one found)
// Each prints what it did; a wait gives up after the script's limit. Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class KKRHouse;
struct KKRPoint;

lv::engine::Task<void> PlayVuduvAdido(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);

// Where a walk beside someone standing at `at` ends: `step` from him towards the middle of his room,
// and further while the body there would touch one of the room's corner doors.
KKRPoint BesideTowardsTheMiddle(const KKRHouse& house, KKRPoint at, float step);

}  // namespace Lumaville
