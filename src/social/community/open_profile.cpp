#include "social/community/open_profile.hpp"

#include "social/profile/user_profile_navigator.hpp"

namespace Lumaville::CommunityUI {

void OpenUserProfile(const UserButtonData& row) {
  // Through the block rules: the own profile, a developer's, a blocked one and a failed check.
  UserProfileNavigator::ShowUserProfilePopup(row.userId, row.displayName, row.metadata, nullptr, false);
}

}  // namespace Lumaville::CommunityUI
