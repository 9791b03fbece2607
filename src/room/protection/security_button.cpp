/*
 * Builds a floor button's widgets, fills them from SecurityButtonData and runs the countdown of a
 * protected floor. Create comes first, then Initialize, which stores the data, binds the click and
 * calls SetItemDetail to refresh the widgets and, for a protected floor, start the countdown. The
 * countdown ends by itself at zero, through a second SetItemDetail, or is cancelled by
 * StopCountdown from Dispose or OnDestroy. counting_ tells whether countdown_ belongs to a running
 * loop.
 */
#include "room/protection/security_button.hpp"
#include "ui/widgets/button_binding.hpp"

#include <utility>

#include "base/format.hpp"
#include "core/extensions.hpp"
#include "core/time_utils.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville::TarnSecurity {

using lv::engine::GameObject;

namespace {

lv::engine::ui::Text* MakeText(const char* name, lv::engine::Transform* parent) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>();
  return object->AddComponent<lv::engine::ui::Text>();
}

// For children that are just switched on and off as a whole, so no component is handed back.
GameObject* MakeObject(const char* name, lv::engine::Transform* parent) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>();
  return object;
}

}  // namespace

SecurityButton* SecurityButton::Create(lv::engine::Transform* parent) {
  GameObject* root = GameObject::Create("SecurityButton", parent);
  root->AddComponent<lv::engine::RectTransform>();
  root->AddComponent<lv::engine::ui::Image>();
  auto* button = root->AddComponent<SecurityButton>();
  lv::engine::Transform* at = root->transform();
  button->itemButton = root->AddComponent<lv::engine::ui::Button>();
  button->selectionHighlightObject = MakeObject("Highlight", at);
  // Off from the start, because Initialize does not touch the selection.
  button->selectionHighlightObject->SetActive(false);
  button->nameText = MakeText("Name", at);
  button->statustext = MakeText("Status", at);
  button->priceText = MakeText("Price", at);
  button->conditionText = MakeText("Condition", at);
  button->protectImageObject = MakeObject("ProtectImage", at);
  button->rentTimeText = MakeText("RentTime", at);
  button->protectTextObject = MakeObject("ProtectText", at);
  return button;
}

void SecurityButton::Initialize(SecurityButtonData data) {
  ButtonData = std::move(data);
  if (auto* button = itemButton.Get()) {
    // The click holds a Ref and looks the button up again, since the button can be destroyed
    // before the handler runs.
    const lv::engine::Ref<SecurityButton> self(this);
    BindOnlyClick(button, [self] {
      if (SecurityButton* target = self.Get()) target->Select();
    });
  }
  SetItemDetail();
}

void SecurityButton::SetItemDetail() {
  // Read once, so that price, image and text agree even if the end passes during this call.
  const bool active = IsProtected();
  // Without this a repeated call would leave the earlier loop writing the rent text beside the new
  // one.
  StopCountdown();
  if (active) {
    counting_ = true;
    countdown_ = lv::engine::CancellationTokenSource();
    ContRentTime(countdown_.Token()).Forget();
    if (auto* price = priceText.Get()) price->SetText(std::string());
  } else if (auto* price = priceText.Get()) {
    price->SetText(ButtonData.Cost ? ButtonData.Cost->itemId + " " + LongExtension::ToCurrencyFormat(ButtonData.Cost->amount)
                                   : std::string());
  }
  // For map_myroom this gives "icon_map_myroom_security".
  iconName = lv::Format("icon_{0}_security", std::string(SecurityTypeName(ButtonData.securityType)));
  if (auto* name = nameText.Get()) name->SetText(LocalizationSystem::GetTextFormat("protect_room", ButtonData.Floor));
  SetActiveProtectImage(active);
  SetActiveProtectText(active);
  SetRentTime(active);
  if (auto* condition = conditionText.Get()) {
    // The licence is checked for protected floors too: the requirement does not depend on the
    // countdown.
    const bool lacking = !SecurityData::IsPassedCondition();
    condition->gameObject()->SetActive(lacking);
    condition->SetText(lacking ? LocalizationSystem::GetItemName(SecurityData::ConditionItemId) : std::string());
  }
}

void SecurityButton::SetActiveProtectImage(bool active) {
  if (GameObject* image = protectImageObject.Get()) image->SetActive(active);
}

void SecurityButton::SetActiveProtectText(bool active) {
  if (GameObject* text = protectTextObject.Get()) text->SetActive(active);
}

void SecurityButton::SetRentTime(bool active) {
  lv::engine::ui::Text* rent = rentTimeText.Get();
  if (rent == nullptr) return;
  if (active) {
    // The clock is read again here, so the difference may already be just below zero;
    // RemainingText shows that as 00:00:00.
    rent->SetText(SecurityData::RemainingText(ButtonData.EndAt - TimeUtils::Now()));
  } else {
    rent->SetText(TimeUtils::GetDurationText(lv::TimeSpan::FromSeconds(static_cast<double>(SecurityData::kRentSeconds))));
  }
}

lv::engine::Task<void> SecurityButton::ContRentTime(lv::engine::CancellationToken token) {
  const lv::engine::Ref<SecurityButton> self(this);
  while (true) {
    // The wait comes first because SetRentTime writes the opening text. After it the button is
    // reached through the Ref alone, as it may be gone by then.
    co_await lv::engine::Delay(1000, false, token);
    SecurityButton* button = self.Get();
    if (button == nullptr) co_return;
    const lv::TimeSpan remaining = button->ButtonData.EndAt - TimeUtils::Now();
    if (remaining.Ticks() <= 0) {
      // The protection ran out while shown: the floor is buyable again.
      button->counting_ = false;
      // counting_ is already false, so the StopCountdown inside SetItemDetail returns at once
      // instead of cancelling the token of the loop that is running this line.
      button->SetItemDetail();
      // Called after the refresh, so the handler finds the floor already shown as buyable.
      if (button->onProtectionEnded) button->onProtectionEnded(button);
      co_return;
    }
    if (auto* rent = button->rentTimeText.Get()) rent->SetText(SecurityData::RemainingText(remaining));
  }
}

void SecurityButton::StopCountdown() {
  // Makes repeated stops harmless: Dispose followed by OnDestroy cancels once.
  if (!counting_) return;
  counting_ = false;
  countdown_.Cancel();
}

void SecurityButton::Select() {
  // The highlight goes on before the handler runs; the panel's handler then takes it off the
  // previously selected button.
  UpdateSelect(true);
  if (ButtonData.OnSelcet) ButtonData.OnSelcet(this);
}

void SecurityButton::DeSelect() { UpdateSelect(false); }

void SecurityButton::UpdateSelect(bool isSelected) {
  selected = isSelected;
  if (GameObject* highlight = selectionHighlightObject.Get()) highlight->SetActive(isSelected);
}

void SecurityButton::Dispose() { StopCountdown(); }

void SecurityButton::OnDestroy() { StopCountdown(); }

}  // namespace Lumaville::TarnSecurity
