/*
 * Instantiates the JSON code of the requests named in the header's LV_JSON_EXTERN.
 */
#include "protocol/daily_mission_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::DailyMissionSubmitRequest, Lumaville::DailyMissionClaimRewardRequest,
                    Lumaville::DailyMissionRerollRequest)
