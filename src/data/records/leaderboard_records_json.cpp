// The JSON conversions of the records in leaderboard_records.hpp, compiled once here.
#include "data/records/leaderboard_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::LeaderboardMasterData)
