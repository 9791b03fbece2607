#pragma once
// Component, a part of a game object, and Behaviour, a component with an enabled flag and the
// lifecycle messages the frame loop and the scenes send (Awake, OnEnable, Start, FixedUpdate,
// Update, LateUpdate, OnDisable, OnDestroy and the application's pause, focus and quit).
#include <memory>
#include <string>
#include <vector>

#include "engine/object.hpp"

namespace lv::engine {

class Behaviour;

class Component : public Object {
 public:
  // The object this component is part of; null only inside the component's constructor.
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;

  // The object's name, tag and layer.
  const std::string& name() const override;
  void SetName(std::string name) override;
  int tag() const;
  bool CompareTag(int tag) const;

  // The same searches as on the object (see GameObject).
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // The copy hook of Instantiate: a component that can be copied returns a new, unattached copy
  // of itself (its fields copied; references to other objects are copied as they are, not
  // redirected into the copy). The default returns null: the component is left out of copies
  // with a warning. Cloneable<Derived> implements it through the copy constructor.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }

  // This component as a behaviour, or null; the lifecycle passes ask it of every component.
  Behaviour* AsBehaviour();
  const Behaviour* AsBehaviour() const;

 protected:
  Component() = default;
  Component(const Component& other) : Object(other) {}

 private:
  friend class SceneManager;
  friend class GameObject;
  friend class Behaviour;

  GameObject* gameObject_ = nullptr;
  bool destroying_ = false;
  bool isBehaviour_ = false;
};

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  // Enabling a behaviour of an active object sends OnEnable (and Start before its next Update);
  // disabling sends OnDisable. A disabled behaviour gets no Update or LateUpdate.
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and OnEnable has been sent.
  bool isActiveAndEnabled() const { return enabledCalled_; }

 protected:
  Behaviour() { isBehaviour_ = true; }
  Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) { isBehaviour_ = true; }

  // Once, when the object is first active in the hierarchy (also when the behaviour is disabled).
  virtual void Awake() {}
  // Each time the behaviour becomes enabled on an active object, right after Awake the first time.
  virtual void OnEnable() {}
  // Once, before the first Update of the behaviour (see SceneManager for the frame it runs in).
  virtual void Start() {}
  virtual void Update() {}
  // Once per fixed step (see PlayerLoop), before the frame's Update, for started behaviours;
  // Time::DeltaTime() reads the fixed step inside it.
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  // Each time the behaviour stops being enabled on an active object, and before OnDestroy.
  virtual void OnDisable() {}
  // Once, when the behaviour or its object is destroyed, if Awake was sent.
  virtual void OnDestroy() {}
  // Sent to enabled behaviours on active objects when the application's state changes.
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationFocus(bool focused) { (void)focused; }
  virtual void OnApplicationQuit() {}

 private:
  friend class SceneManager;

  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;
  bool started_ = false;
  bool destroyCalled_ = false;
  std::int32_t updateIndex_ = -1;
  std::int32_t startIndex_ = -1;
};

inline Behaviour* Component::AsBehaviour() { return isBehaviour_ ? static_cast<Behaviour*>(this) : nullptr; }
inline const Behaviour* Component::AsBehaviour() const {
  return isBehaviour_ ? static_cast<const Behaviour*>(this) : nullptr;
}

// The engine's scripts are behaviours; the name game code knows them by.
using MonoBehaviour = Behaviour;

// Gives Derived the copy hook through its copy constructor:
//   class Spinner : public Cloneable<Spinner> { ... };
template <class Derived, class Base = Behaviour>
class Cloneable : public Base {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }

 protected:
  using Base::Base;
  Cloneable() = default;
  Cloneable(const Cloneable&) = default;
};

}  // namespace lv::engine

#include "engine/game_object.hpp"  // the component templates are defined after GameObject
