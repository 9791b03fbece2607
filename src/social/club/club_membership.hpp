#pragma once
// Whether the local player belongs to a club, read from the player's club record.
namespace Lumaville {

class ClubMembership {
 public:
  // True when the player's club record names a club (a non-empty club id).
  static bool IsUserJoinedClub();
};

}  // namespace Lumaville
