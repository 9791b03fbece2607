#pragma once
// The main-thread dispatcher: other threads (socket and service callbacks) hand work to the main
// thread through it. Actions run once per frame, in the order they were queued, in the EarlyUpdate
// phase of the current scheduler's loop.
#include <cstddef>
#include <functional>

namespace lv::engine {

class MainThreadDispatcher {
 public:
  // Queues action for the next tick's EarlyUpdate, after the work queued before it. Any thread. An
  // action that throws is logged and the others still run. False when no scheduler is alive or it is
  // shutting down: the action is dropped.
  static bool Enqueue(std::function<void()> action);
  // On the main thread runs action at once (its exception reaches the caller); from another thread
  // queues it as Enqueue does. Work that is handed to the main thread once, wherever it comes from.
  static bool RunOrEnqueue(std::function<void()> action);
  // Work queued for the next tick (actions and task resumptions).
  static std::size_t PendingCount();
};

}  // namespace lv::engine
