#pragma once
// Cooperative cancellation: a CancellationTokenSource cancels the tokens it hands out; waits (Delay,
// WaitUntil) and callbacks registered on a token hear of it. Cancel may be called from any thread: the
// flag is set at once, the hooks and callbacks always run on the main thread (inline when cancelled
// there, otherwise with the posted work of the next tick).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/tasks/intrusive_list.hpp"

namespace lv::engine {

class CancellationToken;
class CancellationRegistration;

namespace detail {

// A hook of a suspended wait: intrusive, allocation-free, run on the main thread.
struct CancelHook : ListHook {
  void (*fire)(void* context) = nullptr;
  void* context = nullptr;
};

class CancellationState : public std::enable_shared_from_this<CancellationState> {
 public:
  CancellationState() = default;
  CancellationState(const CancellationState&) = delete;
  CancellationState& operator=(const CancellationState&) = delete;
  ~CancellationState();

  bool IsCancellationRequested() const noexcept { return requested_.load(std::memory_order_acquire); }
  // Sets the flag; the first call runs (or posts) the hooks. Any thread.
  void Cancel();
  // Runs the registered hooks, then the callbacks, each once. Main thread.
  void RunHooks();

  void AddHook(CancelHook* hook);
  void RemoveHook(CancelHook* hook) noexcept;
  std::uint64_t AddCallback(std::function<void()> callback);
  void RemoveCallback(std::uint64_t id) noexcept;

  // Links to parent tokens (a linked source) and the timer of CancelAfter; main thread.
  std::vector<CancellationRegistration> parentLinks;
  std::shared_ptr<CancellationState> pendingTimer;

 private:
  std::atomic<bool> requested_{false};
  std::mutex mutex_;
  IntrusiveList hooks_;
  std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks_;
  std::uint64_t nextId_ = 0;
};

CancellationState* StateOf(const CancellationToken& token) noexcept;
CancellationToken MakeToken(std::shared_ptr<CancellationState> state) noexcept;

}  // namespace detail

// The handle of a callback registered on a token. Disposing it (or destroying it) removes the
// callback if it has not run yet. Main thread.
class [[nodiscard]] CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(CancellationRegistration&& other) noexcept
      : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
      Dispose();
      state_ = std::move(other.state_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  CancellationRegistration(const CancellationRegistration&) = delete;
  CancellationRegistration& operator=(const CancellationRegistration&) = delete;
  ~CancellationRegistration() { Dispose(); }

  void Dispose() noexcept;

 private:
  friend class CancellationToken;
  CancellationRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
      : state_(std::move(state)), id_(id) {}
  std::weak_ptr<detail::CancellationState> state_;
  std::uint64_t id_ = 0;
};

// A view of a source's cancellation. The default token (None) is never cancelled. Cheap to copy.
class CancellationToken {
 public:
  CancellationToken() noexcept = default;
  static CancellationToken None() noexcept { return CancellationToken(); }

  bool IsCancellationRequested() const noexcept { return state_ && state_->IsCancellationRequested(); }
  bool CanBeCanceled() const noexcept { return state_ != nullptr; }
  // Throws OperationCanceled when cancellation was requested.
  void ThrowIfCancellationRequested() const;
  // Runs callback on the main thread when the token is cancelled; at once (on the calling thread)
  // when it already is. A token that can never be cancelled returns an empty registration.
  CancellationRegistration Register(std::function<void()> callback) const;

  friend bool operator==(const CancellationToken& a, const CancellationToken& b) noexcept {
    return a.state_ == b.state_;
  }

 private:
  friend class CancellationTokenSource;
  friend detail::CancellationState* detail::StateOf(const CancellationToken&) noexcept;
  friend CancellationToken detail::MakeToken(std::shared_ptr<detail::CancellationState>) noexcept;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) noexcept : state_(std::move(state)) {}
  std::shared_ptr<detail::CancellationState> state_;
};

// Thrown by a cancelled wait and by ThrowIfCancellationRequested. Never reported as an error.
class OperationCanceled : public std::exception {
 public:
  OperationCanceled() noexcept = default;
  explicit OperationCanceled(CancellationToken token) noexcept : token_(std::move(token)) {}
  const char* what() const noexcept override { return "The operation was canceled."; }
  const CancellationToken& Token() const noexcept { return token_; }

 private:
  CancellationToken token_;
};

// True when error holds an OperationCanceled.
bool IsCancellation(const std::exception_ptr& error) noexcept;

// Owns the cancellation of its tokens. Move-only. Destroying a source does not cancel its tokens; it
// stops a pending CancelAfter and unlinks a linked source from its parents (such tokens then never
// cancel).
class CancellationTokenSource {
 public:
  CancellationTokenSource();
  CancellationTokenSource(CancellationTokenSource&&) noexcept = default;
  CancellationTokenSource& operator=(CancellationTokenSource&& other) noexcept;
  CancellationTokenSource(const CancellationTokenSource&) = delete;
  CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;
  ~CancellationTokenSource();

  // A source cancelled when any of the given tokens is (at once if one already is).
  static CancellationTokenSource CreateLinkedTokenSource(CancellationToken first, CancellationToken second);
  static CancellationTokenSource CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens);

  CancellationToken Token() const noexcept { return CancellationToken(state_); }
  bool IsCancellationRequested() const noexcept { return state_ && state_->IsCancellationRequested(); }
  // Any thread; idempotent.
  void Cancel();
  // Cancels after the delay on the unscaled clock of the frame loop (needs a scheduler); replaces an
  // earlier pending CancelAfter. A zero or negative delay cancels now.
  void CancelAfter(int milliseconds);
  template <class Rep, class Period>
  void CancelAfter(std::chrono::duration<Rep, Period> delay) {
    CancelAfterSeconds(std::chrono::duration<double>(delay).count());
  }

 private:
  void CancelAfterSeconds(double seconds);
  void Release() noexcept;
  std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace lv::engine
