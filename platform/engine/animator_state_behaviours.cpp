/*
 * Relays an animator's entered and exited events to behaviours held in one flat list of name and
 * behaviour pairs, matching names at each event, not when attached.
 */
#include "engine/animator_state_behaviours.hpp"

namespace lv::engine {

// Both handlers capture this; the connections, declared last, are destroyed first, while
// behaviours_ still exists.
AnimatorStateBehaviours::AnimatorStateBehaviours(Animator& animator)
    : animator_(animator),
      entered_(animator.stateEntered.Add([this](const AnimatorStateInfo& info) { Tell(info, true); })),
      exited_(animator.stateExited.Add([this](const AnimatorStateInfo& info) { Tell(info, false); })) {}

void AnimatorStateBehaviours::Attach(std::string stateName, std::shared_ptr<StateMachineBehaviour> behaviour) {
  // Tell calls through the pointer unchecked, so null never enters the list.
  if (behaviour == nullptr) return;
  behaviours_.emplace_back(std::move(stateName), std::move(behaviour));
}

std::vector<std::shared_ptr<StateMachineBehaviour>> AnimatorStateBehaviours::Of(const std::string& stateName) const {
  std::vector<std::shared_ptr<StateMachineBehaviour>> found;
  for (const auto& [name, behaviour] : behaviours_) {
    // Exact text match: one attached as "Base Layer.Idle" is not found by "Idle", though Tell
    // accepts either.
    if (name == stateName) found.push_back(behaviour);
  }
  return found;
}

void AnimatorStateBehaviours::Tell(const AnimatorStateInfo& info, bool entered) {
  // A copy: a behaviour may attach another while it is told.
  const auto behaviours = behaviours_;
  for (const auto& [name, behaviour] : behaviours) {
    if (!info.IsName(name)) continue;
    if (entered) {
      behaviour->OnStateEnter(animator_, info);
    } else {
      behaviour->OnStateExit(animator_, info);
    }
  }
}

}  // namespace lv::engine
