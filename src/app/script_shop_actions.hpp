#pragma once
// The answer script's item-shop action: "shop SHOP ITEM [AMOUNT]": the item shop of SHOP (node Shop)
// opened as an NPC's shop row opens it, the item's tab and subtype shown, the item selected as a
// player taps it, the shop's buy panel (the amount for a general shop) and its confirmation
// confirmed. It prints the shop's cells ("Item shop SHOP: ..."), the confirmation's order and price
// and the outcome with the wallet. Gives up after the script's limit. Main thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> BuyInItemShop(std::function<void(const std::string&)> print, std::string shopId, std::string itemId,
                                     std::int32_t amount, std::chrono::seconds limit);

// "tarot [CARD]": the daily tarot opened, its deal awaited, card CARD (from 1, the first without it)
// tapped and the reading awaited; prints the card, its reading and the skill it started, then
// closes the panel.
lv::engine::Task<void> DrawDailyTarot(std::function<void(const std::string&)> print, std::int32_t card,
                                      std::chrono::seconds limit);

}  // namespace Lumaville
