/*
 * Resumes suspended coroutines on the main thread from three phases of the player loop. Other
 * threads reach it through the posted queue, which g_postMutex guards; the wait lists and heaps
 * have no lock and belong to the main thread. A phase step takes a wait out of its list or heap
 * before resuming it, because the resumed code may register, cancel or withdraw other waits or
 * destroy the frame that holds this one. Cancelling moves a wait to a list of its own, which
 * EarlyUpdate resumes. Shutdown refuses new posts, stops the workers, destroys frames and last
 * cuts the remaining waits loose.
 */
#include "engine/tasks/scheduler.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/debug.hpp"

namespace lv::engine {
namespace {

// Guards the current scheduler pointer and its posted queue, so another thread never posts into a
// scheduler being destroyed.
std::mutex g_postMutex;

// Timer comparisons allow for the rounding of the accumulated frame clocks (a 1 s delay is due after
// 60 frames of 1/60 s even when their sum rounds just below 1).
constexpr double kTimeEpsilon = 1e-6;

// Held while the handler is swapped or copied, not while it runs, so a handler may itself call
// SetUnobservedErrorHandler.
std::mutex g_handlerMutex;
Scheduler::UnobservedErrorHandler g_handler;

// CompleteOnMain returns the parent or a no-op handle, so the resume is valid even when a detached
// frame has just been destroyed inside that call.
void RunCompletion(void* promise) {
  auto* p = static_cast<detail::PromiseBase*>(promise);
  p->CompleteOnMain().resume();
}

// Makes the same choice as Task::ReleaseFrame, but on the main thread: `completed` is main-thread
// state, so the dropping thread cannot decide between detaching and destroying.
void RunDrop(void* promise) {
  auto* p = static_cast<detail::PromiseBase*>(promise);
  if (!p->completed) {
    detail::DetachFrame(*p);
    return;
  }
  if (p->error && !p->observed) detail::ReportUnobserved(p->error);
  p->self.destroy();
}

void RunResume(void* address) { std::coroutine_handle<>::from_address(address).resume(); }

void UnhookToken(detail::CancellableWait& wait) noexcept {
  if (auto* state = detail::StateOf(wait.token)) state->RemoveHook(&wait.hook);
}

// The hook stores the address of the wait, so a hooked wait must stay in place until UnhookToken
// removes it.
void HookToken(detail::CancellableWait& wait, void (*fire)(void*)) {
  auto* state = detail::StateOf(wait.token);
  if (state == nullptr) return;
  wait.hook.fire = fire;
  wait.hook.context = &wait;
  state->AddHook(&wait.hook);
}

}  // namespace

namespace detail {

void PostCompletion(PromiseBase& promise) noexcept {
  // Dropped at shutdown: the frame stays at its final suspension and dies with its owner.
  try {
    Scheduler::Posted entry{&RunCompletion, &promise, {}};
    (void)Scheduler::PostToCurrent(entry);
  } catch (...) {
    // Growing the queue can throw, and this function is noexcept: an escaping exception would
    // terminate the process.
    Debug::LogException(std::current_exception());
  }
}

void PostDrop(PromiseBase& promise) noexcept {
  try {
    Debug::LogError("A task was dropped off the main thread; the drop is handed to the main thread");
    Scheduler::Posted entry{&RunDrop, &promise, {}};
    (void)Scheduler::PostToCurrent(entry);
  } catch (...) {
    Debug::LogException(std::current_exception());
  }
}

void DetachFrame(PromiseBase& promise) noexcept {
  Scheduler* s = Scheduler::Current();
  if (s == nullptr) {
    Debug::LogError("A pending task was dropped while no task scheduler is alive; its frame is destroyed");
    promise.self.destroy();
    return;
  }
  // CompleteOnMain reads this flag when the frame finishes without a parent, and then calls
  // FinishDetached to take it off the adopted list.
  promise.detached = true;
  s->AdoptDetached(promise);
}

// The promise is itself the list node and also holds the error, so unlinking and reporting come
// before the destroy. Callers must not touch the promise afterwards.
void FinishDetached(PromiseBase& promise) noexcept {
  promise.Unlink();
  promise.detached = false;
  if (promise.error) ReportUnobserved(promise.error);
  promise.self.destroy();
}

void ReportUnobserved(std::exception_ptr error) noexcept { Scheduler::ReportUnobserved(std::move(error)); }

void ThrowOffMainThread(const char* what) { throw std::logic_error(what); }

void WithdrawFrameWait(FrameWait& wait) noexcept {
  // OrphanWaits nulls sched, so a wait that outlives its scheduler skips this call.
  if (wait.sched != nullptr) wait.sched->WithdrawFrameWait(wait);
  wait.slot = kNotInHeap;
  wait.heapIndex = kNotInHeap;
}

// In both of these states the scheduler still holds a pointer to the wait, in a timer heap or in
// the cancelled list. A wait that is Done has already been taken out.
TimedWait::~TimedWait() {
  if (sched != nullptr && (state == WaitState::Waiting || state == WaitState::Cancelled)) sched->Withdraw(*this);
}

PollWait::~PollWait() {
  if (sched != nullptr && (state == WaitState::Waiting || state == WaitState::Cancelled)) sched->Withdraw(*this);
}

PostResult PostToMain(std::function<void()> action) {
  // Nothing to run counts as success; a queued empty action would throw when RunPosted called it.
  if (!action) return PostResult::Posted;
  Scheduler::Posted entry{nullptr, nullptr, std::move(action)};
  return Scheduler::PostToCurrent(entry);
}

PostResult PostResumeToMain(std::coroutine_handle<> handle) noexcept {
  try {
    Scheduler::Posted entry{&RunResume, handle.address(), {}};
    return Scheduler::PostToCurrent(entry);
  } catch (...) {
    Debug::LogException(std::current_exception());
    // The exception is logged and the caller gets a refusal, so it knows that the handle was not
    // queued.
    return PostResult::ShuttingDown;
  }
}

}  // namespace detail

// The constructing thread becomes the main thread. Its earlier flag and the earlier scheduler are
// saved for the destructor to restore, so schedulers can nest.
Scheduler::Scheduler(PlayerLoop& loop, int workerThreads)
    : loop_(&loop), previous_(nullptr), previousMainThread_(detail::t_mainThread), pool_(workerThreads) {
  {
    std::lock_guard lock(g_postMutex);
    previous_ = detail::g_currentScheduler.load(std::memory_order_relaxed);
    detail::g_currentScheduler.store(this, std::memory_order_release);
  }
  detail::t_mainThread = true;
  early_ = loop.AddPhaseHandler(LoopPhase::EarlyUpdate, [this] { RunEarlyUpdate(); });
  post_ = loop.AddPhaseHandler(LoopPhase::PostUpdate, [this] { RunPostUpdate(); });
  end_ = loop.AddPhaseHandler(LoopPhase::EndOfFrame, [this] { RunEndOfFrame(); });
}

Scheduler::~Scheduler() {
  early_.Disconnect();
  post_.Disconnect();
  end_.Disconnect();
  {
    std::lock_guard lock(g_postMutex);
    // Set under the mutex, so a concurrent post either got its entry in before this point, where
    // DropPosted finds it, or is refused.
    shuttingDown_.store(true, std::memory_order_relaxed);
  }
  // Joined before the queue is dropped and frames are destroyed, so no job of this pool is still
  // running while that happens.
  pool_.Stop();
  // Destroying a frame runs destructors of its locals, which may drop further tasks: repeat until
  // nothing is left.
  for (;;) {
    // This scheduler is still the current one here, so a pending task dropped by a destructor is
    // adopted into detached_ and picked up by the next round.
    DropPosted();
    if (detached_.Empty()) break;
    while (auto* node = detached_.PopFront()) {
      auto* promise = static_cast<detail::PromiseBase*>(node);
      promise->detached = false;
      promise->self.destroy();
    }
  }
  if (const std::size_t orphans = OrphanWaits(); orphans > 0) {
    Debug::LogWarning("Task scheduler shut down with " + std::to_string(orphans) +
                      " waits of tasks still owned elsewhere; they will not resume");
  }
  {
    std::lock_guard lock(g_postMutex);
    // Schedulers must be destroyed in reverse order of creation, because this store does not check
    // which one is current. With A created before B, destroying B makes A current again.
    detail::g_currentScheduler.store(previous_, std::memory_order_release);
  }
  detail::t_mainThread = previousMainThread_;
}

Scheduler& Scheduler::Get() {
  Scheduler* s = Current();
  if (s == nullptr) throw std::logic_error("No task scheduler is alive");
  return *s;
}

// The lookup and the push happen under one lock: the destructor needs the same mutex to begin
// shutdown, so the scheduler found here cannot go away before the push is done. The entry is left
// unmoved when the post is refused.
detail::PostResult Scheduler::PostToCurrent(Posted& entry) {
  std::lock_guard lock(g_postMutex);
  Scheduler* s = Current();
  if (s == nullptr) return detail::PostResult::NoScheduler;
  if (s->shuttingDown_.load(std::memory_order_relaxed)) return detail::PostResult::ShuttingDown;
  s->posted_.push_back(std::move(entry));
  s->hasPosted_.store(true, std::memory_order_release);
  return detail::PostResult::Posted;
}

bool Scheduler::PostEntry(Posted& entry) {
  std::lock_guard lock(g_postMutex);
  if (shuttingDown_.load(std::memory_order_relaxed)) return false;
  posted_.push_back(std::move(entry));
  hasPosted_.store(true, std::memory_order_release);
  return true;
}

bool Scheduler::Post(std::function<void()> action) {
  if (!action) return false;
  Posted entry{nullptr, nullptr, std::move(action)};
  return PostEntry(entry);
}

bool Scheduler::PostResume(std::coroutine_handle<> handle) noexcept {
  Posted entry{&RunResume, handle.address(), {}};
  try {
    return PostEntry(entry);
  } catch (...) {
    Debug::LogException(std::current_exception());
    return false;
  }
}

std::size_t Scheduler::PendingPostCount() const {
  std::lock_guard lock(g_postMutex);
  return posted_.size();
}

std::size_t Scheduler::PendingWaitCount() const noexcept {
  std::size_t next = 0;
  // A withdrawn wait leaves a null entry behind until the frame step, so the vector's size would
  // count too many.
  for (const auto& entry : nextFrame_) next += entry.wait != nullptr ? 1 : 0;
  return next + frameHeap_.Size() + scaledTimers_.Size() + unscaledTimers_.Size() + polls_.Size() + cancelled_.Size() +
         endOfFrame_.Size();
}

Scheduler::UnobservedErrorHandler Scheduler::SetUnobservedErrorHandler(UnobservedErrorHandler handler) {
  std::lock_guard lock(g_handlerMutex);
  return std::exchange(g_handler, std::move(handler));
}

void Scheduler::ReportUnobserved(std::exception_ptr error) noexcept {
  if (!error || IsCancellation(error)) return;
  UnobservedErrorHandler handler;
  {
    std::lock_guard lock(g_handlerMutex);
    handler = g_handler;
  }
  try {
    if (handler) {
      handler(error);
    } else {
      Debug::LogException(error);
    }
  } catch (...) {
    Debug::LogException(std::current_exception());
  }
}

// ---- waits ----

void Scheduler::WithdrawFrameWait(detail::FrameWait& wait) noexcept {
  // A wait sits either in the heap or in a slot of the vectors; one without a slot is finished
  // after this line.
  if (wait.heapIndex != detail::kNotInHeap) frameHeap_.Erase(&wait);
  const std::size_t slot = wait.slot;
  if (slot == detail::kNotInHeap) return;
  // ResumeFrameWaiters swaps the two vectors, so the slot number alone does not tell which one
  // holds the wait; the pointer comparison does. The entry is nulled instead of erased, because
  // erasing would shift the slots of later waits and disturb the running loop.
  if (slot < nextFrame_.size() && nextFrame_[slot].wait == &wait) {
    nextFrame_[slot].wait = nullptr;
  } else if (slot < nextRunning_.size() && nextRunning_[slot].wait == &wait) {
    nextRunning_[slot].wait = nullptr;
  }
  wait.slot = detail::kNotInHeap;
}

// The minimum delay also keeps FireTimers from looping on a task that awaits zero seconds over and
// over: such a wait is due at now + 2e-6, while the limit of that pass is now + 1e-6.
void Scheduler::AddTimer(detail::TimedWait& wait, double seconds) {
  const double now = wait.unscaled ? loop_->UnscaledTimeAsDouble() : loop_->TimeAsDouble();
  // A positive delay is never due within the tick that registered it.
  wait.due = now + std::max(seconds, 2 * kTimeEpsilon);
  wait.seq = ++seq_;
  (wait.unscaled ? unscaledTimers_ : scaledTimers_).Push(&wait, wait.due, wait.seq);
  wait.sched = this;
  wait.state = detail::WaitState::Waiting;
  // Hooked last, because OnCancel needs sched and CancelWait ignores a wait whose state is not
  // Waiting.
  HookToken(wait, &Scheduler::OnCancel);
}

void Scheduler::AddPoll(detail::PollWait& wait) {
  // Added at the back, which during a RunPostUpdate pass is behind the end marker.
  polls_.PushBack(&wait);
  wait.sched = this;
  wait.state = detail::WaitState::Waiting;
  HookToken(wait, &Scheduler::OnCancel);
}

// Works for a wait that is pending or cancelled: the heap erase covers timers, and Unlink covers
// the list that holds it, be it polls_, cancelled_ or batch_.
void Scheduler::Withdraw(detail::CancellableWait& wait) noexcept {
  UnhookToken(wait);
  if (wait.isTimer) {
    auto& timed = static_cast<detail::TimedWait&>(wait);
    (timed.unscaled ? unscaledTimers_ : scaledTimers_).Erase(&timed);
  }
  wait.Unlink();
  wait.state = detail::WaitState::Done;
  wait.sched = nullptr;
}

void Scheduler::OnCancel(void* wait) {
  // The cast has to name the type whose address HookToken stored, which is the CancellableWait
  // base and not the derived wait.
  auto* w = static_cast<detail::CancellableWait*>(wait);
  if (w->sched != nullptr) w->sched->CancelWait(*w);
}

// Queues the wait without resuming it, so the code that cancels a token does not run the waiting
// tasks inside its own call. A second cancellation, or one after the wait fired, does nothing.
void Scheduler::CancelWait(detail::CancellableWait& wait) noexcept {
  if (wait.state != detail::WaitState::Waiting) return;
  if (wait.isTimer) {
    auto& timed = static_cast<detail::TimedWait&>(wait);
    (timed.unscaled ? unscaledTimers_ : scaledTimers_).Erase(&timed);
  } else {
    wait.Unlink();
  }
  wait.state = detail::WaitState::Cancelled;
  cancelled_.PushBack(&wait);
}

// ---- phases ----

void Scheduler::RunEarlyUpdate() {
  // Each step checks cheaply whether it has anything to do: most ticks most steps have nothing.
  if (hasPosted_.load(std::memory_order_acquire)) RunPosted();
  // Comes after the posted work, so waits which that work cancels are resumed in the same tick.
  if (!cancelled_.Empty()) ResumeCancelled();
  if (!scaledTimers_.Empty() && scaledTimers_.TopKey() <= loop_->TimeAsDouble() + kTimeEpsilon) {
    FireTimers(scaledTimers_, loop_->TimeAsDouble());
  }
  if (!unscaledTimers_.Empty() && unscaledTimers_.TopKey() <= loop_->UnscaledTimeAsDouble() + kTimeEpsilon) {
    FireTimers(unscaledTimers_, loop_->UnscaledTimeAsDouble());
  }
  if (!nextFrame_.empty() || !frameHeap_.Empty()) ResumeFrameWaiters();
}

void Scheduler::RunPosted() {
  {
    std::lock_guard lock(g_postMutex);
    // Swapping lets the entries run without the lock. What they post goes into posted_ and sets
    // the flag again, so it runs in the next tick.
    running_.swap(posted_);
    hasPosted_.store(false, std::memory_order_relaxed);
  }
  for (auto& entry : running_) {
    if (entry.run != nullptr) {
      entry.run(entry.arg);
      continue;
    }
    // One throwing action must not keep the entries behind it from running.
    try {
      entry.action();
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
  }
  running_.clear();
}

void Scheduler::ResumeCancelled() {
  // Waits cancelled while these resume wait for the next tick.
  cancelled_.MoveAllTo(batch_);
  while (auto* node = batch_.PopFront()) static_cast<detail::WaitNode*>(node)->handle.resume();
}

void Scheduler::FireTimers(detail::WaitHeap<double, detail::TimedWait>& heap, double now) {
  const double limit = now + kTimeEpsilon;
  // The heap is read afresh each time round, since a resumed task may add or withdraw timers.
  while (!heap.Empty() && heap.TopKey() <= limit) {
    detail::TimedWait* wait = heap.Top();
    heap.Pop();
    UnhookToken(*wait);
    // Set before the resume, so that the destructor of the wait does not withdraw it again.
    wait->state = detail::WaitState::Done;
    wait->handle.resume();
  }
}

// Merges the next-frame vector with the heap in order of registration. With vector entries of seq
// 4 and 7 and a heap wait of seq 5, all due, the tasks resume as 4, 5, 7.
void Scheduler::ResumeFrameWaiters() {
  const std::int64_t frame = loop_->FrameCount();
  // Resumes the DelayFrame waits that are due and were registered before seq.
  auto resumeHeapBefore = [this, frame](std::uint64_t seq) {
    while (!frameHeap_.Empty() && frameHeap_.TopKey() <= frame && frameHeap_.TopSeq() < seq) {
      detail::FrameWait* wait = frameHeap_.Top();
      frameHeap_.Pop();
      wait->handle.resume();
    }
  };
  nextRunning_.swap(nextFrame_);
  // Waits registered earlier in this tick (target frame + 1) form the tail: they stay queued, ahead of
  // the ones the resumed tasks register now.
  std::size_t due = nextRunning_.size();
  while (due > 0 && nextRunning_[due - 1].target > frame) --due;
  for (std::size_t i = due; i < nextRunning_.size(); ++i) {
    const NextEntry& entry = nextRunning_[i];
    if (entry.wait == nullptr) continue;
    // The wait moves to a new index, so its slot must follow or a later withdrawal would miss it.
    // At frame 10 with targets 10, 10, 11, due is 2 and the third wait goes from slot 2 to slot 0.
    entry.wait->slot = nextFrame_.size();
    nextFrame_.push_back(entry);
  }
  nextRunning_.resize(due);
  for (std::size_t i = 0; i < due; ++i) {
    if (!frameHeap_.Empty()) [[unlikely]]
      resumeHeapBefore(nextRunning_[i].seq);
    // Read after the heap waits have resumed, as one of them may have withdrawn this wait and
    // nulled its entry.
    detail::FrameWait* wait = nextRunning_[i].wait;
    if (wait == nullptr) [[unlikely]]
      continue;  // withdrawn while earlier waits resumed
    const std::coroutine_handle<> handle = nextRunning_[i].handle;
    wait->slot = detail::kNotInHeap;
    handle.resume();
  }
  nextRunning_.clear();
  // The largest seq lifts the registration limit, so the heap waits still due follow the last
  // vector entry.
  resumeHeapBefore(~std::uint64_t{0});
}

void Scheduler::RunPostUpdate() {
  if (polls_.Empty()) return;
  // Predicates registered while this pass runs were checked at their await: poll up to `end` only.
  // The cursor keeps the place even when a resumed task withdraws the next wait.
  detail::ListHook& end = pollEnd_;
  detail::ListHook& cursor = pollCursor_;
  polls_.PushBack(&end);
  detail::ListHook* current = polls_.Front();
  while (current != &end) {
    // With waits A and B the list is now A, cursor, B, end. If resuming A withdraws B, the
    // cursor's next is the end marker and the pass stops there.
    cursor.LinkAfter(current);
    auto* wait = static_cast<detail::PollWait*>(current);
    bool ready;
    try {
      ready = wait->poll(wait);
    } catch (...) {
      // A throwing predicate ends its wait: the error is kept in the wait and the task is resumed.
      wait->error = std::current_exception();
      ready = true;
    }
    // The predicate may have cancelled its own token, which moved the wait to cancelled_. Resuming
    // it here as well would resume it twice.
    if (ready && wait->state == detail::WaitState::Waiting) {
      wait->Unlink();
      UnhookToken(*wait);
      wait->state = detail::WaitState::Done;
      wait->handle.resume();
    }
    current = cursor.next;
    cursor.Unlink();
  }
  end.Unlink();
}

void Scheduler::RunEndOfFrame() {
  if (endOfFrame_.Empty()) return;
  // Emptied first, so a task that awaits the end of frame again is resumed in the next pass, not
  // in this one.
  endOfFrame_.MoveAllTo(batch_);
  while (auto* node = batch_.PopFront()) static_cast<detail::WaitNode*>(node)->handle.resume();
}

// ---- shutdown ----

void Scheduler::DropPosted() {
  // Declared outside the locked block: the destructor of a capture may post, and locking
  // g_postMutex twice on one thread is not allowed.
  std::vector<Posted> dropped;
  {
    std::lock_guard lock(g_postMutex);
    dropped.swap(posted_);
    hasPosted_.store(false, std::memory_order_relaxed);
  }
  running_.clear();
  // Captures of the dropped actions are destroyed here, outside the lock.
}

// Cuts the links between this scheduler and waits that live in frames owned elsewhere. Their
// destructors may run after the scheduler is gone, and a null sched makes them leave it alone.
std::size_t Scheduler::OrphanWaits() noexcept {
  std::size_t count = 0;
  auto orphan = [&count](detail::CancellableWait* wait) {
    UnhookToken(*wait);
    wait->Unlink();
    wait->state = detail::WaitState::Done;
    wait->sched = nullptr;
    ++count;
  };
  scaledTimers_.Drain(orphan);
  unscaledTimers_.Drain(orphan);
  while (auto* node = polls_.PopFront()) orphan(static_cast<detail::PollWait*>(node));
  while (auto* node = cancelled_.PopFront()) orphan(static_cast<detail::CancellableWait*>(node));
  frameHeap_.Drain([&count](detail::FrameWait* wait) {
    wait->sched = nullptr;
    ++count;
  });
  for (auto& entry : nextFrame_) {
    if (entry.wait == nullptr) continue;
    entry.wait->slot = detail::kNotInHeap;
    entry.wait->sched = nullptr;
    ++count;
  }
  nextFrame_.clear();
  while (endOfFrame_.PopFront() != nullptr) ++count;
  return count;
}

}  // namespace lv::engine
