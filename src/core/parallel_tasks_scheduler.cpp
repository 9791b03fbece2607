/*
 * Runs queued factories and actions in coroutines that share one State object. RunAllLoop takes
 * entries from the queue as slots come free and starts RunOne for each, which runs the entry,
 * gives its slot back and reports a failure. The counter of running tasks ties them together: the
 * loop raises it, FinishOneTask lowers it, and both the slot check and the final wait read it. The
 * mutex covers the queue and the token source, while the counter and the cancel flag are atomics.
 */
#include "core/parallel_tasks_scheduler.hpp"

#include <exception>
#include <vector>

#include "base/errors.hpp"
#include "base/format.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

using lv::engine::CancellationToken;
using lv::engine::CancellationTokenSource;
using lv::engine::Debug;
using lv::engine::Scheduler;
using lv::engine::Task;

namespace {

// Brings the level into 1 to 6: a request of 9 gives 6, 0 gives 1 and 4 stays 4.
int CheckedLevel(int requested) {
  if (requested > ParallelTasksScheduler::MaxConcurrentLevel) {
    Debug::LogError(lv::Format("Specified concurrencyLevel is too high... reduce to {0}",
                               ParallelTasksScheduler::MaxConcurrentLevel));
    return ParallelTasksScheduler::MaxConcurrentLevel;
  }
  if (requested < 1) {
    // A level below 1 would never start a task, and RunAll would never end.
    Debug::LogError(lv::Format("Specified concurrencyLevel is too low... raise to {0}", 1));
    return 1;
  }
  return requested;
}

}  // namespace

ParallelTasksScheduler::ParallelTasksScheduler(int concurrencyLevel)
    : state_(std::make_shared<State>(CheckedLevel(concurrencyLevel))) {}

ParallelTasksScheduler::~ParallelTasksScheduler() = default;

void ParallelTasksScheduler::AddFactory(TaskFactory task) {
  if (!task) throw lv::ArgumentError("ParallelTasksScheduler.Add: the task factory is empty");
  AddEntry(Entry{std::move(task), nullptr});
}

void ParallelTasksScheduler::AddAction(Action action) {
  if (!action) throw lv::ArgumentError("ParallelTasksScheduler.Add: the action is empty");
  AddEntry(Entry{nullptr, std::move(action)});
}

void ParallelTasksScheduler::AddEntry(Entry entry) {
  std::lock_guard lock(state_->mutex);
  state_->tasks.push_back(std::move(entry));
}

std::size_t ParallelTasksScheduler::QueuedCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->tasks.size();
}

bool ParallelTasksScheduler::HasAvailableConcurrency() const { return state_->HasAvailableConcurrency(); }

void ParallelTasksScheduler::FinishOneTask() { state_->FinishOneTask(); }

void ParallelTasksScheduler::CancelAll() { state_->CancelAll(); }

// Passes the shared state rather than this, so the coroutine keeps the queue alive if the
// scheduler object is destroyed midway.
Task<void> ParallelTasksScheduler::RunAll() { return RunAllLoop(state_); }

void ParallelTasksScheduler::RunAll(std::function<void()> callbackOnCompleteAll) {
  RunAllThen(state_, std::move(callbackOnCompleteAll)).Forget();
}

Task<void> ParallelTasksScheduler::WaitAll() { return WaitAllOf(state_); }

void ParallelTasksScheduler::Dispose() {
  if (state_->runningTask.load(std::memory_order_acquire) > 0) {
    Debug::LogError("There are tasks running. Please consider cancel before calling Dispose()");
    return;
  }
  std::shared_ptr<CancellationTokenSource> source;
  // Filled under the lock but destroyed after it is released: destroying an entry runs the
  // destructors of whatever its function captured, and one that used this scheduler would block on
  // the non-recursive mutex.
  std::deque<Entry> discarded;
  {
    std::lock_guard lock(state_->mutex);
    source = std::move(state_->source);
    discarded.swap(state_->tasks);
  }
}

bool ParallelTasksScheduler::State::HasQueued() const {
  std::lock_guard lock(mutex);
  return !tasks.empty();
}

bool ParallelTasksScheduler::State::TryDequeue(Entry& entry) {
  std::lock_guard lock(mutex);
  if (tasks.empty()) return false;
  entry = std::move(tasks.front());
  tasks.pop_front();
  return true;
}

CancellationToken ParallelTasksScheduler::State::EnsureSource() {
  std::lock_guard lock(mutex);
  if (!source) source = std::make_shared<CancellationTokenSource>();
  return source->Token();
}

void ParallelTasksScheduler::State::CancelAll() {
  std::shared_ptr<CancellationTokenSource> current;
  {
    std::lock_guard lock(mutex);
    current = source;
  }
  if (!current) return;
  current->Cancel();
  isCanceled.store(true, std::memory_order_release);
  Debug::Log(lv::Format("Canceled {0} running task(s) and all in queue until calling RunAll() again.",
                        runningTask.load(std::memory_order_acquire)));
}

void ParallelTasksScheduler::State::FinishOneTask() {
  int running = runningTask.load(std::memory_order_acquire);
  // A failed exchange reloads running, so the test against 0 is repeated with the fresh value; a
  // plain decrement could go below 0 on an extra call and open more slots than the level allows.
  while (running > 0 && !runningTask.compare_exchange_weak(running, running - 1, std::memory_order_acq_rel)) {
  }
}

Task<void> ParallelTasksScheduler::RunAllLoop(std::shared_ptr<State> state) {
  if (state->runningTask.load(std::memory_order_acquire) > 0) {
    Debug::LogWarning("Already running... please wait for the queue");
    co_return;
  }
  CancellationToken token = state->EnsureSource();
  const State* watched = state.get();
  auto slotFree = [watched] { return watched->HasAvailableConcurrency(); };
  while (state->HasQueued() && !state->isCanceled.load(std::memory_order_acquire)) {
    // A free slot, first looked for in the next frame, then one more frame before the start.
    co_await lv::engine::NextFrame();
    co_await lv::engine::WaitUntil(slotFree, token);
    co_await lv::engine::NextFrame();
    // Another RunAll over the same queue may have taken the slot during that frame.
    if (!state->HasAvailableConcurrency()) continue;
    // Taken only now, after the waits, so an entry stays in the queue and is counted by
    // QueuedCount until it can start.
    Entry entry;
    if (!state->TryDequeue(entry)) {
      Debug::LogError("Task cannot be dequeue => Cancel self!");
      state->CancelAll();
      continue;
    }
    // Raised before RunOne starts, so the next slot check already counts it: at level 2 with 2
    // running, 2 < 2 is false and the loop waits.
    state->runningTask.fetch_add(1, std::memory_order_acq_rel);
    RunOne(state, std::move(entry), token).Forget();
  }
  co_await WaitAllOf(state);
  // Cleared after the last started task has ended, so isCanceled stays true while cancelled work
  // winds down.
  state->isCanceled.store(false, std::memory_order_release);
}

Task<void> ParallelTasksScheduler::RunAllThen(std::shared_ptr<State> state, std::function<void()> callback) {
  // A failure or cancellation is rethrown here and skips the callback. The early return for tasks
  // already in flight is a normal completion, so the callback runs then as well.
  co_await RunAllLoop(state);
  if (callback) callback();
}

Task<void> ParallelTasksScheduler::WaitAllOf(std::shared_ptr<State> state) {
  const State* watched = state.get();
  auto allEnded = [watched] { return watched->runningTask.load(std::memory_order_acquire) == 0; };
  co_await lv::engine::NextFrame();
  co_await lv::engine::WaitUntil(allEnded);
}

// Every exception is caught, because one that escaped before FinishOneTask would leave the slot
// taken and WaitAllOf waiting for a count of 0 that never comes.
Task<void> ParallelTasksScheduler::RunOne(std::shared_ptr<State> state, Entry entry, CancellationToken token) {
  std::exception_ptr error;
  try {
    co_await StartEntry(std::move(entry), token);
  } catch (...) {
    error = std::current_exception();
  }
  // Back on the main thread, whatever the outcome: the slot is free again.
  state->FinishOneTask();
  if (error) Scheduler::ReportUnobserved(error);
}

Task<void> ParallelTasksScheduler::StartEntry(Entry entry, CancellationToken token) {
  if (entry.action) {
    co_await lv::engine::SwitchToThreadPool();
    // On a worker: a token cancelled by now means the action is not called at all.
    token.ThrowIfCancellationRequested();
    entry.action();
    co_await lv::engine::SwitchToMainThread();
  } else {
    token.ThrowIfCancellationRequested();
    // Awaited, so the slot stays taken until the factory's task ends, not just until it is made.
    co_await entry.factory();
  }
}

}  // namespace Lumaville
