#pragma once
// Whether an owner still lives, for the work it started that may finish after it: a request's answer,
// a scheduled step, a coroutine that resumes after a wait. The owner keeps a `Lifetime` (usually by
// deriving from `WithLifetime`); the work keeps a `LifetimeToken` taken from it and looks at it before
// it touches the owner. The lifetime ends when the owner is destroyed, or earlier at `End` (a
// component's OnDestroy), and every token taken from it then says so. Tokens are cheap to copy and
// are read on the main thread, where owners live and die.
//
//   const auto alive = AliveToken();
//   request.Then([this, alive](const Answer& answer) {
//     if (!alive) return;  // the panel is gone
//     Show(answer);
//   });
#include <memory>
#include <utility>

#include "engine/tasks/cancellation.hpp"

namespace lv::core {

class LifetimeToken {
 public:
  // A token of no owner: never alive.
  LifetimeToken() noexcept = default;

  bool Alive() const noexcept { return !state_.expired(); }
  explicit operator bool() const noexcept { return Alive(); }

 private:
  friend class Lifetime;
  explicit LifetimeToken(std::weak_ptr<const void> state) noexcept : state_(std::move(state)) {}
  std::weak_ptr<const void> state_;
};

class Lifetime {
 public:
  Lifetime() : state_(std::make_shared<char>(0)) {}
  // An owner's copy is another owner: it starts a lifetime of its own.
  Lifetime(const Lifetime&) : Lifetime() {}
  Lifetime& operator=(const Lifetime&) noexcept { return *this; }
  ~Lifetime() { End(); }

  LifetimeToken Token() const noexcept { return LifetimeToken(state_); }
  bool Ended() const noexcept { return state_ == nullptr; }

  // Ends the lifetime now: every token says so, and the waits given `Cancellation()` are cancelled.
  // Idempotent.
  void End() noexcept {
    state_.reset();
    if (cancellation_) cancellation_->Cancel();
  }

  // A cancellation token cancelled when the lifetime ends, for waits and tasks that should stop with
  // their owner rather than resume and look. Made on first use.
  lv::engine::CancellationToken Cancellation() {
    if (!cancellation_) {
      cancellation_ = std::make_unique<lv::engine::CancellationTokenSource>();
      if (Ended()) cancellation_->Cancel();
    }
    return cancellation_->Token();
  }

 private:
  std::shared_ptr<char> state_;
  std::unique_ptr<lv::engine::CancellationTokenSource> cancellation_;
};

// A pointer to an owner that reads null once the owner's lifetime has ended: for work that calls
// back into its owner (`if (Panel* panel = self.Get()) panel->Show(answer);`).
template <class T>
class LifetimePtr {
 public:
  LifetimePtr() noexcept = default;
  LifetimePtr(T* owner, LifetimeToken token) noexcept : owner_(owner), token_(std::move(token)) {}

  T* Get() const noexcept { return token_ ? owner_ : nullptr; }
  explicit operator bool() const noexcept { return Get() != nullptr; }

 private:
  T* owner_ = nullptr;
  LifetimeToken token_;
};

// The base of an owner whose work looks at its lifetime.
class WithLifetime {
 protected:
  WithLifetime() = default;
  ~WithLifetime() = default;

  LifetimeToken AliveToken() const noexcept { return lifetime_.Token(); }
  // The owner itself (this, as its own type) behind its lifetime.
  template <class Self>
  LifetimePtr<Self> AliveSelf(Self* self) const noexcept {
    return LifetimePtr<Self>(self, AliveToken());
  }
  lv::engine::CancellationToken LifetimeCancellation() { return lifetime_.Cancellation(); }
  // Ends the lifetime before destruction (a component's OnDestroy); the later destruction is a no-op.
  void EndLifetime() noexcept { lifetime_.End(); }
  bool LifetimeEnded() const noexcept { return lifetime_.Ended(); }

 private:
  Lifetime lifetime_;
};

}  // namespace lv::core
