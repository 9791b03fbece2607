#pragma once
// The shops' orders as the client writes them and the world reads them: "purchase" with the shop
// and the lines item id -> amount, the build-mode shop's "purchase_and_update_area" with the room's
// layout beside, and the club shop's "club_purchase" with the club (JSON keys: the member names).
// Prices come from the master data, never from the order.
#include <cstdint>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "protocol/room_records.hpp"

namespace Lumaville {

// One line: the item and how many (1 to 99). A null line reads as the empty line, which an order
// skips.
struct ShopOrderLine {
  std::string itemId;
  std::int32_t amount = 0;
};
LV_JSON_STRUCT(ShopOrderLine, (), (itemId, amount))

// "purchase": the shop and its lines. The answer is the player's record and the reward set.
struct PurchasePayload {
  std::string shopId;
  std::vector<ShopOrderLine> items;
};
LV_JSON_STRUCT(PurchasePayload, (), (shopId, items))

// "purchase_and_update_area": the build-mode shop's lines and the own room's layout with the
// pieces bought placed. The answer is the own-room save's.
struct PurchaseAndUpdateAreaPayload {
  std::string shopId;
  std::vector<ShopOrderLine> items;
  RoomData areaInfo;
};
LV_JSON_STRUCT(PurchaseAndUpdateAreaPayload, (), (shopId, items, areaInfo))

// "club_purchase": a member's order from the club shop for the club's warehouse.
struct ClubPurchaseRequest {
  std::string shopId;
  std::vector<ShopOrderLine> items;
  std::string groupId;
};
LV_JSON_STRUCT(ClubPurchaseRequest, (), (shopId, items, groupId))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::ShopOrderLine, Lumaville::PurchasePayload, Lumaville::PurchaseAndUpdateAreaPayload,
               Lumaville::ClubPurchaseRequest)
