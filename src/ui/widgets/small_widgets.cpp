/*
 * Connects small on-screen controls to player state, animation events and caller-supplied actions.
 * The stamina display is pushed by the stamina's update event after one initial read, while the
 * buttons work through click listeners set up in Awake or by an Init call. Listeners that need
 * their component hold a Ref to it and test that before use, since the event source can outlive
 * the widget.
 */
#include "ui/widgets/small_widgets.hpp"

#include <utility>

#include "base/json/enum_names.hpp"
#include "data/sfx_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "player/player_hub.hpp"
#include "player/stamina.hpp"
#include "localization/localization_system.hpp"
#include "ui/popups/ui_tool_tip_popup.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/widgets/button_binding.hpp"

namespace Lumaville {

namespace {

// A button assigned by hand wins over the one on the owner's object. The result can be null when
// neither exists, so callers check it.
lv::engine::ui::Button* ButtonOf(lv::engine::Component* owner, const lv::engine::Ref<lv::engine::ui::Button>& set) {
  if (set) return set.Get();
  return owner->GetComponent<lv::engine::ui::Button>();
}

}  // namespace

// ---- StaminaBar

void StaminaBar::Start() {
  Stamina& stamina = PlayerHub::Stamina();
  const lv::engine::Ref<StaminaBar> self(this);
  // The connection is kept so that OnDestroy can disconnect it; PlayerHub's stamina does not
  // belong to this bar.
  subscription_ = stamina.OnUpdate.Add([self](std::int32_t current, std::int32_t max) {
    if (StaminaBar* bar = self.Get()) bar->UpdateStaminaBar(current, max);
  });
  // The event reports later changes, so the bar reads the present values once here to have
  // something to show before the first one.
  UpdateStaminaBar();
}

void StaminaBar::OnDestroy() { subscription_.Disconnect(); }

void StaminaBar::UpdateStaminaBar(std::int32_t current, std::int32_t max) {
  // A capacity of 0 (before the levels are read) shows an empty bar rather than dividing by it.
  const float fill = max > 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.0f;
  if (barFill) barFill->SetFillAmount(fill);
  // With current 1250 and max 5000 the fill is 0.25 and the text reads "1,250/5,000".
  if (amountText) amountText->SetText(lv::Format("{0:n0}/{1:n0}", current, max));
}

void StaminaBar::UpdateStaminaBar() {
  const Stamina& stamina = PlayerHub::Stamina();
  UpdateStaminaBar(stamina.CurrentStaminaAmount, stamina.StaminaCapacity);
}

// ---- SwapButton

std::string SwapButton::SwapSoundName() { return SfxData::GetSfxName(SfxEnum::rotateItem); }

void SwapButton::Awake() {
  // A copy of a template holds the template's subscriptions: they stay the template's.
  animationEvents_.clear();
  animatedUnit = gameObject()->GetComponent<lv::engine::UIAnimation>();
  FollowAnimation();
}

// Both starts share one handler and both ends another, so the flag says whether an animation is
// running but not which one. Without an animation on the object the flag keeps its initial true
// and OnEnable does nothing.
void SwapButton::FollowAnimation() {
  if (!animatedUnit) return;
  const lv::engine::Ref<SwapButton> self(this);
  const auto started = [self] {
    if (SwapButton* b = self.Get()) b->isSwapAnimationCompleted = false;
  };
  const auto ended = [self] {
    if (SwapButton* b = self.Get()) b->isSwapAnimationCompleted = true;
  };
  animationEvents_.push_back(animatedUnit->onShowStart.Add(started));
  animationEvents_.push_back(animatedUnit->onHideStart.Add(started));
  animationEvents_.push_back(animatedUnit->onShowComplete.Add(ended));
  animationEvents_.push_back(animatedUnit->onHideComplete.Add(ended));
}

void SwapButton::OnEnable() {
  // A false flag here means the object was disabled between an animation's start and its end, so
  // the end event did not arrive. Showing again lets the flag return to true.
  if (!isSwapAnimationCompleted && animatedUnit) animatedUnit->Show();
}

void SwapButton::OnDestroy() {
  for (lv::Connection& connection : animationEvents_) connection.Disconnect();
  animationEvents_.clear();
}

void SwapButton::SetLabel(std::string label) {
  if (text) text->SetText(std::move(label));
}

void SwapButton::InitSwapButton(ItemType current, ItemType next, std::function<void(ItemType)> onSwap) {
  SetLabel(LocalizationSystem::GetText(lv::EnumToString(next)));
  onSwap_ = std::move(onSwap);
  currentType = current;
  nextType = next;
  // The types are stored before this overload adds the click listener, so a press finds them set.
  InitSwapButton(onSwap_);
}

void SwapButton::InitSwapButton(std::function<void(ItemType)> onSwap) {
  onSwap_ = std::move(onSwap);
  if (!button) return;
  const lv::engine::Ref<SwapButton> self(this);
  button->onClick.AddListener([self] {
    if (SwapButton* b = self.Get()) b->SwapType();
  });
}

void SwapButton::InitSwapButton(std::function<void()> onSwap) {
  if (!button) return;
  // This listener captures just the action, not the component, and leaves the stored types and
  // onSwap_ untouched.
  button->onClick.AddListener([onSwap = std::move(onSwap)] {
    SoundManager::Instance()->PlayOneShotSFX(SwapSoundName());
    if (onSwap) onSwap();
  });
}

// With current A and next B, a press makes B current and A next, labels the button with A's text
// and reports B.
void SwapButton::SwapType() {
  std::swap(currentType, nextType);
  SoundManager::Instance()->PlayOneShotSFX(SwapSoundName());
  SetLabel(LocalizationSystem::GetText(lv::EnumToString(nextType)));
  if (onSwap_) {
    // A copy is called because the callback may initialise this button again, which would replace
    // onSwap_ while it is still running.
    const auto report = onSwap_;
    report(currentType);
  }
}

void SwapButton::SetButtonText(const std::string& key) { SetLabel(LocalizationSystem::GetText(key)); }

void SwapButton::SetButtonTextArgs(const std::string& keyFormat, std::span<const lv::FormatArg> args) {
  SetLabel(LocalizationSystem::GetTextFormatArgs(keyFormat, args));
}

void SwapButton::DisableSwapButton() {
  if (button) button->SetInteractable(false);
}

// ---- ToolTipButton

void ToolTipButton::Awake() {
  // The listener is added whatever the type: a button that starts without a tooltip and gets one
  // later (the alert popup's) opens it too. OpenToolTip ignores Unknown.
  if (lv::engine::ui::Button* b = ButtonOf(this, button)) {
    const lv::engine::Ref<ToolTipButton> self(this);
    b->onClick.AddListener([self] {
      if (ToolTipButton* t = self.Get()) t->OpenToolTip();
    });
  }
}

void ToolTipButton::Start() {
  if (tooltipType == TooltipType::Unknown) gameObject()->SetActive(false);
}

void ToolTipButton::OpenToolTip() {
  if (tooltipType == TooltipType::Unknown) return;
  UiToolTipPopup::ShowOnCanvas(tooltipType);
}

void ToolTipButton::SetTooltipType(TooltipType type) {
  const bool visible = type != TooltipType::Unknown;
  // SetActive is called only on a real change, so setting another known type on a visible button
  // does not switch the object again.
  if (gameObject()->activeSelf() != visible) gameObject()->SetActive(visible);
  tooltipType = type;
}

// ---- NpcOptionButton

void NpcOptionButton::Init(std::int32_t optionIndex, std::string text,
                           std::function<void(std::int32_t)> storeSelectedIndex, std::function<void()> closeDialog) {
  optionIndex_ = optionIndex;
  if (label) label->SetText(std::move(text));
  lv::engine::ui::Button* b = ButtonOf(this, button);
  if (!b) return;
  // The index and both callbacks are captured by value, so the press needs nothing from this
  // component. The choice is stored before the dialog closes, so the close action can already read
  // it.
  BindOnlyClick(b, [optionIndex, store = std::move(storeSelectedIndex), close = std::move(closeDialog)] {
    if (store) store(optionIndex);
    if (close) close();
  });
}

}  // namespace Lumaville
