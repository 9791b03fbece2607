#pragma once
// UIAnimation: the UI animation kit's element. Show activates the object and plays its show
// effect (from a smaller, transparent box to its full size and opacity); Hide plays the effect
// back and deactivates the object at the end. Each raises a start event when it begins and a
// complete event when it ends. The effect is a tween of the frame loop (scaled game time): the
// object's scale goes from hiddenScale to 1 and, when the object has a CanvasGroup, its alpha
// from 0 to 1. A show during a hide (or the other way round) turns the effect where it is; the
// interrupted effect raises no complete event. Main thread only.
#include <memory>

#include "base/event.hpp"
#include "engine/component.hpp"

namespace lv::engine {

class Tween;

class UIAnimation final : public Cloneable<UIAnimation> {
 public:
  enum class State { Hidden, Showing, Shown, Hiding };

  UIAnimation() = default;
  UIAnimation(const UIAnimation& other);
  UIAnimation& operator=(const UIAnimation&) = delete;
  ~UIAnimation() override;

  // Seconds of one show or hide (0: at once, the complete event raised within the call).
  float duration = 0.25f;
  // The scale of the hidden box.
  float hiddenScale = 0.8f;

  void Show();
  void Hide();
  // Ends the running effect at once: its end state and its complete event.
  void Complete();

  State state() const { return state_; }
  bool IsShown() const { return state_ == State::Shown; }
  bool IsAnimating() const { return state_ == State::Showing || state_ == State::Hiding; }
  // Where the effect stands: 0 hidden, 1 shown.
  float progress() const { return progress_; }

  Event<> onShowStart;
  Event<> onShowComplete;
  Event<> onHideStart;
  Event<> onHideComplete;

 protected:
  void OnDestroy() override;

 private:
  void Play(bool show);
  void Apply(float progress);
  void Finish();
  void KillTween();

  State state_ = State::Hidden;
  float progress_ = 0;
  std::shared_ptr<Tween> tween_;
};

}  // namespace lv::engine
