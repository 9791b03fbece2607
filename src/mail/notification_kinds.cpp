/*
 * Lists the mail's handler slots for the client's slot list: one entry for each row of a fixed
 * table of notification codes, then one for the main game's end. An entry pairs descriptive texts
 * with two closures, one telling whether the slot is filled and one emptying it, and both work on
 * the handlers held by MailTown::Own(). Nothing is filled here, and a code without a row does not
 * show up in the list.
 */
#include "mail/notification_kinds.hpp"

#include <string>

#include "core/slot_list.hpp"
#include "mail/mail_town.hpp"

namespace Lumaville {

void NotificationKinds::AddSlots(SlotList& list) {
  struct Kind {
    NotificationCode code;
    const char* name;
    // Text only: the call that fills the slot, quoted for whoever reads the list and not run here.
    // The six house codes quote the same line.
    const char* filledBy;
  };
  static constexpr Kind kKinds[] = {
      {NotificationCode::SelfiePointUpdate, "SelfiePointUpdate",
       "`MailTown::Own().notifications.Set(NotificationCode::SelfiePointUpdate, &SelfieArea::HandleNotification);`"},
      {NotificationCode::AddFriend, "AddFriend",
       "`MailTown::Own().notifications.Set(NotificationCode::AddFriend, "
       "&CommunityNotifications::HandleFriendRequest);`"},
      {NotificationCode::ReceiveVisitHouse, "ReceiveVisitHouse",
       "`MailTown::Own().notifications.Set(house, &CommunityNotifications::HandleHouseNotice);`"},
      {NotificationCode::ReceiveVisitClubHouse, "ReceiveVisitClubHouse",
       "`MailTown::Own().notifications.Set(house, &CommunityNotifications::HandleHouseNotice);`"},
      {NotificationCode::ReceiveVisitMaritalHouse, "ReceiveVisitMaritalHouse",
       "`MailTown::Own().notifications.Set(house, &CommunityNotifications::HandleHouseNotice);`"},
      {NotificationCode::ReceiveComplimentHouse, "ReceiveComplimentHouse",
       "`MailTown::Own().notifications.Set(house, &CommunityNotifications::HandleHouseNotice);`"},
      {NotificationCode::ReceiveComplimentClubHouse, "ReceiveComplimentClubHouse",
       "`MailTown::Own().notifications.Set(house, &CommunityNotifications::HandleHouseNotice);`"},
      {NotificationCode::ReceiveComplimentMaritalHouse, "ReceiveComplimentMaritalHouse",
       "`MailTown::Own().notifications.Set(house, &CommunityNotifications::HandleHouseNotice);`"},
      {NotificationCode::AcceptGroup, "AcceptGroup",
       "`MailTown::Own().notifications.Set(NotificationCode::AcceptGroup, &ClubNotifications::HandleAccept);`"},
      {NotificationCode::JoinGroupRequest, "JoinGroupRequest",
       "`MailTown::Own().notifications.Set(NotificationCode::JoinGroupRequest, "
       "&ClubNotifications::HandleJoinRequest);`"},
      {NotificationCode::Divorce, "Divorce",
       "`MailTown::Own().notifications.Set(NotificationCode::Divorce, "
       "&CouplePrivilegeManager::HandleDivorceNotification);`"},
  };
  for (const Kind& kind : kKinds) {
    // Both closures copy the code and look the handler up when they are called, so an entry tells
    // the slot's state at that moment, not at listing. Emptying sets null, the value the test
    // takes for unfilled.
    list.Add(
        std::string("`NotificationKinds` handler of ") + kind.name, "mail", kind.filledBy,
        [c = kind.code] { return MailTown::Own().notifications.Of(c) != nullptr; },
        [c = kind.code] { MailTown::Own().notifications.Set(c, nullptr); });
  }
  // sendError alone decides whether this entry counts as filled; emptying hands over a default
  // MainGameEnd, whose two pointers are null.
  list.Add(
      "`NotificationKinds` main game's end", "mail",
      "`MailTown::Own().notifications.SetMainGameEnd(...);` (`MainGameController::SendMainGameMessage`, "
      "`MainGameController::ForceLeaveAndDisconnect`)",
      [] { return MailTown::Own().notifications.HeldMainGameEnd().sendError != nullptr; },
      [] { MailTown::Own().notifications.SetMainGameEnd({}); });
}

}  // namespace Lumaville
