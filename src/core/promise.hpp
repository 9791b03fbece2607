#pragma once
// Promise<T>: a result that arrives later through callbacks (Then on success, Catch on failure),
// settled once by whoever started the work; AsTask() turns it into a Task<T> for coroutines.
// Copies share one promise. Main thread only.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/tasks.hpp"

namespace Lumaville {

enum class PromiseState { Pending, Resolved, Rejected };

// The error of a promise rejected with a message.
class PromiseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {
// The exception's text ("Unknown exception" for one that is not a std::exception).
std::string PromiseErrorText(const std::exception_ptr& error);
// Logs a handler's exception; the other handlers still run.
void LogPromiseHandlerError(const std::exception_ptr& error);
// Logs a rejection that no Catch, AsTask or Error() ever looked at.
void LogUnhandledRejection(const std::exception_ptr& error);
}  // namespace detail

// Settling: the first Resolve or Reject wins; a later one returns false and changes nothing.
// Handlers added before settling run in the order they were added when the promise settles;
// a handler added after settling runs at once. A handler that throws is logged.
// A rejection that nobody handled is logged (as a warning) when the last copy goes.
template <class T = void>
class Promise {
 public:
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
  using ResolveHandler = std::conditional_t<std::is_void_v<T>, std::function<void()>,
                                            std::function<void(const Stored&)>>;
  using RejectHandler = std::function<void(const std::exception&)>;

  // A pending promise.
  Promise() : state_(std::make_shared<State>()) {}

  static Promise Resolved(Stored value = Stored{}) {
    Promise p;
    p.Resolve(std::move(value));
    return p;
  }
  static Promise Rejected(std::exception_ptr error) {
    Promise p;
    p.Reject(std::move(error));
    return p;
  }

  bool Resolve(Stored value = Stored{}) {
    auto state = state_;  // a handler may drop the last other copy
    if (state->state != PromiseState::Pending) return false;
    state->value = std::move(value);
    state->state = PromiseState::Resolved;
    auto handlers = std::move(state->onResolved);
    state->onResolved.clear();
    state->onRejected.clear();
    for (auto& h : handlers) Run(h, *state->value);
    return true;
  }
  // An empty exception_ptr is taken as a PromiseError "Rejected without an error".
  bool Reject(std::exception_ptr error) {
    if (!error) error = std::make_exception_ptr(PromiseError("Rejected without an error"));
    auto state = state_;
    if (state->state != PromiseState::Pending) return false;
    state->error = std::move(error);
    state->state = PromiseState::Rejected;
    auto handlers = std::move(state->onRejected);
    state->onRejected.clear();
    state->onResolved.clear();
    if (!handlers.empty()) state->handled = true;
    for (auto& h : handlers) Run(h, state->error);
    return true;
  }
  bool Reject(const std::string& message) { return Reject(std::make_exception_ptr(PromiseError(message))); }

  // Runs onResolved with the value when the promise resolves. Returns this promise, so that
  // p.Then(...).Catch(...) reads as one chain.
  Promise& Then(ResolveHandler onResolved) {
    if (!onResolved) return *this;
    if (state_->state == PromiseState::Resolved) {
      Run(onResolved, *state_->value);
    } else if (state_->state == PromiseState::Pending) {
      state_->onResolved.push_back(std::move(onResolved));
    }
    return *this;
  }
  // Runs onRejected with the error when the promise is rejected (an error that is not a
  // std::exception arrives as std::runtime_error("Unknown exception")).
  Promise& Catch(RejectHandler onRejected) {
    if (!onRejected) return *this;
    auto wrapped = [fn = std::move(onRejected)](const std::exception_ptr& error) { CallCatch(fn, error); };
    if (state_->state == PromiseState::Rejected) {
      state_->handled = true;
      Run(wrapped, state_->error);
    } else if (state_->state == PromiseState::Pending) {
      state_->onRejected.emplace_back(std::move(wrapped));
    }
    return *this;
  }

  PromiseState CurState() const { return state_->state; }
  bool IsPending() const { return state_->state == PromiseState::Pending; }
  // The value of a resolved promise; throws std::logic_error otherwise.
  const Stored& Value() const {
    if (state_->state != PromiseState::Resolved) throw std::logic_error("The promise is not resolved");
    return *state_->value;
  }
  // The error of a rejected promise (empty otherwise); reading it counts as handling it.
  std::exception_ptr Error() const {
    if (state_->state == PromiseState::Rejected) state_->handled = true;
    return state_->error;
  }
  std::string ErrorMessage() const {
    const std::exception_ptr error = Error();
    return error ? detail::PromiseErrorText(error) : std::string();
  }

  // A task that completes with the value, or throws the error at its await.
  lv::engine::Task<T> AsTask() const {
    lv::engine::CompletionSource<T> source;
    if (state_->state == PromiseState::Pending) {
      if constexpr (std::is_void_v<T>) {
        state_->onResolved.emplace_back([source]() mutable { source.TrySetResult(); });
      } else {
        state_->onResolved.emplace_back([source](const Stored& v) mutable { source.TrySetResult(v); });
      }
      state_->onRejected.emplace_back([source](const std::exception_ptr& e) mutable { source.TrySetException(e); });
    } else if (state_->state == PromiseState::Resolved) {
      if constexpr (std::is_void_v<T>) {
        source.TrySetResult();
      } else {
        source.TrySetResult(*state_->value);
      }
    } else {
      state_->handled = true;
      source.TrySetException(state_->error);
    }
    return source.GetTask();
  }

  friend bool operator==(const Promise& a, const Promise& b) { return a.state_ == b.state_; }

 private:
  struct State {
    PromiseState state = PromiseState::Pending;
    std::optional<Stored> value;
    std::exception_ptr error;
    std::vector<ResolveHandler> onResolved;
    std::vector<std::function<void(const std::exception_ptr&)>> onRejected;
    bool handled = false;
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
      if (state == PromiseState::Rejected && !handled) detail::LogUnhandledRejection(error);
    }
  };

  template <class Fn, class Arg>
  static void Run(const Fn& fn, const Arg& arg) {
    try {
      if constexpr (std::is_void_v<T> && std::is_same_v<Arg, Stored>) {
        fn();
      } else {
        fn(arg);
      }
    } catch (...) {
      detail::LogPromiseHandlerError(std::current_exception());
    }
  }
  static void CallCatch(const RejectHandler& fn, const std::exception_ptr& error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      fn(e);
    } catch (...) {
      fn(std::runtime_error("Unknown exception"));
    }
  }

  std::shared_ptr<State> state_;
};

}  // namespace Lumaville
