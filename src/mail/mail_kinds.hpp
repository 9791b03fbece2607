#pragma once
// MailKinds: what the composition root hands the mail at its registration (`MailTown::Own()`): the
// badge evaluators of the features above it (it is their NotiPointKinds), the handlers of their
// notifications (NotificationKinds) and the store's answers the notice banners ask (BannerStore).
#include "mail/banner_store.hpp"
#include "mail/noti_point_kinds.hpp"
#include "mail/notification_kinds.hpp"

namespace Lumaville {

class SlotList;

class MailKinds : public NotiPointKinds {
 public:
  NotificationKinds notifications;
  BannerStore bannerStore;

  // The banners' entry in the client's slot list (core/slot_list.hpp).
  static void AddBannerSlots(SlotList& list);
};

}  // namespace Lumaville
