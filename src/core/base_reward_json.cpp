// The JSON conversions of the records in base_reward.hpp, compiled once here.
#include "core/base_reward.hpp"

LV_JSON_INSTANTIATE(Lumaville::BaseReward)
