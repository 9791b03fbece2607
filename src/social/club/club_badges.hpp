#pragma once
// ClubBadges: the badges of the player's club (a join request to answer, the day's check-in), handed to the mail's
// badges when the composition root registers the features (`ClubBadges::HandTo(MailTown::Own());`). Main thread.

namespace Lumaville {

class NotiPointKinds;

class ClubBadges {
 public:
  ClubBadges() = delete;

  // Hands the mail the makers of the club request and check-in categories.
  static void HandTo(NotiPointKinds& kinds);
};

}  // namespace Lumaville
