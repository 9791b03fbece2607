#pragma once
// The awaiters of the frame loop: NextFrame, DelayFrame, Delay, WaitUntil, WaitForEndOfFrame, Yield,
// SwitchToThreadPool, SwitchToMainThread, and RunOnThreadPool / ToTask built on them. Each is awaited
// directly (`co_await NextFrame();`); its registration lives in the awaiting frame and withdraws itself
// when the frame is destroyed. Waits that need the loop throw std::logic_error when no scheduler is
// alive or when awaited off the main thread.
#include <chrono>
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tasks/wait_nodes.hpp"

namespace lv::engine {

namespace detail {
// The current scheduler, checked to be alive and on the main thread.
[[noreturn]] void ThrowNeedsMainScheduler(const char* what);
inline Scheduler& MainScheduler(const char* what) {
  Scheduler* s = Scheduler::Current();
  if (s == nullptr || !t_mainThread) [[unlikely]]
    ThrowNeedsMainScheduler(what);
  return *s;
}
}  // namespace detail

// NextFrame (frames 1) and DelayFrame(n): a wait registered in frame F resumes in the EarlyUpdate of
// frame F + n; frame waiters due in the same frame resume in registration order. n <= 0 does not
// suspend.
class [[nodiscard]] FrameAwaiter : private detail::FrameWait {
 public:
  explicit FrameAwaiter(std::int64_t frames) noexcept : frames_(frames) {}
  FrameAwaiter(FrameAwaiter&& other) noexcept : FrameWait(), frames_(other.frames_) {}
  FrameAwaiter& operator=(FrameAwaiter&&) = delete;

  bool await_ready() {
    if (frames_ <= 0) return true;
    sched = &detail::MainScheduler("NextFrame");
    return false;
  }
  void await_suspend(std::coroutine_handle<> h) {
    handle = h;
    sched->AddFrameWait(*this, frames_);
  }
  void await_resume() const noexcept {}

 private:
  std::int64_t frames_;
};

inline FrameAwaiter NextFrame() noexcept { return FrameAwaiter(1); }
inline FrameAwaiter DelayFrame(std::int64_t frames) noexcept { return FrameAwaiter(frames); }

// Delay: resumes at the first tick whose clock (scaled, or unscaled with ignoreTimeScale) reaches the
// due time; equal due times resume first in, first out. A zero or negative delay does not suspend. An
// already cancelled token throws OperationCanceled without suspending; a cancel during the wait
// resumes it in the next tick with OperationCanceled; a cancel after it fired does nothing.
class [[nodiscard]] DelayAwaiter : private detail::TimedWait {
 public:
  DelayAwaiter(double seconds, bool ignoreTimeScale, CancellationToken token) noexcept
      : TimedWait(std::move(token), ignoreTimeScale), seconds_(seconds) {}
  DelayAwaiter(DelayAwaiter&& other) noexcept : TimedWait(other.token, other.unscaled), seconds_(other.seconds_) {}
  DelayAwaiter& operator=(DelayAwaiter&&) = delete;

  bool await_ready() {
    if (CancelledAtStart()) return true;
    if (!(seconds_ > 0)) return true;
    (void)detail::MainScheduler("Delay");
    return false;
  }
  void await_suspend(std::coroutine_handle<> h) {
    handle = h;
    Scheduler::Current()->AddTimer(*this, seconds_);
  }
  void await_resume() { Finish(); }

 private:
  double seconds_;
};

inline DelayAwaiter Delay(std::int64_t milliseconds, bool ignoreTimeScale = false,
                          CancellationToken token = CancellationToken()) noexcept {
  return DelayAwaiter(static_cast<double>(milliseconds) / 1000.0, ignoreTimeScale, std::move(token));
}
template <class Rep, class Period>
DelayAwaiter Delay(std::chrono::duration<Rep, Period> delay, bool ignoreTimeScale = false,
                   CancellationToken token = CancellationToken()) noexcept {
  return DelayAwaiter(std::chrono::duration<double>(delay).count(), ignoreTimeScale, std::move(token));
}
// Milliseconds are integers: Delay(0.5) would silently mean no delay. Use a std::chrono duration.
template <class F>
requires std::floating_point<F> DelayAwaiter Delay(F, bool = false, CancellationToken = CancellationToken())
= delete;

// WaitUntil: true at the await does not suspend; otherwise polled once per tick in PostUpdate and
// resumed there when it holds. A predicate that throws rethrows at the await. The predicate is stored
// in the awaiting frame: it captures only references, pointers or trivial values.
template <class Pred>
class [[nodiscard]] WaitUntilAwaiter : private detail::PollWait {
  static_assert(std::is_trivially_copyable_v<Pred>,
                "WaitUntil predicates capture only references, pointers or trivially copyable values");
  static_assert(std::is_invocable_v<Pred&>, "WaitUntil needs a predicate callable without arguments");

 public:
  WaitUntilAwaiter(Pred pred, CancellationToken token) noexcept : PollWait(std::move(token), &Poll), pred_(pred) {}
  WaitUntilAwaiter(WaitUntilAwaiter&& other) noexcept : PollWait(other.token, &Poll), pred_(other.pred_) {}
  WaitUntilAwaiter& operator=(WaitUntilAwaiter&&) = delete;

  bool await_ready() {
    if (CancelledAtStart()) return true;
    if (static_cast<bool>(pred_())) return true;
    (void)detail::MainScheduler("WaitUntil");
    return false;
  }
  void await_suspend(std::coroutine_handle<> h) {
    handle = h;
    Scheduler::Current()->AddPoll(*this);
  }
  void await_resume() { Finish(); }

 private:
  static bool Poll(detail::PollWait* wait) { return static_cast<bool>(static_cast<WaitUntilAwaiter*>(wait)->pred_()); }
  Pred pred_;
};

template <class Pred>
WaitUntilAwaiter<Pred> WaitUntil(Pred pred, CancellationToken token = CancellationToken()) noexcept {
  return WaitUntilAwaiter<Pred>(pred, std::move(token));
}

// Resumes in the EndOfFrame phase of the current tick (of the next tick when awaited outside a tick or
// during EndOfFrame itself).
class [[nodiscard]] EndOfFrameAwaiter : private detail::EndOfFrameWait {
 public:
  EndOfFrameAwaiter() noexcept = default;
  EndOfFrameAwaiter(EndOfFrameAwaiter&&) noexcept : EndOfFrameWait() {}
  EndOfFrameAwaiter& operator=(EndOfFrameAwaiter&&) = delete;

  bool await_ready() const {
    (void)detail::MainScheduler("WaitForEndOfFrame");
    return false;
  }
  void await_suspend(std::coroutine_handle<> h) {
    handle = h;
    Scheduler::Current()->AddEndOfFrame(*this);
  }
  void await_resume() const noexcept {}
};

inline EndOfFrameAwaiter WaitForEndOfFrame() noexcept { return EndOfFrameAwaiter(); }

// Yield: always suspends; resumes on the main thread with the posted work of the next tick.
class [[nodiscard]] YieldAwaiter {
 public:
  YieldAwaiter() noexcept = default;
  bool await_ready() const {
    if (Scheduler::Current() == nullptr) detail::ThrowNeedsMainScheduler("Yield");
    return false;
  }
  // Dropped at shutdown: the frame is destroyed without resuming.
  void await_suspend(std::coroutine_handle<> h) const noexcept { (void)detail::PostResumeToMain(h); }
  void await_resume() const noexcept {}
};

inline YieldAwaiter Yield() noexcept { return YieldAwaiter(); }

// SwitchToMainThread: no suspension on the main thread; elsewhere resumes with the posted work of the
// next tick.
class [[nodiscard]] SwitchToMainThreadAwaiter {
 public:
  SwitchToMainThreadAwaiter() noexcept = default;
  bool await_ready() const noexcept { return detail::OnMainThread(); }
  void await_suspend(std::coroutine_handle<> h) const noexcept { (void)detail::PostResumeToMain(h); }
  void await_resume() const noexcept {}
};

inline SwitchToMainThreadAwaiter SwitchToMainThread() noexcept { return SwitchToMainThreadAwaiter(); }

// SwitchToThreadPool: always suspends; resumes on a worker of the scheduler's pool. The code after it
// is plain synchronous code until SwitchToMainThread (or the end of the task, whose awaiting parent
// then continues on the main thread in the next tick).
class [[nodiscard]] SwitchToThreadPoolAwaiter {
 public:
  SwitchToThreadPoolAwaiter() noexcept = default;
  bool await_ready() {
    pool_ = Scheduler::Current() != nullptr ? &Scheduler::Current()->Pool() : nullptr;
    if (pool_ == nullptr) detail::ThrowNeedsMainScheduler("SwitchToThreadPool");
    return false;
  }
  // Dropped when the pool is stopping: the frame is destroyed at shutdown without resuming.
  void await_suspend(std::coroutine_handle<> h) const { (void)pool_->Post(h); }
  void await_resume() const noexcept {}

 private:
  ThreadPool* pool_ = nullptr;
};

inline SwitchToThreadPoolAwaiter SwitchToThreadPool() noexcept { return SwitchToThreadPoolAwaiter(); }

namespace detail {
template <class F, class R>
Task<R> RunOnPoolValue(F fn) {
  co_await SwitchToThreadPool();
  R result = fn();
  co_await SwitchToMainThread();
  co_return std::move(result);
}
template <class F>
Task<void> RunOnPoolVoid(F fn) {
  co_await SwitchToThreadPool();
  fn();
  co_await SwitchToMainThread();
}
template <class A>
using AwaitResult = decltype(std::declval<A&>().await_resume());
template <class A>
Task<AwaitResult<A>> AwaitValue(A awaiter) {
  AwaitResult<A> result = co_await std::move(awaiter);
  co_return std::move(result);
}
template <class A>
Task<void> AwaitVoid(A awaiter) {
  co_await std::move(awaiter);
}
}  // namespace detail

// Runs fn on a worker and continues on the main thread; fn's exception is rethrown at the await.
template <class F>
auto RunOnThreadPool(F fn) {
  using R = std::invoke_result_t<F&>;
  if constexpr (std::is_void_v<R>) {
    return detail::RunOnPoolVoid<F>(std::move(fn));
  } else {
    return detail::RunOnPoolValue<F, R>(std::move(fn));
  }
}

// A task made of one awaiter (to pass a Delay or a WaitUntil to WhenAny or WhenAll).
template <class A>
auto ToTask(A awaiter) {
  if constexpr (std::is_void_v<detail::AwaitResult<A>>) {
    return detail::AwaitVoid<A>(std::move(awaiter));
  } else {
    return detail::AwaitValue<A>(std::move(awaiter));
  }
}

}  // namespace lv::engine
