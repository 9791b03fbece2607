// The JSON conversions of the records in community_records.hpp, compiled once here.
#include "data/records/community_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::CommunityCategoryData,
                    Lumaville::PopularData,
                    Lumaville::TrophyData,
                    Lumaville::CreateCharacterData)
