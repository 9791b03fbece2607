#pragma once
// BaseHoldButton: tells a hold from a tap on its object. A press starts the one hold timer of the
// process (500 ms of game time, so it never ends while the game's time scale is 0); when it ends
// OnHoldFinish is called. Every release cancels the timer and calls OnHoldCancel, after a tap,
// after a finished hold and without a press alike. The timer is shared: a press on another hold
// button cancels the hold being timed, and any release ends it. HoldButtonBehaviour forwards both
// to callbacks; the custom drop-down's items get one each. Main thread.
#include <functional>

#include "base/event.hpp"
#include "engine/component.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace Lumaville {

class SlotList;

class BaseHoldButton : public lv::engine::ui::UIBehaviour,
                       public lv::engine::ui::IPointerDownHandler,
                       public lv::engine::ui::IPointerUpHandler {
 public:
  static constexpr int DelayHoldDetail = 500;

  void OnPointerDown(lv::engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(lv::engine::ui::PointerEventData& eventData) override;

  // Whether a hold is being timed (by any hold button).
  static bool IsTiming();
  // Cancels the hold being timed, if any.
  static void CancelDelay();

 protected:
  BaseHoldButton() = default;
  BaseHoldButton(const BaseHoldButton& other) : UIBehaviour(other) {}

  virtual void OnHoldFinish() {}
  virtual void OnHoldCancel() {}

 private:
  friend struct HoldTimer;
};

class HoldButtonBehaviour : public lv::engine::Cloneable<HoldButtonBehaviour, BaseHoldButton> {
 public:
  HoldButtonBehaviour() = default;
  HoldButtonBehaviour(const HoldButtonBehaviour& other) = default;

  std::function<void()> onHoldFinish;
  std::function<void()> onHoldCancel;

  // Gives every item a custom drop-down makes a hold behaviour with the item's reports
  // (TMP_DropdownCustom::OnHoldTargetMade). Once; a second call changes nothing.
  static void InstallDropdownHolds();
  static bool IsDropdownHoldsInstalled();
  // Drops that subscription (tests).
  static void ResetForTests();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);

 protected:
  void OnHoldFinish() override;
  void OnHoldCancel() override;
};

}  // namespace Lumaville
