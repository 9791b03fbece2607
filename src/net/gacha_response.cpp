#include "net/gacha_response.hpp"

LV_JSON_INSTANTIATE(Lumaville::GachaResponse)
