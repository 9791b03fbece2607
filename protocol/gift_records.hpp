#pragma once
// The gifts' payloads as the client writes them and the world reads them: a friend gift to its
// receivers, a gift to an NPC, an exchange of the event shop and the water festival's splash
// (JSON keys: the member names, as the client spells them).
#include <cstdint>
#include <string>
#include <vector>

#include "base/json/json.hpp"

namespace Lumaville {

// "gift_by_recivers": the item and the friends who receive one each.
struct GiftSendRequest {
  std::string itemId;
  std::vector<std::string> recivers;
};
LV_JSON_STRUCT(GiftSendRequest, (), (itemId, recivers))

// "relationship_gift": count of the material given to the NPC.
struct GiftNPCRequest {
  std::string itemId;
  std::string npcId;
  std::int32_t count = 0;
};
LV_JSON_STRUCT(GiftNPCRequest, (), (itemId, npcId, count))

// "event_exchange": Amount times the exchange.
struct EventExchangeRequest {
  std::string ExchangeId;
  std::int32_t Amount = 0;
};
LV_JSON_STRUCT(EventExchangeRequest, (), (ExchangeId, Amount))

// "event_songkran_2504_splashwater": the splashed player.
struct SplashWaterRequest {
  bool IsWin = false;
  std::string OtherPlayerId;
};
LV_JSON_STRUCT(SplashWaterRequest, (), (IsWin, OtherPlayerId))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::GiftSendRequest, Lumaville::GiftNPCRequest, Lumaville::EventExchangeRequest,
               Lumaville::SplashWaterRequest)
