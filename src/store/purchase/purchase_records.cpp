/*
 * Holds the JSON instantiation that the header only declares extern.
 */
#include "store/purchase/purchase_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::AppearanceGachaResponse)
