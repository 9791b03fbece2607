// Reva Da Vo's screens: the bars, the turn markers and alert, the item buttons, the wind display,
// the winner's image and the how-to-play text.
#include <string>

#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/shown.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/meow_vs_bo/meow_vs_bo_manager.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

using lv::engine::SetShown;

// ---- bars

void FillAmountBar::Active(bool active) { SetShown(gameObject(), active); }

// A bar without an image reads as empty, so a target of 0 or more is then taken as reached at once
// and no animation starts.
float FillAmountBar::Fill() const {
  const lv::engine::ui::Image* image = imageProcess.Get();
  return image ? image->fillAmount() : 0.f;
}

void FillAmountBar::SetFill(float value) {
  if (lv::engine::ui::Image* image = imageProcess.Get()) image->SetFillAmount(value);
}

// The direct path clears running_ first: a drain still under way would otherwise overwrite the new
// value on the next Update.
void FillAmountBar::UpdateFillAmount(float value, bool isAnimation) {
  if (isAnimation) {
    FillAmountUpdateAnimation(value);
    return;
  }
  running_ = false;
  SetFill(value);
}

// The sign follows the direction of the change, so it must be taken while the bar still shows the
// old fill. From 1 to 0.8 the rate is -0.5 a second, which takes 0.4 seconds.
float FillAmountBar::DrainValue(float value) const { return value < Fill() ? -drain : drain; }

void FillAmountBar::FillAmountUpdateAnimation(float value) {
  // A new target replaces a running one, and the drain goes on from the fill shown at that moment.
  rate_ = DrainValue(value);
  target_ = value;
  running_ = true;
  // A value at or above the fill is reached at once.
  if (!(Fill() > target_)) {
    SetFill(target_);
    running_ = false;
  }
}

void FillAmountBar::Update() {
  if (!running_) return;
  if (Fill() > target_) {
    // The step is scaled by the frame's time, so the drain lasts equally long at any frame rate.
    const float next = Fill() + rate_ * lv::engine::Time::DeltaTime();
    // The image's fill stays within [0, 1]: a target below 0 ends once the fill is empty.
    if (next > target_ && next > 0) {
      SetFill(next);
      return;
    }
  }
  // Reached when the next step would meet or pass the target: the exact value is set, so no
  // overshoot stays on the bar.
  SetFill(target_);
  running_ = false;
}

// ---- items

void MeowBoItemPanel::Addlistener() {
  // Called from the main panel's Start and again from its SetDefaultItem; without the flag each
  // click would run its handler twice. The flag is set even if a button is missing, so the three
  // buttons must be assigned before the first call.
  if (bound_) return;
  bound_ = true;
  if (lv::engine::ui::Button* button = doubleShootButton.Get()) button->onClick.AddListener([this] { OnDoubleShoot(); });
  if (lv::engine::ui::Button* button = exspaneButton.Get()) button->onClick.AddListener([this] { OnExspane(); });
  if (lv::engine::ui::Button* button = stopWindButton.Get()) button->onClick.AddListener([this] { OnStopWind(); });
}

void MeowBoItemPanel::SetDefaultItem() {
  SetShown(doubleShootButton, true);
  SetShown(exspaneButton, true);
  SetShown(stopWindButton, true);
}

// Items count for the coming throw: they are refused on Meow's turn, and on Bo's own turn once
// IsAttacked is set. Without a combat manager the answer is no.
bool MeowBoItemPanel::IsOwnTurn() const {
  const MeowBoCombatManager* combat = MeowBoCombatManager::Instance();
  return combat != nullptr && combat->TurnState == MeowBoTurnState::BoTurn && !combat->IsAttacked;
}

void MeowBoItemPanel::OnDoubleShoot() {
  if (!IsOwnTurn()) return;
  PlayerOnUseItem(MeowBoUnitType::Bo, MeowBoItemType::DoubleShot, doubleShootButton ? doubleShootButton->gameObject() : nullptr);
}

void MeowBoItemPanel::OnExspane() {
  if (!IsOwnTurn()) return;
  PlayerOnUseItem(MeowBoUnitType::Bo, MeowBoItemType::ExpaneShot, exspaneButton ? exspaneButton->gameObject() : nullptr);
}

void MeowBoItemPanel::OnStopWind() {
  if (!IsOwnTurn()) return;
  PlayerOnUseItem(MeowBoUnitType::Bo, MeowBoItemType::StopWind, stopWindButton ? stopWindButton->gameObject() : nullptr);
}

// The item is taken from the stock before its effect starts, and the stock is asked again at the
// end. With the one item a side gets at the start, the first use already hides the button; with
// two, it would stay until the second.
void MeowBoItemPanel::PlayerOnUseItem(MeowBoUnitType unit, MeowBoItemType item, lv::engine::GameObject* button) {
  MeowBoItemManager& items = MeowBoItemManager::Instance();
  if (!items.IsUsable(unit, item)) return;
  items.DeleteItem(unit, item);
  if (MeowBoCombatManager* combat = MeowBoCombatManager::Instance()) combat->ActiveItemEffect(item);
  SetActivateItem(item);
  if (!items.IsUsable(unit, item)) SetShown(button, false);
}

// Marks add up: a double shot and a stopped wind can be shown together until ResetActivateItem
// clears all three.
void MeowBoItemPanel::SetActivateItem(MeowBoItemType item) {
  switch (item) {
    case MeowBoItemType::DoubleShot: SetShown(iconDoubleShoot, true); break;
    case MeowBoItemType::ExpaneShot: SetShown(iconExspane, true); break;
    case MeowBoItemType::StopWind: SetShown(iconStopWind, true); break;
    default: break;
  }
}

void MeowBoItemPanel::ResetActivateItem() {
  SetShown(iconDoubleShoot, false);
  SetShown(iconExspane, false);
  SetShown(iconStopWind, false);
}

// ---- wind

void MeowBoWindPanel::WindPower() {
  lv::engine::GameObject* image = imagePowerWind.Get();
  if (image == nullptr) return;
  switch (MeowBoWindManager::Instance().CurrentWindType) {
    case MeowBoWindType::Soft: image->transform()->SetLocalScale(softSize); break;
    case MeowBoWindType::Strong: image->transform()->SetLocalScale(strongSize); break;
    default: image->transform()->SetLocalScale(normalSize); break;
  }
}

void MeowBoWindPanel::ShowWindDisplay() {
  WindPower();
  const MeowBoWindDirectionType direction = MeowBoWindManager::Instance().CurrentWindDirection;
  SetShown(imageWindDirectionLeft, direction == MeowBoWindDirectionType::Left);
  SetShown(imageWindDirectionRight, direction == MeowBoWindDirectionType::Right);
}

// ---- main panel

void MeowVsBoMainGamePanel::Start() {
  ArcadeMainGamePanel::Start();
  if (MeowBoItemPanel* items = itemPanel.Get()) items->Addlistener();
}

// The base panel's handler is not called, and the position is dropped. The list is copied first so
// that a callback may add or remove entries without upsetting the loop; such changes count from
// the next press.
void MeowVsBoMainGamePanel::OnMouseDown(lv::engine::Vector2) {
  const std::vector<Callback<>> callbacks = onMouseDown;
  for (const Callback<>& callback : callbacks) callback();
}

void MeowVsBoMainGamePanel::OnMouseUp(lv::engine::Vector2) {
  const std::vector<Callback<>> callbacks = onMouseUp;
  for (const Callback<>& callback : callbacks) callback();
}

// The score is shown by the shared information element, not by this panel; without the UI manager
// or the element the call does nothing.
void MeowVsBoMainGamePanel::SetScore(std::int32_t score) {
  if (ArcadeExternalUIManager* panels = ArcadeExternalUIManager::Instance()) {
    if (ArcadeInfomationElement* info = panels->infomationElement.Get()) info->SetTotalScore(score);
  }
}

void MeowVsBoMainGamePanel::SetActiveTurnAlert(bool active) {
  lv::engine::GameObject* alert = turnAlertPopup.Get();
  // Setting the state only when it differs lets callers repeat the call without switching the
  // popup again.
  if (alert != nullptr && alert->activeSelf() != active) alert->SetActive(active);
}

void MeowVsBoMainGamePanel::SetTurnDisplay(std::int32_t time) {
  if (lv::engine::ui::Text* text = turnText.Get()) text->SetText(std::to_string(time));
}

void MeowVsBoMainGamePanel::ShowCharacterTurn(MeowBoTurnState turn) {
  // Any other value leaves both markers as they were instead of hiding them.
  if (turn != MeowBoTurnState::MeowTurn && turn != MeowBoTurnState::BoTurn) return;
  SetShown(meowTurn, turn == MeowBoTurnState::MeowTurn);
  SetShown(boTurn, turn == MeowBoTurnState::BoTurn);
}

void MeowVsBoMainGamePanel::SetActivateItem(MeowBoItemType item) {
  if (MeowBoItemPanel* items = itemPanel.Get()) items->SetActivateItem(item);
}

void MeowVsBoMainGamePanel::ResetActivateItem() {
  if (MeowBoItemPanel* items = itemPanel.Get()) items->ResetActivateItem();
}

void MeowVsBoMainGamePanel::SetDefaultItem() {
  if (MeowBoItemPanel* items = itemPanel.Get()) {
    // The buttons listen from the first game on, also when the panel opened within this frame.
    items->Addlistener();
    items->SetDefaultItem();
  }
}

void MeowVsBoMainGamePanel::SetWindDisplay() {
  if (MeowBoWindPanel* wind = windPanel.Get()) wind->ShowWindDisplay();
}

// ---- result and information

void MeowVsBoResultPanel::ClearWinner() {
  SetShown(imageMeowWin, false);
  SetShown(imageBoWin, false);
}

void MeowVsBoResultPanel::SetWinner(MeowBoUnitType loser) {
  // Both images go first, as the one from an earlier game may still be showing.
  ClearWinner();
  if (loser == MeowBoUnitType::Bo) SetShown(imageMeowWin, true);
  if (loser == MeowBoUnitType::Meow) SetShown(imageBoWin, true);
}

void MeowVsBooInfoElement::Start() {
  // The base class starts first, so the game's own how-to-play text is set after whatever the base
  // does.
  ArcadeInfomationElement::Start();
  SetHowToPlayInfomation(LocalizationSystem::GetMeowVsBooLocalized(ArcadeGameLocalizedKey::HowToPlayInfo));
}

}  // namespace Lumaville
