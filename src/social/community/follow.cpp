/*
 * Holds two id lists in memory, followers and followed users, and changes them only after the
 * server has answered. Loading replaces a whole list when its request succeeds; following and
 * unfollowing send the request, then edit the local list, then adjust the presence subscription.
 * The friend list is consulted on unfollowing, so that a friend's presence is not dropped. State
 * queries read the local lists and send nothing.
 */
#include "social/community/follow.hpp"

#include <algorithm>
#include <utility>

#include "core/extensions.hpp"
#include "engine/debug.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "social/community/friend.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::Task;

namespace {

// The member pointer lets one check serve both response types. A present but empty list counts as
// loaded and is returned, so a player with no followers differs from a failed request.
template <class Response>
std::optional<std::vector<std::string>> ListOf(const RpcOutcome<Response>& outcome,
                                               std::optional<std::vector<std::string>> Response::*list,
                                               const char* what) {
  if (outcome.success && outcome.error == ResponseErrorType::None && outcome.result.*list) return outcome.result.*list;
  Debug::LogWarning(std::string("The ") + what + " list did not load");
  return std::nullopt;
}

}  // namespace

Follow::Follow(std::shared_ptr<IOnlineStatus> onlineStatus, std::shared_ptr<const Friend> friends)
    : onlineStatus_(std::move(onlineStatus)), friends_(std::move(friends)) {}

Task<void> Follow::UpdateFollowUserAsync() {
  // The id is copied once, so both requests ask about the same player even if the stored id
  // changes during the first wait.
  const std::string id = PlayerData::UserId;
  std::optional<std::vector<std::string>> followers = co_await ListFollowerUser(id, 0, FollowListLimit);
  if (followers) followerUserList_ = std::move(*followers);
  // Asked for whether or not the followers loaded; each list succeeds or fails by itself.
  std::optional<std::vector<std::string>> followings = co_await ListFollowingUser(id, 0, FollowListLimit);
  if (followings) followingUserList_ = std::move(*followings);
}

namespace {

// One page of ids of a follow list procedure.
template <class Response, class Request>
Task<std::optional<std::vector<std::string>>> ListIds(eNetworkApi api, Request request,
                                                      std::optional<std::vector<std::string>> Response::*list,
                                                      const char* what) {
  RpcOutcome<Response> outcome = co_await NetworkService::_SendRpcAsyncCommon<Response>(api, std::move(request), true);
  co_return ListOf(outcome, list, what);
}

}  // namespace

Task<std::optional<std::vector<std::string>>> Follow::ListFollowerUser(std::string userId, std::int32_t offset,
                                                                       std::int32_t limit) {
  ListFollowersRequest request;
  request.offset = offset;
  request.limit = limit;
  // Followers are the links that point at the user, so the user is the destination;
  // ListFollowingUser asks for the opposite direction with sourceId.
  request.destinationId = std::move(userId);
  auto ids = co_await ListIds(eNetworkApi::RpcListFollowers, std::move(request), &ListFollowerResponse::followers,
                              "follower");
  co_return ids;
}

Task<std::optional<std::vector<std::string>>> Follow::ListFollowingUser(std::string userId, std::int32_t offset,
                                                                        std::int32_t limit) {
  ListFollowingsRequest request;
  request.offset = offset;
  request.limit = limit;
  request.sourceId = std::move(userId);
  auto ids = co_await ListIds(eNetworkApi::RpcListFollowing, std::move(request), &ListFollowingResponse::followings,
                              "following");
  co_return ids;
}

CommunitySubtype Follow::GetFollowingState(const std::string& userId) const {
  // Tested first, so when two players follow each other the answer is following, not follower.
  if (IsFollowing(userId)) return CommunitySubtype::following;
  if (StringExtension::Contain(followerUserList_, userId)) return CommunitySubtype::follower;
  return CommunitySubtype::normal;
}

bool Follow::IsFollowing(const std::string& userId) const {
  return StringExtension::Contain(followingUserList_, userId);
}

Task<bool> Follow::FollowUser(std::string userId, std::string username) {
  FollowPayLoad payload;
  payload.uid = userId;
  const bool followed = co_await NetworkService::SendRpcAsync(eNetworkApi::RpcFollow, payload);
  if (!followed) co_return false;
  // The list is updated before the presence call is awaited, so IsFollowing is already true while
  // that call is under way.
  AddFollowingUser(userId);
  // The local copy shares ownership, so the presence service lives until the call ends, even if
  // this object does not. No member is used after this wait.
  std::shared_ptr<IOnlineStatus> status = onlineStatus_;
  std::vector<CommunityMember> member(1, CommunityMember(userId, username));
  co_await status->FollowOnlineStatusBySubtypeAndUserIds(CommunitySubtype::following, std::move(member));
  co_return true;
}

Task<bool> Follow::UnFollowUser(std::string userId) {
  FollowPayLoad payload;
  payload.uid = userId;
  const bool unfollowed = co_await NetworkService::SendRpcAsync(eNetworkApi::RpcUnFollow, payload);
  if (!unfollowed) co_return false;
  RemoveFollowingUser(userId);
  const std::shared_ptr<FriendData> entry = friends_ ? friends_->GetFriendDataByUserId(userId) : nullptr;
  // A friend's presence is wanted for the friendship too, so it stays followed. With no friend
  // list, no entry, or an entry of another subtype, the following reason is dropped.
  if (!entry || entry->Subtype != CommunitySubtype::friend_) {
    std::shared_ptr<IOnlineStatus> status = onlineStatus_;
    std::vector<std::string> ids(1, userId);
    co_await status->UnFollowOnlineStatusBySubtypeAndUserId(CommunitySubtype::following, std::move(ids));
  }
  co_return true;
}

void Follow::AddFollowingUser(const std::string& userId) {
  if (!IsFollowing(userId)) followingUserList_.push_back(userId);
}

void Follow::RemoveFollowingUser(const std::string& userId) {
  // Erases the first match only, which is enough while ids are unique as AddFollowingUser keeps
  // them; an id that is not there changes nothing.
  auto it = std::find(followingUserList_.begin(), followingUserList_.end(), userId);
  if (it != followingUserList_.end()) followingUserList_.erase(it);
}

}  // namespace Lumaville
