#pragma once
// The answer of "craft": the changed player state, what the craft gave and took, and the outcome.
#include "base/json/json.hpp"
#include "net/shared_request_records.hpp"

namespace Lumaville {

struct CraftResponse : BaseRewardResponse {
  bool isSuccess = false;
};
LV_JSON_STRUCT(CraftResponse, (BaseRewardResponse), (isSuccess))

}  // namespace Lumaville
