/*
 * Registers the notice banners' slot: it counts as filled once stepAvailable is set, and clearing
 * it resets the whole banner store.
 */
#include "mail/mail_kinds.hpp"

#include "core/slot_list.hpp"
#include "mail/mail_town.hpp"

namespace Lumaville {

void MailKinds::AddBannerSlots(SlotList& list) {
  list.Add(
      "`MailKinds` the notice banners' store", "mail", "`StoreNotices::HandTo(MailTown::Own());`",
      [] { return MailTown::Own().bannerStore.stepAvailable != nullptr; },
      [] { MailTown::Own().bannerStore = BannerStore(); });
}

}  // namespace Lumaville
