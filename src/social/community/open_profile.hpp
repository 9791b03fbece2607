#pragma once
// Opening a player's profile from a community row, through the profile opener and its block rules.
#include "player/account_records.hpp"

namespace Lumaville::CommunityUI {

// The onSelect of the search and suggestion rows.
void OpenUserProfile(const UserButtonData& row);

}  // namespace Lumaville::CommunityUI
