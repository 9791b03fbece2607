/*
 * Plays a show or hide effect by moving one progress value between 0 and 1. Play picks the
 * direction and starts a tween from the current progress, Apply turns the value into scale and
 * alpha, and Finish settles the state and raises the complete event. The tween's callbacks capture
 * this object, so the tween is killed before another effect starts and when the component goes
 * away.
 */
#include "engine/ui_animation.hpp"

#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/tween.hpp"
#include "engine/ui/canvas.hpp"

namespace lv::engine {

// Copies the two settings alone: the copy starts hidden at progress 0, with no tween and no
// listeners.
UIAnimation::UIAnimation(const UIAnimation& other)
    : Cloneable<UIAnimation>(other), duration(other.duration), hiddenScale(other.hiddenScale) {}

UIAnimation::~UIAnimation() { KillTween(); }

void UIAnimation::Show() {
  if (state_ == State::Shown || state_ == State::Showing) return;
  Play(true);
}

void UIAnimation::Hide() {
  if (state_ == State::Hidden || state_ == State::Hiding) return;
  Play(false);
}

void UIAnimation::Complete() {
  if (!IsAnimating()) return;
  KillTween();
  Apply(state_ == State::Showing ? 1.0f : 0.0f);
  Finish();
}

void UIAnimation::OnDestroy() { KillTween(); }

void UIAnimation::Play(bool show) {
  KillTween();
  state_ = show ? State::Showing : State::Hiding;
  if (show && gameObject() && !gameObject()->activeSelf()) gameObject()->SetActive(true);
  Apply(progress_);
  if (show) {
    onShowStart.Invoke();
  } else {
    onHideStart.Invoke();
  }
  // A start handler may have turned the effect already.
  if (state_ != (show ? State::Showing : State::Hiding)) return;
  const float end = show ? 1.0f : 0.0f;
  // The time left is the share of the way still to go.
  const float seconds = duration * (show ? 1.0f - progress_ : progress_);
  // With a duration of 0.25, a show that turns a hide at progress 0.4 has 0.25 * 0.6 = 0.15
  // seconds left. Nothing left means no tween, and the effect ends within this call.
  if (seconds <= 0) {
    Apply(end);
    Finish();
    return;
  }
  tween_ = Tweens::Value(progress_, end, seconds, [this](float value) { Apply(value); });
  tween_->SetEase(Ease::OutQuad).SetTarget(static_cast<const Object*>(this)).OnComplete([this] {
    // Cleared before Finish because a complete handler may start the next effect; a reset
    // afterwards would drop that new tween.
    tween_.reset();
    Finish();
  });
}

void UIAnimation::Apply(float progress) {
  progress_ = progress;
  if (!gameObject()) return;
  const float scale = hiddenScale + (1.0f - hiddenScale) * progress;
  transform()->SetLocalScale(Vector3(scale, scale, scale));
  if (auto* group = GetComponent<ui::CanvasGroup>()) group->SetAlpha(progress);
}

void UIAnimation::Finish() {
  if (state_ == State::Showing) {
    state_ = State::Shown;
    onShowComplete.Invoke();
  } else if (state_ == State::Hiding) {
    state_ = State::Hidden;
    // Deactivated before the event, so hide handlers find the object already inactive.
    if (gameObject() && gameObject()->activeSelf()) gameObject()->SetActive(false);
    onHideComplete.Invoke();
  }
}

void UIAnimation::KillTween() {
  if (!tween_) return;
  auto tween = std::move(tween_);
  tween->Kill();
}

}  // namespace lv::engine
