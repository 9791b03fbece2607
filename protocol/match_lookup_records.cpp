/*
 * Compiles the JSON conversions of the match look-up records once, here.
 */
#include "protocol/match_lookup_records.hpp"

// Keep this list equal to the header's LV_JSON_EXTERN list, type for type.
LV_JSON_INSTANTIATE(Lumaville::QuerySystemMatchRequest, Lumaville::QuerySystemChannelMatchRequest,
                    Lumaville::SystemChannelInfo, Lumaville::SystemChannelResponse, Lumaville::GetMyRoomPayload,
                    Lumaville::MyRoomResponse, Lumaville::GetOrCreateRoomRequest, Lumaville::GetOrCreateRoomResponse,
                    Lumaville::MarryRoomMatchRequest, Lumaville::MarryRoomMatchResponse)
