// The JSON conversions of the records in career_records.hpp, compiled once here.
#include "data/career_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::CareerSkillData, Lumaville::WorkAnimationData)
