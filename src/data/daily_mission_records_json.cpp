// The JSON conversions of the records in daily_mission_records.hpp, compiled once here.
#include "data/daily_mission_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::MissionMasterData,
                    Lumaville::MissionRewardMileStoneData,
                    Lumaville::RawDailyMissionsStorage)
