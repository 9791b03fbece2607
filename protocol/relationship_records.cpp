// The JSON conversions of the relationship reward's claim, compiled once here.
#include "protocol/relationship_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::NpcRelationPayload)
