#pragma once
// CommunityNotifications: the community's handlers of the notifications the mail receives, handed to
// it at registration (`MailTown::Own().notifications`): a friend request (AddFriend: the friend list
// told a request waits, the friend-added badge lit) and a visit or compliment of one of the player's
// houses (ReceiveVisitHouse ... ReceiveComplimentMaritalHouse: the bell's sound for a visit, and the
// house's name and the log line written as a system chat line). Main thread.
#include <cstdint>
#include <string>

#include "engine/tasks.hpp"

namespace Lumaville {

class CommunityNotifications {
 public:
  CommunityNotifications() = delete;

  static lv::engine::Task<void> HandleFriendRequest(std::int32_t code, std::string senderId, std::string content);
  static lv::engine::Task<void> HandleHouseNotice(std::int32_t code, std::string senderId, std::string content);
  // The house's name before a house notice's line ("map_myroom" ... + " : "); "" for another code.
  static std::string HouseText(std::int32_t code);
};

}  // namespace Lumaville
