#pragma once
// Task<T>: the awaitable result of a coroutine. A task starts eagerly (runs until its first real
// suspension), is awaited once by value (`co_await F()` or `co_await std::move(t)`), stores its
// exception for the await, and continues its awaiting parent directly (symmetric transfer). Dropping a
// pending task detaches it: it keeps running and the scheduler owns its frame. See docs/tasks.md.
#include <atomic>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/tasks/frame_allocator.hpp"
#include "engine/tasks/intrusive_list.hpp"

namespace lv::engine {

class Scheduler;
template <class T = void>
class Task;

// True when error holds an OperationCanceled (see cancellation.hpp).
bool IsCancellation(const std::exception_ptr& error) noexcept;

namespace detail {

// The scheduler created most recently and still alive (written under the scheduler's post mutex).
inline std::atomic<Scheduler*> g_currentScheduler{nullptr};
// True on the thread that created the current scheduler.
inline constinit thread_local bool t_mainThread = false;
// True when no scheduler is alive: then every thread counts as the main thread.
inline bool NoSchedulerAlive() noexcept { return g_currentScheduler.load(std::memory_order_acquire) == nullptr; }
inline bool OnMainThread() noexcept { return t_mainThread || NoSchedulerAlive(); }

// Live coroutine frames of tasks. Frames are made and destroyed on the main thread, which counts them
// without a locked instruction; the few made or destroyed elsewhere are counted apart.
inline std::atomic<std::int64_t> g_liveFrames{0};
inline std::atomic<std::int64_t> g_liveFramesElsewhere{0};
inline void CountFrame(std::int64_t delta) noexcept {
  if (t_mainThread) [[likely]] {
    g_liveFrames.store(g_liveFrames.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
  } else {
    g_liveFramesElsewhere.fetch_add(delta, std::memory_order_relaxed);
  }
}

class PromiseBase;
// Implemented by the scheduler.
void PostCompletion(PromiseBase& promise) noexcept;  // a frame finished off the main thread
void DetachFrame(PromiseBase& promise) noexcept;     // a pending task was dropped
void FinishDetached(PromiseBase& promise) noexcept;  // a detached frame finished
void PostDrop(PromiseBase& promise) noexcept;        // a task was dropped off the main thread
void ReportUnobserved(std::exception_ptr error) noexcept;
[[noreturn]] void ThrowOffMainThread(const char* what);

// The part of a task's promise that does not depend on T. The ListHook links a detached frame into
// the scheduler's list of frames it owns.
class PromiseBase : public ListHook {
 public:
  PromiseBase() noexcept { CountFrame(1); }
  ~PromiseBase() { CountFrame(-1); }
  PromiseBase(const PromiseBase&) = delete;
  PromiseBase& operator=(const PromiseBase&) = delete;

  struct InitialAwaiter {
    bool await_ready() const noexcept { return true; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const {
      if (!t_mainThread && !NoSchedulerAlive()) ThrowOffMainThread("A task was started off the main thread");
    }
  };
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) const noexcept {
      PromiseBase& p = h.promise();
      if (!OnMainThread()) [[unlikely]] {
        PostCompletion(p);
        return std::noop_coroutine();
      }
      return p.CompleteOnMain();
    }
    void await_resume() const noexcept {}
  };

  static void* operator new(std::size_t size) { return AllocateFrame(size); }
  static void operator delete(void* frame, std::size_t size) noexcept { DeallocateFrame(frame, size); }

  InitialAwaiter initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }

  // Marks the frame complete on the main thread and returns what runs next: the awaiting parent, or
  // nothing (a detached frame is reported and destroyed here).
  std::coroutine_handle<> CompleteOnMain() noexcept {
    completed = true;
    if (continuation) return continuation;
    if (detached) FinishDetached(*this);
    return std::noop_coroutine();
  }

  std::coroutine_handle<> self;
  std::coroutine_handle<> continuation;
  std::exception_ptr error;
  bool completed = false;  // main-thread state
  bool detached = false;
  bool observed = false;
};

template <class T>
class Promise final : public PromiseBase {
 public:
  Task<T> get_return_object() noexcept;
  template <class U>
  requires std::is_convertible_v<U&&, T>
  void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
  std::optional<T> value;
};

template <>
class Promise<void> final : public PromiseBase {
 public:
  Task<void> get_return_object() noexcept;
  void return_void() const noexcept {}
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
  static_assert(!std::is_reference_v<T>, "Task<T&> is not supported; return a pointer or a value");

 public:
  using promise_type = detail::Promise<T>;
  using value_type = T;

  // An empty task (no coroutine).
  Task() noexcept = default;
  Task(Task&& other) noexcept : h_(std::exchange(other.h_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Release();
      h_ = std::exchange(other.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  // A pending task is detached (keeps running); a finished one is destroyed, its error reported if
  // nobody looked at it.
  ~Task() { Release(); }

  bool IsValid() const noexcept { return static_cast<bool>(h_); }
  bool IsCompleted() const noexcept { return h_ && h_.promise().completed; }
  bool IsFaulted() const noexcept { return IsCompleted() && h_.promise().error && !IsCanceled(); }
  bool IsCanceled() const noexcept;

  // The result of a completed task, moved out (once); rethrows its exception. Throws
  // std::logic_error when the task has not completed.
  T GetResult() {
    if (!IsCompleted()) throw std::logic_error("GetResult on a task that has not completed");
    auto& p = h_.promise();
    p.observed = true;
    if (p.error) std::rethrow_exception(p.error);
    if constexpr (!std::is_void_v<T>) return std::move(*p.value);
  }

  // Fire and forget: the task keeps running; its exception goes to the unobserved-error handler.
  void Forget() noexcept { Release(); }

  class Awaiter {
   public:
    explicit Awaiter(std::coroutine_handle<promise_type> h) noexcept : h_(h) {}
    Awaiter(Awaiter&& other) noexcept : h_(std::exchange(other.h_, {})) {}
    Awaiter(const Awaiter&) = delete;
    Awaiter& operator=(const Awaiter&) = delete;
    Awaiter& operator=(Awaiter&&) = delete;
    // Normally the child has finished and is destroyed here. An awaiter that goes before its child
    // finished (the parent's frame destroyed at shutdown, an await refused) drops the child like a
    // task: it is detached, and the scheduler destroys it at shutdown.
    ~Awaiter() { Task::ReleaseFrame(h_); }
    bool await_ready() const {
      if (!h_) throw std::logic_error("Awaiting an empty task (a task is awaited once)");
      if (!detail::t_mainThread && !detail::NoSchedulerAlive()) {
        detail::ThrowOffMainThread("A task was awaited off the main thread");
      }
      return h_.promise().completed;
    }
    void await_suspend(std::coroutine_handle<> parent) const noexcept { h_.promise().continuation = parent; }
    T await_resume() const {
      auto& p = h_.promise();
      p.observed = true;
      if (p.error) std::rethrow_exception(p.error);
      if constexpr (!std::is_void_v<T>) return std::move(*p.value);
    }

   private:
    std::coroutine_handle<promise_type> h_;
  };

  // Awaited once, by value: `co_await F()` or `co_await std::move(task)`.
  Awaiter operator co_await() && noexcept { return Awaiter(std::exchange(h_, {})); }
  void operator co_await() & = delete;
  void operator co_await() const& = delete;

 private:
  friend class detail::Promise<T>;
  explicit Task(std::coroutine_handle<promise_type> h) noexcept : h_(h) {}

  void Release() noexcept { ReleaseFrame(std::exchange(h_, {})); }

  static void ReleaseFrame(std::coroutine_handle<promise_type> h) noexcept {
    if (!h) return;
    auto& p = h.promise();
    if (!detail::OnMainThread()) [[unlikely]] {
      detail::PostDrop(p);
      return;
    }
    if (!p.completed) {
      detail::DetachFrame(p);
      return;
    }
    if (p.error && !p.observed) detail::ReportUnobserved(p.error);
    h.destroy();
  }

  std::coroutine_handle<promise_type> h_;
};

template <class T>
bool Task<T>::IsCanceled() const noexcept {
  return IsCompleted() && h_.promise().error && IsCancellation(h_.promise().error);
}

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
  auto h = std::coroutine_handle<Promise<T>>::from_promise(*this);
  self = h;
  return Task<T>(h);
}
inline Task<void> Promise<void>::get_return_object() noexcept {
  auto h = std::coroutine_handle<Promise<void>>::from_promise(*this);
  self = h;
  return Task<void>(h);
}
}  // namespace detail

// A task already completed (with a value).
inline Task<void> CompletedTask() { co_return; }
template <class T>
Task<T> FromResult(T value) {
  co_return std::move(value);
}

}  // namespace lv::engine
