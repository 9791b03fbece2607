// The JSON conversions of the selfie spots' claim, compiled once here.
#include "protocol/selfie_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::SelfieRequest)
