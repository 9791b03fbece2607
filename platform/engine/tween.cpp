/*
 * Moves values over time, a step each frame. Factory functions build a tween, mostly from a
 * getter, a setter and an end value, and register it with one shared runner whose Update handler
 * advances the top-level tweens. Advance spends the delay, then GotoFull turns a total position
 * into a loop and a time within it, renders that and fires callbacks. A sequence is itself a
 * tween: rendering it moves a playhead that places its children, so the runner no longer drives
 * them. Loops, delays and children are settled before the first step; later changes are refused
 * with a log line.
 */
#include "engine/tween.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "base/event.hpp"
#include "engine/debug.hpp"
#include "engine/player_loop.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"

namespace lv::engine {

// Catmull-Rom curve through the points. Progress is shared equally between the stretches, not by
// their length, so widely spaced points are crossed faster. With 3 points, t = 0.75 gives span
// 1.5, hence i = 1 and u = 0.5: halfway through the second stretch. Progress outside 0..1, as an
// overshooting ease can give, stays at the end points.
Vector3 PointOnPath(const std::vector<Vector3>& points, float t) {
  if (points.empty()) return Vector3{};
  if (points.size() == 1 || t <= 0.f) return points.front();
  if (t >= 1.f) return points.back();
  const float span = t * static_cast<float>(points.size() - 1);
  // The cap keeps points[i + 1] in range should span round up to the last index for a t just below
  // 1.
  const std::size_t i = std::min(static_cast<std::size_t>(span), points.size() - 2);
  const float u = span - static_cast<float>(i);
  if (u <= 0.f) return points[i];
  // The stretch from p1 to p2; the ends use their own point as the missing neighbour.
  const Vector3 p0 = i == 0 ? points[0] : points[i - 1];
  const Vector3 p1 = points[i];
  const Vector3 p2 = points[i + 1];
  const Vector3 p3 = i + 2 < points.size() ? points[i + 2] : points[i + 1];
  const float u2 = u * u;
  const float u3 = u2 * u;
  return (p1 * 2.f + (p2 - p0) * u + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * u2 + (p1 * 3.f - p0 - p2 * 3.f + p3) * u3) *
         0.5f;
}

namespace detail {

// The loop's list of top-level tweens and its Update-phase handler.
class TweenRunner {
 public:
  static TweenRunner& Instance() {
    static TweenRunner runner;
    return runner;
  }

  Ease defaultEase = Ease::OutQuad;

  // A tween added during a tick remembers that frame and Update passes over it there, so its first
  // step comes in a later frame; -1 marks one added outside a tick.
  void Add(const std::shared_ptr<Tween>& tween) {
    Bind();
    tween->bornFrame_ = loop_ && loop_->InTick() ? loop_->FrameCount() : -1;
    tweens_.push_back(tween);
  }

  // The live top-level tweens (a copy: callers may kill while walking it).
  std::vector<std::shared_ptr<Tween>> Live() {
    Bind();
    // Compact does nothing during Update, so the filter below is still needed when a callback asks
    // for the list.
    Compact();
    std::vector<std::shared_ptr<Tween>> out;
    for (auto& t : tweens_) {
      if (t->active_ && !t->parent_) out.push_back(t);
    }
    return out;
  }

 private:
  // Follows the current loop; the tweens of a loop that has ended are dropped without callbacks
  // (their objects went with it).
  void Bind() {
    if (bound_ && !connection_.Connected()) {
      // Marking them inactive tells code that still holds a pointer that the tween is over; going
      // round KillNow is what keeps OnKill from firing.
      for (auto& t : tweens_) t->active_ = false;
      tweens_.clear();
      bound_ = false;
      loop_ = nullptr;
    }
    PlayerLoop* current = PlayerLoop::Current();
    if (current && (!bound_ || current != loop_)) {
      // The old handler goes first, or a switch of loop would leave two handlers advancing the
      // same tweens. Tweens already listed carry over to the new loop.
      connection_.Disconnect();
      connection_ = current->AddPhaseHandler(LoopPhase::Update, [this] { Update(); });
      loop_ = current;
      bound_ = true;
    }
  }

  // Erasing while Update walks the list by index would shift entries under it, so the call is put
  // off until Update ends. A tween that has joined a sequence is dropped here too; the sequence's
  // item keeps it alive.
  void Compact() {
    if (updating_) return;
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t->active_ || t->parent_; });
  }

  void Update() {
    if (!loop_) return;
    updating_ = true;
    const float dt = loop_->DeltaTime();
    const float udt = loop_->UnscaledDeltaTime();
    const std::int64_t frame = loop_->FrameCount();
    // Walked by index with the size read each time, because a callback may add a tween and make
    // the vector reallocate.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
      // This copy keeps the tween alive through its own callbacks.
      std::shared_ptr<Tween> t = tweens_[i];
      if (!t->active_ || t->parent_ || !t->playing_ || t->complete_ || t->bornFrame_ == frame) continue;
      try {
        // Tested before the step, so that the getter and setter are not called on a target that is
        // gone.
        if (!t->TargetAlive()) {
          t->KillNow(true);
          continue;
        }
        t->Advance(t->ignoreTimeScale_ ? udt : dt);
      } catch (...) {
        Debug::LogException(std::current_exception());
        // A tween that throws is ended without its own OnKill, so it does not throw again each
        // frame; children of a sequence still get theirs.
        t->KillNow(false);
      }
    }
    updating_ = false;
    Compact();
  }

  std::vector<std::shared_ptr<Tween>> tweens_;
  Connection connection_;
  PlayerLoop* loop_ = nullptr;
  bool bound_ = false;
  bool updating_ = false;
};

}  // namespace detail

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
}

// ---------------------------------------------------------------------------------------------
// Tween

Tween::Tween() = default;

Tween& Tween::SetEase(Ease ease, float overshoot) {
  ease_ = ease;
  overshoot_ = overshoot;
  return *this;
}

// -1 means forever. 0 becomes 1 and anything below -1 becomes -1. For a tween meant for a
// sequence, set loops and delay before adding it: the sequence measures its length at that moment.
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (started_) {
    Debug::LogWarning("Tween.SetLoops: the tween has started; its loops stay as they are.");
    return *this;
  }
  if (loops == 0) loops = 1;
  if (loops < -1) loops = -1;
  if (loops < 0 && parent_) {
    Debug::LogWarning("Tween.SetLoops: a tween in a sequence cannot loop forever; it plays once.");
    loops = 1;
  }
  loops_ = loops;
  loopType_ = type;
  return *this;
}

// A delay that has begun to count is treated as started. Negative values become 0.
Tween& Tween::SetDelay(float seconds) {
  if (started_ || delayElapsed_ > 0) {
    Debug::LogWarning("Tween.SetDelay: the tween has started; its delay stays as it is.");
    return *this;
  }
  delay_ = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  ignoreTimeScale_ = ignoreTimeScale;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return *this;
}

// Keeps two things: the address, by which Kill, Pause and the like find the tween, and the
// object's life token, by which its end can be noticed.
Tween& Tween::SetTarget(const Object* target) {
  targetId_ = target;
  targetLife_ = target ? target->LifeToken() : nullptr;
  return *this;
}

// A plain id serves for matching alone; dropping the token means no lifetime is followed.
Tween& Tween::SetTarget(const void* id) {
  targetId_ = id;
  targetLife_.reset();
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  relative_ = relative;
  return *this;
}

Tween& Tween::OnStart(Callback cb) {
  onStart_ = std::move(cb);
  return *this;
}
Tween& Tween::OnUpdate(Callback cb) {
  onUpdate_ = std::move(cb);
  return *this;
}
Tween& Tween::OnStepComplete(Callback cb) {
  onStepComplete_ = std::move(cb);
  return *this;
}
Tween& Tween::OnComplete(Callback cb) {
  onComplete_ = std::move(cb);
  return *this;
}
Tween& Tween::OnKill(Callback cb) {
  onKill_ = std::move(cb);
  return *this;
}

// Has no effect on a completed tween, which the runner skips; Restart is the way to run it again.
void Tween::Play() {
  if (parent_) {
    Debug::LogWarning("Tween.Play: a tween in a sequence plays with its sequence.");
    return;
  }
  playing_ = true;
}

void Tween::Pause() {
  if (parent_) {
    Debug::LogWarning("Tween.Pause: a tween in a sequence pauses with its sequence.");
    return;
  }
  playing_ = false;
}

void Tween::TogglePause() {
  if (playing_) {
    Pause();
  } else {
    Play();
  }
}

// Runs a live tween again from its beginning; one already killed, as by auto-kill, stays dead.
// started_ is left set, so OnStart does not fire a second time and Startup is not repeated.
void Tween::Restart(bool includeDelay) {
  if (!active_ || parent_) return;
  playing_ = true;
  if (includeDelay) {
    delayDone_ = false;
    delayElapsed_ = 0;
  }
  if (started_) {
    loop_ = 0;
    loopEnded_ = false;
    position_ = 0;
    complete_ = false;
    // Rewound comes before Render: for a sequence it puts the playhead at 0 and lets callbacks
    // placed at 0 run again in the Render that follows.
    Rewound();
    Render(0, 0);
  }
}

// Loops included, delay not: 3 loops of 2 seconds give 6. A zero-length loop gives 0 even when
// looping forever, so such a tween ends at once.
float Tween::TotalDuration() const {
  const float d = LoopDuration();
  if (d <= 0) return 0;
  return loops_ < 0 ? kInfinity : d * static_cast<float>(loops_);
}

float Tween::Duration(bool includeLoops) const { return includeLoops ? TotalDuration() : LoopDuration(); }

// Without loops, the time within the current one: with 2-second loops, position 3 in loop 1 gives
// 1. At position 4 GotoFull still holds loop 1, so the answer is the full 2, not 0.
float Tween::Elapsed(bool includeLoops) const {
  if (includeLoops) return position_;
  const float d = LoopDuration();
  return complete_ ? d : position_ - static_cast<float>(loop_) * d;
}

// An endless tween has no total to divide by, so it reports the fraction of its current loop even
// when loops are asked for. Zero length gives 0 or 1 and avoids a division by zero.
float Tween::ElapsedPercentage(bool includeLoops) const {
  const float d = LoopDuration();
  if (d <= 0) return complete_ ? 1.f : 0.f;
  const float total = TotalDuration();
  if (includeLoops && std::isfinite(total)) return position_ / total;
  return Elapsed(false) / d;
}

int Tween::CompletedLoops() const {
  // A zero-length tween plays once whatever its loop setting, as in GotoFull.
  if (complete_) return LoopDuration() <= 0 ? 1 : loops_;
  return loop_;
}

LoopType Tween::EffectiveLoopType() const {
  if (loopType_ == LoopType::Incremental && dynamic_cast<const Sequence*>(this)) return LoopType::Restart;
  return loopType_;
}

// The tween's own ease wins, then the caller's fallback, then the global default. The default is
// looked up at each evaluation, so changing it also affects running tweens that rely on it.
float Tween::Eased(float fraction, Ease fallback) const {
  Ease e = ease_;
  if (e == Ease::Unset) e = fallback;
  if (e == Ease::Unset) e = Tweens::DefaultEase();
  return Easing::Evaluate(e, fraction, overshoot_);
}

void Tween::Advance(float deltaTime) {
  if (!delayDone_) {
    delayElapsed_ += deltaTime;
    if (delayElapsed_ < delay_) return;
    deltaTime = delayElapsed_ - delay_;
    delayDone_ = true;
  }
  GotoFull(position_ + deltaTime, true);
}

// The central step: moves to a position counted over all loops, delay excluded. Loop ends passed
// on the way are played in order. Render and the callbacks may kill the tween, hence the active_
// test after each of them; nothing may be touched once it fails.
void Tween::GotoFull(float position, bool events) {
  if (!active_) return;
  const float d = LoopDuration();
  const int loops = d <= 0 ? 1 : loops_;
  const bool forever = loops < 0;
  const float total = TotalDuration();
  position = std::clamp(position, 0.f, total);
  if (!started_) {
    started_ = true;
    // Startup runs before OnStart, and started_ is set before both, so a callback already meets
    // the refusals for a started tween.
    Startup();
    if (events) {
      Fire(onStart_);
      if (!active_) return;
    }
  }
  // There is no stepping back through loops. The tween returns to its start and the code below
  // plays forward to the earlier position, passing the loop ends again.
  if (position < position_) {  // backwards: start again from the beginning
    loop_ = 0;
    loopEnded_ = false;
    position_ = 0;
    complete_ = false;
    Rewound();
    Render(0, 0);
    if (!active_) return;
  }
  int targetLoop = 0;
  float t = 0;
  bool boundary = false;  // exactly at the end of a loop that is not the last
  const bool atEnd = !forever && position >= total;
  if (atEnd) {
    targetLoop = loops - 1;
    t = d;
  } else if (d > 0) {
    // With 2-second loops, position 5 is loop 2 at time 1. Position 4 computes as loop 2 at time 0
    // and is turned into loop 1 at time 2, so the end value is shown instead of the next loop's
    // start.
    targetLoop = static_cast<int>(std::floor(position / d));
    t = std::clamp(position - static_cast<float>(targetLoop) * d, 0.f, d);
    if (t == 0 && targetLoop > 0) {  // show the end of the loop just finished
      --targetLoop;
      t = d;
      boundary = true;
    }
  }
  // A long step does not jump over loops: with 1-second loops, going from 0.5 to 3.2 renders the
  // ends of loops 0, 1 and 2 before loop 3 at 0.2. This also lets a sequence reach items near the
  // end of each loop.
  while (loop_ < targetLoop) {
    // Already set when an earlier step stopped exactly on this loop's end; rendering and
    // OnStepComplete are then not repeated.
    if (!loopEnded_) {
      Render(loop_, d);
      if (!active_) return;
      if (events) {
        Fire(onStepComplete_);
        if (!active_) return;
      }
    }
    ++loop_;
    loopEnded_ = false;
    BeginLoop(loop_);
  }
  // Stored before rendering, so that callbacks read the new position.
  position_ = position;
  Render(targetLoop, t);
  if (!active_) return;
  if (events) {
    Fire(onUpdate_);
    if (!active_) return;
  }
  if (boundary && !loopEnded_) {
    loopEnded_ = true;
    if (events) {
      Fire(onStepComplete_);
      if (!active_) return;
    }
  }
  if (atEnd && !complete_) {
    complete_ = true;
    if (events) {
      Fire(onStepComplete_);
      if (!active_) return;
      Fire(onComplete_);
      if (!active_) return;
    }
    // complete_ is read again because OnComplete may have called Restart, which clears it.
    // Children are left alive, since their sequence may rewind and play them again.
    if (complete_ && autoKill_ && !parent_) KillNow(true);
  }
}

void Tween::PlaceInSequence(float local, bool events) {
  if (!active_) return;
  if (local < delay_) {
    if (started_) GotoFull(0, events);
    return;
  }
  delayDone_ = true;
  GotoFull(local - delay_, events);
}

// Skips the delay and fires none of this tween's start, update or completion callbacks. Reaching
// the end still kills an auto-kill tween, with OnKill, and a sequence still runs the callbacks and
// children it passes. With andPlay false, the playing state is left as it was.
void Tween::Goto(float position, bool andPlay) {
  if (!active_ || parent_) return;
  delayDone_ = true;
  GotoFull(position, false);
  if (andPlay) playing_ = true;
}

void Tween::Complete() {
  if (!active_ || complete_) return;
  if (parent_) {
    Debug::LogWarning("Tween.Complete: a tween in a sequence completes with its sequence.");
    return;
  }
  delayDone_ = true;
  const float d = LoopDuration();
  if (loops_ >= 0 || d <= 0) {
    // Goes through the remaining loops, so OnStepComplete fires for each one still to finish.
    GotoFull(TotalDuration(), true);
    return;
  }
  // Looping forever: the end of the current loop.
  if (!started_) {
    started_ = true;
    Startup();
    Fire(onStart_);
    if (!active_) return;
  }
  Render(loop_, d);
  if (!active_) return;
  // An endless tween stops at the end of the loop it is in: with 2-second loops, in loop 3, the
  // position becomes 8.
  position_ = static_cast<float>(loop_ + 1) * d;
  complete_ = true;
  Fire(onUpdate_);
  if (!active_) return;
  if (!loopEnded_) {
    loopEnded_ = true;
    Fire(onStepComplete_);
    if (!active_) return;
  }
  Fire(onComplete_);
  if (!active_) return;
  // As in GotoFull, a Restart made by OnComplete clears complete_ and so escapes the kill.
  if (complete_ && autoKill_) KillNow(true);
}

void Tween::Kill(bool complete) {
  if (!active_) return;
  if (parent_) {
    Debug::LogWarning("Tween.Kill: a tween in a sequence is killed with its sequence.");
    return;
  }
  if (complete) Complete();
  // Complete has already killed an auto-kill tween, so this is for one that outlives its
  // completion.
  if (active_) KillNow(true);
}

// active_ is cleared first, so a kill made again from a callback returns at once and OnKill fires
// no more than once. Children end before their parent's OnKill. The list entry goes at a later
// Compact.
void Tween::KillNow(bool callOnKill) {
  if (!active_) return;
  active_ = false;
  KillChildren();
  if (callOnKill) Fire(onKill_);
}

// ---------------------------------------------------------------------------------------------
// Sequence

float Sequence::SpanOf(const Tween& tween) { return tween.delay_ + tween.TotalDuration(); }

bool Sequence::CanAdd(const std::shared_ptr<Tween>& tween, const char* what) {
  const std::string op = std::string("Sequence.") + what + ": ";
  if (!active_) {
    Debug::LogError(op + "the sequence has been killed.");
    return false;
  }
  if (started() || delayElapsed_ > 0) {
    Debug::LogError(op + "the sequence has started; nothing can be added to it any more.");
    return false;
  }
  if (!tween) {
    Debug::LogError(op + "the tween is null.");
    return false;
  }
  // Walks up from this sequence through those that hold it, so a cycle is refused at any depth: an
  // inner sequence cannot take in the outer one that contains it.
  for (const Tween* p = this; p; p = p->parent_) {
    if (p == tween.get()) {
      Debug::LogError(op + "a sequence cannot contain itself.");
      return false;
    }
  }
  if (!tween->active_) {
    Debug::LogError(op + "the tween has been killed.");
    return false;
  }
  if (tween->parent_) {
    Debug::LogError(op + "the tween is already in a sequence.");
    return false;
  }
  if (tween->started_ || tween->delayElapsed_ > 0) {
    Debug::LogError(op + "the tween has already started playing.");
    return false;
  }
  return true;
}

// Expects a tween that CanAdd has accepted. Setting parent_ hands it over from the runner to this
// sequence, and lastLocal -1 marks an item the playhead has not reached. The length grows only
// when needed: in a 2-second sequence, a 1-second tween at 1.5 makes it 2.5.
void Sequence::Add(float start, const std::shared_ptr<Tween>& tween) {
  if (tween->loops_ < 0) {
    Debug::LogWarning("Sequence: a tween that loops forever plays once in a sequence.");
    // An endless child would make the sequence's own length infinite.
    tween->loops_ = 1;
  }
  tween->parent_ = this;
  items_.push_back(Item{start, tween, {}, nextOrder_++, -1});
  duration_ = std::max(duration_, start + SpanOf(*tween));
  lastStart_ = start;
}

Sequence& Sequence::Append(const std::shared_ptr<Tween>& tween) {
  if (CanAdd(tween, "Append")) Add(duration_, tween);
  return *this;
}

Sequence& Sequence::Prepend(const std::shared_ptr<Tween>& tween) {
  if (!CanAdd(tween, "Prepend")) return *this;
  const float shift = SpanOf(*tween);
  // What is already there moves later by the new tween's length, delay included: an item at 0 goes
  // to 1 when a 1-second tween is prepended, and a length of 2 becomes 3.
  for (auto& item : items_) item.start += shift;
  duration_ += shift;
  Add(0, tween);
  return *this;
}

// Starts together with whatever was placed last. After an interval that is the interval's
// beginning, not its end.
Sequence& Sequence::Join(const std::shared_ptr<Tween>& tween) {
  if (CanAdd(tween, "Join")) Add(lastStart_, tween);
  return *this;
}

Sequence& Sequence::Insert(float atPosition, const std::shared_ptr<Tween>& tween) {
  if (CanAdd(tween, "Insert")) Add(std::max(atPosition, 0.f), tween);
  return *this;
}

// A gap needs no item, just a longer duration_; the next Append starts after it. Negative lengths
// count as 0.
Sequence& Sequence::AppendInterval(float seconds) {
  if (started()) {
    Debug::LogError("Sequence.AppendInterval: the sequence has started; nothing can be added to it any more.");
    return *this;
  }
  lastStart_ = duration_;
  duration_ += std::max(seconds, 0.f);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (started()) {
    Debug::LogError("Sequence.PrependInterval: the sequence has started; nothing can be added to it any more.");
    return *this;
  }
  const float shift = std::max(seconds, 0.f);
  for (auto& item : items_) item.start += shift;
  duration_ += shift;
  lastStart_ = 0;
  return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
  if (started()) {
    Debug::LogError("Sequence.AppendCallback: the sequence has started; nothing can be added to it any more.");
    return *this;
  }
  // An item with no tween is a callback. nextOrder_ settles ties, so going forward it runs before
  // a tween appended next at the same time.
  items_.push_back(Item{duration_, nullptr, std::move(callback), nextOrder_++, -1});
  lastStart_ = duration_;
  return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, Callback callback) {
  if (started()) {
    Debug::LogError("Sequence.InsertCallback: the sequence has started; nothing can be added to it any more.");
    return *this;
  }
  const float at = std::max(atPosition, 0.f);
  items_.push_back(Item{at, nullptr, std::move(callback), nextOrder_++, -1});
  // A callback placed past the end lengthens the sequence, or the playhead would not get to it.
  duration_ = std::max(duration_, at);
  lastStart_ = at;
  return *this;
}

// The ease, linear unless one is set, bends the time of the sequence as a whole, on top of each
// child's own ease. Odd yoyo loops run backwards: with length 4, time 1 of loop 1 puts the
// playhead at 3. An empty length gives 0 and avoids dividing by zero.
void Sequence::Render(int loop, float t) {
  float time = t;
  if (EffectiveLoopType() == LoopType::Yoyo && loop % 2 == 1) time = duration_ - t;
  const float eased = duration_ > 0 ? Eased(time / duration_, Ease::Linear) * duration_ : 0.f;
  MoveTo(eased, true);
}

// Moves the playhead and brings each item up to date in the order it is met: by start and then by
// adding order, both reversed when going back. Where items overlap on one property, the last one
// met has the final say. The pointers into items_ stay valid because nothing can be added once the
// sequence has started.
void Sequence::MoveTo(float time, bool fireCallbacks) {
  const bool forward = time >= last_;
  std::vector<Item*> order;
  order.reserve(items_.size());
  for (auto& item : items_) order.push_back(&item);
  std::stable_sort(order.begin(), order.end(), [forward](const Item* a, const Item* b) {
    if (a->start != b->start) return forward ? a->start < b->start : a->start > b->start;
    return forward ? a->order < b->order : a->order > b->order;
  });
  const float from = last_;
  const bool closed = closedStart_;
  // Updated before any item runs: a callback may restart the sequence, and writing last_
  // afterwards would undo that rewind.
  last_ = time;
  closedStart_ = false;
  for (Item* item : order) {
    if (!active_) return;
    if (item->tween) {
      // Clamping puts a child the playhead has jumped past exactly at its end, or at its beginning
      // when going back.
      const float local = std::clamp(time - item->start, 0.f, SpanOf(*item->tween));
      // A child is not touched before its time, so it can take its start value from what earlier
      // items have left.
      if (item->lastLocal < 0 && time < item->start) continue;  // not reached yet
      // A child resting at its end is not rendered again, so it does not overwrite a later one on
      // the same property.
      if (local == item->lastLocal) continue;
      item->lastLocal = local;
      item->tween->PlaceInSequence(local, true);
    } else if (fireCallbacks && item->callback) {
      const float c = item->start;
      // The point just left is excluded and the one arrived at included, so a callback does not
      // fire twice: one at 1 runs in the step from 0.8 to 1 and not in the step from 1 to 1.3.
      // After a rewind the starting point counts too, which lets a callback at 0 run.
      const bool hit = forward ? ((c > from || (closed && c >= from)) && c <= time) : (c >= time && c < from);
      if (hit) item->callback();
    }
  }
}

void Sequence::BeginLoop(int loop) {
  if (EffectiveLoopType() == LoopType::Restart) {
    Rewound();
  } else {
    (void)loop;  // a yoyo turns round where it is
  }
}

// Puts the children already reached back at their beginning, with their events off. lastLocal
// becomes 0, not -1, so they count as reached and are left alone until the playhead moves into
// them.
void Sequence::Rewound() {
  // Later tweens first, so that the earliest start values are the ones left showing.
  std::vector<Item*> order;
  for (auto& item : items_) {
    if (item.tween && item.lastLocal >= 0) order.push_back(&item);
  }
  std::stable_sort(order.begin(), order.end(), [](const Item* a, const Item* b) {
    if (a->start != b->start) return a->start > b->start;
    return a->order > b->order;
  });
  for (Item* item : order) {
    item->tween->PlaceInSequence(0, false);
    item->lastLocal = 0;
  }
  last_ = 0;
  closedStart_ = true;
}

// Uses KillNow because Kill refuses a tween that has a parent.
void Sequence::KillChildren() {
  for (auto& item : items_) {
    if (item.tween) item.tween->KillNow(true);
  }
}

// ---------------------------------------------------------------------------------------------
// Tweens

Ease Tweens::DefaultEase() { return detail::TweenRunner::Instance().defaultEase; }

// Unset is turned into a real ease, since Eased has nothing further to fall back on.
void Tweens::SetDefaultEase(Ease ease) {
  detail::TweenRunner::Instance().defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease;
}

void Tweens::Register(const std::shared_ptr<Tween>& tween) { detail::TweenRunner::Instance().Add(tween); }

Tweens::Ptr<float> Tweens::Value(float from, float to, float duration, std::function<void(float)> onUpdate) {
  // Getter and setter share this one number, which stands in for a property: the getter supplies
  // the starting value and the setter keeps it current.
  auto value = std::make_shared<float>(from);
  return To<float>([value] { return *value; },
                   [value, cb = std::move(onUpdate)](float v) {
                     *value = v;
                     if (cb) cb(v);
                   },
                   to, duration);
}

// The action is the tween's OnComplete: setting another OnComplete on the result replaces it, a
// plain kill drops it, and killing with complete runs it early.
std::shared_ptr<Tween> Tweens::DelayedCall(float delay, Tween::Callback action, bool ignoreTimeScale) {
  auto t = std::make_shared<DelayedCallTween>(delay);
  t->SetUpdate(ignoreTimeScale).OnComplete(std::move(action));
  Register(t);
  return t;
}

// Registered while still empty, so fill it before the loop next advances it: with a length of 0 it
// would complete at its first step.
std::shared_ptr<Sequence> Tweens::CreateSequence() {
  auto s = std::make_shared<Sequence>();
  Register(s);
  return s;
}

namespace {

template <class T>
Tweens::Ptr<T> Targeted(Tweens::Ptr<T> t, const Object* target) {
  // The accessors hold a bare pointer to the target; giving the tween the object's life token is
  // what lets the runner end it when the object goes.
  t->SetTarget(target);
  return t;
}

// A tween of a property, read and written through the owner's getter and setter.
template <class Owner, class V>
Tweens::Ptr<V> PropertyTween(Owner* target, V (Owner::*get)() const, void (Owner::*set)(V), V endValue,
                             float duration) {
  return Targeted(Tweens::To<V>([target, get] { return (target->*get)(); },
                                [target, set](V v) { (target->*set)(v); }, endValue, duration),
                  target);
}

// A tween of one axis of a vector property, read and written through the owner's getter and setter.
template <class Owner, class V>
Tweens::Ptr<float> AxisTween(Owner* target, V (Owner::*get)() const, void (Owner::*set)(V), int axis, float endValue,
                             float duration) {
  return Targeted(Tweens::To<float>([target, get, axis] { return (target->*get)()[axis]; },
                                    [target, get, set, axis](float v) {
                                      // The whole vector is read afresh at each step and one axis
                                      // replaced, so tweens of different axes can run together and
                                      // changes made elsewhere to the other axes survive.
                                      V value = (target->*get)();
                                      value[axis] = v;
                                      (target->*set)(value);
                                    },
                                    endValue, duration),
                  target);
}

// The end angles moved by whole turns so that each axis turns at most 180 degrees.
void ShortestTurn(Vector3& start, Vector3& end) {
  for (int i = 0; i < 3; ++i) {
    // fmod drops whole turns and keeps the sign. From 350 to 10 the difference is -340, which
    // becomes 20, so the end is 370 and the turn goes forward by 20 degrees.
    float diff = std::fmod(end[i] - start[i], 360.f);
    if (diff > 180.f) diff -= 360.f;
    if (diff < -180.f) diff += 360.f;
    end[i] = start[i] + diff;
  }
}

}  // namespace

// Works on the world position, so the goal stays put if a parent moves; LocalMove follows the
// parent instead.
Tweens::Ptr<Vector3> Tweens::Move(Transform* target, Vector3 endValue, float duration) {
  return PropertyTween(target, &Transform::position, &Transform::SetPosition, endValue, duration);
}

Tweens::Ptr<float> Tweens::MoveX(Transform* target, float endValue, float duration) {
  return AxisTween(target, &Transform::position, &Transform::SetPosition, 0, endValue, duration);
}

Tweens::Ptr<float> Tweens::MoveY(Transform* target, float endValue, float duration) {
  return AxisTween(target, &Transform::position, &Transform::SetPosition, 1, endValue, duration);
}

Tweens::Ptr<float> Tweens::MoveZ(Transform* target, float endValue, float duration) {
  return AxisTween(target, &Transform::position, &Transform::SetPosition, 2, endValue, duration);
}

Tweens::Ptr<Vector3> Tweens::LocalMove(Transform* target, Vector3 endValue, float duration) {
  return PropertyTween(target, &Transform::localPosition, &Transform::SetLocalPosition, endValue, duration);
}

Tweens::Ptr<float> Tweens::LocalMoveX(Transform* target, float endValue, float duration) {
  return AxisTween(target, &Transform::localPosition, &Transform::SetLocalPosition, 0, endValue, duration);
}

Tweens::Ptr<float> Tweens::LocalMoveY(Transform* target, float endValue, float duration) {
  return AxisTween(target, &Transform::localPosition, &Transform::SetLocalPosition, 1, endValue, duration);
}

Tweens::Ptr<float> Tweens::LocalMoveZ(Transform* target, float endValue, float duration) {
  return AxisTween(target, &Transform::localPosition, &Transform::SetLocalPosition, 2, endValue, duration);
}

Tweens::Ptr<Vector3> Tweens::Scale(Transform* target, Vector3 endValue, float duration) {
  return PropertyTween(target, &Transform::localScale, &Transform::SetLocalScale, endValue, duration);
}

Tweens::Ptr<Vector3> Tweens::Scale(Transform* target, float endValue, float duration) {
  return Scale(target, Vector3{endValue, endValue, endValue}, duration);
}

Tweens::Ptr<float> Tweens::ScaleX(Transform* target, float endValue, float duration) {
  return AxisTween(target, &Transform::localScale, &Transform::SetLocalScale, 0, endValue, duration);
}

Tweens::Ptr<float> Tweens::ScaleY(Transform* target, float endValue, float duration) {
  return AxisTween(target, &Transform::localScale, &Transform::SetLocalScale, 1, endValue, duration);
}

Tweens::Ptr<float> Tweens::ScaleZ(Transform* target, float endValue, float duration) {
  return AxisTween(target, &Transform::localScale, &Transform::SetLocalScale, 2, endValue, duration);
}

Tweens::Ptr<Vector3> Tweens::Rotate(Transform* target, Vector3 endValue, float duration, RotateMode mode) {
  // Built directly so that the turn adjustment can be passed in, which is why Register is called
  // here by hand. Euler angles are tweened axis by axis. From 0 to 720, Fast finds no difference
  // and does not turn, while without it the object makes two full turns.
  auto t = std::make_shared<Tweener<Vector3>>([target] { return target->eulerAngles(); },
                                              [target](Vector3 v) { target->SetEulerAngles(v); }, endValue,
                                              duration, mode == RotateMode::Fast ? ShortestTurn : nullptr);
  Register(t);
  return Targeted(t, target);
}

Tweens::Ptr<Vector3> Tweens::LocalRotate(Transform* target, Vector3 endValue, float duration, RotateMode mode) {
  auto t = std::make_shared<Tweener<Vector3>>([target] { return target->localEulerAngles(); },
                                              [target](Vector3 v) { target->SetLocalEulerAngles(v); },
                                              endValue, duration, mode == RotateMode::Fast ? ShortestTurn : nullptr);
  Register(t);
  return Targeted(t, target);
}

Tweens::Ptr<Vector2> Tweens::AnchorPos(RectTransform* target, Vector2 endValue, float duration) {
  return PropertyTween(target, &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition, endValue, duration);
}

Tweens::Ptr<float> Tweens::AnchorPosX(RectTransform* target, float endValue, float duration) {
  return AxisTween(target, &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition, 0, endValue, duration);
}

Tweens::Ptr<float> Tweens::AnchorPosY(RectTransform* target, float endValue, float duration) {
  return AxisTween(target, &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition, 1, endValue, duration);
}

Tweens::Ptr<Vector2> Tweens::SizeDelta(RectTransform* target, Vector2 endValue, float duration) {
  return PropertyTween(target, &RectTransform::sizeDelta, &RectTransform::SetSizeDelta, endValue, duration);
}

Tweens::Ptr<float> Tweens::Path(Transform* target, std::vector<Vector3> points, float duration) {
  // The curve starts where the target is when the tween starts.
  auto path = std::make_shared<std::vector<Vector3>>();
  // Held through shared pointers so that getter and setter work on the same lists, even if the
  // function objects are copied.
  auto via = std::make_shared<std::vector<Vector3>>(std::move(points));
  return Targeted(Tweens::To<float>(
                      [target, path, via] {
                        // The getter doubles as the start hook: it builds the curve from the
                        // target's position at that moment and reports progress 0. Clearing first
                        // keeps a second call from appending to the old curve. With no points the
                        // path stays empty and the target is not moved.
                        path->clear();
                        if (!via->empty()) {
                          path->push_back(target->position());
                          path->insert(path->end(), via->begin(), via->end());
                        }
                        return 0.f;
                      },
                      [target, path](float progress) {
                        if (!path->empty()) target->SetPosition(PointOnPath(*path, progress));
                      },
                      1.f, duration),
                  target);
}

// Converts from the Object address, the same one SetTarget stored, so that the comparison matches.
int Tweens::Kill(const Object* target, bool complete) { return Kill(static_cast<const void*>(target), complete); }

int Tweens::Kill(const void* target, bool complete) {
  if (!target) return 0;
  int n = 0;
  for (auto& t : detail::TweenRunner::Instance().Live()) {
    // Activity is tested again because an earlier tween's callback may have killed this one after
    // the list was copied.
    if (t->target() != target || !t->IsActive()) continue;
    t->Kill(complete);
    ++n;
  }
  return n;
}

int Tweens::KillAll(bool complete) {
  int n = 0;
  for (auto& t : detail::TweenRunner::Instance().Live()) {
    if (!t->IsActive()) continue;
    t->Kill(complete);
    ++n;
  }
  return n;
}

// Counts the tweens it was applied to, passing over those already complete. Null gives 0.
int Tweens::Complete(const Object* target) {
  if (!target) return 0;
  int n = 0;
  for (auto& t : detail::TweenRunner::Instance().Live()) {
    if (t->target() != static_cast<const void*>(target) || !t->IsActive() || t->IsComplete()) continue;
    t->Complete();
    ++n;
  }
  return n;
}

int Tweens::Pause(const Object* target) {
  int n = 0;
  for (auto& t : TweensOf(target)) {
    if (t->IsPlaying()) {
      t->Pause();
      ++n;
    }
  }
  return n;
}

int Tweens::Play(const Object* target) {
  int n = 0;
  for (auto& t : TweensOf(target)) {
    // Completed tweens are left out, since the runner would not advance them.
    if (!t->IsPlaying() && !t->IsComplete()) {
      t->Play();
      ++n;
    }
  }
  return n;
}

// A paused tween still counts; one that is complete but kept alive does not.
bool Tweens::IsTweening(const Object* target) {
  for (auto& t : TweensOf(target)) {
    if (!t->IsComplete()) return true;
  }
  return false;
}

// Finds top-level tweens alone. A tween inside a sequence is not found by its own target, so give
// the sequence a target if it is to be paused or killed this way.
std::vector<std::shared_ptr<Tween>> Tweens::TweensOf(const Object* target) {
  std::vector<std::shared_ptr<Tween>> out;
  if (!target) return out;
  for (auto& t : detail::TweenRunner::Instance().Live()) {
    if (t->target() == static_cast<const void*>(target)) out.push_back(t);
  }
  return out;
}

// A sequence counts as one whatever it holds. Paused tweens, and completed ones that are kept, are
// included.
int Tweens::TotalActiveTweens() { return static_cast<int>(detail::TweenRunner::Instance().Live().size()); }

}  // namespace lv::engine
