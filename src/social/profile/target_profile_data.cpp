#include "social/profile/target_profile_data.hpp"

#include <utility>

#include "player/player_data.hpp"

namespace Lumaville {

bool TargetProfileData::IsSelf() { return !targetUserId || *targetUserId == PlayerData::UserId; }

void TargetProfileData::SetTargetUserId(std::string userId) { targetUserId = std::move(userId); }

void TargetProfileData::Clear() { targetUserId.reset(); }

}  // namespace Lumaville
