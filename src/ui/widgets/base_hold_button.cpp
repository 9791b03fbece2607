/*
 * Times holds with one shared cancellation source, whose presence means that a hold is running. A
 * press replaces the source and starts a coroutine; when the delay ends, the coroutine empties the
 * slot and reports the finish, while a release cancels the source and reports the cancel.
 * HoldButtonBehaviour passes both reports on to callbacks and can subscribe to the custom
 * drop-down to equip its items.
 */
#include "ui/widgets/base_hold_button.hpp"

#include "core/slot_list.hpp"

#include <chrono>
#include <optional>
#include <utility>

#include "core/tmp_dropdown_custom.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

// The friend that lets the coroutine below reach the protected hold methods. It must stay outside
// the unnamed namespace to be the struct the header befriends.
struct HoldTimer {
  // cancelDelay: the cancellation source of the hold being timed, or none.
  static std::optional<lv::engine::CancellationTokenSource>& cancelDelay() {
    static std::optional<lv::engine::CancellationTokenSource> source;
    return source;
  }
  static void Finish(BaseHoldButton* button) { button->OnHoldFinish(); }
  static void Cancel(BaseHoldButton* button) { button->OnHoldCancel(); }
};

namespace {

lv::engine::Task<void> TimeHold(lv::engine::Ref<BaseHoldButton> button, lv::engine::CancellationToken token) {
  co_await lv::engine::Delay(std::chrono::milliseconds(BaseHoldButton::DelayHoldDetail), false, token);
  // Emptied before the report, so IsTiming is already false inside OnHoldFinish and a timer
  // started from there is not wiped afterwards.
  HoldTimer::cancelDelay().reset();  // dropped, not cancelled
  // The button may be gone after the wait, so it is looked up again through the reference.
  if (BaseHoldButton* held = button.Get()) HoldTimer::Finish(held);
}

lv::Connection& DropdownSubscription() {
  static lv::Connection connection;
  return connection;
}

}  // namespace

bool BaseHoldButton::IsTiming() { return HoldTimer::cancelDelay().has_value(); }

void BaseHoldButton::CancelDelay() {
  auto& source = HoldTimer::cancelDelay();
  if (!source) return;
  // Resetting alone would drop the source without signalling its token, so the cancel comes first.
  source->Cancel();
  source.reset();
}

void BaseHoldButton::OnPointerDown(lv::engine::ui::PointerEventData& /*eventData*/) {
  // Has to precede emplace, which would destroy an earlier source without cancelling it.
  CancelDelay();
  auto& source = HoldTimer::cancelDelay();
  source.emplace();
  const lv::engine::CancellationToken token = source->Token();
  TimeHold(lv::engine::Ref<BaseHoldButton>(this), token).Forget();
}

void BaseHoldButton::OnPointerUp(lv::engine::ui::PointerEventData& /*eventData*/) {
  // Released after 300 ms, only OnHoldCancel is called; after 700 ms, OnHoldFinish has come at 500
  // and OnHoldCancel follows now.
  CancelDelay();
  HoldTimer::Cancel(this);
}

void HoldButtonBehaviour::OnHoldFinish() {
  if (onHoldFinish) onHoldFinish();
}

void HoldButtonBehaviour::OnHoldCancel() {
  if (onHoldCancel) onHoldCancel();
}

void HoldButtonBehaviour::InstallDropdownHolds() {
  // The live connection is the guard: a second subscription would add a second behaviour to each
  // item.
  if (IsDropdownHoldsInstalled()) return;
  DropdownSubscription() = TMP_DropdownCustom::OnHoldTargetMade().Add(
      [](lv::engine::GameObject* item, TMP_DropdownCustom::Action onFinish, TMP_DropdownCustom::Action onCancel) {
        if (!item) return;
        auto* hold = item->AddComponent<HoldButtonBehaviour>();
        if (!hold) return;
        hold->onHoldFinish = std::move(onFinish);
        hold->onHoldCancel = std::move(onCancel);
      });
}

bool HoldButtonBehaviour::IsDropdownHoldsInstalled() { return DropdownSubscription().Connected(); }

void HoldButtonBehaviour::ResetForTests() {
  DropdownSubscription().Disconnect();
  BaseHoldButton::CancelDelay();
}

void HoldButtonBehaviour::AddSlots(SlotList& list) {
  list.Add("`TMP_DropdownCustom::OnHoldTargetMade` (the items' hold behaviour)", "ui",
           "`HoldButtonBehaviour::InstallDropdownHolds();`", &IsDropdownHoldsInstalled,
           [] { DropdownSubscription().Disconnect(); });
}

}  // namespace Lumaville
