#pragma once
// TargetProfileData: whose profile is on screen. The profile screen sets the player it shows and
// clears it when it closes; while no other player's profile is shown, the one on screen counts as
// the local player's own (the sheets opened from it show the player's own claims).
#include <optional>
#include <string>

namespace Lumaville {

class TargetProfileData {
 public:
  // Whether the profile on screen is the local player's (true while none, or the player's own, shows).
  static bool IsSelf();
  static void SetTargetUserId(std::string userId);
  static void Clear();
  static const std::optional<std::string>& TargetUserId() { return targetUserId; }

 private:
  static inline std::optional<std::string> targetUserId;
};

}  // namespace Lumaville
