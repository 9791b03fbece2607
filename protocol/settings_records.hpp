#pragma once
// The settings pages' payloads as the client writes them and the world reads them: a redeem code,
// a review and the account's deactivation, and the deactivation's answer (JSON keys: the member names).
#include <cstdint>
#include <optional>
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

// "redeem".
struct RedeemRequest {
  std::string Code;
};
LV_JSON_STRUCT(RedeemRequest, (), (Code))

// "player_comment": 1 to 5 stars and the comment as written.
struct ReviewRequest {
  std::int32_t rating = 0;
  std::string comment;
};
LV_JSON_STRUCT(ReviewRequest, (), (rating, comment))

namespace Setting {

// "account_deactivate": the player's marriage id and partner, null when single.
struct DeactivateRequest {
  std::optional<std::string> marryGroupId;
  std::optional<std::string> marryPartner;
};
LV_JSON_STRUCT(DeactivateRequest, (), (marryGroupId, marryPartner))

// Its answer: when the account goes, as the player record holds it (a date-time text with offset).
struct DeactivateAnswer {
  std::string toBeDeleteAt;
};
LV_JSON_STRUCT(DeactivateAnswer, (), (toBeDeleteAt))

}  // namespace Setting

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::RedeemRequest, Lumaville::ReviewRequest, Lumaville::Setting::DeactivateRequest,
               Lumaville::Setting::DeactivateAnswer)
