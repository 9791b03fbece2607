#include "social/club/club_membership.hpp"

#include "player/club_records.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

bool ClubMembership::IsUserJoinedClub() {
  const auto& club = PlayerData::ClubInfo();
  return club != nullptr && !club->ClubUid.empty();
}

}  // namespace Lumaville
