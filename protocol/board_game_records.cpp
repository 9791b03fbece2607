// The JSON conversions of a board-game match's creation, compiled once here.
#include "protocol/board_game_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::CreateBoardgameRequest, Lumaville::CreateBoardGameResponse)
