#pragma once
// The players' faces on VuduvAdido's HUD slots and end screens: a still picture of the player's
// avatar (AvatarCharacterIconUI) on a raw image with its loading mark. Which record a face shows is
// the scene's to say (the root fetches the player's avatar record from the world); without it the
// faces stay empty.
#include <functional>
#include <string>

#include "engine/object.hpp"

namespace lv::engine {
class Transform;
}

namespace Orvenic::Hollowmere::Avatar {
class AvatarCharacterIconUI;
}

namespace Lumaville {

using KKRAvatarIconUI = ::Orvenic::Hollowmere::Avatar::AvatarCharacterIconUI;
// Shows the user's face on the icon.
using KKRAvatarIconHook = std::function<void(KKRAvatarIconUI& icon, const std::string& userId)>;

// A face under the parent, into `face`: "Face" with its raw image and hidden loading mark.
void KKRBuildAvatarIcon(lv::engine::Transform* parent, lv::engine::Ref<KKRAvatarIconUI>& face);
// The face through the hook, or left as it is without one or without an icon.
void KKRShowAvatarIcon(const KKRAvatarIconHook& hook, KKRAvatarIconUI* icon, const std::string& userId);
void KKRClearAvatarIcon(KKRAvatarIconUI* icon);
// The user's avatar record fetched from the world and shown (not awaited); a record that does not
// come leaves the face cleared, logged.
void KKRFetchAvatarIcon(KKRAvatarIconUI& icon, const std::string& userId);

}  // namespace Lumaville
