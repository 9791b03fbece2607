#pragma once
// Tweens: values animated over time along an easing curve, driven by the frame loop. A tween is
// made by one of the Tweens factories (a getter/setter pair, or a shortcut for a transform, a
// rectangle, or any widget with alpha/colour/fill accessors), starts playing at once and is
// advanced in the loop's Update phase (the handler is registered on the current PlayerLoop when
// the first tween is made; it runs after the handlers registered before it, which is the scene
// manager's behaviours when scenes came first). A tween made during a frame first moves in the
// next frame, so a 2-second tween made in frame N completes in the frame whose game time is 2 s
// later.
//
// Time: scaled game time unless SetUpdate(true) (unscaled). Settings chain:
//   Tweens::Scale(t, 1.3f, 0.7f)->SetEase(Ease::InOutQuart).OnComplete([] { ... });
//
// Life: a tween is killed when it completes (unless SetAutoKill(false)), by Kill, or when its
// target object is destroyed: a tween never calls its setter for a destroyed target; it is killed
// before its next step (OnKill runs; OnComplete does not). Callbacks must reach scene objects
// through Ref, as elsewhere. A callback or setter that throws is logged and its tween killed
// without further callbacks; other tweens go on. All of it is main-thread only.
//
// Sequences: Tweens::CreateSequence() groups tweens on one timeline: Append places a tween after
// everything so far, Join at the start of the last one added, Insert at a time; AppendInterval,
// AppendCallback and InsertCallback place waits and calls. A tween given to a sequence leaves the
// loop's list and is driven by the sequence; it cannot be killed, completed or paused by itself.
// Nested tweens take their start values when the sequence first reaches them.
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/easing.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace lv::engine {

class RectTransform;
class Sequence;
class Transform;
namespace detail {
class TweenRunner;
}

enum class LoopType {
  Restart,      // each loop plays from the start again
  Yoyo,         // odd loops play backwards
  Incremental,  // each loop continues from where the last ended (by the same change); sequences
                // treat it as Restart
};
// How a rotation tween turns: Fast takes the shortest way to the end angles (at most 180 degrees
// per axis); FastBeyond360 turns by the full difference of the Euler angles given (a turn of 360).
enum class RotateMode { Fast, FastBeyond360 };

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // --- Settings (chainable) ---
  // Unset takes Tweens::DefaultEase() for tweens and Linear for sequences.
  Tween& SetEase(Ease ease, float overshoot = Easing::kBackOvershoot);
  // loops: the number of plays; -1 plays forever; 0 is taken as 1. A nested tween cannot loop
  // forever: -1 becomes 1 there, with a warning.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Seconds before the first play (not repeated by loops). Ignored with a warning once started.
  Tween& SetDelay(float seconds);
  // True: the tween runs on unscaled time (it goes on while the game's time scale is 0).
  Tween& SetUpdate(bool ignoreTimeScale);
  // False: a completed tween stays (at its end) until killed; it can be restarted.
  Tween& SetAutoKill(bool autoKill);
  // The object the tween animates: Tweens::Kill(target) finds it, and its destruction kills the
  // tween. The shortcuts set it. A plain pointer names a target that is not a scene object.
  Tween& SetTarget(const Object* target);
  Tween& SetTarget(const void* id);
  // The end value is taken as an offset from the start value (tweens of values only).
  Tween& SetRelative(bool relative = true);

  // Once, when the tween first starts playing (after its delay).
  Tween& OnStart(Callback cb);
  // After every step that moved the tween.
  Tween& OnUpdate(Callback cb);
  // At the end of every loop.
  Tween& OnStepComplete(Callback cb);
  // Once, when the last loop ends (also through Complete).
  Tween& OnComplete(Callback cb);
  // Once, when the tween is killed (also by completion with auto-kill, or by its target's end).
  Tween& OnKill(Callback cb);

  // --- Control ---
  void Play();
  void Pause();
  void TogglePause();
  // Back to the start (and the delay again, unless includeDelay is false), playing.
  void Restart(bool includeDelay = true);
  // Jumps to the end and completes: the final value of the last loop (for a yoyo with an even
  // number of loops, the start value); a tween looping forever ends at the end of its current
  // loop. OnComplete runs; with auto-kill the tween is killed.
  void Complete();
  // Kills the tween (with complete: after completing it). Killing twice does nothing.
  void Kill(bool complete = false);
  // Jumps to a position in seconds of play (loops included, the delay not) without callbacks;
  // reaching the end completes the tween (and kills it with auto-kill, which runs OnKill).
  void Goto(float position, bool andPlay = false);

  // --- State ---
  bool IsActive() const { return active_; }
  bool IsPlaying() const { return active_ && playing_ && !complete_; }
  bool IsComplete() const { return complete_; }
  bool IsNested() const { return parent_ != nullptr; }
  // One loop, or all loops (infinity for a tween that loops forever); the delay not included.
  float Duration(bool includeLoops = true) const;
  float Elapsed(bool includeLoops = true) const;
  float ElapsedPercentage(bool includeLoops = true) const;
  int CompletedLoops() const;
  int Loops() const { return loops_; }
  LoopType loopType() const { return loopType_; }
  float Delay() const { return delay_; }
  Ease ease() const { return ease_; }
  bool ignoreTimeScale() const { return ignoreTimeScale_; }
  // The target (null when none was set).
  const void* target() const { return targetId_; }

 protected:
  Tween();

  // Seconds of one loop.
  virtual float LoopDuration() const = 0;
  // Takes the start values; runs once, when the tween first starts.
  virtual void Startup() {}
  // Shows the tween at time t (0..LoopDuration) of loop `loop`.
  virtual void Render(int loop, float t) = 0;
  // A new loop starts after loop - 1 ended (sequences rewind their tweens for Restart loops).
  virtual void BeginLoop(int loop) { (void)loop; }
  // The whole tween jumped backwards (Restart, Goto): sequences forget how far they were.
  virtual void Rewound() {}
  virtual void KillChildren() {}

  // The eased fraction of the ease in effect.
  float Eased(float fraction, Ease fallback) const;
  // False when the tween's target is a destroyed object.
  bool TargetAlive() const { return !targetLife_ || targetLife_->alive; }
  bool started() const { return started_; }
  LoopType EffectiveLoopType() const;

 private:
  friend class Sequence;
  friend class detail::TweenRunner;

  float TotalDuration() const;
  // Time of play within the whole tween, without the delay.
  void GotoFull(float position, bool events);
  // Seconds of delay and play, as a sequence places the tween.
  void PlaceInSequence(float local, bool events);
  void Advance(float deltaTime);
  void Fire(const Callback& cb) {
    if (cb) cb();
  }
  void KillNow(bool callOnKill);

  Ease ease_ = Ease::Unset;
  float overshoot_ = Easing::kBackOvershoot;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  float delay_ = 0;
  bool ignoreTimeScale_ = false;
  bool autoKill_ = true;
  bool relative_ = false;
  const void* targetId_ = nullptr;
  std::shared_ptr<detail::Life> targetLife_;

  Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

  bool active_ = true;
  bool playing_ = true;
  bool started_ = false;
  bool complete_ = false;
  bool delayDone_ = false;
  float delayElapsed_ = 0;
  float position_ = 0;  // seconds of play, loops included
  int loop_ = 0;        // the loop the position is in
  bool loopEnded_ = false;  // the position is at the end of loop_ and its step has been reported
  Sequence* parent_ = nullptr;
  std::int64_t bornFrame_ = -1;

 protected:
  bool isRelative() const { return relative_; }
};

// A tween of one value through a getter and a setter. T is float, Vector2, Vector3, Vector4 or
// Color (anything with +, - and * float).
template <class T>
class Tweener final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;
  // Adjusts the start and end values once they are known (rotation tweens pick the short way).
  using StartupHook = std::function<void(T& start, T& end)>;

  Tweener(Getter getter, Setter setter, T endValue, float duration, StartupHook hook = {})
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue),
        duration_(duration > 0 ? duration : 0), hook_(std::move(hook)) {}

  // Plays from the end value to the value the target has now, and shows the end value at once.
  // With SetRelative set before it, from the current value plus the end value.
  Tweener& From() {
    if (started() || fromApplied_ || !TargetAlive()) return *this;
    const T current = getter_();
    start_ = isRelative() ? current + end_ : end_;
    end_ = current;
    fromApplied_ = true;
    setter_(start_);
    return *this;
  }

  T startValue() const { return start_; }
  T endValue() const { return end_; }

 protected:
  float LoopDuration() const override { return duration_; }

  void Startup() override {
    if (fromApplied_) return;
    start_ = TargetAlive() ? getter_() : T{};
    if (isRelative()) end_ = start_ + end_;
    if (hook_) hook_(start_, end_);
  }

  void Render(int loop, float t) override {
    if (!TargetAlive()) return;
    const float fraction = duration_ > 0 ? t / duration_ : 1.f;
    const LoopType type = EffectiveLoopType();
    const bool backwards = type == LoopType::Yoyo && loop % 2 == 1;
    const float e = Eased(backwards ? 1.f - fraction : fraction, Ease::Unset);
    const T change = end_ - start_;
    if (type == LoopType::Incremental) {
      setter_(start_ + change * (static_cast<float>(loop) + e));
    } else {
      setter_(start_ + change * e);
    }
  }

 private:
  Getter getter_;
  Setter setter_;
  T start_{};
  T end_;
  float duration_;
  StartupHook hook_;
  bool fromApplied_ = false;
};

// A wait of a number of seconds that ends in its OnComplete (Tweens::DelayedCall).
class DelayedCallTween final : public Tween {
 public:
  explicit DelayedCallTween(float seconds) : seconds_(seconds > 0 ? seconds : 0) {}

 protected:
  float LoopDuration() const override { return seconds_; }
  void Render(int, float) override {}

 private:
  float seconds_;
};

class Sequence final : public Tween {
 public:
  Sequence() = default;

  // Each returns the sequence; a refused step (a started sequence, a tween that is killed,
  // started, already nested or the sequence itself) logs an error and changes nothing.
  Sequence& Append(const std::shared_ptr<Tween>& tween);
  Sequence& Prepend(const std::shared_ptr<Tween>& tween);
  Sequence& Join(const std::shared_ptr<Tween>& tween);
  Sequence& Insert(float atPosition, const std::shared_ptr<Tween>& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(Callback callback);
  Sequence& InsertCallback(float atPosition, Callback callback);

  int nestedCount() const { return static_cast<int>(items_.size()); }

 protected:
  float LoopDuration() const override { return duration_; }
  void Render(int loop, float t) override;
  void BeginLoop(int loop) override;
  void Rewound() override;
  void KillChildren() override;

 private:
  struct Item {
    float start = 0;
    std::shared_ptr<Tween> tween;  // null for a callback
    Callback callback;
    std::size_t order = 0;
    float lastLocal = -1;  // where the sequence last placed the tween (-1: never)
  };
  bool CanAdd(const std::shared_ptr<Tween>& tween, const char* what);
  void Add(float start, const std::shared_ptr<Tween>& tween);
  static float SpanOf(const Tween& tween);
  // Moves the sequence's own time from last_ to time, placing tweens and firing callbacks.
  void MoveTo(float time, bool fireCallbacks);

  std::vector<Item> items_;
  float duration_ = 0;
  float lastStart_ = 0;  // where the last tween, interval or callback went (for Join)
  float last_ = 0;       // the sequence time last shown
  bool closedStart_ = true;  // the next forward move fires callbacks at its starting time too
  std::size_t nextOrder_ = 0;
};

// What a widget-like target offers the shortcuts.
template <class T>
concept AlphaTarget = requires(T& t, float v) {
  { t.alpha() } -> std::convertible_to<float>;
  t.SetAlpha(v);
};
template <class T>
concept ColorTarget = requires(T& t, Color c) {
  { t.color() } -> std::convertible_to<Color>;
  t.SetColor(c);
};
template <class T>
concept FillTarget = requires(T& t, float v) {
  { t.fillAmount() } -> std::convertible_to<float>;
  t.SetFillAmount(v);
};

// The point at progress t (0 to 1, clamped) of the Catmull-Rom spline through the points, each
// stretch between two points an equal share of the progress; exactly the first point at 0 and the
// last at 1. No points: the zero vector.
Vector3 PointOnPath(const std::vector<Vector3>& points, float t);

class Tweens {
 public:
  Tweens() = delete;

  template <class T>
  using Ptr = std::shared_ptr<Tweener<T>>;

  // The ease of tweens made with Ease::Unset: OutQuad unless changed.
  static Ease DefaultEase();
  static void SetDefaultEase(Ease ease);

  // A tween of any value through a getter and a setter.
  template <class T>
  static Ptr<T> To(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
    auto t = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), endValue, duration);
    Register(t);
    return t;
  }
  // A number from `from` to `to`, handed to onUpdate at every step (the first step included).
  static Ptr<float> Value(float from, float to, float duration, std::function<void(float)> onUpdate);
  // Calls the action after the delay (unscaled time unless ignoreTimeScale is false).
  static std::shared_ptr<Tween> DelayedCall(float delay, Tween::Callback action, bool ignoreTimeScale = true);
  static std::shared_ptr<Sequence> CreateSequence();

  // Transforms.
  static Ptr<Vector3> Move(Transform* target, Vector3 endValue, float duration);
  static Ptr<float> MoveX(Transform* target, float endValue, float duration);
  static Ptr<float> MoveY(Transform* target, float endValue, float duration);
  static Ptr<float> MoveZ(Transform* target, float endValue, float duration);
  static Ptr<Vector3> LocalMove(Transform* target, Vector3 endValue, float duration);
  static Ptr<float> LocalMoveX(Transform* target, float endValue, float duration);
  static Ptr<float> LocalMoveY(Transform* target, float endValue, float duration);
  static Ptr<float> LocalMoveZ(Transform* target, float endValue, float duration);
  static Ptr<Vector3> Scale(Transform* target, Vector3 endValue, float duration);
  static Ptr<Vector3> Scale(Transform* target, float endValue, float duration);
  static Ptr<float> ScaleX(Transform* target, float endValue, float duration);
  static Ptr<float> ScaleY(Transform* target, float endValue, float duration);
  static Ptr<float> ScaleZ(Transform* target, float endValue, float duration);
  // Euler angles in degrees, world or local.
  static Ptr<Vector3> Rotate(Transform* target, Vector3 endValue, float duration,
                             RotateMode mode = RotateMode::Fast);
  static Ptr<Vector3> LocalRotate(Transform* target, Vector3 endValue, float duration,
                                  RotateMode mode = RotateMode::Fast);
  // Rectangles.
  static Ptr<Vector2> AnchorPos(RectTransform* target, Vector2 endValue, float duration);
  static Ptr<float> AnchorPosX(RectTransform* target, float endValue, float duration);
  static Ptr<float> AnchorPosY(RectTransform* target, float endValue, float duration);
  static Ptr<Vector2> SizeDelta(RectTransform* target, Vector2 endValue, float duration);
  // A move of the world position along a smooth curve (a Catmull-Rom spline) from where the
  // target is when the tween starts through each of the points in order; the tween's value is the
  // eased progress from 0 to 1 along the curve, each stretch between two points taking an equal
  // share, and its end puts the target exactly on the last point. No points: a tween that moves
  // nothing.
  static Ptr<float> Path(Transform* target, std::vector<Vector3> points, float duration);

  // Widgets: anything with alpha()/SetAlpha (a canvas group), or color()/SetColor (an image or a
  // label: the colour's alpha), color, or fillAmount()/SetFillAmount.
  template <class T>
    requires AlphaTarget<T> || ColorTarget<T>
  static Ptr<float> Fade(T* target, float endValue, float duration) {
    Ptr<float> t;
    if constexpr (AlphaTarget<T>) {
      t = To<float>([target] { return static_cast<float>(target->alpha()); },
                    [target](float v) { target->SetAlpha(v); }, endValue, duration);
    } else {
      t = To<float>([target] { return static_cast<Color>(target->color()).a; },
                    [target](float v) {
                      Color c = target->color();
                      c.a = v;
                      target->SetColor(c);
                    },
                    endValue, duration);
    }
    SetTargetOf(*t, target);
    return t;
  }
  template <class T>
    requires ColorTarget<T>
  static Ptr<Color> ColorTo(T* target, Color endValue, float duration) {
    auto t = To<Color>([target] { return static_cast<Color>(target->color()); },
                       [target](Color v) { target->SetColor(v); }, endValue, duration);
    SetTargetOf(*t, target);
    return t;
  }
  template <class T>
    requires FillTarget<T>
  static Ptr<float> Fill(T* target, float endValue, float duration) {
    auto t = To<float>([target] { return static_cast<float>(target->fillAmount()); },
                       [target](float v) { target->SetFillAmount(v); }, endValue, duration);
    SetTargetOf(*t, target);
    return t;
  }

  // Kills the tweens whose target it is (with complete: completes them first); the number killed.
  static int Kill(const Object* target, bool complete = false);
  static int Kill(const void* target, bool complete = false);
  static int KillAll(bool complete = false);
  // Completes, pauses or plays the tweens of the target; the number affected.
  static int Complete(const Object* target);
  static int Pause(const Object* target);
  static int Play(const Object* target);
  // True when the target has an active tween that has not completed.
  static bool IsTweening(const Object* target);
  static std::vector<std::shared_ptr<Tween>> TweensOf(const Object* target);
  // Active tweens in the loop's list (nested tweens not counted).
  static int TotalActiveTweens();

 private:
  static void Register(const std::shared_ptr<Tween>& tween);
  template <class T>
  static void SetTargetOf(Tween& t, T* target) {
    if constexpr (std::is_base_of_v<Object, T>) {
      t.SetTarget(static_cast<const Object*>(target));
    } else {
      t.SetTarget(static_cast<const void*>(target));
    }
  }
};

}  // namespace lv::engine
