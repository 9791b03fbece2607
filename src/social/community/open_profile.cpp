#include "social/community/open_profile.hpp"

#include "player/account_records.hpp"
#include "player/player_records.hpp"
#include "social/community/community_town.hpp"
#include "town/profile_doors.hpp"

namespace Lumaville::CommunityUI {

void OpenUserProfile(const UserButtonData& row) {
  // Through the block rules: the own profile, a developer's, a blocked one and a failed check.
  if (ProfileDoors* profiles = CommunityTown::Door<ProfileDoors>()) {
    profiles->ShowUserProfile(row.userId, row.displayName, row.metadata, nullptr, false);
  }
}

}  // namespace Lumaville::CommunityUI
