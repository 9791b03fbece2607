#pragma once
// NetworkCommunityParts: the community's friend lists, online status and follow lists over the
// game server (SocialServices::CommunityParts). The friend lists are read from the friends API, the
// follow lists through the remote procedures "list_followers" and "list_followings", and the online
// status by following users on the realtime socket (in batches of 50) and by its status-presence
// events; the player marks itself online with the status text "online".
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tasks.hpp"
#include "player/social_services.hpp"

namespace Lumaville {

class NetworkCommunityParts : public ICommunityParts {
 public:
  template <class T>
  using Task = lv::engine::Task<T>;

  static constexpr std::size_t FollowBatchSize = 50;
  static constexpr std::string_view OnlineStatusText = "online";
  static constexpr std::int32_t FriendPageSize = 100;
  // Only the first entries of each follow list are loaded; no further page is asked for.
  static constexpr std::int32_t FollowListLimit = 100;

  // Installs the parts; before the community is made (PlayerSocial::Install), which creates its
  // friend lists and online status through them.
  static void Install();

  std::shared_ptr<IFriendLists> CreateFriend() override;
  std::shared_ptr<IOnlineStatus> CreateOnlineStatus() override;
  std::shared_ptr<IFollow> CreateFollow() override;

  // ---- the facade's status operations
  // NetworkService::FollowAndGetOnlineUsersAsync: batches of FollowBatchSize, in order; the ids
  // whose status is exactly "online"; nothing as soon as one batch brings no status record.
  static Task<std::optional<std::vector<std::string>>> FollowAndGetOnlineUsersAsync(
      std::vector<std::string> userIds);
  static Task<bool> UnFollowUserAsync(std::vector<std::string> userIds);
  // The player's own status becomes "online"; false when it was not sent.
  static Task<bool> SetStatusOnline();
};

}  // namespace Lumaville
