#pragma once
// The club gacha's pull ("gacha_club_v2") as the client writes it and the world reads it: the box,
// the club, whether the member's tickets pay, and one or ten pulls.
#include <cstdint>
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

struct GachaClubRequest {
  std::string BoxId;
  std::string GroupId;
  bool UseTicket = false;
  std::int32_t Multiple = 1;
};
LV_JSON_STRUCT(GachaClubRequest, (), (BoxId, GroupId, UseTicket, Multiple))
LV_JSON_RENAME(GachaClubRequest, {"BoxId", "boxId"}, {"GroupId", "groupId"}, {"UseTicket", "useTicket"},
               {"Multiple", "multiple"})

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::GachaClubRequest)
