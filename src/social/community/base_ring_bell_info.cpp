#include "social/community/base_ring_bell_info.hpp"

#include "player/player_data.hpp"

namespace Lumaville {

namespace {

template <class Rank>
std::int32_t ClaimedRank(Rank rank) {
  const auto& counts = PlayerData::RewardCount();
  return counts ? rank(*counts) : 0;
}

}  // namespace

namespace Community {

bool RoomInfo::IsOwnRoom() const { return !ownerId_.empty() && ownerId_ == PlayerData::UserId; }

std::int32_t RoomInfo::GetClaimedComplimentRank() const {
  return ClaimedRank([](const PlayerRewardCount& c) { return c.ComplimentPlayerRank; });
}

bool ClubInfo::IsOwnRoom() const {
  const auto& club = PlayerData::ClubInfo();
  return !clubId_.empty() && club != nullptr && club->ClubUid == clubId_;
}

std::int32_t ClubInfo::GetClaimedComplimentRank() const {
  return ClaimedRank([](const PlayerRewardCount& c) { return c.ComplimentClubRank; });
}

bool MaritalInfo::IsOwnRoom() const {
  return !marryId_.empty() && PlayerData::PlayerInfo.Marry.MarryUid == marryId_;
}

std::int32_t MaritalInfo::GetClaimedComplimentRank() const {
  return ClaimedRank([](const PlayerRewardCount& c) { return c.ComplimentMarryRank; });
}

}  // namespace Community
}  // namespace Lumaville
