#pragma once
// StateMachine<TStateType>: states are objects (StateAction<T>) registered by their enumeration
// value; the machine enters, updates and exits them, can be frozen (Lock) and can go back to the
// state it left last. Main-thread type, driven by its owner; refused requests are logged or ignored.
#include <map>
#include <memory>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "core/value_text.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

template <class TStateType>
  requires std::is_enum_v<TStateType>
class StateMachine;

// Base of the states of a StateMachine<T>.
template <class T>
  requires std::is_enum_v<T>
class StateAction {
 public:
  virtual ~StateAction() = default;

  // The owning machine, or null until the owner hands it over.
  StateMachine<T>* Controller() const { return controller_; }
  void AppyControlelr(StateMachine<T>* controller) { controller_ = controller; }

  virtual T Type() const = 0;
  virtual void Enter() = 0;
  virtual void Update(float deltaTime) = 0;
  virtual void Exit() = 0;

 private:
  StateMachine<T>* controller_ = nullptr;
};

template <class TStateType>
  requires std::is_enum_v<TStateType>
class StateMachine {
 public:
  using Action = StateAction<TStateType>;

  // Registers the state under its Type; a second state of a registered type is ignored. A null
  // state is refused with an error line.
  void SetContein(std::shared_ptr<Action> state) {
    if (!state) {
      lv::engine::Debug::LogError("The state can't be null");
      return;
    }
    const TStateType type = state->Type();
    stateContents.try_emplace(type, std::move(state));
  }

  // Changes to the state registered under `type`. Ignored while locked.
  void ChangeByType(TStateType type) {
    if (isLockCurrent) return;
    auto it = stateContents.find(type);
    if (it == stateContents.end()) {
      lv::engine::Debug::Log(fmt::format("The type {} of not exit or set contein on state machine contein",
                                         detail::ValueText(type)));
      return;
    }
    ChangeTo(it->second.get());
  }

  // Changes back to the state left last, if any (two calls in a row return to where they started).
  void ChangeToPriviouse() { ChangeTo(priviouseState_); }

  // While locked every change request is ignored silently. No thread lock.
  void Lock() { isLockCurrent = true; }
  void Unlock() { isLockCurrent = false; }

  void Update(float deltaTime) {
    if (currentState_ != nullptr) currentState_->Update(deltaTime);
  }

  // The current state and the state left last, or null.
  Action* CurrentState() const { return currentState_; }
  Action* PriviouseState() const { return priviouseState_; }

 private:
  // Exits the current state (unless it is the same object) and enters `state`; the first change
  // only enters.
  void ChangeTo(Action* state) {
    if (state == nullptr || isLockCurrent) return;
    if (currentState_ != nullptr) {
      if (currentState_ == state) return;
      Action* leaving = currentState_;
      leaving->Exit();
      priviouseState_ = leaving;
    }
    currentState_ = state;
    state->Enter();
  }

  std::map<TStateType, std::shared_ptr<Action>> stateContents;
  Action* priviouseState_ = nullptr;  // states are never unregistered, so these stay valid
  Action* currentState_ = nullptr;
  bool isLockCurrent = false;
};

}  // namespace Lumaville
