#pragma once
// CompletionSource<T>: a task completed by hand (a popup's answer, a callback of another thread). The
// first TrySet* call wins, from any thread. Completed on the main thread, its waiters resume inline,
// before TrySet* returns; completed on another thread, they resume with the posted work of the next
// tick. Copies share one source.
#include <atomic>
#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/tasks/task.hpp"

namespace lv::engine {

namespace detail {

template <class T>
class SourceAwaiter;

template <class T>
class SourceState {
 public:
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

  bool IsCompleted() const noexcept { return done_.load(std::memory_order_acquire); }

  bool TryComplete(std::optional<Stored> value, std::exception_ptr error) {
    std::vector<std::coroutine_handle<>> resume;
    {
      std::lock_guard lock(mutex_);
      if (done_.load(std::memory_order_relaxed)) return false;
      value_ = std::move(value);
      error_ = std::move(error);
      done_.store(true, std::memory_order_release);
      resume.reserve(waiters_.size());
      for (auto* w : waiters_) {
        w->registered_ = false;
        resume.push_back(w->handle_);
      }
      waiters_.clear();
    }
    if (OnMainThread()) {
      for (auto h : resume) h.resume();
    } else {
      // Dropped at shutdown: those frames are destroyed without resuming.
      for (auto h : resume) (void)PostResumeToMain(h);
    }
    return true;
  }

 private:
  friend class SourceAwaiter<T>;
  std::mutex mutex_;
  std::atomic<bool> done_{false};
  std::optional<Stored> value_;
  std::exception_ptr error_;
  std::vector<SourceAwaiter<T>*> waiters_;
};

template <class T>
class [[nodiscard]] SourceAwaiter {
 public:
  explicit SourceAwaiter(std::shared_ptr<SourceState<T>> state) noexcept : state_(std::move(state)) {}
  SourceAwaiter(SourceAwaiter&& other) noexcept : state_(other.state_) {}
  SourceAwaiter& operator=(SourceAwaiter&&) = delete;
  ~SourceAwaiter() {
    if (!handle_) return;
    std::lock_guard lock(state_->mutex_);
    if (registered_) std::erase(state_->waiters_, this);
  }

  bool await_ready() const noexcept { return state_->IsCompleted(); }
  bool await_suspend(std::coroutine_handle<> h) {
    std::lock_guard lock(state_->mutex_);
    if (state_->done_.load(std::memory_order_relaxed)) return false;
    handle_ = h;
    registered_ = true;
    state_->waiters_.push_back(this);
    return true;
  }
  // Every waiter receives a copy of the value; a move-only value goes to the first waiter resumed.
  T await_resume() const {
    if (state_->error_) std::rethrow_exception(state_->error_);
    if constexpr (!std::is_void_v<T>) {
      if constexpr (std::is_copy_constructible_v<T>) {
        return *state_->value_;
      } else {
        if (!state_->value_) throw std::logic_error("The move-only result of a completion source was already taken");
        T value = std::move(*state_->value_);
        state_->value_.reset();
        return value;
      }
    }
  }

 private:
  friend class SourceState<T>;
  std::shared_ptr<SourceState<T>> state_;
  std::coroutine_handle<> handle_;
  bool registered_ = false;  // guarded by the state's mutex
};

template <class T>
Task<T> AwaitSourceValue(std::shared_ptr<SourceState<T>> state) {
  T value = co_await SourceAwaiter<T>(std::move(state));
  co_return std::move(value);
}
inline Task<void> AwaitSourceVoid(std::shared_ptr<SourceState<void>> state) {
  co_await SourceAwaiter<void>(std::move(state));
}

}  // namespace detail

template <class T = void>
class CompletionSource {
 public:
  using Stored = typename detail::SourceState<T>::Stored;

  CompletionSource() : state_(std::make_shared<detail::SourceState<T>>()) {}

  bool TrySetResult(Stored value) requires(!std::is_void_v<T>) {
    auto state = state_;  // a resumed waiter may drop the last other copy
    return state->TryComplete(std::optional<Stored>(std::move(value)), nullptr);
  }
  bool TrySetResult() requires std::is_void_v<T> {
    auto state = state_;
    return state->TryComplete(std::optional<Stored>(std::in_place), nullptr);
  }
  // Throws std::invalid_argument for an empty exception_ptr.
  bool TrySetException(std::exception_ptr error) {
    if (!error) throw std::invalid_argument("TrySetException needs an exception");
    auto state = state_;
    return state->TryComplete(std::nullopt, std::move(error));
  }
  bool TrySetCanceled(CancellationToken token = CancellationToken()) {
    return TrySetException(std::make_exception_ptr(OperationCanceled(std::move(token))));
  }

  bool IsCompleted() const noexcept { return state_->IsCompleted(); }

  // A task completed with the source; each call gives an independent task.
  Task<T> GetTask() const {
    if constexpr (std::is_void_v<T>) {
      return detail::AwaitSourceVoid(state_);
    } else {
      return detail::AwaitSourceValue<T>(state_);
    }
  }
  // The source may also be awaited directly, by any number of waiters.
  detail::SourceAwaiter<T> operator co_await() const noexcept { return detail::SourceAwaiter<T>(state_); }

 private:
  std::shared_ptr<detail::SourceState<T>> state_;
};

}  // namespace lv::engine
