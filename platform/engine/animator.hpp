#pragma once
// The animator state machine as a record. An AnimatorController (shared by every animator that
// uses it) lists states (a name and a clip: its length and whether it loops), parameters with
// their defaults, and transitions with conditions on the parameters. An Animator plays one state
// of its controller on its one layer (layer 0, "Base Layer"): Play and CrossFade switch state,
// time runs on with the frame loop (or a manual Update(dt)), and transitions whose conditions
// hold move it on, using up the triggers they test. Nothing is drawn or blended: a cross-fade
// switches at once. A state entered by Play or CrossFade during a frame starts running in the next
// frame.
//
// Hashes: StringToHash gives the number of a name (CRC-32 of its UTF-8 bytes, as a signed 32-bit
// value); a state is known by the hash of its short name and of its full path
// "Base Layer.<name>".
//
// State behaviours: a StateMachineBehaviour attached to a state of a controller is told, with the
// animator, each time an animator of that controller enters or leaves the state (after the
// animator's stateEntered / stateExited). The behaviours belong to the controller: every animator
// that uses it tells the same ones, and a controller swapped in brings its own.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.hpp"
#include "engine/animation.hpp"
#include "engine/component.hpp"

namespace lv::engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
  std::int32_t nameHash() const;
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

// If/IfNot test a bool or trigger; Greater/Less a float or int; Equals/NotEqual an int.
struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

struct AnimatorStateTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  // With an exit time, the transition waits until the state's normalised time reaches exitTime
  // (for a looping state: the fraction within the current loop, or a later loop).
  bool hasExitTime = false;
  float exitTime = 1;
};

class Animator;
struct AnimatorStateInfo;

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

struct AnimatorStateRecord {
  std::string name;
  std::shared_ptr<AnimationClip> motion;  // may be empty: a state of length 1 that does not loop
  float speed = 1;
  std::string tag;
  // Told in this order.
  std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
  float length() const { return motion && motion->length > 0 ? motion->length : 1.f; }
  bool loop() const { return motion && motion->isLooping(); }
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = {}) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  // The first state added is the default state unless SetDefaultState names another.
  AnimatorController& AddState(std::string name, std::shared_ptr<AnimationClip> motion = nullptr,
                               float speed = 1, std::string tag = {});
  AnimatorController& AddState(std::string name, float length, bool loop);
  AnimatorController& SetDefaultState(std::string name);
  AnimatorController& AddParameter(std::string name, AnimatorControllerParameterType type);
  AnimatorController& AddFloat(std::string name, float defaultValue = 0);
  AnimatorController& AddInt(std::string name, int defaultValue = 0);
  AnimatorController& AddBool(std::string name, bool defaultValue = false);
  AnimatorController& AddTrigger(std::string name);
  AnimatorController& AddTransition(AnimatorStateTransition transition);
  // The behaviour on the state of that short name or full path, after the ones it has. A state
  // not in the controller, or no behaviour, logs a warning and attaches nothing.
  AnimatorController& AddStateMachineBehaviour(std::string_view stateName, std::shared_ptr<StateMachineBehaviour> behaviour);
  // The behaviours of type T on every state, in the states' order.
  template <class T>
  std::vector<std::shared_ptr<T>> GetBehaviours() const {
    std::vector<std::shared_ptr<T>> found;
    for (const AnimatorStateRecord& state : states_) {
      for (const auto& behaviour : state.behaviours) {
        if (auto typed = std::dynamic_pointer_cast<T>(behaviour)) found.push_back(std::move(typed));
      }
    }
    return found;
  }

  const std::vector<AnimatorStateRecord>& states() const { return states_; }
  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorStateTransition>& transitions() const { return transitions_; }
  // The default state's index (-1 without states).
  int defaultStateIndex() const;
  // The state with this short-name or full-path hash, or -1.
  int FindState(std::int32_t hash) const;
  // Every clip of the states, once each.
  std::vector<std::shared_ptr<AnimationClip>> animationClips() const;

 private:
  std::string name_;
  std::vector<AnimatorStateRecord> states_;
  std::string defaultState_;
  std::vector<AnimatorControllerParameter> parameters_;
  std::vector<AnimatorStateTransition> transitions_;
};

struct AnimatorStateInfo {
  std::int32_t fullPathHash = 0;
  std::int32_t shortNameHash = 0;
  std::int32_t tagHash = 0;
  // Seconds played divided by the length: the whole part counts the loops.
  float normalizedTime = 0;
  float length = 0;
  float speed = 1;
  float speedMultiplier = 1;
  bool loop = false;

  // True for the state's short name or its full path ("Base Layer.Idle").
  bool IsName(std::string_view name) const;
  bool IsTag(std::string_view tag) const;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Cloneable<Animator> {
 public:
  static constexpr std::string_view kBaseLayerName = "Base Layer";
  static constexpr float kUnset = -std::numeric_limits<float>::infinity();

  Animator() = default;
  Animator(const Animator& other);

  // The hash of a name (see the header note).
  static std::int32_t StringToHash(std::string_view name);

  // Setting a controller rebinds the animator (parameters at their defaults, the default state).
  const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }
  void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);
  bool isInitialized() const { return controller_ != nullptr; }

  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  // False (the default): disabling the animator or its object forgets its state, and it starts
  // again from its controller's defaults when enabled.
  bool keepAnimatorStateOnDisable = false;

  int layerCount() const { return controller_ ? 1 : 0; }
  std::string GetLayerName(int layer) const;

  // Switches to the state by short name, full path or either hash. normalizedTime kUnset: from
  // the start, or on from where it is when it is the current state; a time given for the current
  // state restarts it there (it is left and entered again). An unknown state or a layer other
  // than 0 or -1 logs a warning and changes nothing.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kUnset);
  void Play(std::int32_t stateNameHash, int layer = -1, float normalizedTime = kUnset);
  // Headless: switches at once (the durations are kept for reading). normalizedTimeOffset kUnset
  // is 0 for another state and keeps the time of the current one; an offset given for the current
  // state restarts it, as Play does.
  void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                 float normalizedTimeOffset = kUnset);
  void CrossFade(std::int32_t stateHash, float normalizedTransitionDuration, int layer = -1,
                 float normalizedTimeOffset = kUnset);
  void CrossFadeInFixedTime(std::string_view stateName, float transitionDuration, int layer = -1,
                            float fixedTimeOffset = 0);
  float lastTransitionDuration() const { return lastTransitionDuration_; }

  // The current state of a layer (only layer 0 exists; another gives an empty record and an error
  // line).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // No blends: never in transition.
  bool IsInTransition(int layer) const { return (void)layer, false; }
  bool HasState(int layer, std::int32_t stateHash) const;

  // Parameters by name or hash. A parameter that does not exist (or has another type) logs the
  // warning "Parameter '<name>' does not exist." and is left alone; getters then read 0 / false.
  void SetFloat(std::string_view name, float value);
  void SetFloat(std::int32_t hash, float value);
  float GetFloat(std::string_view name) const;
  float GetFloat(std::int32_t hash) const;
  void SetInteger(std::string_view name, int value);
  void SetInteger(std::int32_t hash, int value);
  int GetInteger(std::string_view name) const;
  int GetInteger(std::int32_t hash) const;
  void SetBool(std::string_view name, bool value);
  void SetBool(std::int32_t hash, bool value);
  // Also reads whether a trigger is set.
  bool GetBool(std::string_view name) const;
  bool GetBool(std::int32_t hash) const;
  void SetTrigger(std::string_view name);
  void SetTrigger(std::int32_t hash);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(std::int32_t hash);
  int parameterCount() const { return controller_ ? static_cast<int>(controller_->parameters().size()) : 0; }

  // Back to the controller's defaults: every parameter at its default, the default state at its
  // start.
  void Rebind();
  // Advances the current state by deltaTime x speed x the state's speed, then takes the first
  // transition (in the controller's order) whose conditions hold; the triggers it tested are used
  // up. Update(0) only applies pending changes.
  void Update(float deltaTime);

  // Raised when a state is entered (Play, CrossFade, a transition, Rebind, a restart) and left;
  // the state's behaviours are told after.
  Event<const AnimatorStateInfo&> stateEntered;
  Event<const AnimatorStateInfo&> stateExited;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  int ParameterIndex(std::int32_t hash, AnimatorControllerParameterType type, std::string_view shown,
                     bool alsoTrigger) const;
  // shown: the name the caller used (empty when it gave a hash).
  void Warn(std::int32_t hash, std::string_view shown) const;
  void SetValue(std::int32_t hash, std::string_view shown, AnimatorControllerParameterType type, Value v);
  Value GetValue(std::int32_t hash, std::string_view shown, AnimatorControllerParameterType type,
                 bool alsoTrigger) const;
  void Switch(int state, std::string_view shown, int layer, float normalizedTime, const char* op);
  void Enter(int state, float seconds);
  void Exit();
  // The behaviours of the state told that it was entered or left.
  void Tell(int state, const AnimatorStateInfo& info, bool entered);
  AnimatorStateInfo InfoOf(int state, float seconds) const;
  bool ConditionHolds(const AnimatorCondition& c) const;
  void ResetValues();

  std::shared_ptr<AnimatorController> controller_;
  std::vector<Value> values_;
  int state_ = -1;
  float time_ = 0;  // seconds in the current state
  float lastTransitionDuration_ = 0;
  std::int64_t enterFrame_ = -1;  // the frame a state was entered from outside the animator's update
  bool forgotten_ = false;  // disabled without keeping the state: rebind when enabled again
};

}  // namespace lv::engine
