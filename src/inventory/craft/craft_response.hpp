#pragma once
// The answers of "craft" and "exchange": the changed player state, what the craft gave and took, and the outcome.
#include "base/json/json.hpp"
#include "net/shared_request_records.hpp"

namespace Lumaville {

struct CraftResponse : BaseRewardResponse {
  bool isSuccess = false;
};
LV_JSON_STRUCT(CraftResponse, (BaseRewardResponse), (isSuccess))

// The answer of "exchange": the same members, the outcome of a mix among them.
struct ExchangeResponse : BaseRewardResponse {
  bool isSuccess = false;
};
LV_JSON_STRUCT(ExchangeResponse, (BaseRewardResponse), (isSuccess))

}  // namespace Lumaville
