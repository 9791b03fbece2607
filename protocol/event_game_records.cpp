// The JSON conversions of the event games' turns, compiled once here.
#include "protocol/event_game_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::Event::BingoDrawRequest, Lumaville::Event::PairCardRequest)
