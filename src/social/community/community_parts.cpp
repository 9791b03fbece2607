/*
 * Builds the friend list, presence and follow lists of a community and later finds their concrete
 * types again behind the interfaces. Two weak pointers remember the latest friend list and
 * presence without keeping them alive, and creating the follow lists reads both, so that step has
 * to run last. The lookups cast what the community holds and throw on another type.
 */
#include "social/community/community_parts.hpp"

#include <stdexcept>

#include "player/community.hpp"
#include "player/player_social.hpp"
#include "social/community/follow.hpp"
#include "social/community/friend.hpp"
#include "social/community/online_status.hpp"

namespace Lumaville {

void CommunityParts::Install() { SocialServices::SetCommunityParts(std::make_shared<CommunityParts>()); }

std::shared_ptr<IFriendLists> CommunityParts::CreateFriend() {
  auto friends = std::make_shared<Friend>();
  lastFriend_ = friends;
  return friends;
}

std::shared_ptr<IOnlineStatus> CommunityParts::CreateOnlineStatus() {
  auto status = std::make_shared<OnlineStatus>();
  lastOnlineStatus_ = status;
  return status;
}

// With no live presence the follow lists get a plain IOnlineStatus, so that pointer is never null;
// the friend list pointer has no such fallback and may be.
std::shared_ptr<IFollow> CommunityParts::CreateFollow() {
  std::shared_ptr<IOnlineStatus> status = lastOnlineStatus_.lock();
  if (!status) status = std::make_shared<IOnlineStatus>();
  return std::make_shared<Follow>(std::move(status), lastFriend_.lock());
}

Friend& CommunityParts::FriendOf(const Community& community) {
  auto* friends = dynamic_cast<Friend*>(&community.Friend());
  if (!friends) throw std::logic_error("The community's friend list is not the community folder's");
  return *friends;
}

OnlineStatus& CommunityParts::OnlineStatusOf(const Community& community) {
  auto* status = dynamic_cast<OnlineStatus*>(&community.OnlineStatus());
  if (!status) throw std::logic_error("The community's online status is not the community folder's");
  return *status;
}

// Null means not made yet, so callers test for it; a foreign type throws instead.
Follow* CommunityParts::FollowOf(const Community& community) {
  IFollow* follow = community.Follow();
  if (!follow) return nullptr;
  auto* concrete = dynamic_cast<Follow*>(follow);
  if (!concrete) throw std::logic_error("The community's follow lists are not the community folder's");
  return concrete;
}

Friend& CommunityParts::Friends() { return FriendOf(PlayerSocial::Community()); }
OnlineStatus& CommunityParts::Presence() { return OnlineStatusOf(PlayerSocial::Community()); }
Follow* CommunityParts::Following() { return FollowOf(PlayerSocial::Community()); }

}  // namespace Lumaville
