/*
 * Compiles the JSON conversions of the board-game creation records once, here.
 */
#include "net/realtime/board_game_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::CreateBoardgameRequest, Lumaville::CreateBoardGameResponse)
