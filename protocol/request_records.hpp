#pragma once
// Payloads of remote procedures as the client writes them and the world reads them: a VIP tier's
// reward claim, the paid warp to another zone, a floor's protection purchase, an auction's purchase
// and the mails a mail request acts on (JSON keys: the member names).
#include <string>
#include <vector>

#include "base/json/json.hpp"

namespace Lumaville {

// "claim_vip_rank_reward": the tier to claim.
struct VipRewardClaimRequest {
  std::string vipId;
};
LV_JSON_STRUCT(VipRewardClaimRequest, (), (vipId))

namespace Travel {

// "multiverse_warp": the zone to warp to.
struct MultiverseWarpRequest {
  std::string ZoneId;
};
LV_JSON_STRUCT(MultiverseWarpRequest, (), (ZoneId))

}  // namespace Travel

namespace TarnSecurity {

// "area_purchase_protect". roomId: the owner of the segment's rooms (the player, or the marriage);
// zoneId: the floor.
struct PurchaseProtect {
  std::string roomId;
  std::string zoneId;
};
LV_JSON_STRUCT(PurchaseProtect, (), (roomId, zoneId))

}  // namespace TarnSecurity

// "auction_buy": the auction to buy from.
struct AuctionRequest {
  std::string auctionId;
};
LV_JSON_STRUCT(AuctionRequest, (), (auctionId))

// "mail_read", "mail_claim", "mail_delete": the mails the request acts on.
struct MailPayload {
  std::vector<std::string> uuids;
};
LV_JSON_STRUCT(MailPayload, (), (uuids))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::VipRewardClaimRequest, Lumaville::Travel::MultiverseWarpRequest,
               Lumaville::TarnSecurity::PurchaseProtect, Lumaville::AuctionRequest, Lumaville::MailPayload)
