/*
 * Carries a gift from the profile button to the server. A click opens the gift node, whose panel
 * receives a callback that leads back here with the chosen item; that opens a question, and its
 * confirm starts the sending coroutine under an overlay. The receiver is read from
 * TargetProfileData and not passed along the chain. Callbacks hold a Ref to the button and test
 * it, because the button can vanish between two steps.
 */
#include "social/profile/give_gift.hpp"

#include <utility>
#include <vector>

#include "social/profile/profile_town.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "player/community.hpp"
#include "player/player_social.hpp"
#include "social/community/friend_gift_controller.hpp"
#include "social/community/gift_const.hpp"
#include "inventory/gift_panel.hpp"
#include "social/profile/profile_action_button.hpp"
#include "social/profile/target_profile_data.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::Profile {

// Adds the click listener without clearing others, so it is meant to run once per button; a second
// run would make one click interact twice.
lv::engine::Task<void> GiveGift::InitializeAsync() {
  lv::engine::Ref<GiveGift> self(this);
  if (button) button->onClick.AddListener([self] {
    if (self) self->OnInteract();
  });
  co_return;
}

lv::engine::Task<void> GiveGift::SetValueAsync() {
  // Three conditions must hold together: the shown player is a friend, has no gift recorded yet,
  // and is not the local player. The same test runs again after a successful send, which then
  // turns the button off through IsGift.
  const bool canGive = TargetProfileData::FriendState == CommunitySubtype::friend_ &&
                       !PlayerSocial::Community().IsGift(TargetProfileData::UserId()) && !TargetProfileData::IsSelf();
  SetInteractable(canGive);
  co_await BaseProfileButton::SetValueAsync();
}

void GiveGift::OnInteract() {
  SceneNavigator* navigator = ProfileTown::Navigator();
  // Without a navigator nothing happens at all; the base class's reaction is skipped too.
  if (!navigator) return;
  lv::engine::Ref<GiveGift> self(this);
  navigator->GoToNode(
      Node::Gift,
      [self](NavigationNode* node) {
        if (self) self->ProcessGiftPanelDisplay(node);
      },
      false, true);
  BaseProfileButton::OnInteract();
}

void GiveGift::ProcessGiftPanelDisplay(NavigationNode* node) {
  // The navigator hands over a general node. Anything that is not a gift panel, null included,
  // ends here and leaves the shared callback as it was.
  auto* panel = dynamic_cast<GiftPanel*>(node);
  if (!panel) return;
  lv::engine::Ref<GiveGift> self(this);
  // This slot is static and shared, so the latest assignment is the one that answers. It is filled
  // before the panel is initialized, so that a choice made there already finds its handler.
  GiftConst::FriendGiftDataDefine::OnConfirmGiftFriend = [self](std::shared_ptr<const RawItemData> item,
                                                                GiftConst::RefreshAction onFinish) {
    if (self) self->ShowSendGiftConfirmationPopup(std::move(item), std::move(onFinish));
  };
  panel->Init(GiftConst::eGiftTarget::Friends, nullptr, std::vector<std::string>());
}

void GiveGift::ShowSendGiftConfirmationPopup(std::shared_ptr<const RawItemData> item, std::function<void()> onFinish) {
  if (!item) return;
  UIAlertPopupData alert;
  alert.title = LocalizationSystem::GetText("community_sendGift_confirm");
  alert.message = LocalizationSystem::GetTextFormat("community_sendGift_confirm_profile",
                                                    ItemUtils::GetItemNameTextWithColorTier(*item),
                                                    TargetProfileData::Username());
  alert.confirm = LocalizationSystem::GetText("ok");
  alert.cancel = LocalizationSystem::GetText("cancel");
  lv::engine::Ref<GiveGift> self(this);
  // Only the id is kept for the confirm, so the pending question does not depend on the item
  // record.
  const std::string itemId = item->itemId;
  alert.OnConfirm = [self, itemId] {
    ProfileTown::Overlays().ExecuteWithAlphaOverlayVoid(
        [self, itemId]() { return SendGiftToFriendAndHandleResponseAsync(self, itemId); });
  };
  // Without a navigator no question appears, yet onFinish below still runs.
  if (ProfileTown::Navigator() != nullptr) NavigatorState::ShowAlertPopup(std::move(alert));
  // Runs right after the question is requested, not after the player's answer or the sending, so
  // it must not be read as a sign of success.
  if (onFinish) onFinish();
}

// Static with an explicit Ref, so a send that has begun continues even if the button is destroyed
// meanwhile.
lv::engine::Task<void> GiveGift::SendGiftToFriendAndHandleResponseAsync(lv::engine::Ref<GiveGift> self, std::string itemId) {
  // Started by the question's confirm, which hides the question only after it returns: the answer
  // (and the screen's close, which waits while a question shows) comes after that.
  if (NavigatorState::IsPopupShowing()) co_await lv::engine::NextFrame();
  std::vector<std::string> receivers{TargetProfileData::UserId()};
  const bool sent = co_await FriendGiftController::SendGiftToFriendAndHandleResponseAsync(itemId, receivers);
  // A failed send leaves the gift screen open and the button unchanged.
  if (!sent) co_return;
  // The gift screen goes only while it is on top: the profile under it stays open.
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  // The empty test stands before GetCurrentNode, so the current node is only asked for when the
  // stack has one.
  if (navigator && !navigator->IsStackEmpty() && navigator->GetCurrentNode().node == Node::Gift) {
    SceneNavigator::CloseCurrentNode();
  }
  // Tested only after the close: the gift screen goes away even when the button no longer exists,
  // and just the button's refresh is dropped.
  if (!self) co_return;
  co_await self->SetValueAsync();
}

BaseProfileComponent* GiveGift::Build(lv::engine::Transform* parent) {
  return BuildProfileActionButton<GiveGift>("GiveGift", parent);
}

// Adds the builder to the screen's main pass. The second transform the screen offers is not used;
// the button goes under the panel.
void GiveGift::Register() { UserProfileScene::RegisterComponent(UserProfileScene::Pass::Main, [](lv::engine::Transform* panel, lv::engine::Transform*) { return GiveGift::Build(panel); }); }

}  // namespace Lumaville::Profile
