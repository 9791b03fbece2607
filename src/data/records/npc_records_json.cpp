// The JSON conversions of the records in npc_records.hpp, compiled once here.
#include "data/records/npc_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::NpcData,
                    Lumaville::OnsenSoakDataMasterdata,
                    Lumaville::PlantChance,
                    Lumaville::PlantData,
                    Lumaville::PlantStateData)
