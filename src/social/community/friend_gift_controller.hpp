#pragma once
// The community screen's gift mode. FriendGiftController: the player picks one item in the gift
// screen, returns to the friend list, ticks up to 100 friends not gifted in the current period and
// sends the item to all of them with one "gift_by_recivers" request. GiftButtonController: the
// community screen's gift button, shown for the friend list, greyed with its red dot out once
// every friend has had a gift. The community screen hosts both through ICommunityGiftHost.
// Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "core/lifetime.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "protocol/gift_records.hpp"

namespace Lumaville {

struct RawItemData;
class NavigationNode;
class NotiPoint;

// What gift mode asks of the community screen.
class ICommunityGiftHost {
 public:
  virtual ~ICommunityGiftHost() = default;
  // Shows the friend list; giftMode switches its rows to gift mode (only friends not gifted in the
  // period, selectable), refresh reads the lists again.
  virtual void ShowUserList(bool giftMode, bool refresh) = 0;
  // Draws the current subtype again.
  virtual void RefreshCurrentSubtype() = 0;
  // The user ids of the list shown, in list order.
  virtual std::vector<std::string> ShownUserIds() const = 0;
  // Whether the community data holds at least one friend.
  virtual bool HasFriend() const = 0;
};

class GiftButtonController {
 public:
  lv::engine::Ref<lv::engine::ui::Button> giftButton;
  lv::engine::Ref<lv::engine::ui::CanvasGroup> giftButtonGrey;  // its greyed look; optional
  lv::engine::Ref<lv::engine::GameObject> giftButtonsGroupObject;
  lv::engine::Ref<NotiPoint> notiPoint;  // optional

  void SetComponents(std::function<void()> showGiftPanel, ICommunityGiftHost* communityPanel);
  // The gift screen when a friend can still have a gift; otherwise the alert "community_alreadyGift".
  void TryShowGiftPanel();
  // The gift-mode group hidden; the button shown for the friend list when there is a friend.
  void SetGiftButtonVisibility(bool forceVisibility);
  void UpdateGiftButtonAvailability();
  void SetCanSendGift();
  bool CanSendGift() const { return canSendGift; }
  bool IsGreyed() const { return greyed_; }

 private:
  std::function<void()> showGiftPanel;
  bool canSendGift = false;
  bool greyed_ = false;
  ICommunityGiftHost* communityPanel = nullptr;
};

class FriendGiftController : public lv::core::WithLifetime {
 public:
  static constexpr std::size_t MaxGiftsPerSendRequest = 100;

  // The payload of "gift_by_recivers".
  using GiftSendRequest = ::Lumaville::GiftSendRequest;

  lv::engine::Ref<lv::engine::ui::Button> selectAllButton;
  lv::engine::Ref<lv::engine::ui::Button> cancelButton;
  lv::engine::Ref<lv::engine::ui::Button> sendGiftButton;

  GiftButtonController& GetGiftButtonController() { return giftButtonController; }
  const std::vector<std::string>& UserIdsToSendGift() const { return userIdsToSendGift; }
  const std::shared_ptr<const RawItemData>& SelectedGiftRawItemData() const { return selectedGiftRawItemData; }
  bool IsGiftMode() const { return giftMode_; }

  // Once, by the community screen: the buttons' listeners and the gift button's opener.
  void SetComponents(ICommunityGiftHost* communityPanel);
  // The rows of gift mode: toggles the user (appended when new, removed when selected).
  void UpdateUserToSendGift(const std::string& userId);
  bool IsSelected(const std::string& userId) const;
  // True for a selected user or while fewer than 100 are selected; else "gift_friend_limit".
  bool CanSelect(const std::string& userId) const;
  // Announces whether a friend can still have a gift (the friend-gift badge, not stored).
  void UpdateGiftNotificationStatus();
  void SetSelectedGiftRawItemData(std::shared_ptr<const RawItemData> rawItemData);
  // Closes the navigator's current node.
  static void CloseGiftPanel();

  // Opens the gift screen for friends over the community screen.
  void ShowGiftPanel();
  void ProcessGiftPanelDisplay(NavigationNode* node);
  // The gift screen's confirm: the item kept, the friend list in gift mode, the screen's refresh.
  void ProcessConfirmedGiftItem(std::shared_ptr<const RawItemData> rawItemData, std::function<void()> onfinish);
  // The first 100 users of the shown list (all when fewer), in list order.
  void HandleAutoSelectHundredUsers();
  void OnClickCancel();
  // "no_friend_select" with nobody selected; else the confirmation alert whose confirm sends.
  void TryShowConfirmGiftFriend();
  // The send under the alpha overlay; gift mode is left whatever the result.
  static lv::engine::Task<void> ConfirmAndHandleSendGiftAsync(FriendGiftController* controller);
  void ExitGiftMode();

  // One "gift_by_recivers" request of the item to the receivers: a refusal shows the request-failed
  // message; an acceptance merges the answer into the player, shows "community_sendGift_success"
  // and logs the gift. True on acceptance.
  static lv::engine::Task<bool> SendGiftToFriendAndHandleResponseAsync(std::string itemId,
                                                                       std::vector<std::string> receivers);

 private:
  std::vector<std::string> userIdsToSendGift;
  GiftButtonController giftButtonController;
  std::shared_ptr<const RawItemData> selectedGiftRawItemData;
  ICommunityGiftHost* communityPanel = nullptr;
  bool giftMode_ = false;

 public:
  FriendGiftController() = default;
  ~FriendGiftController() { EndLifetime(); }
  FriendGiftController(const FriendGiftController&) = delete;
  FriendGiftController& operator=(const FriendGiftController&) = delete;
};

}  // namespace Lumaville
