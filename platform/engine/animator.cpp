/*
 * Runs a state machine over an AnimatorController, which holds the states, parameters and
 * transitions, while each Animator keeps its own parameter values, current state and time. Play
 * and the CrossFade methods look a state up by hash and go through Switch; Update advances the
 * time and takes the first transition that is due. Both ways leave the old state with Exit and
 * start the new one with Enter, which notify the listeners and the state's behaviours. Parameter
 * values are stored by position, in the order of the controller's parameters, so the two lists
 * must stay in step.
 */
#include "engine/animator.hpp"

#include <zlib.h>

#include <algorithm>
#include <cmath>

#include "engine/debug.hpp"
#include "engine/player_loop.hpp"

namespace lv::engine {
namespace {

// States can be addressed by their bare name or by this form with the layer in front, and both are
// hashed for lookups.
std::string FullPath(std::string_view state) {
  return std::string(Animator::kBaseLayerName) + "." + std::string(state);
}

// How a state or parameter known only by its hash is named in log lines.
std::string HashText(std::int32_t hash) {
  std::string text(1, '#');
  text.append(std::to_string(hash));
  return text;
}

bool IsTrigger(AnimatorControllerParameterType t) { return t == AnimatorControllerParameterType::Trigger; }

}  // namespace

std::int32_t AnimatorControllerParameter::nameHash() const { return Animator::StringToHash(name); }

// ---------------------------------------------------------------------------------------------
// AnimatorController

AnimatorController& AnimatorController::AddState(std::string name, std::shared_ptr<AnimationClip> motion,
                                                 float speed, std::string tag) {
  // States are referred to by their position in this list, so appending leaves existing indexes
  // valid. Names are not checked for duplicates; FindState returns the first match.
  states_.push_back(AnimatorStateRecord{std::move(name), std::move(motion), speed, std::move(tag)});
  return *this;
}

AnimatorController& AnimatorController::AddState(std::string name, float length, bool loop) {
  // The clip takes a copy of the name before the next line moves it away, so these two lines
  // cannot be swapped.
  auto clip = AnimationClip::Create(name, length, loop);
  return AddState(std::move(name), std::move(clip));
}

AnimatorController& AnimatorController::AddStateMachineBehaviour(std::string_view stateName,
                                                                 std::shared_ptr<StateMachineBehaviour> behaviour) {
  // The state must have been added before. Its name may be given bare or with the layer in front.
  const int state = FindState(Animator::StringToHash(stateName));
  if (state < 0 || behaviour == nullptr) {
    Debug::LogWarning("AnimatorController: no behaviour is attached to the state '" + std::string(stateName) + "' of '" + name_ +
                      (state < 0 ? "', which it does not have." : "': none was given."));
    return *this;
  }
  states_[static_cast<std::size_t>(state)].behaviours.push_back(std::move(behaviour));
  return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string name) {
  // Only the name is stored and defaultStateIndex looks it up later, so it may be set before the
  // state is added.
  defaultState_ = std::move(name);
  return *this;
}

// The position in parameters_ is also the position of the value in each Animator. Animators size
// their values in ResetValues, so parameters belong in the controller before it is handed to one.
AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type) {
  AnimatorControllerParameter p;
  p.name = std::move(name);
  p.type = type;
  parameters_.push_back(std::move(p));
  return *this;
}

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
  AddParameter(std::move(name), AnimatorControllerParameterType::Float);
  // AddParameter has just appended the entry, so back() is the new parameter.
  parameters_.back().defaultFloat = defaultValue;
  return *this;
}

AnimatorController& AnimatorController::AddInt(std::string name, int defaultValue) {
  AddParameter(std::move(name), AnimatorControllerParameterType::Int);
  parameters_.back().defaultInt = defaultValue;
  return *this;
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
  AddParameter(std::move(name), AnimatorControllerParameterType::Bool);
  parameters_.back().defaultBool = defaultValue;
  return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
  return AddParameter(std::move(name), AnimatorControllerParameterType::Trigger);
}

AnimatorController& AnimatorController::AddTransition(AnimatorStateTransition transition) {
  transitions_.push_back(std::move(transition));
  return *this;
}

// Returns -1 only when there are no states. A default name that is unset or matches nothing falls
// back to the first state.
int AnimatorController::defaultStateIndex() const {
  if (states_.empty()) return -1;
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (!defaultState_.empty() && states_[i].name == defaultState_) return static_cast<int>(i);
  }
  return 0;
}

// Compares the hash with both forms of each name and returns the first match or -1. The hashes are
// worked out anew on each call, so the cost grows with the number of states.
int AnimatorController::FindState(std::int32_t hash) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (Animator::StringToHash(states_[i].name) == hash || Animator::StringToHash(FullPath(states_[i].name)) == hash) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Each clip appears once, in the order of the states that use it. Clips are told apart by pointer,
// so two separate clips with equal names are both listed.
std::vector<std::shared_ptr<AnimationClip>> AnimatorController::animationClips() const {
  std::vector<std::shared_ptr<AnimationClip>> out;
  for (const auto& s : states_) {
    if (s.motion && std::find(out.begin(), out.end(), s.motion) == out.end()) out.push_back(s.motion);
  }
  return out;
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
  const std::int32_t h = Animator::StringToHash(name);
  return h == shortNameHash || h == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return Animator::StringToHash(tag) == tagHash; }

// ---------------------------------------------------------------------------------------------
// Animator

Animator::Animator(const Animator& other)
    : Cloneable<Animator>(other), speed(other.speed), updateMode(other.updateMode),
      keepAnimatorStateOnDisable(other.keepAnimatorStateOnDisable), controller_(other.controller_) {
  // The copy shares the controller but starts with default parameter values. Its default state is
  // set directly rather than through Enter, so no listener or behaviour is told.
  ResetValues();
  state_ = controller_ ? controller_->defaultStateIndex() : -1;
}

// CRC-32 of the bytes of the name, so it is case-sensitive and the same on each run. Values from
// 2^31 up come out negative: "123456789" has the checksum 0xCBF43926 and gives -873187034. The
// step through uint32 drops the upper half that uLong has on some platforms.
std::int32_t Animator::StringToHash(std::string_view name) {
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(name.data()),
                          static_cast<uInt>(name.size()));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(crc));
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
  // The state is left while its own controller is in place: its behaviours are told, not those of
  // the state of the same number in the new one.
  Exit();
  // With no current state, the Exit inside Rebind does nothing, so the old state is not reported
  // as left twice. A null controller ends with no values and no state.
  state_ = -1;
  controller_ = std::move(controller);
  Rebind();
}

std::string Animator::GetLayerName(int layer) const {
  return layer == 0 && controller_ ? std::string(kBaseLayerName) : std::string();
}

void Animator::ResetValues() {
  values_.clear();
  if (!controller_) return;
  // One value for each parameter in the same order, which ParameterIndex and ConditionHolds rely
  // on. A trigger starts unset even if its default flag is true.
  for (const auto& p : controller_->parameters()) values_.push_back(Value{p.defaultFloat, p.defaultInt, p.defaultBool && !IsTrigger(p.type)});
}

// Goes back to default values and enters the default state at time 0. The values are reset before
// Exit, so whoever is told about the exit already sees the defaults. Without a controller or
// states, the animator stays at state -1.
void Animator::Rebind() {
  ResetValues();
  forgotten_ = false;
  Exit();
  state_ = -1;
  time_ = 0;
  if (controller_ && controller_->defaultStateIndex() >= 0) Enter(controller_->defaultStateIndex(), 0);
}

AnimatorStateInfo Animator::InfoOf(int state, float seconds) const {
  AnimatorStateInfo info;
  if (!controller_ || state < 0) return info;
  const AnimatorStateRecord& s = controller_->states()[static_cast<std::size_t>(state)];
  info.shortNameHash = StringToHash(s.name);
  info.fullPathHash = StringToHash(FullPath(s.name));
  info.tagHash = StringToHash(s.tag);
  info.length = s.length();
  // Not limited to 1: after 2.5 seconds in a one-second state this is 2.5, whose whole part counts
  // the completed loops.
  info.normalizedTime = seconds / info.length;
  info.speed = s.speed;
  info.speedMultiplier = 1;
  info.loop = s.loop();
  return info;
}

// State and time are set before anyone is told, so a listener that queries the animator sees the
// new state. A listener may switch again during Invoke, which is why Tell gets the state passed in
// and not state_.
void Animator::Enter(int state, float seconds) {
  state_ = state;
  time_ = seconds;
  const AnimatorStateInfo info = InfoOf(state_, time_);
  stateEntered.Invoke(info);
  Tell(state, info, true);
}

// Only reports the exit and leaves state_ as it is; the caller then sets or enters the next state.
// It does nothing when there is no current state, which lets Rebind and Switch call it
// unconditionally.
void Animator::Exit() {
  if (state_ < 0 || !controller_ || state_ >= static_cast<int>(controller_->states().size())) return;
  const AnimatorStateInfo info = InfoOf(state_, time_);
  stateExited.Invoke(info);
  Tell(state_, info, false);
}

void Animator::Tell(int state, const AnimatorStateInfo& info, bool entered) {
  if (!controller_ || state < 0 || state >= static_cast<int>(controller_->states().size())) return;
  // Copies: a behaviour may attach others, or give the animator another controller, while it is told.
  const std::shared_ptr<AnimatorController> controller = controller_;
  // Behaviours attached during the loop go into the controller's list, not this copy, so they are
  // not told about the current event.
  const auto behaviours = controller->states()[static_cast<std::size_t>(state)].behaviours;
  for (const auto& behaviour : behaviours) {
    if (entered) {
      behaviour->OnStateEnter(*this, info);
    } else {
      behaviour->OnStateExit(*this, info);
    }
  }
}

// Shared end of the Play and CrossFade methods. The caller passes -1 for an unknown state and also
// when there is no controller, so the controller is tested first to log the fitting warning.
// Layers 0 and -1 both mean the base layer. An infinite normalizedTime stands for no time given.
void Animator::Switch(int state, std::string_view shown, int layer, float normalizedTime, const char* op) {
  if (!controller_) {
    Debug::LogWarning(std::string("Animator.") + op + ": '" + name() + "' has no controller.");
    return;
  }
  if (layer != 0 && layer != -1) {
    Debug::LogWarning(std::string("Animator.") + op + ": layer " + std::to_string(layer) + " does not exist on '" +
                      name() + "'.");
    return;
  }
  if (state < 0) {
    Debug::LogWarning(std::string("Animator.") + op + ": the state '" + std::string(shown) +
                      "' is not in the controller '" + controller_->name() + "'.");
    return;
  }
  const float length = controller_->states()[static_cast<std::size_t>(state)].length();
  // The current state goes on where it is, unless a time restarts it.
  if (state == state_ && std::isinf(normalizedTime)) return;
  // Turns the fraction into seconds: 0.5 in a two-second state starts at 1 second. Without a given
  // time a different state starts at 0.
  const float seconds = std::isinf(normalizedTime) ? 0.f : normalizedTime * length;
  // Exit has to run while state_ and time_ still describe the old state, since its report is built
  // from them.
  Exit();
  // Makes the per-frame Update skip the rest of this frame, so the state starts moving in the next
  // one.
  enterFrame_ = PlayerLoop::TickingFrame();
  Enter(state, seconds);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  const int state = controller_ ? controller_->FindState(StringToHash(stateName)) : -1;
  Switch(state, stateName, layer, normalizedTime, "Play");
}

void Animator::Play(std::int32_t stateNameHash, int layer, float normalizedTime) {
  const int state = controller_ ? controller_->FindState(stateNameHash) : -1;
  // The hash text is used only for the warning, as the name is not known here.
  Switch(state, HashText(stateNameHash), layer, normalizedTime, "Play");
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
  // The duration is recorded and has no effect on the switch, which happens at once. It is stored
  // even if Switch then refuses the request.
  lastTransitionDuration_ = normalizedTransitionDuration;
  const int state = controller_ ? controller_->FindState(StringToHash(stateName)) : -1;
  Switch(state, stateName, layer, normalizedTimeOffset, "CrossFade");
}

void Animator::CrossFade(std::int32_t stateHash, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
  lastTransitionDuration_ = normalizedTransitionDuration;
  const int state = controller_ ? controller_->FindState(stateHash) : -1;
  Switch(state, HashText(stateHash), layer, normalizedTimeOffset, "CrossFade");
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float transitionDuration, int layer,
                                    float fixedTimeOffset) {
  lastTransitionDuration_ = transitionDuration;
  const int state = controller_ ? controller_->FindState(StringToHash(stateName)) : -1;
  // The fallback of 1 avoids indexing with -1 and dividing by an unknown length; Switch then logs
  // the missing state.
  const float length = state >= 0 ? controller_->states()[static_cast<std::size_t>(state)].length() : 1.f;
  // Switch multiplies by the length again, so the offset acts in seconds: 0.5 in a two-second
  // state is passed as 0.25 and starts at 0.5 seconds. An infinite offset stays infinite and keeps
  // its meaning of no time given.
  Switch(state, stateName, layer, fixedTimeOffset / length, "CrossFadeInFixedTime");
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  // Only 0 is accepted here, whereas Switch also takes -1.
  if (layer != 0) {
    Debug::LogError("Animator.GetCurrentAnimatorStateInfo: layer " + std::to_string(layer) +
                    " does not exist on '" + name() + "'.");
    return {};
  }
  return InfoOf(state_, time_);
}

bool Animator::HasState(int layer, std::int32_t stateHash) const {
  return layer == 0 && controller_ && controller_->FindState(stateHash) >= 0;
}

void Animator::Warn(std::int32_t hash, std::string_view shown) const {
  Debug::LogWarning("Parameter '" + (shown.empty() ? HashText(hash) : std::string(shown)) + "' does not exist.");
}

// Finds a parameter by name hash and type together; one with the right name and another type is
// passed over and reported as not existing. alsoTrigger lets a trigger match as well. The index is
// valid for the parameters and for values_, and -1 comes back after a warning.
int Animator::ParameterIndex(std::int32_t hash, AnimatorControllerParameterType type, std::string_view shown,
                             bool alsoTrigger) const {
  if (controller_) {
    const auto& params = controller_->parameters();
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (params[i].nameHash() != hash) continue;
      if (params[i].type == type || (alsoTrigger && IsTrigger(params[i].type))) return static_cast<int>(i);
    }
  }
  Warn(hash, shown);
  return -1;
}

void Animator::SetValue(std::int32_t hash, std::string_view shown, AnimatorControllerParameterType type, Value v) {
  const int i = ParameterIndex(hash, type, shown, false);
  if (i < 0) return;
  Value& slot = values_[static_cast<std::size_t>(i)];
  // Only the field that belongs to the type is written. Bools and triggers share the flag in the
  // default branch.
  switch (type) {
    case AnimatorControllerParameterType::Float: slot.f = v.f; break;
    case AnimatorControllerParameterType::Int: slot.i = v.i; break;
    default: slot.b = v.b; break;
  }
}

Animator::Value Animator::GetValue(std::int32_t hash, std::string_view shown, AnimatorControllerParameterType type,
                                   bool alsoTrigger) const {
  const int i = ParameterIndex(hash, type, shown, alsoTrigger);
  // After the warning, an unknown parameter reads as a fresh Value instead of failing.
  return i < 0 ? Value{} : values_[static_cast<std::size_t>(i)];
}

void Animator::SetFloat(std::string_view name, float value) {
  // The name goes along for the warning text; the overloads by hash pass an empty one and the
  // warning shows the number.
  SetValue(StringToHash(name), name, AnimatorControllerParameterType::Float, Value{value, 0, false});
}
void Animator::SetFloat(std::int32_t hash, float value) {
  SetValue(hash, {}, AnimatorControllerParameterType::Float, Value{value, 0, false});
}
float Animator::GetFloat(std::string_view name) const {
  return GetValue(StringToHash(name), name, AnimatorControllerParameterType::Float, false).f;
}
float Animator::GetFloat(std::int32_t hash) const {
  return GetValue(hash, {}, AnimatorControllerParameterType::Float, false).f;
}
void Animator::SetInteger(std::string_view name, int value) {
  SetValue(StringToHash(name), name, AnimatorControllerParameterType::Int, Value{0, value, false});
}
void Animator::SetInteger(std::int32_t hash, int value) {
  SetValue(hash, {}, AnimatorControllerParameterType::Int, Value{0, value, false});
}
int Animator::GetInteger(std::string_view name) const {
  return GetValue(StringToHash(name), name, AnimatorControllerParameterType::Int, false).i;
}
int Animator::GetInteger(std::int32_t hash) const {
  return GetValue(hash, {}, AnimatorControllerParameterType::Int, false).i;
}
void Animator::SetBool(std::string_view name, bool value) {
  SetValue(StringToHash(name), name, AnimatorControllerParameterType::Bool, Value{0, 0, value});
}
void Animator::SetBool(std::int32_t hash, bool value) {
  SetValue(hash, {}, AnimatorControllerParameterType::Bool, Value{0, 0, value});
}
bool Animator::GetBool(std::string_view name) const {
  // Unlike SetBool, reading accepts a trigger too, so GetBool can tell whether one is still
  // waiting to be used.
  return GetValue(StringToHash(name), name, AnimatorControllerParameterType::Bool, true).b;
}
bool Animator::GetBool(std::int32_t hash) const {
  return GetValue(hash, {}, AnimatorControllerParameterType::Bool, true).b;
}
void Animator::SetTrigger(std::string_view name) {
  // The flag stays up until a transition that tests it is taken, ResetTrigger clears it or the
  // values are reset.
  SetValue(StringToHash(name), name, AnimatorControllerParameterType::Trigger, Value{0, 0, true});
}
void Animator::SetTrigger(std::int32_t hash) {
  SetValue(hash, {}, AnimatorControllerParameterType::Trigger, Value{0, 0, true});
}
void Animator::ResetTrigger(std::string_view name) {
  SetValue(StringToHash(name), name, AnimatorControllerParameterType::Trigger, Value{0, 0, false});
}
void Animator::ResetTrigger(std::int32_t hash) {
  SetValue(hash, {}, AnimatorControllerParameterType::Trigger, Value{0, 0, false});
}

// Needs a controller. The first parameter with the name decides, and a mode that does not suit its
// type, such as Greater on a bool, never holds.
bool Animator::ConditionHolds(const AnimatorCondition& c) const {
  const auto& params = controller_->parameters();
  const std::int32_t hash = StringToHash(c.parameter);
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (params[i].nameHash() != hash) continue;
    const Value& v = values_[i];
    switch (params[i].type) {
      case AnimatorControllerParameterType::Bool:
      case AnimatorControllerParameterType::Trigger:
        if (c.mode == AnimatorConditionMode::If) return v.b;
        if (c.mode == AnimatorConditionMode::IfNot) return !v.b;
        return false;
      case AnimatorControllerParameterType::Float:
        if (c.mode == AnimatorConditionMode::Greater) return v.f > c.threshold;
        if (c.mode == AnimatorConditionMode::Less) return v.f < c.threshold;
        return false;
      case AnimatorControllerParameterType::Int: {
        const float x = static_cast<float>(v.i);
        switch (c.mode) {
          case AnimatorConditionMode::Greater: return x > c.threshold;
          case AnimatorConditionMode::Less: return x < c.threshold;
          // Equality rounds the threshold to a whole number, halves away from zero: a threshold of
          // 2.5 equals the value 3. Greater and Less use it unrounded.
          case AnimatorConditionMode::Equals: return v.i == static_cast<int>(std::lround(c.threshold));
          case AnimatorConditionMode::NotEqual: return v.i != static_cast<int>(std::lround(c.threshold));
          default: return false;
        }
      }
    }
  }
  return false;  // a condition on a parameter the controller lacks never holds
}

void Animator::Update(float deltaTime) {
  if (!controller_ || state_ < 0) return;
  const AnimatorStateRecord& current = controller_->states()[static_cast<std::size_t>(state_)];
  // Taken before the time moves on, because the exit time test compares the loop counts before and
  // after this step.
  const float before = time_ / current.length();
  time_ += deltaTime * speed * current.speed;
  if (time_ < 0) time_ = 0;
  const float after = time_ / current.length();
  // Transitions are tried in the order they were added and the first that passes every test wins.
  // An empty from matches any current state.
  for (const AnimatorStateTransition& tr : controller_->transitions()) {
    if (!tr.from.empty() && tr.from != current.name) continue;
    if (tr.hasExitTime) {
      // Reached when the normalised time passes exitTime (in a later loop too for looping states).
      bool reached = after >= tr.exitTime;
      // A looping state can leave in each loop, once its position passes exitTime. With exitTime
      // 0.75, a step from 1.1 to 1.2 does not count, one from 1.7 to 1.8 does, and one from 1.9 to
      // 2.1 does too, because the loop boundary was crossed.
      if (current.loop() && tr.exitTime < 1) {
        const float frac = after - std::floor(after);
        reached = after >= tr.exitTime && (frac >= tr.exitTime || std::floor(after) > std::floor(before));
      }
      if (!reached) continue;
    }
    // An empty list of conditions counts as met, so such a transition fires on its exit time
    // alone, or at the first update if it has none.
    if (!std::all_of(tr.conditions.begin(), tr.conditions.end(), [&](const AnimatorCondition& c) { return ConditionHolds(c); })) {
      continue;
    }
    const int target = controller_->FindState(StringToHash(tr.to));
    if (target < 0) {
      Debug::LogWarning("Animator: a transition leads to the state '" + tr.to + "', which is not in the controller '" +
                        controller_->name() + "'.");
      // Goes on to later transitions. Triggers are cleared only further down, so the ones tested
      // here stay set.
      continue;
    }
    if (tr.from.empty() && target == state_) continue;  // "any state" into itself would restart every frame
    // Use up the triggers the transition tested.
    const auto& params = controller_->parameters();
    // Runs before Exit and Enter, so a trigger set by a listener during those calls is kept for
    // the next update.
    for (const AnimatorCondition& c : tr.conditions) {
      const std::int32_t h = StringToHash(c.parameter);
      for (std::size_t i = 0; i < params.size(); ++i) {
        if (params[i].nameHash() == h && IsTrigger(params[i].type)) values_[i].b = false;
      }
    }
    Exit();
    // The new state starts at 0 and time beyond the exit point is not carried over: leaving a
    // one-second state at 1.2 seconds does not start the next one at 0.2.
    Enter(target, 0);
    // One transition at most is taken in an update. Stopping here also matters because a listener
    // may have replaced the controller that current, params and the loop refer to.
    break;
  }
}

void Animator::OnEnable() {
  // The reset waits until the animator is enabled again, so its last state and values can still be
  // read while it is disabled. A controller set in the meantime has already cleared the flag
  // through Rebind.
  if (forgotten_ && controller_) Rebind();
}

void Animator::OnDisable() {
  if (!keepAnimatorStateOnDisable) forgotten_ = true;
}

void Animator::Update() {
  // Applies to states entered through Switch. Rebind and transitions do not set enterFrame_, so
  // they do not hold back the update.
  if (enterFrame_ >= 0 && enterFrame_ == PlayerLoop::TickingFrame()) return;
  Update(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

}  // namespace lv::engine
