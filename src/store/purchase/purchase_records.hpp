#pragma once
// The requests and answers of the purchase handlers beside "purchase" and
// "purchase_and_update_area": the appearance gacha's answer (6) here; the club shop's order
// (protocol/shop_records.hpp), the appearance shops' match requests (5, 9, 6) and the gacha
// machine's (10) are the protocol's.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "net/shared_request_records.hpp"
#include "protocol/machine_records.hpp"
#include "protocol/appearance_shop_records.hpp"
#include "protocol/request_records.hpp"
#include "protocol/shop_records.hpp"

namespace Lumaville {

struct AppearanceGachaResponse : BaseRewardResponse {
  std::string rewardItemId;
};
LV_JSON_STRUCT(AppearanceGachaResponse, (BaseRewardResponse), (rewardItemId))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::AppearanceGachaResponse)
