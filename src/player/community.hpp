#pragma once
// Community: the local player's social state as the hub holds it: the friend lists, the follow
// lists and the online status of friends, followed players and club members, with the rules above
// them (the friend cap on both sides, the add/accept and remove/reject/cancel flows and their
// notices, today's gift checks, the following of club members while the club screen needs it).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "protocol/shared_enums.hpp"
#include "engine/tasks.hpp"
#include "protocol/social_records.hpp"
#include "player/social_services.hpp"

namespace Lumaville {

class Community {
 public:
  template <class T>
  using Task = lv::engine::Task<T>;
  using OnSuccess = std::function<void(CommunitySubtype)>;
  using Outcome = std::pair<bool, CommunitySubtype>;

  static constexpr std::int32_t MaxFriendCount = 100;

  // Creates the online status and the friend lists through SocialServices::CommunityParts.
  Community();

  // The follow made anew, the friend and follow lists reloaded, the
  // online statuses followed.
  Task<void> Init();
  Task<void> InitOnlineStatus();
  // After a resume: forgets the followed statuses and follows friends, followed players and the
  // kept club members again.
  Task<void> RefreshFollowOnlineStatus();
  Task<void> FollowFriendOnlineStatus();
  Task<void> FollowFollowingOnlineStatus();
  // Follows the club members once (a second call does nothing). A failed follow raises and leaves
  // the following off, the list not kept.
  Task<void> InitClubMemberOnlineStatus(std::vector<CommunityMember> members);
  // Stops following the club members; a failed unfollow raises and leaves the following on.
  Task<void> UnFollowAllClubMember();
  Task<void> UpdateFriendsData();

  // No friends, or today's gift list holds every friend.
  bool HadGiftAllFriends() const;
  bool IsGift(const std::string& userId) const;
  bool CanAddMoreFriend() const;
  static CommunitySubtype GetNewStateOnAddOrReceiveFriend(CommunitySubtype state);

  // Sends a friend request, or accepts one when friendState is `request`: (true, the new state),
  // or (false, friendState) when refused by a full list or by the server.
  Task<Outcome> RequestAddOrReceiveFriend(std::string userId, std::string username, CommunitySubtype friendState,
                                          OnSuccess onSuccess);
  Task<void> OnAddOrReceiveFriendSuccess(CommunitySubtype subtype, std::string userId, std::string username,
                                         OnSuccess onSuccess);
  // Removes a friend, rejects a received request or cancels a sent one: (true, `normal`) or
  // (false, friendState). The input-blocking overlay is hidden on every ending.
  Task<Outcome> RequestRemoveOrRejectFriend(std::string userId, CommunitySubtype friendState, OnSuccess onSuccess);
  Task<void> OnRemoveOrRejectFriendSuccess(CommunitySubtype subtype, std::string userId, OnSuccess onSuccess);

  Task<bool> IsUnidentifiedUserOnline(std::string userId, std::string username);
  bool IsOnline(const std::string& userId) const;

  // The follow lists; null until Init.
  IFollow* Follow() const { return follow_.get(); }
  IOnlineStatus& OnlineStatus() const { return *onlineStatus_; }
  IFriendLists& Friend() const { return *friend_; }
  const std::optional<std::vector<CommunityMember>>& ClubMemberIds() const { return clubMemberIds; }
  bool IsInitClubMemberOnlineStatus() const { return isInitClubMemberOnlineStatus; }

 private:
  std::optional<std::vector<CommunityMember>> clubMemberIds;
  std::shared_ptr<IFollow> follow_;
  std::shared_ptr<IOnlineStatus> onlineStatus_;
  std::shared_ptr<IFriendLists> friend_;
  bool isInitClubMemberOnlineStatus = false;
  CommunityRequest request;
};

}  // namespace Lumaville
