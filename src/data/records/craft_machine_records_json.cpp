// The JSON conversions of the records in craft_machine_records.hpp, compiled once here.
#include "data/records/craft_machine_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::AdvanceCraftStateData,
                    Lumaville::RawAdvanceCraftResource,
                    Lumaville::RawAdvanceCraftData)
