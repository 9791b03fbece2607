#include "social/club/club_membership.hpp"

#include "social/club/club_manager.hpp"

namespace Lumaville {

bool ClubMembership::IsUserJoinedClub() { return ClubManager::Instance().PlayerClub().HasClub(); }

}  // namespace Lumaville
