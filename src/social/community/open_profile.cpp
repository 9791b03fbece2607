#include "social/community/open_profile.hpp"

#include <any>

#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville::CommunityUI {

void OpenUserProfile(const UserButtonData& row) {
  if (SceneNavigator* navigator = SceneNavigator::Instance()) {
    navigator->GoTo(Node::UserProfile, OpenNodeParameters{std::any(row.userId), std::any(row.displayName)});
  }
}

}  // namespace Lumaville::CommunityUI
