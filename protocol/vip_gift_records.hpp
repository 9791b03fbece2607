#pragma once
// The VIP gift zone's gift as the client writes it and the world reads it.
#include <cstdint>
#include <string>
#include <vector>

#include "base/json/json.hpp"

namespace Lumaville::Event {

// "gift_vip": the players to give to ("recivers"), with the zone ("zoneId") and channel
// ("channel") they share with the giver.
struct VipGiftRequest {
  std::vector<std::string> Receivers;
  std::string ZoneId;
  std::int32_t Channel = 0;
};
LV_JSON_STRUCT(VipGiftRequest, (), (Receivers, ZoneId, Channel))
LV_JSON_RENAME(VipGiftRequest, {"Receivers", "recivers"}, {"ZoneId", "zoneId"}, {"Channel", "channel"})

}  // namespace Lumaville::Event

LV_JSON_EXTERN(Lumaville::Event::VipGiftRequest)
