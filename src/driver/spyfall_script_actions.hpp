#pragma once
// The answer script's Spyfall actions. Each prints, as it goes, the game's lines the player has not
// been shown yet ("Spyfall keyword: ...", "Spyfall voted out: ...", "Spyfall winner: ...").
//   "spyfall play [text|voice]"  taps the HUD's board-game button, Spyfall's box and the variant's
//                                (text mode without a word): the town left, a match found or made,
//                                the scene loaded, done in its lobby ("Spyfall lobby joined: MATCH").
//   "spyfall ready [off]"        the lobby's ready button, once the lobby's players are known.
//   "spyfall hint TEXT"          waits for the hint phase and sends TEXT as the hint.
//   "spyfall vote NAME"          waits for the vote and votes for the player NAME (a name, a user
//                                id or "@N", the N-th seat).
//   "spyfall guess WORD|N"       the voted-out spy's answer: the word, or the N-th choice.
//   "spyfall chat TEXT"          a line in the game's chat.
//   "spyfall await TEXT"         waits for a game line holding TEXT not matched before ("Spyfall saw: LINE").
//   "spyfall quit"               the lobby's quit: back to the own room.
// A move that waits says so and is done when the player's game ended or he is out of it first.
// The board-game match itself, without the HUD's button and the game's scene:
//   "boardgame join SpyfallTextMode|SpyfallVoiceMode"  leaves the town match, finds or makes a match
//                                of the type, joins it and asks its host ("Board-game match joined:
//                                MATCH", "Board-game host: ID").
//   "boardgame host"             asks the host again.
//   "boardgame quit"             leaves the match and goes home.
// Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

// words: the line's words; rest: the text after the first two.
lv::engine::Task<void> RunSpyfallAction(ScriptPrint print, std::vector<std::string> words, std::string rest,
                                        std::chrono::seconds limit);
lv::engine::Task<void> RunBoardGameAction(ScriptPrint print, std::vector<std::string> words);

}  // namespace Lumaville
