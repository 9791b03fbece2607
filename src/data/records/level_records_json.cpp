// The JSON conversions of the records in level_records.hpp, compiled once here.
#include "data/records/level_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::ExpData, Lumaville::PlayerStatData)
