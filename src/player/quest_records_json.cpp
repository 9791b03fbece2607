// The JSON conversions of the records in quest_records.hpp, compiled once here.
#include "player/quest_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::QuestLog, Lumaville::RewardClaimed, Lumaville::PlayerQuestInfo,
                    Lumaville::PlayerRewardCount, Lumaville::PlayerAccountBanInfo)
