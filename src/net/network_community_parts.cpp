#include "net/network_community_parts.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/event.hpp"
#include "base/json/json.hpp"
#include "engine/debug.hpp"
#include "net/nakama_service.hpp"
#include "net/network_api.hpp"
#include "net/realtime/nakama_socket.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "services/gameserver/realtime.hpp"

namespace Lumaville {

// ---- the follow-list requests and answers (JSON keys: the member names)

struct ListFollowersRequest {
  std::int32_t offset = 0;
  std::int32_t limit = 0;
  std::string destinationId;  // the user whose followers are listed
};
LV_JSON_STRUCT(ListFollowersRequest, (), (offset, limit, destinationId))

struct ListFollowingsRequest {
  std::int32_t offset = 0;
  std::int32_t limit = 0;
  std::string sourceId;  // the user whose followings are listed
};
LV_JSON_STRUCT(ListFollowingsRequest, (), (offset, limit, sourceId))

struct ListFollowerResponse {
  std::int32_t count = 0;
  std::optional<std::vector<std::string>> followers;
};
LV_JSON_STRUCT(ListFollowerResponse, (), (count, followers))

struct ListFollowingResponse {
  std::int32_t count = 0;
  std::optional<std::vector<std::string>> followings;
};
LV_JSON_STRUCT(ListFollowingResponse, (), (count, followings))

namespace {

namespace gs = lv::services::gameserver;
using lv::engine::Debug;
using lv::engine::Task;

// ---- friend lists

std::optional<CommunitySubtype> SubtypeOf(gs::FriendState state) {
  switch (state) {
    case gs::FriendState::Friend: return CommunitySubtype::friend_;
    case gs::FriendState::InviteSent: return CommunitySubtype::pending;
    case gs::FriendState::InviteReceived: return CommunitySubtype::request;
    case gs::FriendState::Blocked: return CommunitySubtype::block;
  }
  return std::nullopt;
}

// Puts the member into the list under its id (adding, or replacing an entry of the same id).
void Put(std::vector<CommunityMember>& list, CommunityMember member) {
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const CommunityMember& entry) { return entry.first == member.first; });
  if (it == list.end()) {
    list.push_back(std::move(member));
  } else {
    *it = std::move(member);
  }
}

class NetworkFriendLists final : public IFriendLists {
 public:
  // The whole friend list, every state, replaces the four lists in the server's order. A page that
  // fails ends the reading (the executor has logged it): the lists then hold what came before it.
  Task<void> RefreshFriendsData() override {
    std::vector<gs::Friend> entries = co_await NetworkService::nakamaService().GetFriendsList(
        NetworkCommunityParts::FriendPageSize, std::nullopt);
    std::map<CommunitySubtype, std::vector<CommunityMember>> lists;
    for (const CommunitySubtype subtype :
         {CommunitySubtype::friend_, CommunitySubtype::pending, CommunitySubtype::request, CommunitySubtype::block}) {
      lists[subtype];
    }
    for (auto& entry : entries) {
      const std::optional<CommunitySubtype> subtype = SubtypeOf(entry.State);
      if (!subtype) {
        Debug::LogWarning("A friend entry of user " + entry.User.Id + " has an unknown state; it is left out");
        continue;
      }
      Put(lists[*subtype], CommunityMember(entry.User.Id, entry.User.Username));
    }
    for (auto& [subtype, members] : lists) SetFriends(subtype, std::move(members));
  }
};

// ---- online status

// The followed users: why each is followed (one or more subtypes), its name and whether it is
// online now. A user has a record exactly while it has a reason; each subtype lists its users.
class OnlineStatusDataContainer {
 public:
  bool IsUserOnline(const std::string& userId) const {
    auto it = users_.find(userId);
    return it != users_.end() && it->second.isOnline;
  }
  bool IsFollowOnlineStatus(const std::string& userId) const { return users_.count(userId) != 0; }

  // A user without a record is ignored.
  void SetOnlineStatus(const std::string& userId, bool isOnline) {
    auto it = users_.find(userId);
    if (it != users_.end()) it->second.isOnline = isOnline;
  }
  void AddOnlineUsers(const std::vector<std::string>& userIds) {
    for (const auto& id : userIds) SetOnlineStatus(id, true);
  }

  void AddFollowUser(CommunitySubtype subtype, const std::string& userId, const std::string& username) {
    std::vector<std::string>& ids = bySubtype_[subtype];
    if (std::find(ids.begin(), ids.end(), userId) == ids.end()) ids.push_back(userId);
    auto it = users_.find(userId);
    if (it == users_.end()) {
      users_.emplace(userId, FollowStatusUserData{username, {subtype}, false});
      return;
    }
    auto& record = it->second;
    if (std::find(record.communitySubtypes.begin(), record.communitySubtypes.end(), subtype) ==
        record.communitySubtypes.end()) {
      record.communitySubtypes.push_back(subtype);
    }
    if (record.username.empty() && !username.empty()) record.username = username;
  }

  // False when the user has no record or the record lacks the subtype. The last reason gone, the
  // user is set offline and forgotten.
  bool RemoveFollowingUserData(CommunitySubtype subtype, const std::string& userId) {
    auto it = users_.find(userId);
    if (it == users_.end()) return false;
    auto& reasons = it->second.communitySubtypes;
    auto reason = std::find(reasons.begin(), reasons.end(), subtype);
    if (reason == reasons.end()) return false;
    reasons.erase(reason);
    if (reasons.empty()) users_.erase(it);
    auto list = bySubtype_.find(subtype);
    if (list != bySubtype_.end()) std::erase(list->second, userId);
    return true;
  }

  // A copy of the subtype's list; nothing when no user was ever followed under it.
  std::optional<std::vector<std::string>> UserIdsBySubtype(CommunitySubtype subtype) const {
    auto it = bySubtype_.find(subtype);
    if (it == bySubtype_.end()) return std::nullopt;
    return it->second;
  }

  void ClearDatas() {
    users_.clear();
    bySubtype_.clear();
  }

 private:
  struct FollowStatusUserData {
    std::string username;
    std::vector<CommunitySubtype> communitySubtypes;
    bool isOnline = false;
  };
  std::map<std::string, FollowStatusUserData> users_;
  std::map<CommunitySubtype, std::vector<std::string>> bySubtype_;
};

class NetworkOnlineStatus final : public IOnlineStatus {
 public:
  // Marks the player online, then listens to the status-presence events of the socket (one
  // subscription, renewed by each call).
  Task<void> Initialize() override {
    const bool sent = co_await NetworkCommunityParts::SetStatusOnline();
    if (!sent) Debug::LogWarning("The online status was not sent: the socket is not connected");
    presence_.Disconnect();
    std::shared_ptr<gs::ISocket> socket = NakamaSocket::Socket();
    if (!socket) {
      Debug::LogWarning("No realtime socket: the online status of followed users is not kept current");
      co_return;
    }
    presence_ = socket->ReceivedStatusPresence().Add(
        [this](const gs::IStatusPresenceEvent& event) { OnReceivedStatusPresence(event); });
  }

  Task<void> FollowOnlineStatusBySubtypeAndUserIds(CommunitySubtype subtype,
                                                   std::vector<CommunityMember> members) override {
    if (members.empty()) co_return;
    std::vector<std::string> ids;
    ids.reserve(members.size());
    for (const auto& member : members) ids.push_back(member.first);
    std::optional<std::vector<std::string>> online =
        co_await NetworkCommunityParts::FollowAndGetOnlineUsersAsync(std::move(ids));
    const std::string& self = PlayerData::UserId;
    for (const auto& [userId, username] : members) {
      if (userId != self) data_.AddFollowUser(subtype, userId, username);
    }
    if (!online) {
      Debug::LogWarning("The online status of " + std::to_string(members.size()) +
                        " followed users did not come back; they count as offline");
      co_return;
    }
    data_.AddOnlineUsers(*online);
  }

  Task<void> UnFollowOnlineStatusBySubtype(CommunitySubtype subtype) override {
    std::optional<std::vector<std::string>> ids = data_.UserIdsBySubtype(subtype);
    if (!ids) co_return;
    co_await UnFollowOnlineStatusBySubtypeAndUserId(subtype, std::move(*ids));
  }

  // Unfollowed on the server first, for every id (also a user still followed for another
  // reason); recorded only when that succeeded.
  Task<void> UnFollowOnlineStatusBySubtypeAndUserId(CommunitySubtype subtype,
                                                    std::vector<std::string> userIds) override {
    if (userIds.empty()) co_return;
    const bool unfollowed = co_await NetworkCommunityParts::UnFollowUserAsync(userIds);
    if (!unfollowed) {
      Debug::LogWarning("The unfollow of " + std::to_string(userIds.size()) +
                        " users failed; they stay followed");
      co_return;
    }
    for (const auto& id : userIds) data_.RemoveFollowingUserData(subtype, id);
  }

  // A user not followed yet is followed as `unidentified` first.
  Task<bool> IsUserOnline(std::string userId, std::string name) override {
    if (!data_.IsFollowOnlineStatus(userId)) {
      std::vector<CommunityMember> member(1, CommunityMember(userId, name));
      co_await FollowOnlineStatusBySubtypeAndUserIds(CommunitySubtype::unidentified, std::move(member));
    }
    co_return data_.IsUserOnline(userId);
  }

  void ClearDatas() override { data_.ClearDatas(); }
  bool IsFollowedUserOnline(const std::string& userId) const override { return data_.IsUserOnline(userId); }

 private:
  // Joins before leaves; the player's own presence and users not followed change nothing.
  void OnReceivedStatusPresence(const gs::IStatusPresenceEvent& event) {
    const std::string& self = PlayerData::UserId;
    for (const auto& presence : event.Joins) {
      if (presence.UserId != self) data_.SetOnlineStatus(presence.UserId, true);
    }
    for (const auto& presence : event.Leaves) {
      if (presence.UserId != self) data_.SetOnlineStatus(presence.UserId, false);
    }
  }

  OnlineStatusDataContainer data_;
  lv::ScopedConnection presence_;
};

// ---- follow lists

// The list of the answer, or nothing (logged) when the request failed or the answer has none.
template <class Response>
std::optional<std::vector<std::string>> ListOf(const RpcOutcome<Response>& outcome,
                                               std::optional<std::vector<std::string>> Response::*list,
                                               const char* what) {
  if (outcome.success && outcome.error == ResponseErrorType::None && outcome.result.*list) {
    return outcome.result.*list;
  }
  Debug::LogWarning(std::string("The ") + what + " list did not load; the previous one is kept");
  return std::nullopt;
}

class NetworkFollow final : public IFollow {
 public:
  // The followers, then the followed users, of the player. A list that does not load keeps the
  // previous one (empty before the first load).
  Task<void> UpdateFollowUserAsync() override {
    ListFollowersRequest followersRequest;
    followersRequest.limit = NetworkCommunityParts::FollowListLimit;
    followersRequest.destinationId = PlayerData::UserId;
    RpcOutcome<ListFollowerResponse> followers = co_await NetworkService::_SendRpcAsyncCommon<ListFollowerResponse>(
        eNetworkApi::RpcListFollowers, followersRequest, true);
    if (auto list = ListOf(followers, &ListFollowerResponse::followers, "follower")) followerUserList_ = std::move(*list);

    ListFollowingsRequest followingsRequest;
    followingsRequest.limit = NetworkCommunityParts::FollowListLimit;
    followingsRequest.sourceId = PlayerData::UserId;
    RpcOutcome<ListFollowingResponse> followings =
        co_await NetworkService::_SendRpcAsyncCommon<ListFollowingResponse>(eNetworkApi::RpcListFollowing,
                                                                            followingsRequest, true);
    if (auto list = ListOf(followings, &ListFollowingResponse::followings, "following")) {
      followingUserList_ = std::move(*list);
    }
  }

  std::vector<std::string> FollowerUserList() const override { return followerUserList_; }
  std::vector<std::string> FollowingUserList() const override { return followingUserList_; }

 private:
  std::vector<std::string> followerUserList_;
  std::vector<std::string> followingUserList_;
};

}  // namespace

void NetworkCommunityParts::Install() {
  SocialServices::SetCommunityParts(std::make_shared<NetworkCommunityParts>());
}

std::shared_ptr<IFriendLists> NetworkCommunityParts::CreateFriend() { return std::make_shared<NetworkFriendLists>(); }

std::shared_ptr<IOnlineStatus> NetworkCommunityParts::CreateOnlineStatus() {
  return std::make_shared<NetworkOnlineStatus>();
}

std::shared_ptr<IFollow> NetworkCommunityParts::CreateFollow() { return std::make_shared<NetworkFollow>(); }

Task<std::optional<std::vector<std::string>>> NetworkCommunityParts::FollowAndGetOnlineUsersAsync(
    std::vector<std::string> userIds) {
  auto online = co_await NetworkService::FollowAndGetOnlineUsersAsync(std::move(userIds));
  co_return online;
}

Task<bool> NetworkCommunityParts::UnFollowUserAsync(std::vector<std::string> userIds) {
  const bool unfollowed = co_await NetworkService::nakamaService().UnFollowUserByIdAsync(std::move(userIds));
  co_return unfollowed;
}

Task<bool> NetworkCommunityParts::SetStatusOnline() {
  const bool sent = co_await NetworkService::nakamaService().SetStatusAsync(std::string(OnlineStatusText));
  co_return sent;
}

}  // namespace Lumaville
