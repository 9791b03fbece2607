// The JSON conversions of the records in work_records.hpp, compiled once here.
#include "data/records/work_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::WorkCardRewardData,
                    Lumaville::WorkBoardAction,
                    Lumaville::WorkBoardWorkData,
                    Lumaville::DialogueWeddingData)
