/*
 * Gives pooled effects and popups a limited life and turns pointer events on an image into 2D
 * points. A pooled object is handed its pool's name, counts down in Update and returns itself
 * through ArcadeTown::Pools(). Being reused, it needs its life set again for each use, by
 * Initialize or SetupPopup.
 */
#include "games/arcade/arcade_helpers.hpp"

#include <utility>

#include "core/pooling.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/arcade_town.hpp"

namespace Lumaville {

using lv::engine::Time;

// ---- EffectPool

void EffectPool::Initialize(std::string poolName) {
  templateName = std::move(poolName);
  lifeCountdown.onComplete = Callback<>::Bind(this, &EffectPool::OnCompleted);
  lifeCountdown.Start(lifeTime);
}

void EffectPool::Update() { lifeCountdown.Update(Time::DeltaTime()); }

void EffectPool::OnCompleted() {
  if (Pooling* pooling = ArcadeTown::Pools()) pooling->ReturnObject(templateName, gameObject());
}

// ---- ArcadeBubblePopup

void ArcadeBubblePopup::Awake() {
  // A reference that points outside this popup's own hierarchy, such as into the template, is
  // replaced by the popup's own part, so that SetDisplay does not write on another popup. A null
  // reference stays null.
  if (textDisplay && !textDisplay->transform()->IsChildOf(transform())) {
    textDisplay = GetComponentInChildren<lv::engine::ui::Text>(true);
  }
  if (imageIcon && !imageIcon->transform()->IsChildOf(transform())) {
    imageIcon = GetComponentInChildren<lv::engine::ui::Image>(true);
  }
}

void ArcadeBubblePopup::Initialize(std::string poolName) {
  templateName = std::move(poolName);
  currentLife = lifeTime;
}

void ArcadeBubblePopup::SetDisplay(const std::string& text, const std::string& icon) {
  if (lv::engine::ui::Text* label = textDisplay.Get()) label->SetText(text);
  if (lv::engine::ui::Image* image = imageIcon.Get()) image->SetSprite(icon);
}

void ArcadeBubblePopup::SetupPopup(const ArcadeBubblePopup& prefab, const std::string& text, const std::string& icon,
                                   lv::engine::Vector3 position, lv::engine::Transform* container,
                                   ArcadeBubblePopup& instance) {
  // The return to the pool goes by the template's object name, not the instance's.
  instance.templateName = prefab.gameObject()->name();
  // An instance that ran out comes back with currentLife at 0 or below; without the reset its next
  // Update would return it at once.
  instance.currentLife = instance.lifeTime;
  instance.SetDisplay(text, icon);
  lv::engine::Transform* placement = instance.transform();
  placement->SetParent(container);
  placement->SetPosition(position);
  placement->SetLocalScale(lv::engine::Vector3::one());
}

void ArcadeBubblePopup::Update() {
  currentLife -= Time::DeltaTime();
  // With lifeTime 1 and steps of 0.25 the life goes 0.75, 0.5, 0.25, 0, and the fourth Update
  // returns the popup, since 0 is not above 0.
  if (currentLife > 0) return;
  if (Pooling* pooling = ArcadeTown::Pools()) pooling->ReturnObject(templateName, gameObject());
}

// ---- ImageTrigger

lv::engine::Vector3 ImageTrigger::GetTriggerPosition(const lv::engine::ui::PointerEventData& eventData) const {
  if (isWorldCanvas) return eventData.pointerCurrentRaycast.worldPosition;
  return lv::engine::Vector3(eventData.position.x, eventData.position.y, 0);
}

// Silent while disabled. The depth is dropped: a world hit at (2, 3, 5) is reported as (2, 3).
void ImageTrigger::Raise(lv::Event<lv::engine::Vector2>& event, const lv::engine::ui::PointerEventData& eventData) {
  if (!enabled()) return;
  const lv::engine::Vector3 at = GetTriggerPosition(eventData);
  event.Invoke(lv::engine::Vector2(at.x, at.y));
}

void ImageTrigger::OnPointerDown(lv::engine::ui::PointerEventData& eventData) { Raise(onMouseDownEvent_, eventData); }
void ImageTrigger::OnPointerUp(lv::engine::ui::PointerEventData& eventData) { Raise(onMouseUpEvent_, eventData); }
void ImageTrigger::OnDrag(lv::engine::ui::PointerEventData& eventData) { Raise(onMouseDragEvent_, eventData); }

}  // namespace Lumaville
