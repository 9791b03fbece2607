/*
 * Presents the navigator's toast queue with pooled objects. The queue decides what is visible; its
 * callbacks find the registered controller and reach OnShown, OnChanged and OnHidden, while shown_
 * maps each toast id to the object displaying it. Build makes two inactive templates, and OnShown
 * obtains its toasts from Pooling by template and pool name. The SetDataNotification calls run the
 * other way: they only pass a request to NavigatorState, and display follows from the queue's
 * callbacks.
 */
#include "ui/popups/notification_popups.hpp"

#include <string_view>
#include <type_traits>
#include <utility>

#include "content/sprite_loader.hpp"
#include "core/pooling.hpp"
#include "data/sfx_data.hpp"
#include "engine/game_object.hpp"
#include "services/content/assets.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

// Returns a reference to the slot itself, so OnEnable and OnDestroy can assign through it.
NotificationPopupController*& NotificationPresenter() { return CanvasInstance<NotificationPopupController>(); }

// Builds an inactive toast that serves only as a source for the pool. The child names "Text" and
// "Icon" must stay equal to the paths that the SetData methods pass to OwnWidget, or a copy would
// not find its own widgets. The icon branch is compiled for the reward type alone, because the
// base toast has no iconImage.
template <class T>
T* MakeToastTemplate(const std::string& name, lv::engine::Transform* parent, bool withIcon) {
  lv::engine::RectTransform* rect = PopupParts::Rect(name, parent, {700, 100});
  auto* toast = rect->gameObject()->AddComponent<T>();
  // A toast is read, never pressed: a tap on it reaches what lies under it (the HUD, the world).
  toast->notificationText = PopupParts::Label("Text", rect, {600, 100});
  toast->notificationText->SetRaycastTarget(false);
  if constexpr (std::is_same_v<T, NotificationPopupReward>) {
    if (withIcon) {
      toast->iconImage = PopupParts::Picture("Icon", rect, {80, 80});
      toast->iconImage->SetRaycastTarget(false);
    }
  }
  rect->gameObject()->SetActive(false);
  return toast;
}

}  // namespace

// ---- toasts

void BaseNotificationPopup::SetData(const NotificationToast& toast) {
  // Must come before the text is set: a fresh copy may still refer to the template's label, and
  // the text would land there.
  PopupParts::OwnWidget(this, notificationText, "Text");
  dataText_ = toast.dataText;
  toastId_ = toast.id;
  SetShownText(toast.shownText);
  // Activated after the label is filled, so a reused object does not appear with its previous
  // text.
  gameObject()->SetActive(true);
  playingAnimation_ = animationName();
}

void BaseNotificationPopup::SetShownText(const std::string& text) {
  if (notificationText) notificationText->SetText(text);
}

void BaseNotificationPopup::HidePopup() {
  // The animation and id return to their initial values before the pool gets the object and can
  // hand it out again.
  playingAnimation_.clear();
  toastId_ = 0;
  if (Pooling* pooling = Pooling::Instance()) pooling->ReturnObject(poolName(), gameObject());
}

void NotificationPopupReward::SetData(const NotificationToast& toast) {
  PopupParts::OwnWidget(this, iconImage, "Icon");
  if (iconImage) {
    // Both branches set the active state, because a reused toast may come from a record with an
    // icon or from one without.
    if (toast.sprite) {
      iconImage->gameObject()->SetActive(true);
      iconImage->SetSprite(toast.sprite->address());
    } else {
      iconImage->gameObject()->SetActive(false);
    }
  }
  // The base call comes last because it activates the object; by then the icon is already in
  // place.
  BaseNotificationPopup::SetData(toast);
}

void NotificationPopupReward::OnDisable() {
  if (iconImage) iconImage->SetSprite(std::string());
}

// ---- controller

NotificationPopupController* NotificationPopupController::Build(lv::engine::Transform* parent) {
  lv::engine::RectTransform* rect = PopupParts::Fill("NotificationGroup", parent);
  auto* controller = rect->gameObject()->AddComponent<NotificationPopupController>();
  controller->notificationNodePrefab = MakeToastTemplate<BaseNotificationPopup>("NotificationNode", rect, false);
  controller->notificationRewardNodePrefab =
      MakeToastTemplate<NotificationPopupReward>("NotificationRewardNode", rect, true);
  return controller;
}

void NotificationPopupController::OnEnable() {
  // The callbacks below capture nothing and look the controller up at each call. It therefore has
  // to be registered before the view is set, and a callback that finds an empty slot does nothing.
  NotificationPresenter() = this;
  NotificationQueue::View view;
  view.onShown = [](const NotificationToast& toast) {
    if (NotificationPopupController* c = NotificationPresenter()) c->OnShown(toast);
  };
  view.onChanged = [](const NotificationToast& toast) {
    if (NotificationPopupController* c = NotificationPresenter()) c->OnChanged(toast);
  };
  view.onHidden = [](const NotificationToast& toast) {
    if (NotificationPopupController* c = NotificationPresenter()) c->OnHidden(toast);
  };
  // Once the queue reports that it is empty, the sprite loads made for notifications are released
  // together.
  view.onEmptied = [] { CacheSpriteFromAtlas::ReleaseOperations(CacheSpriteFromAtlas::LoadSpriteType::Notification); };
  NavigatorState::Notifications().SetView(std::move(view));
  // Toasts that became visible before this view was set get their objects here. The id check keeps
  // a repeated enable from taking a second object for a toast already in shown_.
  for (const NotificationToast& toast : NavigatorState::Notifications().Visible()) {
    if (shown_.count(toast.id) == 0) OnShown(toast);
  }
}

void NotificationPopupController::OnDestroy() {
  // If another controller has registered since, the slot and the view belong to it and must stay.
  if (NotificationPresenter() == this) {
    NotificationPresenter() = nullptr;
    NavigatorState::Notifications().SetView({});
  }
}

void NotificationPopupController::SetDataNotification(std::string notificationText, bool sendChatSystem,
                                                      bool canStackRepeat) {
  NavigatorState::ShowNotification(std::move(notificationText), sendChatSystem, canStackRepeat);
}

void NotificationPopupController::SetDataNotificationReward(NotificationToast::Sprite sprite, std::string text) {
  NavigatorState::ShowNotificationReward(std::move(text), std::move(sprite));
}

BaseNotificationPopup* NotificationPopupController::ToastOf(std::uint64_t id) const {
  const auto it = shown_.find(id);
  return it == shown_.end() ? nullptr : it->second.Get();
}

std::int32_t NotificationPopupController::currentNoti() const { return static_cast<std::int32_t>(shown_.size()); }

void NotificationPopupController::OnShown(const NotificationToast& toast) {
  // Without a pool, a template or a pooled object the toast is not displayed and gets no entry in
  // shown_; later change and hide callbacks for its id then find nothing and return.
  Pooling* pooling = Pooling::Instance();
  if (!pooling) return;
  BaseNotificationPopup* node = nullptr;
  if (toast.isReward) {
    if (!notificationRewardNodePrefab) return;
    // The name passed here comes from the template's poolName, the same virtual method HidePopup
    // uses to return the object, so a toast goes back to the pool it came from.
    node = pooling->GetObjectUi<NotificationPopupReward>(notificationRewardNodePrefab->poolName(),
                                                         notificationRewardNodePrefab.Get(), transform());
  } else {
    if (!notificationNodePrefab) return;
    node = pooling->GetObjectUi<BaseNotificationPopup>(notificationNodePrefab->poolName(), notificationNodePrefab.Get(),
                                                       transform());
  }
  if (!node) return;
  node->SetData(toast);
  shown_[toast.id] = node;
  if (toast.isReward) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShotSFX(SfxData::GetSfxName(SfxEnum::reward));
  }
}

void NotificationPopupController::OnChanged(const NotificationToast& toast) {
  if (BaseNotificationPopup* node = ToastOf(toast.id)) node->SetShownText(toast.shownText);
}

void NotificationPopupController::OnHidden(const NotificationToast& toast) {
  const auto it = shown_.find(toast.id);
  if (it == shown_.end()) return;
  // The reference is copied first because erase invalidates the iterator. The entry is gone before
  // the object returns to the pool, so the id no longer leads to an object that may be reused.
  lv::engine::Ref<BaseNotificationPopup> node = it->second;
  shown_.erase(it);
  if (node) node->HidePopup();
}

}  // namespace Lumaville
