/*
 * Compiles the JSON conversions of Stats, which its header declares extern.
 */
#include "data/records/stats.hpp"

LV_JSON_INSTANTIATE(Lumaville::Stats)
