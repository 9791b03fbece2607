#pragma once
// The registration records of the awaiters. Each lives inside the awaiting coroutine's frame and is
// linked into one of the scheduler's queues while it waits; its destructor withdraws it, so destroying
// a suspended frame never leaves a dangling entry behind.
#include <coroutine>
#include <cstdint>
#include <exception>

#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/intrusive_list.hpp"

namespace lv::engine {
class Scheduler;
}

namespace lv::engine::detail {

struct WaitNode : ListHook {
  std::coroutine_handle<> handle;
};

struct FrameWait;
void WithdrawFrameWait(FrameWait& wait) noexcept;

// NextFrame (a FIFO queue: `slot` is its index there) and DelayFrame (a heap by target frame).
struct FrameWait {
  FrameWait() = default;
  FrameWait(const FrameWait&) = delete;
  FrameWait& operator=(const FrameWait&) = delete;
  ~FrameWait() {
    if (slot != kNotInHeap || heapIndex != kNotInHeap) WithdrawFrameWait(*this);
  }
  std::coroutine_handle<> handle;
  Scheduler* sched = nullptr;
  std::size_t heapIndex = kNotInHeap;
  std::size_t slot = kNotInHeap;
};

struct EndOfFrameWait : WaitNode {
  EndOfFrameWait() = default;
  ~EndOfFrameWait() { Unlink(); }
};

enum class WaitState : std::uint8_t { Idle, Waiting, Cancelled, Done };

// A wait a token can cancel: Delay (TimedWait) and WaitUntil (PollWait). While Waiting it is in a timer
// heap or the poll list and its hook is on the token; once cancelled it is in the cancelled list.
struct CancellableWait : WaitNode {
  explicit CancellableWait(CancellationToken t, bool timer) noexcept : token(std::move(t)), isTimer(timer) {}
  CancellableWait(const CancellableWait&) = delete;
  CancellableWait& operator=(const CancellableWait&) = delete;

  // At the await: true when the token is already cancelled (the await then throws without
  // suspending).
  bool CancelledAtStart() noexcept {
    if (!token.IsCancellationRequested()) return false;
    state = WaitState::Cancelled;
    return true;
  }
  // After the resumption: throws for a cancelled wait or a predicate that threw.
  void Finish() {
    const WaitState s = state;
    state = WaitState::Done;
    if (s == WaitState::Cancelled) throw OperationCanceled(token);
    if (error) std::rethrow_exception(std::exchange(error, nullptr));
  }

  CancellationToken token;
  CancelHook hook;
  Scheduler* sched = nullptr;
  std::exception_ptr error;
  WaitState state = WaitState::Idle;
  bool isTimer;
};

struct TimedWait : CancellableWait {
  TimedWait(CancellationToken t, bool ignoreTimeScale) noexcept
      : CancellableWait(std::move(t), true), unscaled(ignoreTimeScale) {}
  ~TimedWait();
  double due = 0;
  std::uint64_t seq = 0;
  std::size_t heapIndex = kNotInHeap;
  bool unscaled;
};

struct PollWait : CancellableWait {
  PollWait(CancellationToken t, bool (*p)(PollWait*)) noexcept : CancellableWait(std::move(t), false), poll(p) {}
  ~PollWait();
  bool (*poll)(PollWait*);
};

}  // namespace lv::engine::detail
