// The JSON conversions of the social request records, compiled once here.
#include "player/social_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::AddPopularPayLoad, Lumaville::CommunityRequest, Lumaville::TargetFriendCountResponse)
