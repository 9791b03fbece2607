#pragma once
// NotificationKinds: the handlers of the notifications whose handling belongs to the features above
// the mail (a friend's request and a house's visit or compliment: the community; a club's join
// request and acceptance: the club; the selfie spots' points: the minigames; a divorce: the
// marriage), each code's maker handed to the mail by the composition root at its registration
// (`MailTown::Own().notifications`), and the main game's end the kick and the ban call (the
// application's). A feature's handler is a function of its own over what the notification carries
// (the code, the sender's id, the JSON content), so the feature needs nothing of the mail.
// ServerNotificationReceiver asks here before it makes one of the mail's own handlers; a code
// without one has none. Main thread.
#include <cstdint>
#include <string>

#include "core/maker_table.hpp"
#include "engine/tasks/task.hpp"
#include "protocol/notification_codes.hpp"

namespace Lumaville {

class SlotList;

class NotificationKinds
    : public MakerTable<NotificationCode,
                        lv::engine::Task<void> (*)(std::int32_t code, std::string senderId, std::string content)> {
 public:
  // The main game's end after a kick or a ban: its error message sent, and the forced leave of the
  // match and the socket. An end left empty does nothing.
  struct MainGameEnd {
    void (*sendError)() = nullptr;
    lv::engine::Task<void> (*forceLeave)() = nullptr;
  };
  void SetMainGameEnd(MainGameEnd end) { mainGameEnd_ = end; }
  const MainGameEnd& HeldMainGameEnd() const { return mainGameEnd_; }

  // The mail's entries in the client's slot list (core/slot_list.hpp): one per code handed, and the
  // main game's end.
  static void AddSlots(SlotList& list);

 private:
  MainGameEnd mainGameEnd_;
};

}  // namespace Lumaville
