#pragma once
// The answer script's club shop, warehouse and creation actions, for the player's own club:
//   "clubshop"                 prints the club shop's furniture with their prices.
//   "clubshop buy ITEM [N]"    buys N (1 without) of the furniture for the club through the confirm
//                              purchase and prints the outcome, the warehouse's count of the item
//                              and the wallet.
//   "clubshop warehouse"       prints the warehouse's furniture, its count against its capacity.
//   "clubshop discard ITEM N"  throws N of the item away (a manager only) and prints the warehouse.
//   "clubshop cap N"           buys N warehouse places in moon and prints the capacity.
//   "clubcreate NAME"          opens the creation panel as the NPC's "club_create" does, types the
//                              name, confirms and prints the outcome ("Club NAME created", or the
//                              popup that refused it).
//   "clubgacha [ten] moon|ticket" opens the club gacha (inside the own club's room), pulls once or ten
//                              times with the gacha's currency or its tickets, confirms, and prints
//                              the prizes, the club's guarantee target and the wallet, or the popup
//                              that refused the pull.
// Each gives up after the script's limit. Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> RunClubShopAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);
lv::engine::Task<void> RunClubCreateAction(ScriptPrint print, std::string name, std::chrono::seconds limit);
lv::engine::Task<void> RunClubGachaAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);

}  // namespace Lumaville
