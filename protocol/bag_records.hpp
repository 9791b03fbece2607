#pragma once
// The bag's requests as the client writes them and the world reads them: a sale, the slots bought
// or given by an item, food eaten, boxes opened and the craft-unlock ticket used, and the marks of
// owned items (JSON keys: the member names).
#include <cstdint>
#include <string>
#include <vector>

#include "base/json/json.hpp"

namespace Lumaville {

// One line of a sale: the item and how many units.
struct SellItem {
  std::string itemId;
  std::int32_t amount = 0;
};
LV_JSON_STRUCT(SellItem, (), (itemId, amount))

// "sell": the lines sold.
struct SellItemPayload {
  std::vector<SellItem> items;
};
LV_JSON_STRUCT(SellItemPayload, (), (items))

// "consume": using one kind of item (eating food).
struct BaseItemRequest {
  std::string itemId;
  std::int32_t amount = 1;
  std::string marryId;  // the engagement or marriage id; empty when single
  std::string clubId;
};
LV_JSON_STRUCT(BaseItemRequest, (), (itemId, amount, marryId, clubId))

// "gacha_box_v2", "gacha_gift_box", "craft_unlock": opening gacha-like items (boxes, gift boxes,
// craft-unlock items).
struct BaseGachaRequest {
  std::string itemId;
  std::int32_t multiple = 1;
};
LV_JSON_STRUCT(BaseGachaRequest, (), (itemId, multiple))

// "bag_capacity_increase_item": using bag-capacity items.
struct BagCapacityIncreaseRequest {
  std::int32_t count = 10;
  std::string itemId;
};
LV_JSON_STRUCT(BagCapacityIncreaseRequest, (), (count, itemId))

// "bag_capacity_increase": the slots bought.
struct BagCapacityPurchaseRequest {
  std::int32_t count = 0;
};
LV_JSON_STRUCT(BagCapacityPurchaseRequest, (), (count))

// One owned item's marks.
struct MarkItemInfo {
  std::string itemId;
  bool isFavorite = false;
  bool isLocked = false;
};
LV_JSON_STRUCT(MarkItemInfo, (), (itemId, isFavorite, isLocked))

// "player_mark_item": the marks set.
struct MarkItemRequest {
  std::vector<MarkItemInfo> marks;
};
LV_JSON_STRUCT(MarkItemRequest, (), (marks))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::SellItem, Lumaville::SellItemPayload, Lumaville::BaseItemRequest, Lumaville::BaseGachaRequest,
               Lumaville::BagCapacityIncreaseRequest, Lumaville::BagCapacityPurchaseRequest, Lumaville::MarkItemInfo,
               Lumaville::MarkItemRequest)
