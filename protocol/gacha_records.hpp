#pragma once
// The gachas' pull as the client writes it and the world reads it (JSON keys: the member names).
#include <cstdint>
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

// "gacha_pool" and "gacha_machine_v2": the gacha, its pulls (1 or 10) and whether its ticket pays.
struct GachaPullRequest {
  std::string boxId;
  std::int32_t multiple = 1;
  bool useTicket = false;
};
LV_JSON_STRUCT(GachaPullRequest, (), (boxId, multiple, useTicket))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::GachaPullRequest)
