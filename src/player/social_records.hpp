#pragma once
// The request and answer records of the social remote procedures: a popularity vote's payload and
// the friend count of another player.
#include <cstdint>
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

// The payload of "add_popular": the target user id.
struct AddPopularPayLoad {
  std::string uid;
};
LV_JSON_STRUCT(AddPopularPayLoad, (), (uid))

// The payload of "target_friend_count".
struct CommunityRequest {
  std::string TargetId;
};
LV_JSON_STRUCT(CommunityRequest, (), (TargetId))
LV_JSON_RENAME(CommunityRequest, {"TargetId", "targetId"})

struct TargetFriendCountResponse {
  std::int32_t Count = 0;
};
LV_JSON_STRUCT(TargetFriendCountResponse, (), (Count))
LV_JSON_RENAME(TargetFriendCountResponse, {"Count", "count"})

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::AddPopularPayLoad, Lumaville::CommunityRequest, Lumaville::TargetFriendCountResponse)
