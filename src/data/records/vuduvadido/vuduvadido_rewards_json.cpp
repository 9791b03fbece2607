/*
 * Compiles the JSON conversions of the reward table records.
 */
#include "data/records/vuduvadido/vuduvadido_rewards.hpp"

LV_JSON_INSTANTIATE(Lumaville::KKRRewardStarGroup, Lumaville::KKRReward, Lumaville::KKRRewards)
