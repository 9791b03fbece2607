// The JSON conversions of the gachas' pull, compiled once here.
#include "protocol/gacha_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::GachaPullRequest)
