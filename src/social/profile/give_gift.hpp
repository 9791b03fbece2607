#pragma once
// GiveGift: the profile's gift button. It opens the gift screen for friends over the profile, asks
// to confirm the chosen item for the shown player, and sends it with one "gift_by_recivers"
// request for that one receiver. Usable only on a friend's profile who has had no gift in the
// period; after an accepted gift the gift screen closes (only while it is the current node) and the
// button follows the new counters, the profile staying open. Main thread.
#include <functional>
#include <memory>
#include <string>

#include "engine/tasks.hpp"
#include "social/profile/base_profile_component.hpp"

namespace lv::engine {
class Transform;
}

namespace Lumaville {
struct RawItemData;
class NavigationNode;
}  // namespace Lumaville

namespace Lumaville::Profile {

class GiveGift final : public lv::engine::Cloneable<GiveGift, BaseProfileButton> {
 public:
  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::GiveGift; }
  lv::engine::Task<void> InitializeAsync() override;
  void OnInteract() override;
  lv::engine::Task<void> SetValueAsync() override;

  void ProcessGiftPanelDisplay(NavigationNode* node);
  void ShowSendGiftConfirmationPopup(std::shared_ptr<const RawItemData> item, std::function<void()> onFinish);
  static lv::engine::Task<void> SendGiftToFriendAndHandleResponseAsync(lv::engine::Ref<GiveGift> self, std::string itemId);

  // The button under the profile's panel; its registration with the profile screen.
  static BaseProfileComponent* Build(lv::engine::Transform* parent);
  static void Register();
};

}  // namespace Lumaville::Profile
