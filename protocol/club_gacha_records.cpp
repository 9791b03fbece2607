/*
 * Instantiates the JSON conversions of the club gacha's request.
 */
#include "protocol/club_gacha_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::GachaClubRequest)
