#pragma once
// Behaviours of an animator's states: a StateMachineBehaviour attached to a state by name is
// told when the animator enters or leaves that state (with the animator), over the animator's own
// stateEntered and stateExited. AnimatorStateBehaviours holds the behaviours of one animator and
// must not outlive it; it stops listening when destroyed. Main thread only.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/event.hpp"
#include "engine/animator.hpp"

namespace lv::engine {

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo) {
    (void)animator, (void)stateInfo;
  }
  virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo) {
    (void)animator, (void)stateInfo;
  }
};

class AnimatorStateBehaviours {
 public:
  explicit AnimatorStateBehaviours(Animator& animator);
  AnimatorStateBehaviours(const AnimatorStateBehaviours&) = delete;
  AnimatorStateBehaviours& operator=(const AnimatorStateBehaviours&) = delete;

  // The behaviour on the state of that short name or full path; several may share a state and are
  // told in the order they were attached.
  void Attach(std::string stateName, std::shared_ptr<StateMachineBehaviour> behaviour);
  // The behaviours of a state, in order.
  std::vector<std::shared_ptr<StateMachineBehaviour>> Of(const std::string& stateName) const;
  Animator& animator() const { return animator_; }

 private:
  void Tell(const AnimatorStateInfo& info, bool entered);

  Animator& animator_;
  std::vector<std::pair<std::string, std::shared_ptr<StateMachineBehaviour>>> behaviours_;
  ScopedConnection entered_;
  ScopedConnection exited_;
};

}  // namespace lv::engine
