/*
 * Answers from the club state ClubTown holds, without awaiting a refresh first.
 */
#include "social/club/club_membership.hpp"

#include "social/club/club_manager.hpp"
#include "social/club/club_town.hpp"

namespace Lumaville {

bool ClubMembership::IsUserJoinedClub() { return ClubTown::Clubs().PlayerClub().HasClub(); }

}  // namespace Lumaville
