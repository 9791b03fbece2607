#pragma once
// CommunityBadges: the community's badges (a friend request to answer, the house the player stands in
// whose bell or compliment is due), handed to the mail's badges when the composition root registers
// the features (`CommunityBadges::HandTo(MailTown::Own());`). Main thread.

namespace Lumaville {

class NotiPointKinds;

class CommunityBadges {
 public:
  CommunityBadges() = delete;

  // Hands the mail the makers of the friend-added and ring-bell categories.
  static void HandTo(NotiPointKinds& kinds);
};

}  // namespace Lumaville
