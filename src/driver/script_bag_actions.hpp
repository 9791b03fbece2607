#pragma once
// The answer script's bag actions, at the HUD (the bag opened by the HUD's bag button):
//   "bag"                   opens the bag and prints the shown subtype: its items with their owned
//                           amounts ("Bag consume/food: ccf00001__ x3, ..."), the capacity counter
//                           and the selected item's information ("Bag item: Rice Ball, price 5, use,
//                           sell", with "favourite" and "locked" marks).
//   "bag ITEM"              selects the item (its category and subtype first) and prints the same.
//   "bag sell ITEM [N]"     sells N (1 without) through the sell slider; done once the answer is in
//                           ("Bag sold ITEM x N" with the amount the world took, "The bag did not
//                           sell ITEM" for a refusal, then the wallet).
//   "bag use ITEM [N]"      uses N (1 without): the amount slider, or at once for a single-use
//                           kind; a warning or notice is confirmed (a message without a confirm
//                           is closed); done when the use ends ("Bag used ITEM x N" or "The bag
//                           did not use ITEM").
//   "bag favourite ITEM" / "bag lock ITEM"   toggles the mark and prints the item again.
//   "bag sort"              switches the sort and prints the subtype in its new order.
//   "bag capacity N"        buys N slots of capacity for moon.
//   "bag index"             opens the item index from the bag and prints its first subtype
//                           ("Index avatar/hair: ..."), with the first item's sell price.
//   "bag close"             closes the bag.
// Each gives up after the script's limit. Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class BagPanel;
class UISlideValuePopup;

lv::engine::Task<void> RunBagAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);

// Shows the item's category and subtype on the bag (or a screen made on it, as the gift screen)
// and selects the item; false when the screen does not hold it.
bool SelectBagItem(BagPanel& bag, const std::string& itemId);
// The navigator's amount slider while it shows, else null.
UISlideValuePopup* ShownAmountSlider();

}  // namespace Lumaville
