#pragma once
// The ring-bell scene's two action buttons: ringing a house's bell (a visit, heard by every player
// in the match) and complimenting the house. Each asks for the player's level, sends its request
// for the house and applies the answer; a refused request does nothing more. A button is usable
// while its period rule allows it in another's house: a tap makes it not interactable, and after
// the action the scene reads the house again and each button takes its new state.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/json/json.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "protocol/ring_bell_records.hpp"

namespace lv::engine::ui {
class Button;
}

namespace Lumaville {

class BaseRingBellInfo;
class NotiPoint;

namespace RingBell {

class BaseRingBellButton : public lv::engine::Behaviour {
 public:
  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<NotiPoint> notiPoint;
  std::shared_ptr<BaseRingBellInfo> info;
  // The scene's refresh, run after each action.
  std::function<void()> refreshUI;

  // The minimum player level of the action.
  virtual std::int32_t GetLevelCondition() const = 0;
  // Sets and returns whether the button is usable.
  virtual bool TrySetInteractableButton() = 0;
  // The tap: the button is made not interactable.
  virtual void OnClick();

  // Keeps the non-null arguments, then SetButton.
  void Initialize(std::shared_ptr<BaseRingBellInfo> houseInfo, std::function<void()> refresh);
  // A usable button's tap runs OnClick and its red dot shows; an unusable one keeps its listeners
  // and its dot.
  void SetButton();
  // The house read again (stop when it does not read), the red dot hidden, SetButton, then the
  // scene's refresh.
  static lv::engine::Task<void> RefreshUI(lv::engine::Ref<BaseRingBellButton> self);

 protected:
  BaseRingBellButton() = default;
  BaseRingBellButton(const BaseRingBellButton& other) : Behaviour(other) {}
  using ActionRequest = lv::engine::Task<bool> (*)(std::shared_ptr<BaseRingBellInfo>);
  // Sets the button's interactable state; returns it.
  bool SetUsable(bool usable);
  // The tap's base step, then the action under the alpha overlay.
  void StartAction(ActionRequest action);
  // Stopped (level, no target), the action leaves the button not interactable; sent, the refresh
  // follows whatever the answer.
  static lv::engine::Task<void> RunAction(lv::engine::Ref<BaseRingBellButton> self, ActionRequest action);
};

class RingBellButton : public lv::engine::Cloneable<RingBellButton, BaseRingBellButton> {
 public:
  static constexpr std::string_view AnalyticsEvent = "RingBell";
  static std::int32_t LevelCondition();
  // With the level and a target: the bell request; once it is accepted, the bell goes to the match
  // (opcode RingBell), plays here, and the answer is applied. True when the server accepted it.
  static lv::engine::Task<bool> RingBell(std::shared_ptr<BaseRingBellInfo> info);

  std::int32_t GetLevelCondition() const override { return LevelCondition(); }
  // Usable while the house's bell is not rung this period and it is not the player's own.
  bool TrySetInteractableButton() override;
  void OnClick() override;
};

class ComplimentButton : public lv::engine::Cloneable<ComplimentButton, BaseRingBellButton> {
 public:
  static constexpr std::string_view AnalyticsEvent = "Compliment";
  static std::int32_t LevelCondition();
  // With the level and a target: the compliment request; its answer applied when accepted.
  static lv::engine::Task<bool> Compliment(std::shared_ptr<BaseRingBellInfo> info);

  std::int32_t GetLevelCondition() const override { return LevelCondition(); }
  // Usable while no house of the kind was complimented this period and it is not the player's own.
  bool TrySetInteractableButton() override;
  void OnClick() override;
};

// Below the level: the "ring_level_notpassed" message with the level, and false.
bool IsPassLevelCondition(std::int32_t levelCondition);

}  // namespace RingBell
}  // namespace Lumaville
