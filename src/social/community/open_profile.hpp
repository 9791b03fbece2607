#pragma once
// Opening a player's profile from a community row: the node UserProfile with the row's user id and
// display name.
#include "player/account_records.hpp"

namespace Lumaville::CommunityUI {

// The onSelect of the search and suggestion rows; nothing without a navigator.
void OpenUserProfile(const UserButtonData& row);

}  // namespace Lumaville::CommunityUI
