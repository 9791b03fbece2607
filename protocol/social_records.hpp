#pragma once
// The request and answer records of the social remote procedures, as the client writes them and the
// world reads them: a popularity vote, another player's friend count, whether another player blocked
// the caller, and the follow lists with following and unfollowing (JSON keys: the member names,
// unless renamed).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/json/object.hpp>

#include "base/json/json.hpp"

namespace Lumaville {

// The payload of "add_popular": the target user id.
struct AddPopularPayLoad {
  std::string uid;
};
LV_JSON_STRUCT(AddPopularPayLoad, (), (uid))

// The payload of "target_friend_count" and "is_ban_by".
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

// The answer of "is_ban_by".
struct IsBlockResponse {
  bool IsBanned = false;
};
LV_JSON_STRUCT(IsBlockResponse, (), (IsBanned))
LV_JSON_RENAME(IsBlockResponse, {"IsBanned", "isBanned"})

// The pages of "list_followers" and "list_followings": from offset, at most limit entries (0: the
// world's page size).
struct FollowRequest {
  std::int32_t offset = 0;
  std::int32_t limit = 0;
};
LV_JSON_STRUCT(FollowRequest, (), (offset, limit))

struct ListFollowersRequest : FollowRequest {
  std::string destinationId;  // the user whose followers are listed
};
LV_JSON_STRUCT(ListFollowersRequest, (FollowRequest), (destinationId))

struct ListFollowingsRequest : FollowRequest {
  std::string sourceId;  // the user whose followings are listed
};
LV_JSON_STRUCT(ListFollowingsRequest, (FollowRequest), (sourceId))

struct ListFollowerResponse {
  std::int32_t count = 0;
  std::optional<std::vector<std::string>> followers;
};
LV_JSON_STRUCT(ListFollowerResponse, (), (count, followers))

struct ListFollowingResponse {
  std::int32_t count = 0;
  std::optional<std::vector<std::string>> followings;
};
LV_JSON_STRUCT(ListFollowingResponse, (), (count, followings))

// The payload of "follow" and "unfollow".
struct FollowPayLoad {
  std::string uid;  // the user to follow or unfollow
};
LV_JSON_STRUCT(FollowPayLoad, (), (uid))

// One player "query_psn" finds: its id, its stored metadata and display name, and the sum of the
// six personality score differences from the caller's.
struct PersonalityUserRecord {
  boost::json::object metadata;
  std::string displayName;
};
LV_JSON_STRUCT(PersonalityUserRecord, (), (metadata, displayName))

struct PersonalityMatchRecord {
  std::string userId;
  PersonalityUserRecord user;
  std::int64_t diff = 0;
};
LV_JSON_STRUCT(PersonalityMatchRecord, (), (userId, user, diff))
using PersonalityMatchRecords = std::vector<PersonalityMatchRecord>;

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::AddPopularPayLoad, Lumaville::CommunityRequest, Lumaville::TargetFriendCountResponse,
               Lumaville::IsBlockResponse, Lumaville::FollowRequest, Lumaville::ListFollowersRequest,
               Lumaville::ListFollowingsRequest, Lumaville::ListFollowerResponse, Lumaville::ListFollowingResponse,
               Lumaville::FollowPayLoad, Lumaville::PersonalityUserRecord, Lumaville::PersonalityMatchRecord)
