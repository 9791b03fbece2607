/*
 * Instantiates the JSON support for EmptyRequest that the header declares extern.
 */
#include "world/match/match_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::EmptyRequest)
