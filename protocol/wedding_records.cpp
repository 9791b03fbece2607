// The JSON conversions of the wedding room's request, compiled once here.
#include "protocol/wedding_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::WeddingRoomMatchRequest, Lumaville::WeddingMatchInfo,
                    Lumaville::WeddingMatchListResponse)
