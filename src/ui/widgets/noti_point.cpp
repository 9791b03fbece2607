/*
 * Decides whether a badge's dot is active and keeps it in step with notification state. One static
 * Seams object, shared by the badges, holds the status functions by category and the subscribe and
 * unsubscribe functions. SetDataNotiPoint stores the categories, and InitNoti, called after it,
 * evaluates them and may subscribe; later updates arrive through SetNotiStatus.
 */
#include "ui/widgets/noti_point.hpp"

#include "core/slot_list.hpp"

#include <string>

#include "base/json/enum_names.hpp"

#include <map>
#include <utility>

namespace Lumaville {

namespace {

struct Seams {
  std::map<NotiCategory, NotiPoint::CategoryStatus> table;
  NotiPoint::Subscribe subscribe;
  NotiPoint::Unsubscribe unsubscribe;
};

// A function-local static is built on the first call, so a caller in another file's static
// initializer finds it ready.
Seams& State() {
  static Seams seams;
  return seams;
}

std::map<NotiCategory, NotiPoint::CategoryStatus>& Table() { return State().table; }

}  // namespace

lv::engine::GameObject* NotiPoint::Dot() const { return dot ? dot.Get() : gameObject(); }

void NotiPoint::SetDataNotiPoint(std::vector<NotiCategory> newCategories, bool isAddEvent) {
  // Runs before categories is replaced, because UnsubscribeAll passes the current list to the
  // controller.
  if (addEvent) UnsubscribeAll();
  categories = std::move(newCategories);
  addEvent = isAddEvent;
}

void NotiPoint::InitNoti() {
  if (categories.empty()) {
    if (lv::engine::GameObject* target = Dot(); target && target->activeSelf()) {
      // When the dot is the badge's own object, SetActive(false) can lead to OnDisable and so to
      // UnsubscribeAll; with the flag cleared that call returns early, and the flag is restored
      // afterwards.
      const bool subscribed = std::exchange(subscribed_, false);
      target->SetActive(false);
      subscribed_ = subscribed;
    }
  } else if (categories.size() == 1) {
    SetNotiStatus(HasNotification(categories.front()));
  } else {
    // With two or more categories, passing false makes SetNotiStatus ask them in turn until one
    // has a notification.
    SetNotiStatus(false);
  }
  if (!addEvent || categories.empty() || !State().subscribe || gameObject() == nullptr) return;
  // The listener reaches the badge only while it is subscribed: disabling or destroying it
  // unsubscribes first.
  UnsubscribeAll();
  subscriberId_ = gameObject()->GetInstanceID();
  State().subscribe(categories, subscriberId_, [this](bool status) { SetNotiStatus(status); });
  subscribed_ = true;
}

void NotiPoint::UnsubscribeAll() {
  if (!subscribed_) return;
  // Cleared before the callback, so a nested call returns at once.
  subscribed_ = false;
  if (State().unsubscribe) State().unsubscribe(categories, subscriberId_);
}

void NotiPoint::SetSubscription(Subscribe subscribe, Unsubscribe unsubscribe) {
  State().subscribe = std::move(subscribe);
  State().unsubscribe = std::move(unsubscribe);
}

bool NotiPoint::HasSubscription() { return static_cast<bool>(State().subscribe); }

void NotiPoint::SetNotiStatus(bool status) {
  bool shown = status;
  // With categories A and B, an update of false for A leaves the dot on while B has a
  // notification; with a single category, false is taken as it is.
  if (!status && categories.size() >= 2) {
    for (const NotiCategory category : categories) {
      if (HasNotification(category)) {
        shown = true;
        break;
      }
    }
  }
  if (lv::engine::GameObject* target = Dot(); target && target->activeSelf() != shown) {
    // A badge that is its own dot hides itself: no disabling by its screen, it keeps following.
    const bool subscribed = std::exchange(subscribed_, false);
    target->SetActive(shown);
    subscribed_ = subscribed;
  }
}

bool NotiPoint::IsShown() const {
  const lv::engine::GameObject* target = Dot();
  return target && target->activeSelf();
}

void NotiPoint::SetCategoryStatus(NotiCategory category, CategoryStatus status) {
  if (status) {
    Table()[category] = std::move(status);
  } else {
    Table().erase(category);
  }
}

bool NotiPoint::HasNotification(NotiCategory category) {
  const auto it = Table().find(category);
  if (it == Table().end()) return false;
  // The function is copied so that a status which replaces or removes its own table entry does not
  // destroy the function being run.
  const auto status = it->second;
  return status();
}

bool NotiPoint::HasCategoryStatus(NotiCategory category) { return Table().count(category) != 0; }

void NotiPoint::ResetForTests() { State() = Seams(); }

// Adds one slot for each value from 0 through stickerBook, so a category numbered above it gets
// none.
void NotiPoint::AddSlots(SlotList& list) {
  // Every category is answered by the badge controller's query (stored status, else its evaluator).
  for (std::int32_t value = 0; value <= static_cast<std::int32_t>(NotiCategory::stickerBook); ++value) {
    const auto category = static_cast<NotiCategory>(value);
    std::string name = "`NotiPoint` table by notification category: `" + std::string(lv::EnumName(category)) + "`";
    list.Add(std::move(name), "ui", "`NotiPointController::Install` (src/mail: stored status, else the evaluator)",
             [category] { return HasCategoryStatus(category); }, [category] { SetCategoryStatus(category, nullptr); });
  }
  list.Add("`NotiPoint` status subscriptions", "ui", "`NotiPointController::Install` (src/mail: `NotiPointEvent`)",
           [] { return HasSubscription(); }, [] { SetSubscription(nullptr, nullptr); });
}

}  // namespace Lumaville
