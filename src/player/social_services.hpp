#pragma once
// What popularity and the community ask of the game server (the remote procedures, the friend
// lists, the online status and the follow lists: the network layer installs them), and the events
// the social state raises for the features (toasts, the local character's pop icon, analytics).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/event.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/tasks.hpp"
#include "player/player_records.hpp"
#include "protocol/social_records.hpp"

namespace Lumaville {

class SlotList;

// The remote procedures and friend operations of the social state. Until the network layer
// installs its own, every request faults with std::logic_error.
class ISocialServer {
 public:
  template <class T>
  using Task = lv::engine::Task<T>;
  virtual ~ISocialServer() = default;
  // "add_popular" for the target: the answer's player record (the empty record when the request
  // failed or the answer did not read).
  virtual Task<PlayerInfo> AddPopular(std::string targetUserId);
  // "target_friend_count" with the payload: the target's friend count; nothing when no answer came
  // back.
  virtual Task<std::optional<TargetFriendCountResponse>> TargetFriendCount(CommunityRequest request);
  // Adds the user as friend (accepting the user's request when there is one); true on success.
  virtual Task<bool> AddFriend(std::string userId);
  // Removes the relation with the user (friend, received or sent request); true on success.
  virtual Task<bool> RemoveFriend(std::string userId);
};

// A followed user: (user id, user name).
using CommunityMember = std::pair<std::string, std::string>;

// The friend lists by subtype (friend, pending, request, block), held in memory. The default has
// nothing to reload them from; the network layer's reloads them from the friends API.
class IFriendLists {
 public:
  virtual ~IFriendLists() = default;
  virtual lv::engine::Task<void> RefreshFriendsData() { co_return; }
  // Entries of a subtype (friend, pending, request, block); -1 for a subtype without a list.
  virtual std::int32_t GetFriendCountBySubtype(CommunitySubtype subtype) const;
  // (user id, user name) of each entry in list order; empty for a subtype without a list.
  virtual std::vector<CommunityMember> GetFriendsBySubtype(CommunitySubtype subtype) const;
  // Replaces one list (the feature after a reload; tests).
  void SetFriends(CommunitySubtype subtype, std::vector<CommunityMember> members);

 private:
  std::vector<CommunityMember> friends_, pending_, request_, block_;
  const std::vector<CommunityMember>* List(CommunitySubtype subtype) const;
};

// The online status of followed users.
class IOnlineStatus {
 public:
  template <class T>
  using Task = lv::engine::Task<T>;
  virtual ~IOnlineStatus() = default;
  // Sets the player's own status online and subscribes to presence events.
  virtual Task<void> Initialize() { co_return; }
  virtual Task<void> FollowOnlineStatusBySubtypeAndUserIds(CommunitySubtype /*subtype*/,
                                                           std::vector<CommunityMember> /*members*/) {
    co_return;
  }
  virtual Task<void> UnFollowOnlineStatusBySubtype(CommunitySubtype /*subtype*/) { co_return; }
  virtual Task<void> UnFollowOnlineStatusBySubtypeAndUserId(CommunitySubtype /*subtype*/,
                                                            std::vector<std::string> /*userIds*/) {
    co_return;
  }
  // Asks about a user that need not be followed.
  virtual Task<bool> IsUserOnline(std::string /*userId*/, std::string /*name*/) { co_return false; }
  // The followed-status data: forget everything; whether a followed user is marked online.
  virtual void ClearDatas() {}
  virtual bool IsFollowedUserOnline(const std::string& /*userId*/) const { return false; }
};

// Followers and followed players of the local player.
class IFollow {
 public:
  virtual ~IFollow() = default;
  // Loads both lists, up to 100 each.
  virtual lv::engine::Task<void> UpdateFollowUserAsync() { co_return; }
  virtual std::vector<std::string> FollowerUserList() const { return {}; }
  virtual std::vector<std::string> FollowingUserList() const { return {}; }
};

// Makes the three parts of the community (the network layer installs its own).
class ICommunityParts {
 public:
  virtual ~ICommunityParts() = default;
  virtual std::shared_ptr<IFriendLists> CreateFriend() { return std::make_shared<IFriendLists>(); }
  virtual std::shared_ptr<IOnlineStatus> CreateOnlineStatus() { return std::make_shared<IOnlineStatus>(); }
  virtual std::shared_ptr<IFollow> CreateFollow() { return std::make_shared<IFollow>(); }
};

// What the social state tells the features above it: toasts, the local character's pop icon and
// analytics events. They subscribe at start-up. Main thread.
class SocialEvents {
 public:
  SocialEvents() = delete;
  static inline lv::Event<const std::string&> OnToast;
  // A new pop icon of the local player (never empty): the main scene shows it above its local
  // character, when it has one.
  static inline lv::Event<const std::string&> OnLocalCharacterPopImage;
  static inline lv::Event<const std::string&> OnAnalyticsEvent;

  // No listeners (tests).
  static void ResetForTests() {
    OnToast.Clear();
    OnLocalCharacterPopImage.Clear();
    OnAnalyticsEvent.Clear();
  }
};

// The registry; setters take an implementation (null restores the default), getters never give
// null. Main thread.
class SocialServices {
 public:
  static ISocialServer& Server();
  static ICommunityParts& CommunityParts();

  static void SetServer(std::shared_ptr<ISocialServer> impl);
  static void SetCommunityParts(std::shared_ptr<ICommunityParts> impl);

  static void ResetForTests();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
};

}  // namespace Lumaville
