#include "world/match/match_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::QuerySystemMatchRequest, Lumaville::QuerySystemChannelMatchRequest,
                    Lumaville::SystemChannelInfo, Lumaville::SystemChannelResponse,
                    Lumaville::MyRoomResponse, Lumaville::GetOrCreateRoomRequest, Lumaville::GetOrCreateRoomResponse,
                    Lumaville::MarryRoomMatchRequest, Lumaville::MarryRoomMatchResponse, Lumaville::WeddingMatchInfo,
                    Lumaville::WeddingQueryResponse, Lumaville::EmptyRequest)
