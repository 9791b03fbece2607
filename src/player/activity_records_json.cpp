// The JSON conversions of the records in activity_records.hpp, compiled once here.
#include "player/activity_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::SkillRecieveLog, Lumaville::EventClaimCount, Lumaville::PlayerAssignedDailyMission,
                    Lumaville::PlayerDailyClaimRewardCount, Lumaville::GachaMachineCount,
                    Lumaville::NpcRelationshipClaimed, Lumaville::EventNewYear2025Data,
                    Lumaville::EventValentine2025Data, Lumaville::StickerBookActivityInfo,
                    Lumaville::PlayerActivityInfo)
