// The JSON conversions of the plant requests, compiled once here.
#include "protocol/farming_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::PlantPayload)
