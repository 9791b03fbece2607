#pragma once
// The paid renames' payloads as the client writes them and the world reads them (JSON keys: the
// member names).
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

// "rename": the character's new name.
struct RenamePlayerRequest {
  std::string name;
};
LV_JSON_STRUCT(RenamePlayerRequest, (), (name))

// "club_rename": the club's new name (without the club mark) and the club.
struct RenameClubRequest {
  std::string name;
  std::string groupId;
};
LV_JSON_STRUCT(RenameClubRequest, (), (name, groupId))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::RenamePlayerRequest, Lumaville::RenameClubRequest)
