#pragma once
// NotiPoint: the red-dot badge of a button. SetNotiStatus(true) shows the dot; false hides it,
// except on a badge bound to two or more categories, which then shows the dot when any of its
// categories has a notification. Whether a category has one is asked through a table by category
// that the notices fill; a category without an entry has none. Main thread.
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

  // The dot; the badge's own object when none is set.
  lv::engine::Ref<lv::engine::GameObject> dot;
  std::vector<NotiCategory> categories;

  void SetNotiStatus(bool status);
  // Whether the dot shows.
  bool IsShown() const;

  // The table: whether the category has a notification (empty removes the entry).
  static void SetCategoryStatus(NotiCategory category, CategoryStatus status);
  static bool HasNotification(NotiCategory category);
  static bool HasCategoryStatus(NotiCategory category);
  static void ResetForTests();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);

 private:
  lv::engine::GameObject* Dot() const;
};

}  // namespace Lumaville
