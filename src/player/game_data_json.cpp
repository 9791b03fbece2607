// The JSON conversions of the records in game_data.hpp, compiled once here.
#include "player/game_data.hpp"

LV_JSON_INSTANTIATE(Lumaville::SaveData, Lumaville::PlayDurationSave)
