#pragma once
// The arcade games' score claim as the client writes it and the world reads it (JSON keys: the
// member names).
#include <cstdint>
#include <optional>
#include <string>

#include "base/date_time.hpp"
#include "base/json/json.hpp"

namespace Lumaville {

// "claim_arcade_reward": the game, its score and when it was played (UTC; a text with an offset
// reads as its UTC time). A claim without a score or a time is no claim.
struct ClaimArcadeRewardRequest {
  std::string arcadeId;
  std::optional<std::int32_t> point;
  std::optional<lv::DateTime> at;
};
LV_JSON_STRUCT(ClaimArcadeRewardRequest, (), (arcadeId, point, at))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::ClaimArcadeRewardRequest)
