#pragma once
// CommunityParts: makes the player's Community its friend list (Friend), presence (OnlineStatus)
// and follow lists (Follow), and gives feature code the concrete classes of the Community that
// PlayerSocial holds. Installed in the composition root before the first PlayerSocial::Community()
// call, which makes the parts. Main thread.
#include <memory>

#include "player/social_services.hpp"

namespace Lumaville {

class Community;
class Follow;
class Friend;
class OnlineStatus;

class CommunityParts final : public ICommunityParts {
 public:
  static void Install();

  std::shared_ptr<IFriendLists> CreateFriend() override;
  std::shared_ptr<IOnlineStatus> CreateOnlineStatus() override;
  // With the presence and the friend list made last (a Community makes those two first).
  std::shared_ptr<IFollow> CreateFollow() override;

  // The parts of a community made through these parts; std::logic_error for one whose parts are
  // another factory's.
  static Friend& FriendOf(const Community& community);
  static OnlineStatus& OnlineStatusOf(const Community& community);
  // Null before the community's Init made it.
  static Follow* FollowOf(const Community& community);

  // The parts of PlayerSocial::Community().
  static Friend& Friends();
  static OnlineStatus& Presence();
  static Follow* Following();

 private:
  std::weak_ptr<Friend> lastFriend_;
  std::weak_ptr<OnlineStatus> lastOnlineStatus_;
};

}  // namespace Lumaville
