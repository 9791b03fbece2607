/*
 * Compiles the JSON conversions of the four machine requests once, here.
 */
#include "protocol/machine_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::AdvancedCraftRequest, Lumaville::AdvancedCraftItemRequest,
                    Lumaville::AdvancedCraftFillRequest, Lumaville::GachaMachineRequest)
