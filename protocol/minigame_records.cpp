// The JSON conversions of the gathering minigames' round, compiled once here.
#include "protocol/minigame_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::MinigameRequest)
