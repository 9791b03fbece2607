#pragma once
// The wedding room's request as the client writes it and the world reads it (JSON keys: the member
// names).
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

// "marry_get_or_create_wedding": the married couple's group.
struct WeddingRoomMatchRequest {
  std::string groupId;
};
LV_JSON_STRUCT(WeddingRoomMatchRequest, (), (groupId))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::WeddingRoomMatchRequest)
