#pragma once
// The answer script's premium-store actions:
//   "store"                 opens the premium store (node InAppPurchaseStore) as the HUD does and
//                           prints its tabs and the tab on show with its cards ("Store tabs:
//                           Refill, ... (on Refill)", "Store Refill: 60 Moon ฿35.00; ...").
//   "store tab NAME"        taps the tab NAME (a ShopPanelType text: Promotion, Refill, ...).
//   "store buy ID"          taps the card ID of the tab on show and confirms what follows: a store
//                           product is bought through the in-app store and redeemed by the world
//                           ("Redeemed ID ..." or why not), an in-game product for game currency;
//                           then the wallet.
//   "store topup"           the wallet's not-enough-moon popup, confirmed, and the store it opens.
//   "store close"           closes the store.
//   "gachapon [1|10] [ticket]"  one or ten pulls of the store's gachapon, paid with moon or its
//                           tickets, every popup confirmed ("Gachapon: won ...; pool 38/48").
//   "package SHOP PACK [AMOUNT]"  buys AMOUNT (1 without) of the store package PACK of SHOP for game
//                           currency ("Bought package ..." or "Purchase of package ... refused",
//                           then the wallet).
//   "iap"                   the in-app store's unfinished transactions.
//   "iap approve|cancel|fail|hold"  how the in-app store's purchases end from now on; "approve"
//                           and "fail" also end a pending purchase (approved, it is redeemed).
// Each gives up after the script's limit. Main thread.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> RunStoreAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);
lv::engine::Task<void> RunGachaponAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);
lv::engine::Task<void> RunIapAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);
lv::engine::Task<void> BuyPackage(ScriptPrint print, std::string shopId, std::string packId, std::int32_t amount);

}  // namespace Lumaville
