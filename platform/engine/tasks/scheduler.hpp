#pragma once
// The task scheduler: the main thread's queue of posted work, the waits of the awaiters (frames,
// timers, predicates, end of frame, cancelled waits), the worker pool and the frames of detached tasks.
// One per process or test fixture: created with the PlayerLoop right after it, destroyed last. It plugs
// into the loop's phases:
//   EarlyUpdate  posted work, cancelled waits, due timers (scaled, then unscaled), frame waiters
//   PostUpdate   WaitUntil predicates
//   EndOfFrame   end-of-frame waiters
// On destruction it joins the pool, destroys every detached frame and drops queued work unrun.
#include <atomic>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

#include "base/event.hpp"
#include "engine/player_loop.hpp"
#include "engine/tasks/intrusive_list.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tasks/thread_pool.hpp"
#include "engine/tasks/wait_nodes.hpp"

namespace lv::engine {

namespace detail {
enum class PostResult { Posted, NoScheduler, ShuttingDown };
// Queues work for the current scheduler's main thread, from any thread.
PostResult PostToMain(std::function<void()> action);
PostResult PostResumeToMain(std::coroutine_handle<> handle) noexcept;
}  // namespace detail

class Scheduler {
 public:
  // workerThreads <= 0: ThreadPool::DefaultThreadCount().
  explicit Scheduler(PlayerLoop& loop, int workerThreads = 0);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // The scheduler created most recently and still alive, or null. Any thread.
  static Scheduler* Current() noexcept { return detail::g_currentScheduler.load(std::memory_order_acquire); }
  // Current(), or throws std::logic_error when none is alive.
  static Scheduler& Get();
  // True on the thread that created the current scheduler (every thread when there is none).
  static bool IsMainThread() noexcept { return detail::OnMainThread(); }

  PlayerLoop& Loop() const noexcept { return *loop_; }
  ThreadPool& Pool() noexcept { return pool_; }

  // Queues an action for the main thread: it runs in the next tick's EarlyUpdate, after the work
  // queued before it. Any thread. False (the action is dropped) once shutdown began.
  bool Post(std::function<void()> action);
  // Queues the resumption of a coroutine the same way.
  bool PostResume(std::coroutine_handle<> handle) noexcept;

  // Unobserved task errors (Forget, dropped tasks, WhenAny losers, second WhenAll failures) go to
  // one handler; the default logs them through Debug. Cancellation is never reported. Returns the
  // previous handler; an empty handler restores the default.
  using UnobservedErrorHandler = std::function<void(std::exception_ptr)>;
  static UnobservedErrorHandler SetUnobservedErrorHandler(UnobservedErrorHandler handler);
  static void ReportUnobserved(std::exception_ptr error) noexcept;

  // Diagnostics: live task frames in the process (a fixture checks that none is left), detached frames
  // owned here, work queued for the next tick, waits registered.
  static std::int64_t LiveFrameCount() noexcept {
    return detail::g_liveFrames.load(std::memory_order_relaxed) +
           detail::g_liveFramesElsewhere.load(std::memory_order_relaxed);
  }
  std::size_t DetachedCount() const noexcept { return detached_.Size(); }
  std::size_t PendingPostCount() const;
  std::size_t PendingWaitCount() const noexcept;

  // The phase steps, run by the loop (public for hosts and benchmarks that drive them directly).
  void RunEarlyUpdate();
  void RunPostUpdate();
  void RunEndOfFrame();

  // Used by the awaiters (main thread).
  [[gnu::always_inline]] void AddFrameWait(detail::FrameWait& wait, std::int64_t frames) {
    wait.sched = this;
    const std::uint64_t seq = ++seq_;
    const std::int64_t target = loop_->FrameCount() + frames;
    if (frames == 1) [[likely]] {
      wait.slot = nextFrame_.size();
      nextFrame_.push_back(NextEntry{&wait, wait.handle, target, seq});
    } else {
      frameHeap_.Push(&wait, target, seq);
    }
  }
  void WithdrawFrameWait(detail::FrameWait& wait) noexcept;
  void AddTimer(detail::TimedWait& wait, double seconds);
  void AddPoll(detail::PollWait& wait);
  void Withdraw(detail::CancellableWait& wait) noexcept;
  void AddEndOfFrame(detail::EndOfFrameWait& wait) noexcept { endOfFrame_.PushBack(&wait); }
  void AdoptDetached(detail::PromiseBase& promise) noexcept { detached_.PushBack(&promise); }
  bool ShuttingDown() const noexcept { return shuttingDown_.load(std::memory_order_relaxed); }

 private:
  struct NextEntry {
    detail::FrameWait* wait;  // null once withdrawn
    std::coroutine_handle<> handle;
    std::int64_t target;
    std::uint64_t seq;
  };
  struct Posted {
    void (*run)(void*) = nullptr;
    void* arg = nullptr;
    std::function<void()> action;
  };
  friend void detail::PostCompletion(detail::PromiseBase&) noexcept;
  friend void detail::PostDrop(detail::PromiseBase&) noexcept;
  friend detail::PostResult detail::PostToMain(std::function<void()>);
  friend detail::PostResult detail::PostResumeToMain(std::coroutine_handle<>) noexcept;
  static detail::PostResult PostToCurrent(Posted& entry);
  bool PostEntry(Posted& entry);
  static void OnCancel(void* wait);
  void CancelWait(detail::CancellableWait& wait) noexcept;
  void RunPosted();
  void ResumeCancelled();
  void FireTimers(detail::WaitHeap<double, detail::TimedWait>& heap, double now);
  void ResumeFrameWaiters();
  void DropPosted();
  std::size_t OrphanWaits() noexcept;

  PlayerLoop* loop_;
  Scheduler* previous_;
  bool previousMainThread_;
  std::atomic<bool> shuttingDown_{false};
  std::uint64_t seq_ = 0;

  std::atomic<bool> hasPosted_{false};
  std::vector<Posted> posted_;   // guarded by the global post mutex
  std::vector<Posted> running_;  // main thread

  // NextFrame waits in registration order (so their targets never decrease); kept contiguous so a frame
  // resumes thousands of them without chasing pointers.
  std::vector<NextEntry> nextFrame_;
  std::vector<NextEntry> nextRunning_;
  detail::WaitHeap<std::int64_t, detail::FrameWait> frameHeap_;
  detail::WaitHeap<double, detail::TimedWait> scaledTimers_;
  detail::WaitHeap<double, detail::TimedWait> unscaledTimers_;
  detail::IntrusiveList polls_;
  detail::IntrusiveList cancelled_;
  detail::IntrusiveList endOfFrame_;
  detail::IntrusiveList detached_;
  detail::IntrusiveList batch_;  // the waits one step resumes
  detail::ListHook pollEnd_;     // markers of the PostUpdate pass
  detail::ListHook pollCursor_;

  ThreadPool pool_;
  ScopedConnection early_;
  ScopedConnection post_;
  ScopedConnection end_;
};

}  // namespace lv::engine
