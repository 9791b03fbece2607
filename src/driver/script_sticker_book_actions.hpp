#pragma once
// The answer script's sticker-book action: "stickerbook [ALBUM [PIECE [premium]]]" opens the sticker
// book and prints its albums ("Album ID: NAME, N% claimed[, premium][, a reward to claim]"); with
// ALBUM it opens the album and prints its pieces against what they need; with PIECE it claims the
// piece's reward (the premium one when asked) and prints the mint before and after. Gives up after
// the script's limit. Main thread.
#include <chrono>
#include <string>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> UseStickerBook(ScriptPrint print, std::string bookId, std::string pieceId, bool premium,
                                      std::chrono::seconds limit);

}  // namespace Lumaville
