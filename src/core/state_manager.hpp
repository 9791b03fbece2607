#pragma once
// StateManager<T>: a state machine over the values of an enumeration, with lists of parameterless
// callbacks per state (enter, leave, process) and an optional table of allowed transitions.
// Main-thread type, driven by its owner; refused requests are logged, never raised.
#include <algorithm>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "core/callback.hpp"
#include "core/value_text.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

template <class T>
  requires std::is_enum_v<T>
class StateManager {
 public:
  // With connectAll every transition is allowed and there is no transition table.
  explicit StateManager(bool connectAll = true) : connectAll(connectAll) {
    if (!connectAll) connectionDict.emplace();
  }

  void AddEnterMessage(T state, Callback<> callback) { enterList[state].push_back(std::move(callback)); }
  void AddLeaveMessage(T state, Callback<> callback) { leaveList[state].push_back(std::move(callback)); }
  void AddProcess(T state, Callback<> callback) { processList[state].push_back(std::move(callback)); }

  // Each removes the first occurrence of the callback from the state's list.
  void RemoveEnterMessage(T state, const Callback<>& callback) { RemoveFrom(enterList, state, callback); }
  void RemoveLeaveMessage(T state, const Callback<>& callback) { RemoveFrom(leaveList, state, callback); }
  void RemoveProcess(T state, const Callback<>& callback) { RemoveFrom(processList, state, callback); }

  // Leaves Current (its leave callbacks run while it is still current), makes newState current and
  // runs its enter callbacks, then clears IsInTransition. A callback that asks for another change
  // runs it at once, inside this one. Without forceChange a change to Current does nothing.
  void Change(T newState, bool forceChange = false) {
    if (!forceChange && newState == current_) return;
    if (!connectAll && !CanTransite(current_, newState)) {
      lv::engine::Debug::LogWarning(fmt::format("Cannot change state from {} to {}! Please investigate!!",
                                                detail::ValueText(current_), detail::ValueText(newState)));
      return;
    }
    Run(leaveList, current_);
    previous_ = current_;
    current_ = newState;
    Run(enterList, newState);
    IsInTransition = false;
  }

  // Runs the process callbacks of Current, unless IsInTransition is set.
  void Process() {
    if (IsInTransition) return;
    Run(processList, current_);
  }

  // Whether Change would allow the transition: always with connectAll; otherwise only when the
  // table has a non-empty list for `from` that holds `to`.
  bool CanTransite(T from, T to) const {
    if (connectAll) return true;
    auto it = connectionDict->find(from);
    if (it == connectionDict->end() || it->second.empty()) return false;
    return std::find(it->second.begin(), it->second.end(), to) != it->second.end();
  }

  // Allows the transitions from `state` to each of `toStates`. Refused (nothing changes) on a
  // manager made with connectAll, which has no table.
  void Connect(T state, std::span<const T> toStates) {
    if (connectAll) return;
    auto it = connectionDict->find(state);
    if (it == connectionDict->end()) {
      connectionDict->emplace(state, std::vector<T>(toStates.begin(), toStates.end()));
      return;
    }
    for (T to : toStates) {
      if (std::find(it->second.begin(), it->second.end(), to) == it->second.end()) it->second.push_back(to);
    }
  }
  void Connect(T state, std::initializer_list<T> toStates) { Connect(state, std::span<const T>(toStates)); }

  // Forbids the transitions again: removes one occurrence of each of `toStates` from the list of
  // `state` (an empty list forbids every transition from that state).
  void Disconnect(T state, std::span<const T> toStates) {
    if (connectAll) {
      lv::engine::Debug::LogError(
          "Cannot disconnect while connectAll=true!! Please create new instance with connectAll=false, then "
          "add/remove connection later.");
      return;
    }
    auto it = connectionDict->find(state);
    if (it == connectionDict->end()) {
      lv::engine::Debug::LogError("You're trying to disconnect states that don't exist in the connection!");
      return;
    }
    for (T to : toStates) {
      auto found = std::find(it->second.begin(), it->second.end(), to);
      if (found != it->second.end()) it->second.erase(found);
    }
  }
  void Disconnect(T state, std::initializer_list<T> toStates) { Disconnect(state, std::span<const T>(toStates)); }

  T Current() const { return current_; }
  T Previous() const { return previous_; }
  // A value the owner may keep; the manager never uses it.
  T Next() const { return next_; }
  void SetNext(T next) { next_ = next; }

  // While set, Process does nothing; Change clears it when it finishes.
  bool IsInTransition = false;

 private:
  using CallbackMap = std::map<T, std::vector<Callback<>>>;

  static void RemoveFrom(CallbackMap& map, T state, const Callback<>& callback) {
    auto it = map.find(state);
    if (it == map.end()) return;
    auto found = std::find(it->second.begin(), it->second.end(), callback);
    if (found != it->second.end()) it->second.erase(found);
    if (it->second.empty()) map.erase(it);
  }

  // Runs the list as it stands when the run begins: a callback may add or remove callbacks, or
  // change state, without disturbing the run in progress.
  static void Run(const CallbackMap& map, T state) {
    auto it = map.find(state);
    if (it == map.end()) return;
    const std::vector<Callback<>> snapshot = it->second;
    for (const Callback<>& callback : snapshot) callback();
  }

  CallbackMap leaveList;
  CallbackMap enterList;
  CallbackMap processList;
  std::optional<std::map<T, std::vector<T>>> connectionDict;  // absent with connectAll
  bool connectAll;
  T current_{};
  T previous_{};
  T next_{};
};

}  // namespace Lumaville
