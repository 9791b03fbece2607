#pragma once
// The club requests' bodies (protocol/club_records.hpp) and the creation's answer.
#include <memory>
#include <string>

#include "base/json/json.hpp"
#include "player/club_records.hpp"
#include "player/player_json.hpp"
#include "player/player_records.hpp"
#include "player/reward_set_data.hpp"
#include "protocol/club_records.hpp"

namespace Lumaville {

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
