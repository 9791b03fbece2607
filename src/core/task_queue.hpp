#pragma once
// The serial task queue: task factories run strictly one after another, in the order they were
// enqueued, each task awaited to its end before the next factory is called. Features that handle a
// stream of events one at a time (server notifications, match joins, chat codes, club actions) keep one.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/tasks.hpp"

namespace Lumaville::Tools {

// One queue serves both ways of enqueueing: EnqueueTask (the entry always runs) and Enqueue with a
// cancellation token (the entry is dropped unrun when its token is cancelled before its turn).
//
// A pass starts when an entry arrives at an idle queue and runs until the queue is empty; it starts
// synchronously, so on an idle queue (on the main thread) the factory is called before the enqueue
// returns. A task that is already complete when its factory returns lets the next entry start at once.
// Entries added while a pass runs (also by the running task) are run by the same pass, after everything
// queued before them.
//
// A task that fails, or a factory that throws, is reported to the unobserved-failure handler of the
// task scheduler (a cancellation is not reported) and the pass goes on with the next entry, so a
// failure never stalls the entries behind it nor leaves the queue marked busy.
//
// Appending, taking the next entry and deciding whether a pass starts or ends happen under one lock,
// so entries may be enqueued from any thread. Tasks are made on the main thread only: a pass that an
// enqueue on another thread has to start begins on the main thread with the next tick.
class UnitaskQueueExecution {
 public:
  using TaskFactory = std::function<lv::engine::Task<void>()>;

  UnitaskQueueExecution();
  // A moved-from queue is empty and idle; a pass of the moved queue keeps running with it.
  UnitaskQueueExecution(UnitaskQueueExecution&& other);
  UnitaskQueueExecution& operator=(UnitaskQueueExecution&& other);
  UnitaskQueueExecution(const UnitaskQueueExecution&) = delete;
  UnitaskQueueExecution& operator=(const UnitaskQueueExecution&) = delete;
  // A running pass keeps what it needs and goes on to the end of the queue.
  ~UnitaskQueueExecution() = default;

  // Appends the factory; it always runs in its turn. Throws lv::ArgumentError for an empty factory.
  void EnqueueTask(TaskFactory task);
  // Appends the factory with its token. The token is looked at only when the entry reaches the front:
  // cancelled then, the entry is dropped unrun and silently; it is not passed to the factory, and a
  // task that has started is not interrupted. The default token never drops the entry. Throws
  // lv::ArgumentError for an empty factory.
  void Enqueue(TaskFactory action, lv::engine::CancellationToken cancellationToken);

  // True while a pass is running (or about to start on the main thread).
  bool IsProcessing() const;
  // Entries waiting for their turn (the running one not counted).
  std::size_t Count() const;

 private:
  struct Entry {
    TaskFactory factory;
    lv::engine::CancellationToken token;
  };
  struct State {
    mutable std::mutex mutex;
    std::deque<Entry> queue;
    bool processing = false;
  };

  void Append(Entry entry);
  static void StartPass(std::shared_ptr<State> state);
  static lv::engine::Task<void> ProcessQueue(std::shared_ptr<State> state);
  static bool TakeNext(State& state, TaskFactory& next);

  std::shared_ptr<State> state_;
};

// The same queue under the name of its token-per-entry use: Enqueue(action, cancellationToken).
using UniTaskQueue = UnitaskQueueExecution;

}  // namespace Lumaville::Tools

namespace Lumaville {
// The program's serial task queue, as the club and notification code name it.
using SerialTaskQueue = Tools::UnitaskQueueExecution;
}  // namespace Lumaville
