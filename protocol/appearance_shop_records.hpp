#pragma once
// The appearance shops' match requests as the client writes them and the world reads them: the
// appearance and colour shops' order (5, 9) and the appearance gacha's draw (6) (JSON keys: the
// member names).
#include <string>
#include <vector>

#include "base/json/json.hpp"

namespace Lumaville {

// One appearance line: the item without its colour ("hrf10001__") and the colour apart.
struct AppearancePurchaseLine {
  std::string itemId;
  std::string colorId;
};
LV_JSON_STRUCT(AppearancePurchaseLine, (), (itemId, colorId))

// The shop and its lines, each item once.
struct AppearancePurchaseRequest {
  std::string shopId;
  std::vector<AppearancePurchaseLine> items;
};
LV_JSON_STRUCT(AppearancePurchaseRequest, (), (shopId, items))

// The gacha box, the colour an appearance won comes in, and whether the box's ticket pays.
struct AppearanceGachaPurchaseRequest {
  static constexpr const char* defaultColorCode = "f1f1f1";
  std::string boxId;
  std::string colorId = defaultColorCode;
  bool useTicket = false;
};
LV_JSON_STRUCT(AppearanceGachaPurchaseRequest, (), (boxId, colorId, useTicket))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::AppearancePurchaseLine, Lumaville::AppearancePurchaseRequest,
               Lumaville::AppearanceGachaPurchaseRequest)
