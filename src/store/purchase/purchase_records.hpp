#pragma once
// The requests and answers of the purchase handlers beside "purchase" and
// "purchase_and_update_area": the club shop's order, the auction's, the appearance shops' match
// request (5, 9), the appearance gacha's (6) with its answer, and the gacha machine's (10).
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

struct ClubPurchaseRequest {
  std::string shopId;
  std::vector<ShopOrderLine> items;
  std::string groupId;
};
LV_JSON_STRUCT(ClubPurchaseRequest, (), (shopId, items, groupId))

struct AppearanceGachaResponse : BaseRewardResponse {
  std::string rewardItemId;
};
LV_JSON_STRUCT(AppearanceGachaResponse, (BaseRewardResponse), (rewardItemId))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::ClubPurchaseRequest, Lumaville::AppearanceGachaResponse)
