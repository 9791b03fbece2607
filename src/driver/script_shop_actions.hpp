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
#include <vector>

#include "engine/tasks.hpp"

namespace Lumaville {

// The wallet's line the answer script prints: "Wallet: mint N, moon M".
std::string WalletText();

// "buy SHOP ITEM [AMOUNT]": the order of AMOUNT of the item at the shop through the purchase
// confirmation's purchase, as the confirmation node buys it, without the shop's screen (the amount
// and the item need not be ones the shop's buy panel offers); prints "Bought ..." or "Purchase of
// ... refused", then the wallet.
lv::engine::Task<void> BuyFromShop(std::function<void(const std::string&)> print, std::string shopId, std::string itemId,
                                   std::int32_t amount);

// An appearance shop's part is tried on in `colour` when one is given.
lv::engine::Task<void> BuyInItemShop(std::function<void(const std::string&)> print, std::string shopId, std::string itemId,
                                     std::int32_t amount, std::chrono::seconds limit, std::string colour = {});

// "tarot [CARD]": the daily tarot opened, its deal awaited, card CARD (from 1, the first without it)
// tapped and the reading awaited; prints the card, its reading and the skill it started, then
// closes the panel.
lv::engine::Task<void> DrawDailyTarot(std::function<void(const std::string&)> print, std::int32_t card,
                                      std::chrono::seconds limit);

// "costume buy ITEM...": the wardrobe opened with the HUD's button and swapped to its costume shop,
// each costume tried on as a tap on its cell does, the shop's confirm button tapped and the purchase
// confirmation confirmed; prints the shop's costumes, the confirmation's order and price, what was
// bought, the tab's currency bar and the wallet, then swaps back and closes the wardrobe.
lv::engine::Task<void> BuyInCostumeTab(std::function<void(const std::string&)> print, std::vector<std::string> itemIds,
                                       std::chrono::seconds limit);

// "room buy ITEM...": the own room's editor opened as the HUD's room-editor button opens it and
// swapped to its shop, each piece placed as a tap on its cell does, the editor's confirm button and
// the purchase confirmation confirmed; prints the confirmation's order and price, the outcome with
// the wallet, then leaves the editor. "room shop [ITEM...]" (buy false) opens and swaps the same,
// places the pieces as previews and leaves the editor open on its shop.
lv::engine::Task<void> BuyInRoomEditor(std::function<void(const std::string&)> print, std::vector<std::string> itemIds,
                                       std::chrono::seconds limit, bool buy = true);
// "room place ITEM...": the room editor opened as the HUD's build button does (or the one open),
// each piece placed from the entries the editor lists (the player's own, or in a club room the
// club's warehouse) as a tap on its tile does, then the editor's confirm button saving the room;
// prints "Placed in the room: ITEM" per piece and "Room saved", or why not. "room put ITEM..." places
// the pieces and leaves the editor open; "room save" presses the open editor's confirm button.
lv::engine::Task<void> PlaceInRoomEditor(std::function<void(const std::string&)> print,
                                         std::vector<std::string> itemIds, std::chrono::seconds limit, bool save);
lv::engine::Task<void> SaveRoomInEditor(std::function<void(const std::string&)> print, std::chrono::seconds limit);

}  // namespace Lumaville
