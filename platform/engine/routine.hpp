#pragma once
// Routines: a task that belongs to a behaviour. A routine stops when it is asked to (Stop, StopAll),
// when its object is deactivated or destroyed, and when its behaviour is destroyed. Stopping
// cancels the routine's token: the body waits through Routines::NextFrame and Routines::Delay
// with that token, which end it at its next wait (and never resume it once its behaviour is gone).
//
// A routine body is a task-returning function of the token; wrap a member coroutine in a plain
// lambda: `Routines::Start(*this, [this](CancellationToken t) { return Walk(t); })`.
#include <functional>
#include <memory>

#include "engine/object.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/task.hpp"

namespace lv::engine {

class Behaviour;

namespace detail {
struct RoutineState;
}

// The handle of one started routine. A default handle names no routine.
class Routine {
 public:
  Routine() = default;
  // Running until the body returns, throws or is stopped.
  bool IsRunning() const;
  // Cancels the routine's token; it ends at its next wait. Does nothing once it has ended.
  void Stop() const;
  // The token the body was given (None for a default handle).
  CancellationToken token() const;

 private:
  friend class Routines;
  explicit Routine(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::RoutineState> state_;
};

using RoutineBody = std::function<Task<void>(CancellationToken)>;

class Routines {
 public:
  Routines() = delete;

  // Starts body on the owner (it runs at once up to its first wait). Refused with an error line,
  // giving a handle that is not running, when the owner's object is not active in the hierarchy.
  static Routine Start(Behaviour& owner, RoutineBody body);
  // A routine that calls step once per frame, the first call now, until step returns false or the
  // routine stops; every iteration waits at least one frame.
  static Routine StartLoop(Behaviour& owner, std::function<bool()> step);
  // Stops every routine the owner started.
  static void StopAll(Behaviour& owner);
  // How many routines the owner has running.
  static int RunningCount(const Behaviour& owner);

  // Waits one frame; throws OperationCanceled when the routine was stopped meanwhile (or before).
  static Task<void> NextFrame(CancellationToken token);
  // Waits on the scaled clock, the same way.
  static Task<void> Delay(double seconds, CancellationToken token);
};

}  // namespace lv::engine
