#pragma once
// Follow: the users who follow the local player and the users the player follows, loaded through
// "list_followers" and "list_followings" (the first 100 of each), with following and unfollowing
// ("follow", "unfollow") kept in step with the presence of the followed users (subtype
// `following`). Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/tasks.hpp"
#include "player/social_services.hpp"
#include "protocol/social_records.hpp"

namespace Lumaville {

class Friend;

class Follow final : public IFollow {
 public:
  // Only the first entries of each list are loaded; no further page is asked for.
  static constexpr std::int32_t FollowListLimit = 100;

  // The presence to keep in step; the friend list whose friends stay followed when unfollowed.
  Follow(std::shared_ptr<IOnlineStatus> onlineStatus, std::shared_ptr<const Friend> friends);

  // The followers, then the followed users, of the player. A list that does not load keeps the
  // previous one (empty before the first load).
  lv::engine::Task<void> UpdateFollowUserAsync() override;
  std::vector<std::string> FollowerUserList() const override { return followerUserList_; }
  std::vector<std::string> FollowingUserList() const override { return followingUserList_; }
  const std::vector<std::string>& Followers() const { return followerUserList_; }
  const std::vector<std::string>& Followings() const { return followingUserList_; }

  // The ids of the answer; nothing (logged) when the request failed or the answer has no list.
  static lv::engine::Task<std::optional<std::vector<std::string>>> ListFollowerUser(std::string userId,
                                                                                    std::int32_t offset,
                                                                                    std::int32_t limit);
  static lv::engine::Task<std::optional<std::vector<std::string>>> ListFollowingUser(std::string userId,
                                                                                     std::int32_t offset,
                                                                                     std::int32_t limit);

  // following, else follower, else normal.
  CommunitySubtype GetFollowingState(const std::string& userId) const;
  bool IsFollowing(const std::string& userId) const;

  // "follow"; on success the user is followed (once) and its presence followed as `following`.
  // False, nothing changed, when the request failed.
  lv::engine::Task<bool> FollowUser(std::string userId, std::string username);
  // "unfollow"; on success the user is no longer followed and, unless a friend, its `following`
  // presence reason is dropped. False, nothing changed, when the request failed.
  lv::engine::Task<bool> UnFollowUser(std::string userId);
  // Appends the id unless it is there: a user is followed at most once.
  void AddFollowingUser(const std::string& userId);
  void RemoveFollowingUser(const std::string& userId);

 private:
  std::shared_ptr<IOnlineStatus> onlineStatus_;
  std::shared_ptr<const Friend> friends_;
  std::vector<std::string> followerUserList_;
  std::vector<std::string> followingUserList_;
};

}  // namespace Lumaville
