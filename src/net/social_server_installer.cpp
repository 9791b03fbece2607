/*
 * Carries the social calls of the player state over the network facade. Install hands one
 * NetworkSocialServer to SocialServices, and its methods are coroutines that wait for the facade's
 * answer and pass it on. The object has no fields, so overlapping calls share no state here.
 */
#include "net/social_server_installer.hpp"

#include <memory>
#include <optional>
#include <utility>

#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_records.hpp"
#include "protocol/social_records.hpp"
#include "player/social_services.hpp"

namespace Lumaville {

namespace {

class NetworkSocialServer : public ISocialServer {
 public:
  Task<PlayerInfo> AddPopular(std::string targetUserId) override {
    AddPopularPayLoad payload;
    payload.uid = std::move(targetUserId);
    // The payload lives in the coroutine frame, so it outlasts the wait. Nothing is caught here:
    // an error raised by the call reaches whoever awaits this task.
    PlayerInfo answer = co_await NetworkService::SendAndReceiveRpcAsync<PlayerInfo>(eNetworkApi::RpcAddPopular, payload);
    co_return answer;
  }

  Task<std::optional<TargetFriendCountResponse>> TargetFriendCount(CommunityRequest request) override {
    RpcOutcome<std::optional<TargetFriendCountResponse>> outcome =
        co_await NetworkService::_SendRpcAsyncCommon<std::optional<TargetFriendCountResponse>>(
            eNetworkApi::RpcTargetFriendCount, request, true);
    // A refused call, or an answer whose data is absent, null or unreadable, is no answer.
    if (!outcome.success || outcome.error != ResponseErrorType::None) co_return std::nullopt;
    // This can still be nullopt, when the call succeeded but brought no data.
    co_return outcome.result;
  }

  Task<bool> AddFriend(std::string userId) override {
    const bool added = co_await NetworkService::AddFriendAsync(std::move(userId));
    co_return added;
  }

  Task<bool> RemoveFriend(std::string userId) override {
    const bool removed = co_await NetworkService::RemoveFriendAsync(std::move(userId));
    co_return removed;
  }
};

}  // namespace

void SocialServerInstaller::Install() { SocialServices::SetServer(std::make_shared<NetworkSocialServer>()); }

}  // namespace Lumaville
