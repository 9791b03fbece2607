#pragma once
// MailKinds: what the composition root hands the mail at its registration (`MailTown::Own()`): the
// badge evaluators of the features above it (it is their NotiPointKinds) and the handlers of their
// notifications (NotificationKinds).
#include "mail/noti_point_kinds.hpp"
#include "mail/notification_kinds.hpp"

namespace Lumaville {

class MailKinds : public NotiPointKinds {
 public:
  NotificationKinds notifications;
};

}  // namespace Lumaville
