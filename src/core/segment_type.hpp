#pragma once
// SegmentType: the kinds of world segment (a public map channel, a room, a club, a marital house);
// match capacities and fame tables are keyed by it.
#include <cstdint>

#include "base/json/json.hpp"

namespace Lumaville {

enum class SegmentType : std::int32_t { System = 0, MyRoom = 1, MyClub = 2, MaritalHouse = 3 };
LV_JSON_ENUM(SegmentType, System, MyRoom, MyClub, MaritalHouse)

}  // namespace Lumaville
