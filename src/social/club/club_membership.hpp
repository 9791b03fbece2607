#pragma once
// Whether the local player belongs to a club, as the player's club holder knows it.
namespace Lumaville {

class ClubMembership {
 public:
  // True when the player's club holder has a club.
  static bool IsUserJoinedClub();
};

}  // namespace Lumaville
