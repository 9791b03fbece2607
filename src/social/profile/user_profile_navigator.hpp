#pragma once
// UserProfileNavigator: the one way every feature opens a profile. It decides whether the profile
// may be seen (the local player's own always; a developer sees every profile; another player's
// developer profile is closed to players; otherwise the shown player must not have blocked the
// local player, and a failed check counts as blocked), fetches the shown player's account (the
// caller's name and metadata are replaced by the server's), opens the profile scene and hands the
// account to TargetProfileData. A profile that may not be seen shows "cannot_view_profile". Callers
// do not wait; every fault of the opening is logged and ends it. Main thread.
#include <optional>
#include <string>
#include <utility>

#include "base/json/json.hpp"
#include "engine/tasks.hpp"
#include "player/account_records.hpp"
#include "protocol/social_records.hpp"
#include "social/profile/target_profile_data.hpp"

namespace Lumaville {

class NavigationScene;

class UserProfileNavigator {
 public:
  template <class T>
  using Task = lv::engine::Task<T>;
  using OnCloseCallback = TargetProfileData::OnCloseCallback;

  static constexpr std::string_view kCannotViewProfileKey = "cannot_view_profile";

  using IsBlockResponse = ::Lumaville::IsBlockResponse;

  // Starts the opening and returns at once.
  static void ShowUserProfilePopup(std::string userId, std::string name, ::Lumaville::Metadata metadata,
                                   OnCloseCallback onClose, bool additive);
  // The opening itself (ShowUserProfilePopup's task): true when the profile node was asked for.
  static Task<bool> ShowUserProfile(std::string userId, std::string name, ::Lumaville::Metadata metadata,
                                    OnCloseCallback onClose, bool additive);
  static void ShowPopupBlockProfile();
  static void OpenUserProfile(AccountBulk account, OnCloseCallback onClose, bool additive);
  static void WhenOpenUserProfile(NavigationScene* scene, AccountBulk account, OnCloseCallback onClose);
  // (blocked, the fetched account when not blocked).
  static Task<std::pair<bool, std::optional<AccountBulk>>> GetIsProfileBlockedAndMetadata(
      std::string userId, std::string displayName, ::Lumaville::Metadata metadata);
  // An account with metadata and a wallet as it is; any other fetched again ("get_account"). An
  // account the server does not give faults the task.
  static Task<AccountBulk> EnsureAccountInitialized(AccountBulk account);
  static Task<bool> IsAccountBlocked(AccountBulk account);
  // "is_ban_by": whether the user blocked the local player; any failure counts as blocked.
  static Task<bool> IsBlocked(std::string userId);
};

}  // namespace Lumaville

