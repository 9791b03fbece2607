/*
 * Compiles the JSON conversions of the reward and response records here.
 */
#include "player/reward_set_data.hpp"

LV_JSON_INSTANTIATE(Lumaville::RewardSetData, Lumaville::ClubRewardSetData, Lumaville::CommonResponse)
