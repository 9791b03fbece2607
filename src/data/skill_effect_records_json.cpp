// The JSON conversions of the records in skill_effect_records.hpp, compiled once here.
#include "data/skill_effect_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::SkillMasterData,
                    Lumaville::SkillExtraMasterData,
                    Lumaville::ConsumeSkillData,
                    Lumaville::EffectMasterData)
