#pragma once
// The request and answer of a protection purchase ("area_purchase_protect").
#include <string>

#include "base/json/json.hpp"
#include "data/records/room_records.hpp"
#include "net/shared_request_records.hpp"
#include "protocol/request_records.hpp"

namespace Lumaville::TarnSecurity {

// areaInfo: the floor after the purchase.
struct PurchaseProtectResponse : BaseRewardResponse {
  RoomData areaInfo;
};
LV_JSON_STRUCT(PurchaseProtectResponse, (BaseRewardResponse), (areaInfo))

}  // namespace Lumaville::TarnSecurity

LV_JSON_EXTERN(Lumaville::TarnSecurity::PurchaseProtectResponse)
