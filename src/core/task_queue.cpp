/*
 * Runs queued task factories one at a time through a shared State that holds the entries, their
 * lock and the busy mark. Append starts a pass when the queue was idle, and ProcessQueue then
 * calls TakeNext until nothing is left. The pass holds State rather than the queue object, so it
 * outlives a moved or destroyed queue. The lock is released before a factory is called, so a task
 * may enqueue more.
 */
#include "core/task_queue.hpp"

#include <exception>
#include <utility>
#include <vector>

#include "base/errors.hpp"
#include "engine/debug.hpp"

namespace Lumaville::Tools {

using lv::engine::CancellationToken;
using lv::engine::Scheduler;
using lv::engine::Task;

UnitaskQueueExecution::UnitaskQueueExecution() : state_(std::make_shared<State>()) {}

UnitaskQueueExecution::UnitaskQueueExecution(UnitaskQueueExecution&& other)
    : state_(std::exchange(other.state_, std::make_shared<State>())) {}

UnitaskQueueExecution& UnitaskQueueExecution::operator=(UnitaskQueueExecution&& other) {
  if (this != &other) state_ = std::exchange(other.state_, std::make_shared<State>());
  return *this;
}

void UnitaskQueueExecution::EnqueueTask(TaskFactory task) {
  if (!task) throw lv::ArgumentError("EnqueueTask: the task factory is empty");
  Append(Entry{std::move(task), CancellationToken::None()});
}

void UnitaskQueueExecution::Enqueue(TaskFactory action, CancellationToken cancellationToken) {
  if (!action) throw lv::ArgumentError("Enqueue: the task factory is empty");
  Append(Entry{std::move(action), std::move(cancellationToken)});
}

bool UnitaskQueueExecution::IsProcessing() const {
  std::lock_guard lock(state_->mutex);
  return state_->processing;
}

std::size_t UnitaskQueueExecution::Count() const {
  std::lock_guard lock(state_->mutex);
  return state_->queue.size();
}

void UnitaskQueueExecution::Append(Entry entry) {
  {
    std::lock_guard lock(state_->mutex);
    state_->queue.push_back(std::move(entry));
    if (state_->processing) return;
    // Set under the same lock that added the entry, so when two threads append to an idle queue
    // just one of them starts a pass.
    state_->processing = true;
  }
  StartPass(state_);
}

void UnitaskQueueExecution::StartPass(std::shared_ptr<State> state) {
  if (Scheduler::IsMainThread()) {
    ProcessQueue(std::move(state)).Forget();
    return;
  }
  // Tasks are made on the main thread: the pass begins there with the next tick.
  Scheduler* scheduler = Scheduler::Current();
  if (scheduler != nullptr && scheduler->Post([state] { ProcessQueue(state).Forget(); })) return;
  {
    std::lock_guard lock(state->mutex);
    // The entries stay queued; with the mark cleared, the next enqueue tries again to start a
    // pass.
    state->processing = false;
  }
  lv::engine::Debug::LogWarning("Serial task queue: the main thread loop is gone; the queued tasks wait");
}

bool UnitaskQueueExecution::TakeNext(State& state, TaskFactory& next) {
  std::vector<Entry> dropped;  // destroyed after the lock is released
  std::lock_guard lock(state.mutex);
  while (!state.queue.empty()) {
    Entry entry = std::move(state.queue.front());
    state.queue.pop_front();
    if (entry.token.IsCancellationRequested()) {
      dropped.push_back(std::move(entry));
      continue;
    }
    next = std::move(entry.factory);
    return true;
  }
  // Cleared under the lock that saw the queue empty: an append after this finds it idle and starts
  // a new pass, so no entry is stranded.
  state.processing = false;
  return false;
}

namespace {
// Clears the busy mark when a pass frame is destroyed before it finished (the scheduler shut down
// while a task was awaited), so the queue stays usable.
struct PassGuard {
  std::mutex* mutex;
  bool* processing;
  bool finished = false;
  PassGuard(std::mutex* m, bool* p) : mutex(m), processing(p) {}
  PassGuard(const PassGuard&) = delete;
  PassGuard& operator=(const PassGuard&) = delete;
  ~PassGuard() {
    if (finished) return;
    std::lock_guard lock(*mutex);
    *processing = false;
  }
};
}  // namespace

Task<void> UnitaskQueueExecution::ProcessQueue(std::shared_ptr<State> state) {
  PassGuard guard(&state->mutex, &state->processing);
  TaskFactory next;
  while (TakeNext(*state, next)) {
    std::exception_ptr error;
    try {
      co_await next();
    } catch (...) {
      error = std::current_exception();
    }
    // The factory is kept until its task has ended, because a coroutine lambda reads its captures
    // from the factory object.
    next = nullptr;
    if (error) Scheduler::ReportUnobserved(error);
  }
  // TakeNext has already cleared the mark, and another thread may since have set it for a new
  // pass, which the guard must not undo.
  guard.finished = true;
}

}  // namespace Lumaville::Tools
