#pragma once
// The small widgets many screens place on their templates: the stamina bar over the local
// player's stamina, the two-state swap button, the tooltip button and the NPC dialog's option
// buttons. Main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/event.hpp"
#include "base/format.hpp"
#include "core/tooltip_type.hpp"
#include "protocol/item_enums.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui_animation.hpp"

namespace Lumaville {

class StaminaBar : public lv::engine::Cloneable<StaminaBar> {
 public:
  lv::engine::Ref<lv::engine::ui::Image> barFill;  // optional
  lv::engine::Ref<lv::engine::ui::Text> amountText;

  // Fill current / max (an empty bar when max is 0 or less) and the text "current/max" with
  // thousands separators.
  void UpdateStaminaBar(std::int32_t current, std::int32_t max);
  // The same with the local player's stamina.
  void UpdateStaminaBar();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  lv::Connection subscription_;
};

// Follows the show and hide of the UI animation element on its object: isSwapAnimationCompleted
// is false from the start of either until its end, and a button enabled again before its effect
// ended plays the show again.
class SwapButton : public lv::engine::Cloneable<SwapButton> {
 public:
  // The clip of the swap sound.
  static std::string SwapSoundName();

  lv::engine::Ref<lv::engine::ui::Text> text;
  lv::engine::Ref<lv::engine::ui::Button> button;

  // The label names the type a press switches to (the localized text of next's member name).
  void InitSwapButton(ItemType current, ItemType next, std::function<void(ItemType)> onSwap);
  // The types as they were set before.
  void InitSwapButton(std::function<void(ItemType)> onSwap);
  // A press plays the swap sound and calls the action; no types.
  void InitSwapButton(std::function<void()> onSwap);
  // Exchanges the types, plays the swap sound, names the new next type and reports the new current.
  void SwapType();
  void SetButtonText(const std::string& key);
  template <typename... Args>
  void SetButtonTextFormat(const std::string& keyFormat, const Args&... args) {
    const lv::FormatArg list[] = {lv::FormatArg(args)..., lv::FormatArg()};
    SetButtonTextArgs(keyFormat, std::span<const lv::FormatArg>(list, sizeof...(Args)));
  }
  void SetButtonTextArgs(const std::string& keyFormat, std::span<const lv::FormatArg> args);
  void DisableSwapButton();
  ItemType CurrentType() const { return currentType; }
  ItemType NextType() const { return nextType; }
  // Whether the last show or hide animation of the button ended (true at creation).
  bool isSwapAnimationCompleted = true;
  // The animation element on the button's object (taken when the button is made).
  lv::engine::Ref<lv::engine::UIAnimation> animatedUnit;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void SetLabel(std::string label);
  void FollowAnimation();
  std::vector<lv::Connection> animationEvents_;
  ItemType currentType = ItemType::skin;
  ItemType nextType = ItemType::skin;
  std::function<void(ItemType)> onSwap_;
};

class ToolTipButton : public lv::engine::Cloneable<ToolTipButton> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> button;  // the object's own button when not set
  TooltipType tooltipType = TooltipType::Unknown;

  // Shows the canvas's tooltip popup of the type; nothing for Unknown.
  void OpenToolTip();
  // Shows the button for a type, hides it for Unknown, then keeps the type.
  void SetTooltipType(TooltipType type);

 protected:
  void Awake() override;
  void Start() override;
};

// One option of the NPC dialog: a press stores the option's index as the dialog's choice, then
// closes the dialog with the close action the dialog gave.
class NpcOptionButton : public lv::engine::Cloneable<NpcOptionButton> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> button;  // the object's own button when not set
  lv::engine::Ref<lv::engine::ui::Text> label;     // optional

  void Init(std::int32_t optionIndex, std::string text, std::function<void(std::int32_t)> storeSelectedIndex,
            std::function<void()> closeDialog);
  std::int32_t OptionIndex() const { return optionIndex_; }

 private:
  std::int32_t optionIndex_ = -1;
};

}  // namespace Lumaville
