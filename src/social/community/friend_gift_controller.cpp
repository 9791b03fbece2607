/*
 * Sends one chosen item to several friends. The gift button opens the gift screen, whose confirm
 * turns the friend list into a selection, and the send button asks once more before a single
 * request goes out. The item, the selected ids and the mode flag are held by FriendGiftController;
 * ExitGiftMode clears the ids and the flag but keeps the item. Callbacks handed to the navigator,
 * the gift screen and the alert check a lifetime token, so they do nothing once the controller is
 * gone. SetComponents has to run first, as it supplies the host and the button listeners.
 */
#include "social/community/friend_gift_controller.hpp"

#include <algorithm>
#include <utility>

#include "core/firebase_analytics_manager.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "net/realtime/network_service.hpp"
#include "player/community.hpp"
#include "player/player_data.hpp"
#include "player/player_social.hpp"
#include "player/reward_set_data.hpp"
#include "social/community/community_town.hpp"
#include "social/community/gift_const.hpp"
#include "social/community/gift_screen.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/navigation_node.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville {

// ---- the gift button

void GiftButtonController::SetComponents(std::function<void()> show, ICommunityGiftHost* panel) {
  showGiftPanel = std::move(show);
  communityPanel = panel;
}

void GiftButtonController::TryShowGiftPanel() {
  // Uses the value from the last UpdateGiftButtonAvailability. It starts as false, so a press
  // before the first update brings up the alert.
  if (canSendGift) {
    if (showGiftPanel) showGiftPanel();
    return;
  }
  UIAlertPopupData alert;
  alert.title = LocalizationSystem::GetText("send_gift");
  alert.message = LocalizationSystem::GetText("community_alreadyGift");
  alert.confirm = LocalizationSystem::GetText("ok");
  alert.canClose = false;
  NavigatorState::ShowAlertPopup(std::move(alert));
}

void GiftButtonController::SetGiftButtonVisibility(bool forceVisibility) {
  if (giftButtonsGroupObject) giftButtonsGroupObject->SetActive(false);
  const bool hasFriend = communityPanel && communityPanel->HasFriend();
  // Both conditions must hold: with forceVisibility true but no friends the button stays hidden.
  // In that case availability is not worked out again, and the grey look and red dot keep their
  // earlier state.
  if (giftButton) giftButton->gameObject()->SetActive(forceVisibility && hasFriend);
  if (hasFriend) UpdateGiftButtonAvailability();
}

void GiftButtonController::UpdateGiftButtonAvailability() {
  // Must come first, because the two looks below derive from it as opposites: once all friends
  // have had a gift, canSendGift is false, the grey look is on and the red dot is off.
  SetCanSendGift();
  greyed_ = !canSendGift;
  if (giftButtonGrey) giftButtonGrey->SetEnabled(greyed_);
  if (notiPoint) notiPoint->SetNotiStatus(canSendGift);
}

void GiftButtonController::SetCanSendGift() { canSendGift = !PlayerSocial::Community().HadGiftAllFriends(); }

// ---- the friend gift

void FriendGiftController::SetComponents(ICommunityGiftHost* panel) {
  communityPanel = panel;
  if (lv::engine::ui::Button* gift = giftButtonController.giftButton.Get()) {
    BindOnlyClick(gift, [this] { giftButtonController.TryShowGiftPanel(); });
  }
  // These listeners are added to whatever the buttons already have, so a second call would make
  // one press act twice.
  if (selectAllButton) selectAllButton->onClick.AddListener([this] { HandleAutoSelectHundredUsers(); });
  if (cancelButton) cancelButton->onClick.AddListener([this] { OnClickCancel(); });
  if (sendGiftButton) sendGiftButton->onClick.AddListener([this] { TryShowConfirmGiftFriend(); });
  giftButtonController.SetComponents([this] { ShowGiftPanel(); }, panel);
}

// Does not check the limit itself, so a row has to ask CanSelect before adding a user. Ids keep
// the order in which they were picked.
void FriendGiftController::UpdateUserToSendGift(const std::string& userId) {
  const auto it = std::find(userIdsToSendGift.begin(), userIdsToSendGift.end(), userId);
  if (it != userIdsToSendGift.end()) {
    userIdsToSendGift.erase(it);
  } else {
    userIdsToSendGift.push_back(userId);
  }
}

bool FriendGiftController::IsSelected(const std::string& userId) const {
  return std::find(userIdsToSendGift.begin(), userIdsToSendGift.end(), userId) != userIdsToSendGift.end();
}

bool FriendGiftController::CanSelect(const std::string& userId) const {
  // A selected user passes even at the limit, so that the row can be deselected: with 100 chosen,
  // a 101st is refused but any of the 100 is accepted. A refusal opens a message, so call this in
  // answer to a tap and not while drawing rows.
  if (IsSelected(userId) || userIdsToSendGift.size() < MaxGiftsPerSendRequest) return true;
  NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("gift_friend_limit"));
  return false;
}

void FriendGiftController::UpdateGiftNotificationStatus() { giftButtonController.UpdateGiftButtonAvailability(); }

void FriendGiftController::SetSelectedGiftRawItemData(std::shared_ptr<const RawItemData> rawItemData) {
  selectedGiftRawItemData = std::move(rawItemData);
}

void FriendGiftController::CloseGiftPanel() { SceneNavigator::CloseCurrentNode(); }

void FriendGiftController::ShowGiftPanel() {
  SceneNavigator* navigator = CommunityTown::Navigator();
  if (!navigator) return;
  // The navigator may call back after this controller has been destroyed, so the token is taken
  // now and tested before this is used.
  const lv::core::LifetimeToken alive = AliveToken();
  navigator->GoToNode(
      Node::Gift,
      [this, alive](NavigationNode* node) {
        if (alive) ProcessGiftPanelDisplay(node);
      },
      false, true);
}

void FriendGiftController::ProcessGiftPanelDisplay(NavigationNode* node) {
  // The cast gives null for a null node or another kind of node, and then no confirm handler is
  // installed.
  auto* panel = dynamic_cast<GiftScreen*>(node);
  if (!panel) return;
  const lv::core::LifetimeToken alive = AliveToken();
  // The handler is a static slot shared by everyone who opens the gift screen, so the latest
  // assignment replaces the one before. It is set before Init so that it is in place when the
  // screen is prepared.
  GiftConst::FriendGiftDataDefine::OnConfirmGiftFriend = [this, alive](std::shared_ptr<const RawItemData> item,
                                                                       GiftConst::RefreshAction onfinish) {
    if (alive) ProcessConfirmedGiftItem(std::move(item), std::move(onfinish));
  };
  panel->Init(GiftConst::eGiftTarget::Friends, nullptr, std::vector<std::string>());
}

void FriendGiftController::ProcessConfirmedGiftItem(std::shared_ptr<const RawItemData> rawItemData,
                                                    std::function<void()> onfinish) {
  selectedGiftRawItemData = std::move(rawItemData);
  // Set before the host redraws, so code that reads IsGiftMode during ShowUserList already sees
  // the new mode. The list is shown without a refresh, from data already held.
  giftMode_ = true;
  if (communityPanel) communityPanel->ShowUserList(true, false);
  if (giftButtonController.giftButton) giftButtonController.giftButton->gameObject()->SetActive(false);
  if (giftButtonController.giftButtonsGroupObject) giftButtonController.giftButtonsGroupObject->SetActive(true);
  if (onfinish) onfinish();
}

void FriendGiftController::HandleAutoSelectHundredUsers() {
  userIdsToSendGift.clear();
  if (!communityPanel) return;
  const std::vector<std::string> shown = communityPanel->ShownUserIds();
  // Replaces any selection made by hand. With 250 users shown the first 100 are taken; with 30,
  // all 30. Capping the count also keeps the end iterator below within the list.
  const std::size_t count = std::min(shown.size(), MaxGiftsPerSendRequest);
  userIdsToSendGift.assign(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(count));
  communityPanel->ShowUserList(false, false);
}

void FriendGiftController::OnClickCancel() { ExitGiftMode(); }

void FriendGiftController::TryShowConfirmGiftFriend() {
  if (userIdsToSendGift.empty()) {
    NavigatorState::ShowNotification(LocalizationSystem::GetText("no_friend_select"), true, true);
    return;
  }
  UIAlertPopupData alert;
  alert.title = LocalizationSystem::GetText("community_sendGift_confirm");
  // Without a chosen item the name is empty, and the question is still shown.
  const std::string itemName =
      selectedGiftRawItemData ? ItemUtils::GetItemNameTextWithColorTier(*selectedGiftRawItemData) : std::string();
  alert.message = LocalizationSystem::GetTextFormat("community_sendGift_confirm_item", itemName);
  alert.confirm = LocalizationSystem::GetText("ok");
  alert.cancel = LocalizationSystem::GetText("cancel");
  const lv::core::LifetimeToken alive = AliveToken();
  alert.OnConfirm = [this, alive] {
    if (alive) ConfirmAndHandleSendGiftAsync(this).Forget();
  };
  NavigatorState::ShowAlertPopup(std::move(alert));
}

lv::engine::Task<void> FriendGiftController::ConfirmAndHandleSendGiftAsync(FriendGiftController* controller) {
  // Taken before the first suspension, while the controller is known to exist; afterwards only the
  // token may be consulted before the pointer is used.
  const lv::core::LifetimeToken alive = controller->AliveToken();
  // Started by the question's confirm, which hides the question only after it returns: a refusal's
  // message comes after that.
  if (NavigatorState::IsPopupShowing()) co_await lv::engine::NextFrame();
  if (!alive) co_return;
  std::string itemId = controller->selectedGiftRawItemData ? controller->selectedGiftRawItemData->itemId : std::string();
  // The item id and receivers are copied, and the lambda captures them by value, so the request
  // does not depend on the controller or on later changes to the selection.
  std::vector<std::string> receivers = controller->userIdsToSendGift;
  OverlayUITaskExecute::TaskFunction<bool> send = [itemId, receivers]() {
    return SendGiftToFriendAndHandleResponseAsync(itemId, receivers);
  };
  co_await CommunityTown::Overlays().ExecuteWithAlphaOverlay(std::move(send));
  // Tested again, since the community screen can close while the request is running. The result of
  // the send is not looked at here.
  if (alive) controller->ExitGiftMode();
}

void FriendGiftController::ExitGiftMode() {
  userIdsToSendGift.clear();
  giftMode_ = false;
  if (giftButtonController.giftButton) giftButtonController.giftButton->gameObject()->SetActive(true);
  if (giftButtonController.giftButtonsGroupObject) giftButtonController.giftButtonsGroupObject->SetActive(false);
  // Worked out again because a send may have used up the last friend who could have a gift. The
  // list is redrawn last, when the selection and the mode flag are already cleared.
  giftButtonController.UpdateGiftButtonAvailability();
  if (communityPanel) communityPanel->RefreshCurrentSubtype();
}

// The parameters are taken by value so that they live in the coroutine's own frame across the wait
// for the answer.
lv::engine::Task<bool> FriendGiftController::SendGiftToFriendAndHandleResponseAsync(std::string itemId,
                                                                                   std::vector<std::string> receivers) {
  GiftSendRequest request;
  request.itemId = itemId;
  request.recivers = receivers;
  const std::pair<CommonResponse, ResponseErrorType> answer =
      co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<CommonResponse>(eNetworkApi::RpcGiftRecivers, request);
  // A refusal returns before the merge, so the player data stays as it was and no gift is logged.
  if (answer.second != ResponseErrorType::None) {
    PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
    co_return false;
  }
  PlayerData::UpdatePlayerInfoData(answer.first.PlayerInfo, answer.first.RewardSetData);
  NavigatorState::ShowNotification(LocalizationSystem::GetText("community_sendGift_success"), true, true);
  // The logged count is the number of receivers asked for, not a figure taken from the answer.
  FirebaseAnalyticsManager::LogEventGiftFriend(itemId, static_cast<std::int32_t>(receivers.size()));
  co_return true;
}

}  // namespace Lumaville
