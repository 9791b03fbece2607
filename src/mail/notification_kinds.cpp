#include "mail/notification_kinds.hpp"

#include "core/slot_list.hpp"
#include "mail/mail_town.hpp"

namespace Lumaville {

void NotificationKinds::AddSlots(SlotList& list) {
  list.Add(
      "`NotificationKinds` main game's end", "mail",
      "`MailTown::Own().notifications.SetMainGameEnd(...);` (`MainGameController::SendMainGameMessage`, "
      "`MainGameController::ForceLeaveAndDisconnect`)",
      [] { return MailTown::Own().notifications.HeldMainGameEnd().sendError != nullptr; },
      [] { MailTown::Own().notifications.SetMainGameEnd({}); });
}

}  // namespace Lumaville
