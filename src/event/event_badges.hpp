#pragma once
// EventBadges: the badges of the events (an active section event with something to do, a sticker-book reward to claim),
// handed to the mail's badges when the composition root registers the features
// (`EventBadges::HandTo(MailTown::Own());`). Main thread.

namespace Lumaville {

class NotiPointKinds;

class EventBadges {
 public:
  EventBadges() = delete;

  // Hands the mail the makers of the event menu and sticker-book categories.
  static void HandTo(NotiPointKinds& kinds);
};

}  // namespace Lumaville
