#pragma once
// The bodies of the club requests and the creation's answer, written with their field names; a
// field without a value goes out as null, a member state as its number.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "player/club_records.hpp"
#include "player/player_json.hpp"
#include "player/player_records.hpp"
#include "player/reward_set_data.hpp"

namespace Lumaville {

struct BaseRequest {
  std::string groupId;
};
LV_JSON_STRUCT(BaseRequest, (), (groupId))

struct CreateClubRequest {
  std::string name;
  std::string description;
};
LV_JSON_STRUCT(CreateClubRequest, (), (name, description))

struct DisbandClubRequest : BaseRequest {};
LV_JSON_STRUCT(DisbandClubRequest, (BaseRequest), ())

struct UpgradeRequest : BaseRequest {
  std::int32_t to = 0;
};
LV_JSON_STRUCT(UpgradeRequest, (BaseRequest), (to))

struct KickRequest : BaseRequest {
  std::vector<std::string> kickIds;
};
LV_JSON_STRUCT(KickRequest, (BaseRequest), (kickIds))

struct ApproveRequest : BaseRequest {
  std::vector<std::string> approveIds;
};
LV_JSON_STRUCT(ApproveRequest, (BaseRequest), (approveIds))

struct RejectRequest : BaseRequest {
  std::vector<std::string> rejectIds;
};
LV_JSON_STRUCT(RejectRequest, (BaseRequest), (rejectIds))

struct PromoteRequest : BaseRequest {
  std::string targetId;
  std::int32_t currentState = 0;  // the target's ClubMemberState
};
LV_JSON_STRUCT(PromoteRequest, (BaseRequest), (targetId, currentState))

struct DemoteRequest : PromoteRequest {};
LV_JSON_STRUCT(DemoteRequest, (PromoteRequest), ())

struct DiscardRequest : BaseRequest {
  TextMap<std::int32_t> items;
};
LV_JSON_STRUCT(DiscardRequest, (BaseRequest), (items))

struct UpdateRequest : BaseRequest {
  std::optional<std::string> notice;
  std::optional<std::string> announcement;
  std::optional<std::string> avatar;
};
LV_JSON_STRUCT(UpdateRequest, (BaseRequest), (notice, announcement, avatar))

struct DonateRequest : BaseRequest {
  std::int32_t mintMultiple = 0;
  std::int32_t moonMultiple = 0;
};
LV_JSON_STRUCT(DonateRequest, (BaseRequest), (mintMultiple, moonMultiple))

struct BuyBagCapRequest : BaseRequest {
  std::int32_t slot = 0;
};
LV_JSON_STRUCT(BuyBagCapRequest, (BaseRequest), (slot))

// The creation's answer: the common answer and the new club's id.
struct CreateClubResponse {
  ::Lumaville::PlayerInfo playerInfo;
  std::shared_ptr<RewardSetData> rewardSet;
  std::shared_ptr<ClubInfo> clubInfo;
  ClubRewardSetData clubRewardSet;
  std::string groupId;
};
LV_JSON_STRUCT(CreateClubResponse, (), (playerInfo, rewardSet, clubInfo, clubRewardSet, groupId))

}  // namespace Lumaville
