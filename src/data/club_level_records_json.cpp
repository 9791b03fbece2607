// The JSON conversions of the records in club_level_records.hpp, compiled once here.
#include "data/club_level_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::ClubLevel, Lumaville::ClubLevels)
