// The JSON conversions of the work board's and the careers' payloads, compiled once here.
#include "protocol/work_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::WorkboardActionIds, Lumaville::WorkboardFinishRequest, Lumaville::ActivateCareerRequest)
