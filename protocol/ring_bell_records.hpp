#pragma once
// The ring bell's payloads as the client writes them and the world reads them: the house whose bell
// is rung or that is complimented, and a fame step's claim (JSON keys: the member names); and the
// fame tables of "Static"/"RingABells" as the world reads them.
#include <cstdint>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "protocol/master_records.hpp"

namespace Lumaville::RingBellLogTypes {

// The type of an entry of a house's bell log (its "type"; 0 is none).
inline constexpr std::int32_t kVisit = 1;
inline constexpr std::int32_t kCompliment = 2;

}  // namespace Lumaville::RingBellLogTypes

namespace Lumaville::RingBell {

// "social_ring_visit_*" and "social_ring_compliment_*": the house's owner (a player, a club or a
// couple).
struct RingBellRequest {
  std::string targetId;
};
LV_JSON_STRUCT(RingBellRequest, (), (targetId))

// "player_ring_reward_*": the fame step (none for the first) and, for a club or a couple, its id.
struct RingRewardRequest {
  std::string RewardId;
  std::string GroupId;
};
LV_JSON_STRUCT(RingRewardRequest, (), (RewardId, GroupId))

// One fame step of a kind of house: the compliment points that reach it, what claiming it pays
// and its id ("" for the first step).
struct FameStepRecord {
  double Point = 0;
  std::vector<RewardRecord> Rewards;
  std::string RewardId;
};
LV_JSON_STRUCT(FameStepRecord, (), (Point, Rewards, RewardId))

// "Static"/"RingABells": the steps of each kind of house, in rank order. The shipped data spells
// the members "PlayerFame", "Point", ...; a table may spell them in lower camel case too, and the
// world reads either (SpellMembersAs, server/records.hpp).
struct FameTablesRecord {
  std::vector<FameStepRecord> PlayerFame;
  std::vector<FameStepRecord> ClubFame;
  std::vector<FameStepRecord> CoupleFame;
};
LV_JSON_STRUCT(FameTablesRecord, (), (PlayerFame, ClubFame, CoupleFame))

}  // namespace Lumaville::RingBell

LV_JSON_EXTERN(Lumaville::RingBell::RingBellRequest, Lumaville::RingBell::RingRewardRequest,
               Lumaville::RingBell::FameStepRecord, Lumaville::RingBell::FameTablesRecord)
