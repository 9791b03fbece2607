// The JSON conversion of ChatEffectData, compiled once here.
#include "data/records/chat_effect_data.hpp"

LV_JSON_INSTANTIATE(Lumaville::ChatEffectData)
