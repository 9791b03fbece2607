#pragma once
// The answer script's exchange actions, on the open exchange panel (the NPC's exchange shop that
// "talk" and "answer" open from its menu, or an exchange machine's):
//   "exchange [SHOP]"   without SHOP waits for an open exchange panel, with SHOP opens that shop
//                       as an NPC's menu row does; prints its cells ("Exchange shop SHOP: [1]
//                       ctr00001__ Fishing Rod (ctr00001___1), ...") and the chosen offer
//                       ("Exchange offer KEY: mat00001__ 5/5, ... (can exchange)").
//   "exchange machine [SHOP]"  taps the room's exchange machine (of the shop SHOP) as the player
//                       does and prints the panel it opens ("Exchange machine \"NAME\"", then
//                       its cells and offer as above).
//   "exchange pick N"   chooses the N-th cell (from 1) and prints the offer.
//   "exchange make"     confirms the chosen offer and waits for the answer ("Exchange success
//                       ITEM, owned N" or "Exchange failure ITEM"), then the offer again.
//   "exchange close"    closes the panel.
// Each gives up after the script's limit. Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> RunExchangeAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);

}  // namespace Lumaville
