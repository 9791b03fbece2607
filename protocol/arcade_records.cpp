// The JSON conversions of the arcade games' score claim, compiled once here.
#include "protocol/arcade_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::ClaimArcadeRewardRequest)
