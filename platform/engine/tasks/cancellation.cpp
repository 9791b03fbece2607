/*
 * Carries a cancel request from a source to suspended waits and callbacks through one shared
 * state: an atomic flag is set first, then hooks and callbacks are drained. Linked sources and
 * delayed cancels reuse the same pieces: a link is a callback registered on the parent's token,
 * and a delay is a task with a stop token of its own. Both hold their target weakly, so neither
 * keeps an abandoned source's state alive.
 */
#include "engine/tasks/cancellation.hpp"

#include <chrono>

#include "engine/debug.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/tasks/task.hpp"

namespace lv::engine {
namespace detail {

CancellationState* StateOf(const CancellationToken& token) noexcept { return token.state_.get(); }

CancellationToken MakeToken(std::shared_ptr<CancellationState> state) noexcept {
  return CancellationToken(std::move(state));
}

CancellationState::~CancellationState() { hooks_.Clear(); }

void CancellationState::Cancel() {
  // The exchange lets only the first caller through; a later call returns at once, even if the
  // hooks have not run yet.
  if (requested_.exchange(true, std::memory_order_acq_rel)) return;
  if (OnMainThread()) {
    RunHooks();
    return;
  }
  // The posted lambda owns a reference, so the state survives until the main thread runs it even
  // if every source and token is gone by then.
  auto self = shared_from_this();
  switch (PostToMain([self] { self->RunHooks(); })) {
    case PostResult::Posted:
      return;
    case PostResult::NoScheduler:
      RunHooks();  // no loop: nothing but callbacks can be registered
      return;
    case PostResult::ShuttingDown:
      return;  // the waiting frames are about to be destroyed
  }
}

void CancellationState::RunHooks() {
  for (;;) {
    CancelHook* hook;
    {
      // The lock covers the pop alone. The hook fires unlocked and already unlinked, so it may
      // call AddHook or RemoveHook on this state without deadlocking.
      std::lock_guard lock(mutex_);
      hook = static_cast<CancelHook*>(hooks_.PopFront());
    }
    if (hook == nullptr) break;
    hook->fire(hook->context);
  }
  // One at a time, so that a callback may dispose of one that has not run yet.
  for (;;) {
    std::function<void()> callback;
    {
      std::lock_guard lock(mutex_);
      if (callbacks_.empty()) break;
      // Moved out and erased before it runs, so a callback that disposes its own registration
      // finds no entry left to remove.
      callback = std::move(callbacks_.front().second);
      callbacks_.erase(callbacks_.begin());
    }
    try {
      callback();
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
  }
}

void CancellationState::AddHook(CancelHook* hook) {
  std::lock_guard lock(mutex_);
  hooks_.PushBack(hook);
}

void CancellationState::RemoveHook(CancelHook* hook) noexcept {
  std::lock_guard lock(mutex_);
  hook->Unlink();
}

std::uint64_t CancellationState::AddCallback(std::function<void()> callback) {
  std::lock_guard lock(mutex_);
  // Ids start at 1, which leaves 0 to mark an empty registration in Dispose.
  callbacks_.emplace_back(++nextId_, std::move(callback));
  return nextId_;
}

void CancellationState::RemoveCallback(std::uint64_t id) noexcept {
  std::lock_guard lock(mutex_);
  std::erase_if(callbacks_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace detail

namespace {

Task<void> CancelLater(std::weak_ptr<detail::CancellationState> target, double seconds, CancellationToken stop) {
  co_await Delay(std::chrono::duration<double>(seconds), true, stop);
  // Reached only when the delay ran its full length; a stopped delay leaves the coroutine by
  // exception.
  if (auto state = target.lock()) state->Cancel();
}

void StartCancelAfter(const std::shared_ptr<detail::CancellationState>& state, double seconds) {
  if (state->IsCancellationRequested()) return;
  // A new delay replaces the old one: after 5 s and then 1 s, the 5 s task is stopped through its
  // own token and only the 1 s task can cancel the state.
  if (state->pendingTimer) state->pendingTimer->Cancel();
  state->pendingTimer = std::make_shared<detail::CancellationState>();
  CancelLater(state, seconds, detail::MakeToken(state->pendingTimer)).Forget();
}

}  // namespace

void CancellationRegistration::Dispose() noexcept {
  if (id_ == 0) return;
  if (auto state = state_.lock()) state->RemoveCallback(id_);
  state_.reset();
  id_ = 0;
}

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceled(*this);
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!state_ || !callback) return {};
  if (state_->IsCancellationRequested()) {
    callback();
    return {};
  }
  const std::uint64_t id = state_->AddCallback(std::move(callback));
  return CancellationRegistration(state_, id);
}

bool IsCancellation(const std::exception_ptr& error) noexcept {
  // Rethrowing an empty exception_ptr is undefined, so it is ruled out first.
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceled&) {
    return true;
  } catch (...) {
    return false;
  }
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&& other) noexcept {
  if (this != &other) {
    // The old state's timer and parent links must go before the pointer is overwritten, as tokens
    // may still keep that state alive.
    Release();
    state_ = std::move(other.state_);
  }
  return *this;
}

CancellationTokenSource::~CancellationTokenSource() { Release(); }

void CancellationTokenSource::Release() noexcept {
  if (!state_) return;
  try {
    // Cancels the timer's separate state, which ends the delay without cancelling this source's
    // own tokens.
    if (state_->pendingTimer) state_->pendingTimer->Cancel();
    state_->pendingTimer.reset();
    state_->parentLinks.clear();
  } catch (...) {
    Debug::LogException(std::current_exception());
  }
  state_.reset();
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(CancellationToken first,
                                                                         CancellationToken second) {
  std::vector<CancellationToken> tokens;
  tokens.push_back(std::move(first));
  tokens.push_back(std::move(second));
  return CreateLinkedTokenSource(tokens);
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens) {
  CancellationTokenSource linked;
  std::weak_ptr<detail::CancellationState> weak = linked.state_;
  for (const auto& token : tokens) {
    if (!token.CanBeCanceled()) continue;
    // If the parent is already cancelled, Register runs the lambda at once, so the linked source
    // is returned cancelled and the stored registration is empty.
    linked.state_->parentLinks.push_back(token.Register([weak] {
      if (auto state = weak.lock()) state->Cancel();
    }));
  }
  return linked;
}

void CancellationTokenSource::Cancel() {
  if (state_) state_->Cancel();
}

// Dividing by 1000.0 keeps fractions: 1500 gives 1.5 seconds.
void CancellationTokenSource::CancelAfter(int milliseconds) { CancelAfterSeconds(milliseconds / 1000.0); }

void CancellationTokenSource::CancelAfterSeconds(double seconds) {
  if (!state_) return;
  // Written as a negation so that NaN also cancels now instead of reaching the timer.
  if (!(seconds > 0)) {
    Cancel();
    return;
  }
  // pendingTimer has no lock, so the timer is set up on the main thread alone.
  if (detail::OnMainThread()) {
    StartCancelAfter(state_, seconds);
    return;
  }
  auto state = state_;
  (void)detail::PostToMain([state, seconds] { StartCancelAfter(state, seconds); });
}

}  // namespace lv::engine
