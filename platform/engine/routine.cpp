/*
 * Runs task coroutines on behalf of behaviours and ends them through their cancellation tokens.
 * Start records a routine both with the RoutineHost on the owner's object and in the map behind
 * Running(), then RunRoutine awaits the body and clears the record when it ends. The waits look
 * their token up in that map, so a routine whose behaviour is gone is cancelled before its body
 * goes on.
 */
#include "engine/routine.hpp"

#include <algorithm>
#include <exception>
#include <map>
#include <vector>

#include "engine/component.hpp"
#include "engine/debug.hpp"
#include "engine/tasks/awaiters.hpp"

namespace lv::engine {

namespace detail {
struct RoutineState {
  Ref<Behaviour> owner;
  CancellationTokenSource source;
  bool running = true;
};
}  // namespace detail

namespace {

// The running routines by their token, so that the waits of Routines can tell that a routine's
// behaviour was destroyed (its object lives on, so no message reaches the host).
std::map<const detail::CancellationState*, std::weak_ptr<detail::RoutineState>>& Running() {
  // The entries are weak, so the map does not keep a routine's state alive; the handle, the host
  // and the running coroutine do.
  static std::map<const detail::CancellationState*, std::weak_ptr<detail::RoutineState>> running;
  return running;
}

// Throws OperationCanceled when the token is cancelled or its routine's behaviour is gone.
void CheckRoutine(const CancellationToken& token) {
  auto& running = Running();
  if (auto it = running.find(detail::StateOf(token)); it != running.end()) {
    if (auto state = it->second.lock(); state && !state->owner) state->source.Cancel();
  }
  token.ThrowIfCancellationRequested();
}

// Kept on the object that runs routines: stops them all when the object is deactivated or
// destroyed, and those of a destroyed behaviour at the next update.
class RoutineHost final : public Behaviour {
 public:
  std::vector<std::shared_ptr<detail::RoutineState>> routines;

  void Add(std::shared_ptr<detail::RoutineState> state) {
    Prune();
    routines.push_back(std::move(state));
  }
  // A null owner stops every routine of the host. Otherwise the owner's routines stop, and with
  // them those whose behaviour is already gone.
  void StopWhere(const Behaviour* owner) {
    for (auto& r : routines) {
      if (owner == nullptr || r->owner.Get() == owner || !r->owner) r->source.Cancel();
    }
    Prune();
  }

 protected:
  void Update() override {
    for (auto& r : routines) {
      if (!r->owner) r->source.Cancel();
    }
    Prune();
  }
  void OnDisable() override { StopWhere(nullptr); }
  void OnDestroy() override { StopWhere(nullptr); }

 private:
  // Drops only the host's reference. A cancelled routine that has not reached its next wait still
  // holds its state through RunRoutine.
  void Prune() {
    std::erase_if(routines, [](const std::shared_ptr<detail::RoutineState>& r) {
      return !r->running || r->source.IsCancellationRequested();
    });
  }
};

Task<void> RunRoutine(std::shared_ptr<detail::RoutineState> state, Task<void> body) {
  // The exception is kept until the state is marked ended and unregistered, so both steps happen
  // whether the body returns or throws. Cancellation is a normal end and is not logged.
  std::exception_ptr error;
  try {
    co_await std::move(body);
  } catch (...) {
    error = std::current_exception();
  }
  state->running = false;
  Running().erase(detail::StateOf(state->source.Token()));
  if (error && !IsCancellation(error)) Debug::LogException(error);
}

// Takes step by value: the coroutine frame then holds its own copy and does not depend on the
// lambda in StartLoop that started it.
Task<void> RunLoop(std::function<bool()> step, CancellationToken token) {
  while (!token.IsCancellationRequested()) {
    if (!step()) co_return;
    co_await Routines::NextFrame(token);
  }
}

RoutineHost* HostOf(const Behaviour& owner) {
  GameObject* go = owner.gameObject();
  return go ? go->GetComponent<RoutineHost>() : nullptr;
}

}  // namespace

bool Routine::IsRunning() const { return state_ && state_->running && !state_->source.IsCancellationRequested(); }

void Routine::Stop() const {
  if (state_) state_->source.Cancel();
}

CancellationToken Routine::token() const { return state_ ? state_->source.Token() : CancellationToken::None(); }

Routine Routines::Start(Behaviour& owner, RoutineBody body) {
  auto state = std::make_shared<detail::RoutineState>();
  GameObject* go = owner.gameObject();
  if (go == nullptr || !go->activeInHierarchy() || !body) {
    Debug::LogError("Routine could not be started: the object '" + owner.name() + "' is inactive");
    state->running = false;
    return Routine(std::move(state));
  }
  state->owner = &owner;
  RoutineHost* host = HostOf(owner);
  if (host == nullptr) host = go->AddComponent<RoutineHost>();
  host->Add(state);
  Task<void> task;
  // Must come before the body is called. The body runs at once up to its first wait, and that wait
  // already looks the token up here.
  Running().insert_or_assign(detail::StateOf(state->source.Token()), state);
  try {
    // A body that is a plain function can throw here, before there is a task to await, so the
    // record is undone by hand. An exception inside the task is handled by RunRoutine instead.
    task = body(state->source.Token());
  } catch (...) {
    state->running = false;
    Running().erase(detail::StateOf(state->source.Token()));
    Debug::LogException(std::current_exception());
    return Routine(std::move(state));
  }
  RunRoutine(state, std::move(task)).Forget();
  return Routine(std::move(state));
}

Routine Routines::StartLoop(Behaviour& owner, std::function<bool()> step) {
  RoutineBody body = [step = std::move(step)](CancellationToken token) { return RunLoop(step, token); };
  return Start(owner, std::move(body));
}

void Routines::StopAll(Behaviour& owner) {
  if (RoutineHost* host = HostOf(owner)) host->StopWhere(&owner);
}

int Routines::RunningCount(const Behaviour& owner) {
  RoutineHost* host = HostOf(owner);
  if (host == nullptr) return 0;
  return static_cast<int>(std::count_if(host->routines.begin(), host->routines.end(), [&](const auto& r) {
    return r->owner.Get() == &owner && r->running && !r->source.IsCancellationRequested();
  }));
}

Task<void> Routines::NextFrame(CancellationToken token) {
  // The check before the wait ends a stopped routine without spending a frame; the one after it
  // keeps the body from resuming when the stop came during the wait.
  CheckRoutine(token);
  co_await engine::NextFrame();
  CheckRoutine(token);
}

Task<void> Routines::Delay(double seconds, CancellationToken token) {
  CheckRoutine(token);
  co_await engine::Delay(std::chrono::duration<double>(seconds), false, token);
  CheckRoutine(token);
}

}  // namespace lv::engine
