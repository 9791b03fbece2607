// The JSON conversions of the records in achievement_records.hpp, compiled once here.
#include "data/achievement_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::AchievementPrototypeData,
                    Lumaville::AchievementExtraDetailData,
                    Lumaville::AchievementExtra,
                    Lumaville::AchievementStorageData)
