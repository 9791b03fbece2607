#pragma once
// StateController<StateType, Property>: states are objects (State<StateType, Property>) registered by
// their enumeration value; the controller carries a shared context (`property`) that the states reach
// through it, and hands itself to each state every time it enters it. Main-thread type.
#include <map>
#include <memory>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "core/value_text.hpp"
#include "engine/debug.hpp"

namespace Lumaville::Core::StateMachine {

template <class StateType, class Property>
  requires std::is_enum_v<StateType>
class StateController;

// Base of the states of a StateController<StateType, Property>.
template <class StateType, class Property>
  requires std::is_enum_v<StateType>
class State {
 public:
  using Controller = StateController<StateType, Property>;

  virtual ~State() = default;

  virtual StateType type() const = 0;
  // Called before every Enter with the controller that enters the state.
  virtual void Init(Controller* controller) { this->controller = controller; }
  virtual void Enter() = 0;
  virtual void Update(float deltaTime) = 0;
  virtual void Exit() = 0;

 protected:
  Controller* controller = nullptr;  // the controller that entered the state last
};

template <class StateType, class Property>
  requires std::is_enum_v<StateType>
class StateController {
 public:
  using StateBase = State<StateType, Property>;

  virtual ~StateController() = default;

  // Registers the state under its type; a second state of a registered type is refused with a
  // warning and the first stays. A null state is refused with an error line.
  void SetConten(std::shared_ptr<StateBase> state) {
    if (!state) {
      lv::engine::Debug::LogError("The state can't be null");
      return;
    }
    const StateType type = state->type();
    if (StateConten.contains(type)) {
      lv::engine::Debug::LogWarning(fmt::format("State type <{}> aready set in the state conten of the controller",
                                                ::Lumaville::detail::ValueText(type)));
      return;
    }
    StateConten.emplace(type, std::move(state));
  }

  void SetProperty(Property value) { property_ = std::move(value); }
  // The shared context. Usually a pointer to the owner, which the states then act on.
  const Property& property() const { return property_; }
  Property& property() { return property_; }

  // The type of the state exited last; the enumeration's zero value until a state is exited.
  StateType priviousStateType() const { return priviousStateType_; }

  // Changes to the state registered under `stateType`; an unknown type is refused with an error line.
  virtual void ChangeByType(StateType stateType) {
    auto it = StateConten.find(stateType);
    if (it == StateConten.end()) {
      lv::engine::Debug::LogError(fmt::format("State type <{}> not extis or set conten for the controller",
                                              ::Lumaville::detail::ValueText(stateType)));
      return;
    }
    Change(it->second);
  }

  // Exits the current state, then makes `state` current and enters it (Init first). There is no
  // same-state test: changing to the current state exits and enters it again. A null state leaves
  // the controller without a current state, with an error line.
  virtual void Change(std::shared_ptr<StateBase> state) {
    if (auto leaving = curretState) {  // kept alive while it exits
      priviousStateType_ = leaving->type();
      leaving->Exit();
    }
    curretState = state;
    if (!state) {
      lv::engine::Debug::LogError("The state can't be null");
      return;
    }
    state->Init(this);
    state->Enter();
  }

  virtual void Update(float deltaTime) {
    if (auto state = curretState) state->Update(deltaTime);
  }

 protected:
  Property property_{};
  StateType priviousStateType_{};
  std::shared_ptr<StateBase> curretState;
  std::map<StateType, std::shared_ptr<StateBase>> StateConten;
};

}  // namespace Lumaville::Core::StateMachine
