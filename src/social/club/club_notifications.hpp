#pragma once
// ClubNotifications: the club's handlers of two notifications the mail receives, handed to it at
// registration (`MailTown::Own().notifications`): a join request (JoinGroupRequest: the club's
// members read again, then the club request badge lit) and an accepted join (AcceptGroup: for a
// group named "Club:...", the player's record, metadata and club read again, the club channel
// joined and the line "club_acceptgroup" written and told to the club panel's listener). Main
// thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/tasks.hpp"

namespace Lumaville {

class ClubNotifications {
 public:
  ClubNotifications() = delete;

  // The prefix of a club's group name.
  static constexpr std::string_view ClubKey = "Club";

  static lv::engine::Task<void> HandleJoinRequest(std::int32_t code, std::string senderId, std::string content);
  static lv::engine::Task<void> HandleAccept(std::int32_t code, std::string senderId, std::string content);
};

}  // namespace Lumaville
