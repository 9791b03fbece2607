#pragma once
// The level and experience records: a player's level and experience pair, a stat row of the local
// stat table, and the level tables of the master data (the protocol's, base levels with stamina and
// job levels).
#include <cstdint>
#include <vector>

#include "base/json/json.hpp"
#include "protocol/level_records.hpp"

namespace Lumaville {

// A value record; JSON "level" and "exp".
struct ExpData {
  std::uint8_t Level = 0;
  std::uint32_t Exp = 0;

  friend bool operator==(const ExpData&, const ExpData&) = default;
};
LV_JSON_STRUCT(ExpData, (), (Level, Exp))
LV_JSON_RENAME(ExpData, {"Level", "level"}, {"Exp", "exp"})

struct PlayerStatData {
  std::int32_t level = 0;
  std::int64_t baseExp = 0;
  std::int64_t careerExp = 0;
  std::int32_t staminaCap = 0;
};
LV_JSON_STRUCT(PlayerStatData, (), (level, baseExp, careerExp, staminaCap))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::ExpData, Lumaville::PlayerStatData)
