#pragma once
// ParallelTasksScheduler: runs a batch of queued tasks with bounded concurrency, keeping heavy work
// off the main thread. RunAll starts the tasks one by one in queue order, never more than
// concurrencyLevel at once, paced by frames, and completes when every started task has ended. The
// game database runs its JSON conversion and container initialisation through two of them.
#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

#include "engine/tasks.hpp"

namespace Lumaville {

class ParallelTasksScheduler {
 public:
  // A task factory: called on the main thread when the task's turn comes (tasks are made on the main
  // thread); its task moves its heavy part to a worker itself (SwitchToThreadPool) and ends back on
  // the main thread.
  using TaskFactory = std::function<lv::engine::Task<void>()>;
  // A plain action: runs on a worker thread of the pool; its task fails with the action's exception.
  using Action = std::function<void()>;

  static constexpr int MaxConcurrentLevel = 6;

  // A level above MaxConcurrentLevel is lowered to it, and a level below 1 raised to 1, each with an
  // error log line.
  explicit ParallelTasksScheduler(int concurrencyLevel);
  ParallelTasksScheduler(const ParallelTasksScheduler&) = delete;
  ParallelTasksScheduler& operator=(const ParallelTasksScheduler&) = delete;
  // Queue, tasks in flight and a running RunAll keep going without the scheduler object; the owner
  // calls Dispose when its step is over.
  ~ParallelTasksScheduler();

  // Queues a task factory (a callable returning Task<void>) or a plain action (a callable returning
  // nothing). Any thread. Throws lv::ArgumentError for an empty function.
  template <class F>
    requires std::is_invocable_v<F&>
  void Add(F task) {
    using R = std::invoke_result_t<F&>;
    static_assert(std::is_same_v<R, lv::engine::Task<void>> || std::is_void_v<R>,
                  "Add takes a task factory returning Task<void> or an action returning nothing");
    if constexpr (std::is_same_v<R, lv::engine::Task<void>>) {
      AddFactory(TaskFactory(std::move(task)));
    } else {
      AddAction(Action(std::move(task)));
    }
  }
  // Add, then RunAll without awaiting it (its failure goes to the unobserved-failure handler).
  template <class F>
    requires std::is_invocable_v<F&>
  void AddThenRun(F task) {
    Add(std::move(task));
    RunAll().Forget();
  }

  // Runs the queue. With tasks in flight it logs "Already running... please wait for the queue" and
  // completes at once. Otherwise, while the queue holds tasks and no CancelAll came: waits for a free
  // slot (checked from the next frame on, once per frame; a CancelAll during the wait ends RunAll with
  // the cancellation), waits one more frame, and starts the next task without awaiting it. A task
  // whose token is already cancelled at its start is not called and counts as finished. Then waits
  // for every started task (WaitAll) and completes. A task's failure never fails RunAll; it goes to
  // the unobserved-failure handler (a cancellation is not reported). Main thread.
  lv::engine::Task<void> RunAll();
  // RunAll without awaiting it; calls the callback on the main thread when it has completed without
  // failure. Its failure goes to the unobserved-failure handler (a cancellation is not logged).
  void RunAll(std::function<void()> callbackOnCompleteAll);
  // Completes when no started task is running, checked from the next frame on, once per frame. It
  // cannot be cancelled. Main thread.
  lv::engine::Task<void> WaitAll();

  // Cancels the scheduler's token and stops RunAll from starting further tasks; queued tasks stay
  // queued and running ones end in their own time. Logs "Canceled {0} running task(s) and all in queue
  // until calling RunAll() again.". Nothing before the first RunAll. The cancelled token stays the
  // scheduler's until Dispose, so a later RunAll starts nothing. Any thread (a failing task calls it).
  void CancelAll();
  // With tasks running: logs "There are tasks running. Please consider cancel before calling
  // Dispose()" and changes nothing. Otherwise drops the token source (a later RunAll makes a new one)
  // and discards the queued tasks. Main thread.
  void Dispose();

  // runningTask < concurrencyLevel. Any thread.
  bool HasAvailableConcurrency() const;
  // The end step of one started task: runningTask minus 1 (never below 0). Main thread; the scheduler
  // calls it itself when a task it started ends.
  void FinishOneTask();

  int concurrencyLevel() const { return state_->concurrencyLevel; }
  int runningTask() const { return state_->runningTask.load(std::memory_order_acquire); }
  bool isCanceled() const { return state_->isCanceled.load(std::memory_order_acquire); }
  // Tasks queued and not started. Any thread.
  std::size_t QueuedCount() const;

 private:
  struct Entry {
    TaskFactory factory;  // one of the two is set
    Action action;
  };
  struct State {
    explicit State(int level) : concurrencyLevel(level) {}
    const int concurrencyLevel;
    std::atomic<int> runningTask{0};
    std::atomic<bool> isCanceled{false};
    mutable std::mutex mutex;  // guards source and tasks
    std::shared_ptr<lv::engine::CancellationTokenSource> source;
    std::deque<Entry> tasks;

    bool HasAvailableConcurrency() const {
      return runningTask.load(std::memory_order_acquire) < concurrencyLevel;
    }
    bool HasQueued() const;
    bool TryDequeue(Entry& entry);
    lv::engine::CancellationToken EnsureSource();
    void CancelAll();
    void FinishOneTask();
  };

  void AddFactory(TaskFactory task);
  void AddAction(Action action);
  void AddEntry(Entry entry);
  static lv::engine::Task<void> RunAllLoop(std::shared_ptr<State> state);
  static lv::engine::Task<void> RunAllThen(std::shared_ptr<State> state, std::function<void()> callback);
  static lv::engine::Task<void> WaitAllOf(std::shared_ptr<State> state);
  static lv::engine::Task<void> RunOne(std::shared_ptr<State> state, Entry entry, lv::engine::CancellationToken token);
  static lv::engine::Task<void> StartEntry(Entry entry, lv::engine::CancellationToken token);

  std::shared_ptr<State> state_;
};

}  // namespace Lumaville
