#pragma once
// NotiPoint: the red-dot badge of a button. SetNotiStatus(true) shows the dot; false hides it,
// except on a badge bound to two or more categories, which then shows the dot when any of its
// categories has a notification. Whether a category has one is asked through a table by category
// that the badge controller fills (a category without an entry has none); a badge with addEvent
// follows the status updates of its categories through the controller's subscriptions from
// InitNoti until it is disabled or given other categories. Main thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "protocol/shared_enums.hpp"
#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"

namespace Lumaville {

class SlotList;

class NotiPoint : public lv::engine::Cloneable<NotiPoint> {
 public:
  using CategoryStatus = std::function<bool()>;
  using StatusListener = std::function<void(bool)>;
  // The controller's status updates: subscribe (categories, subscriber id, listener) and unsubscribe.
  using Subscribe = std::function<void(const std::vector<NotiCategory>&, std::int64_t, StatusListener)>;
  using Unsubscribe = std::function<void(const std::vector<NotiCategory>&, std::int64_t)>;

  // The dot; the badge's own object when none is set.
  lv::engine::Ref<lv::engine::GameObject> dot;
  std::vector<NotiCategory> categories;
  // Whether InitNoti subscribes the badge to its categories' status updates.
  bool addEvent = false;

  // Unsubscribes the old categories (when subscribed), then takes the new ones and the flag; it
  // neither evaluates nor subscribes (InitNoti does).
  void SetDataNotiPoint(std::vector<NotiCategory> newCategories, bool isAddEvent);
  void SetDataNotiPoint(NotiCategory category, bool isAddEvent) {
    SetDataNotiPoint(std::vector<NotiCategory>{category}, isAddEvent);
  }
  // Evaluates the badge now (hidden without categories) and, with addEvent, subscribes it.
  void InitNoti();
  void SetNotiStatus(bool status);
  // Whether the dot shows.
  bool IsShown() const;

  // The table: whether the category has a notification (empty removes the entry).
  static void SetCategoryStatus(NotiCategory category, CategoryStatus status);
  static bool HasNotification(NotiCategory category);
  static bool HasCategoryStatus(NotiCategory category);
  // The subscription seam (empty functions remove it).
  static void SetSubscription(Subscribe subscribe, Unsubscribe unsubscribe);
  static bool HasSubscription();
  static void ResetForTests();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);

  NotiPoint() = default;
  NotiPoint(const NotiPoint& other) : lv::engine::Cloneable<NotiPoint>(other), dot(other.dot), categories(other.categories), addEvent(other.addEvent) {}
  // A badge that subscribed but was never woken gets no OnDestroy: its listener is removed here.
  ~NotiPoint() override { UnsubscribeAll(); }

 protected:
  void OnDisable() override { UnsubscribeAll(); }
  void OnDestroy() override { UnsubscribeAll(); }

 private:
  lv::engine::GameObject* Dot() const;
  void UnsubscribeAll();
  // A copy starts unsubscribed: the subscription is the original's, under its object's id.
  bool subscribed_ = false;
  std::int64_t subscriberId_ = 0;
};

}  // namespace Lumaville
