// The JSON conversions of the selfie spots' claim and the active spots, compiled once here.
#include "protocol/selfie_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::SelfieRequest, Lumaville::AreaSelfiePoint)
