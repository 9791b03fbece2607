/*
 * Runs the opening of a profile as a chain of tasks, from an entry that does not wait to the scene
 * callback that fills TargetProfileData. ShowUserProfile sends the local player straight to
 * OpenUserProfile; for anyone else it first gets the account, then the block decision. The account
 * comes first because the decision asks it for IsDeveloper. Faults of the chain pass up to
 * RunOpening, which logs them.
 */
#include "social/profile/user_profile_navigator.hpp"
#include "social/profile/profile_town.hpp"
#include "ui_state/navigator_state.hpp"

#include <exception>
#include <stdexcept>

#include "base/exception_text.hpp"
#include "engine/debug.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "protocol/social_records.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

namespace {

// The opening task: its faults are logged here and never reach the caller.
lv::engine::Task<void> RunOpening(std::string userId, std::string name, ::Lumaville::Metadata metadata,
                                  UserProfileNavigator::OnCloseCallback onClose, bool additive) {
  std::exception_ptr fault;
  try {
    // The result is dropped: when it is false, ShowUserProfile has already shown its message.
    static_cast<void>(co_await UserProfileNavigator::ShowUserProfile(std::move(userId), std::move(name),
                                                                     std::move(metadata), std::move(onClose),
                                                                     additive));
  } catch (...) {
    fault = std::current_exception();
  }
  if (fault) lv::engine::Debug::LogError("The profile did not open: " + lv::DescribeException(fault));
}

}  // namespace

void UserProfileNavigator::ShowUserProfilePopup(std::string userId, std::string name, ::Lumaville::Metadata metadata,
                                                OnCloseCallback onClose, bool additive) {
  RunOpening(std::move(userId), std::move(name), std::move(metadata), std::move(onClose), additive).Forget();
}

lv::engine::Task<bool> UserProfileNavigator::ShowUserProfile(std::string userId, std::string name,
                                                              ::Lumaville::Metadata metadata, OnCloseCallback onClose,
                                                              bool additive) {
  // Built from copies, since the three values are moved into the check further down when the user
  // is not the local player.
  AccountBulk provisional(userId, name, metadata);
  provisional.User.Display_name = name;
  if (provisional.IsSelf()) {
    provisional.InitSelfAccount();
    OpenUserProfile(std::move(provisional), std::move(onClose), additive);
    co_return true;
  }
  std::pair<bool, std::optional<AccountBulk>> checked =
      co_await GetIsProfileBlockedAndMetadata(std::move(userId), std::move(name), std::move(metadata));
  // The second test guards the dereference below; GetIsProfileBlockedAndMetadata leaves the
  // account out only when the profile is blocked.
  if (checked.first || !checked.second) {
    ShowPopupBlockProfile();
    co_return false;
  }
  OpenUserProfile(std::move(*checked.second), std::move(onClose), additive);
  co_return true;
}

void UserProfileNavigator::ShowPopupBlockProfile() {
  NavigatorState::ShowMessagePopup(LocalizationSystem::GetText(kCannotViewProfileKey));
}

void UserProfileNavigator::OpenUserProfile(AccountBulk account, OnCloseCallback onClose, bool additive) {
  SceneNavigator* navigator = ProfileTown::Navigator();
  if (!navigator) {
    lv::engine::Debug::LogWarning("No navigator: the profile does not open");
    return;
  }
  // A shared pair lets the non-mutable lambda move the account and callback out, and copies of the
  // lambda share it. The lambda must therefore run at most once: a second run would find
  // moved-from values.
  auto held = std::make_shared<std::pair<AccountBulk, OnCloseCallback>>(std::move(account), std::move(onClose));
  navigator->GoToAdditiveScene(
      Node::UserProfile,
      [held](NavigationScene* scene) { WhenOpenUserProfile(scene, std::move(held->first), std::move(held->second)); },
      false, additive);
}

void UserProfileNavigator::WhenOpenUserProfile(NavigationScene* scene, AccountBulk account, OnCloseCallback onClose) {
  // Set before PreInitailize, which starts work that reads the user id and IsSelf from
  // TargetProfileData.
  TargetProfileData::SetData(std::move(account), std::move(onClose));
  if (auto* profile = dynamic_cast<Profile::UserProfileScene*>(scene)) {
    profile->PreInitailize();
  } else {
    lv::engine::Debug::LogError("The profile node's scene has no profile screen");
  }
}

lv::engine::Task<std::pair<bool, std::optional<AccountBulk>>> UserProfileNavigator::GetIsProfileBlockedAndMetadata(
    std::string userId, std::string displayName, ::Lumaville::Metadata metadata) {
  // displayName is copied here because the next line still needs it.
  AccountBulk provisional(std::move(userId), displayName, std::move(metadata));
  provisional.User.Display_name = std::move(displayName);
  AccountBulk account = co_await EnsureAccountInitialized(std::move(provisional));
  const bool blocked = co_await IsAccountBlocked(account);
  if (blocked) co_return std::pair<bool, std::optional<AccountBulk>>(true, std::nullopt);
  co_return std::pair<bool, std::optional<AccountBulk>>(false, std::move(account));
}

lv::engine::Task<AccountBulk> UserProfileNavigator::EnsureAccountInitialized(AccountBulk account) {
  if (account.IsInitialize()) co_return account;
  std::optional<AccountBulk> fetched = co_await NetworkService::GetAccount(account.User.Id);
  // This leaves by exception, so an account that cannot be read does not bring up the cannot-view
  // message.
  if (!fetched) throw std::runtime_error("The account of " + account.User.Id + " could not be read");
  fetched->Initialize();
  co_return std::move(*fetched);
}

lv::engine::Task<bool> UserProfileNavigator::IsAccountBlocked(AccountBulk account) {
  // The order decides: a developer looking at another developer gets false here before the next
  // line could give true. A player looking at a developer is refused without a request, and
  // IsBlocked is asked only when neither is one.
  if (PlayerData::IsDeveloper()) co_return false;
  if (account.IsDeveloper()) co_return true;
  const bool blocked = co_await IsBlocked(account.User.Id);
  co_return blocked;
}

lv::engine::Task<bool> UserProfileNavigator::IsBlocked(std::string userId) {
  CommunityRequest request;
  request.TargetId = std::move(userId);
  std::pair<IsBlockResponse, ResponseErrorType> answer =
      co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<IsBlockResponse>(eNetworkApi::RpcIsBanBy,
                                                                                     std::move(request));
  // The error is tested before IsBanned is read, so a failed call cannot pass for an unblocked
  // user through the response's content.
  if (answer.second != ResponseErrorType::None) co_return true;
  co_return answer.first.IsBanned;
}

}  // namespace Lumaville
