// The JSON conversions of the renames' payloads, compiled once here.
#include "protocol/rename_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::RenamePlayerRequest, Lumaville::RenameClubRequest)
