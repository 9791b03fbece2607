#pragma once
// The shops' orders: the build-mode shop's "purchase_and_update_area" with the shop, the lines
// item id -> amount and the room's layout with the previews placed. The answer is the own-room save's
// (SetMyRoomResponse): the player's record, the reward set with the wallet and the stored layout.
#include <cstdint>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "data/records/room_records.hpp"

namespace Lumaville {

struct ShopOrderLine {
  std::string itemId;
  std::int32_t amount = 0;
};
LV_JSON_STRUCT(ShopOrderLine, (), (itemId, amount))

// The other shops' order, "purchase": the shop and the lines item id -> amount. The answer is a
// CommonResponse (the player's record and the reward set).
struct PurchasePayload {
  std::string shopId;
  std::vector<ShopOrderLine> items;
};
LV_JSON_STRUCT(PurchasePayload, (), (shopId, items))

struct PurchaseAndUpdateAreaPayload {
  std::string shopId;
  std::vector<ShopOrderLine> items;
  RoomData areaInfo;
};
LV_JSON_STRUCT(PurchaseAndUpdateAreaPayload, (), (shopId, items, areaInfo))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::ShopOrderLine, Lumaville::PurchasePayload, Lumaville::PurchaseAndUpdateAreaPayload)
