#pragma once
// The club room's advanced craft machines' requests as the client writes them and the world reads
// them (the visited club, the zone and the machine; the recipe's item; a material filled in), and a
// gacha machine's draw inside a room's match.
#include <cstdint>
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

// "club_advanced_craft_claim", "club_advanced_craft_clean": the visited club, the current zone and
// the machine.
struct AdvancedCraftRequest {
  std::string groupId;
  std::string areaId;
  std::string furnitureUid;
};
LV_JSON_STRUCT(AdvancedCraftRequest, (), (groupId, areaId, furnitureUid))

// "club_advanced_craft_set" (the recipe choice) and "club_advanced_craft_craft" (the start): the
// machine and the recipe's item.
struct AdvancedCraftItemRequest {
  std::string groupId;
  std::string areaId;
  std::string furnitureUid;
  std::string itemId;
};
LV_JSON_STRUCT(AdvancedCraftItemRequest, (), (groupId, areaId, furnitureUid, itemId))

// "club_advanced_craft_fill": one material filled in.
struct AdvancedCraftFillRequest {
  std::string groupId;
  std::string areaId;
  std::string furnitureUid;
  std::string itemId;
  std::string fillItemId;
  std::int32_t fillItemAmount = 0;
};
LV_JSON_STRUCT(AdvancedCraftFillRequest, (), (groupId, areaId, furnitureUid, itemId, fillItemId, fillItemAmount))

// A gacha machine's draw (OpCodeConst::OpCodePurchaseGachaMachine): the box, paid with its tickets or its
// price, one to ten pulls.
struct GachaMachineRequest {
  std::string boxId;
  bool useTicket = false;
  std::int32_t multiple = 1;
};
LV_JSON_STRUCT(GachaMachineRequest, (), (boxId, useTicket, multiple))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::AdvancedCraftRequest, Lumaville::AdvancedCraftItemRequest, Lumaville::AdvancedCraftFillRequest,
               Lumaville::GachaMachineRequest)
