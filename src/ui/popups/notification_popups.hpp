#pragma once
// The toasts of the navigator's canvas: NotificationPopupController presents the toast queue of
// the navigator state (NotificationQueue: at most three visible, merges, the two seconds), taking a
// pooled toast for each visible one and returning it when its time ends. A text toast is
// BaseNotificationPopup, a reward toast NotificationPopupReward (with its icon and the reward
// sound). Main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "ui_state/notification_queue.hpp"

namespace Lumaville {

class BaseNotificationPopup : public lv::engine::Cloneable<BaseNotificationPopup> {
 public:
  static constexpr double WaitTime = NotificationQueue::WaitTime;

  lv::engine::Ref<lv::engine::ui::Text> notificationText;

  virtual std::string animationName() const { return "notification"; }
  virtual std::string poolName() const { return "NotificationNode"; }
  // Shows the toast's label (and icon) and plays its animation once.
  virtual void SetData(const NotificationToast& toast);
  // The label after a stacked repeat.
  void SetShownText(const std::string& text);
  // Stops the animation and returns the toast to its pool.
  void HidePopup();

  const std::string& dataText() const { return dataText_; }
  std::uint64_t toastId() const { return toastId_; }
  // The animation played on the toast's track 0 ("" after it hid).
  const std::string& playingAnimation() const { return playingAnimation_; }

 protected:
  std::string dataText_;
  std::uint64_t toastId_ = 0;
  std::string playingAnimation_;
};

class NotificationPopupReward : public lv::engine::Cloneable<NotificationPopupReward, BaseNotificationPopup> {
 public:
  lv::engine::Ref<lv::engine::ui::Image> iconImage;

  std::string animationName() const override { return "reward"; }
  std::string poolName() const override { return "NotificationRewardNode"; }
  // The icon is hidden without a sprite.
  void SetData(const NotificationToast& toast) override;

 protected:
  // The icon's sprite is cleared when the toast is put away.
  void OnDisable() override;
};

class NotificationPopupController : public lv::engine::Cloneable<NotificationPopupController> {
 public:
  static constexpr std::int32_t maxNotification = NotificationQueue::maxNotification;

  // The controller with its two toast templates under the parent.
  static NotificationPopupController* Build(lv::engine::Transform* parent);

  lv::engine::Ref<BaseNotificationPopup> notificationNodePrefab;
  lv::engine::Ref<NotificationPopupReward> notificationRewardNodePrefab;

  // The canvas's two toast operations (the same as the navigator's notices).
  void SetDataNotification(std::string notificationText, bool sendChatSystem, bool canStackRepeat);
  void SetDataNotificationReward(NotificationToast::Sprite sprite, std::string text);

  // The toast showing the visible toast of that id, or null.
  BaseNotificationPopup* ToastOf(std::uint64_t id) const;
  std::int32_t currentNoti() const;

 protected:
  // Presents the navigator's toast queue (and the toasts already visible).
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnShown(const NotificationToast& toast);
  void OnChanged(const NotificationToast& toast);
  void OnHidden(const NotificationToast& toast);

  std::map<std::uint64_t, lv::engine::Ref<BaseNotificationPopup>> shown_;
};

}  // namespace Lumaville
