#pragma once
// Object, the base of everything that lives in a scene (game objects and their components), and
// Ref<T>, the handle game code keeps to one: a Ref reads as null once its object is destroyed, as
// the game's null tests expect. Destroy takes effect at the end of the frame; DestroyImmediate now.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/math.hpp"
#include "engine/type_name.hpp"

namespace lv::engine {

class Component;
class GameObject;
class Transform;
class SceneManager;
template <class T>
class Ref;

namespace detail {
// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct Life {
  bool alive = true;
};
}  // namespace detail

// Raised when game code reaches through a Ref whose object is destroyed or was never set.
class MissingReferenceException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Object {
 public:
  virtual ~Object();
  Object& operator=(const Object&) = delete;

  // Unique for the process; a copy gets a new one.
  std::int64_t GetInstanceID() const { return instanceId_; }
  virtual const std::string& name() const = 0;
  virtual void SetName(std::string name) = 0;

  // False once the object has been destroyed (the memory may still be held until a safe point).
  bool IsAlive() const { return life_->alive; }
  const std::shared_ptr<detail::Life>& LifeToken() const { return life_; }

  // Destroys the object at the end of the frame (the frame loop's Cleanup phase), or at the end of
  // the first frame whose game time is at least delaySeconds later. Until then the object works
  // as usual. Destroying a game object destroys its children; destroying a component removes it
  // from its object. Null, already destroyed objects and transforms are ignored (transforms with
  // an error line: an object keeps its transform).
  static void Destroy(Object* obj, float delaySeconds = 0.0f);
  // Destroys the object now (OnDisable, then OnDestroy, then every Ref reads null).
  static void DestroyImmediate(Object* obj);
  // Moves a root object (or the root object of a component) to the scene that survives scene
  // loads. A non-root object is left where it is, with a warning.
  static void DontDestroyOnLoad(Object* obj);

  // Copies of existing objects and instances of registered prefabs (see PrefabRegistry).
  // A copy keeps the original's local placement under the given parent (or at the root of the
  // active scene); its Awake/OnEnable run after the whole copy is built.
  static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
  static GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                                 Transform* parent = nullptr);
  static GameObject* Instantiate(std::string_view address, Transform* parent = nullptr);
  // Copies the component's whole object and returns the copy's matching component (null when the
  // component could not be copied).
  template <class T>
    requires std::derived_from<T, Component>
  static T* Instantiate(const T* original, Transform* parent = nullptr);

  // Components of type T in the loaded scenes of the current scene manager: scenes in load order
  // (the don't-destroy-on-load scene last), then each scene's hierarchy in order (roots in order,
  // each object before its children, components in order). Without includeInactive only objects
  // active in the hierarchy count; a behaviour's enabled flag does not matter.
  template <class T>
    requires std::derived_from<T, Component>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
  template <class T>
    requires std::derived_from<T, Component>
  static T* FindObjectOfType(bool includeInactive = false);

  template <class T>
  static void Destroy(const Ref<T>& ref, float delaySeconds = 0.0f);
  template <class T>
  static void DestroyImmediate(const Ref<T>& ref);

  // Visits components in the order of FindObjectsOfType; the visitor returns false to stop.
  using ComponentVisitor = bool (*)(Component* component, void* context);
  static void VisitSceneComponents(bool includeInactive, ComponentVisitor visit, void* context);
  // The same for the components that pass `test` (the test of one `type`): the scene manager keeps
  // each type's list from one search to the next until the scenes' structure changes.
  using ComponentTest = bool (*)(Component* component);
  static void VisitSceneComponentsOfType(const std::type_info& type, ComponentTest test, bool includeInactive,
                                         ComponentVisitor visit, void* context);
  template <class T>
  static bool IsOfType(Component* component);
  // The visitors of the component searches: the first component of type T (context: a T** that
  // receives it, the walk stops there) and every one (context: a std::vector<T*>* they are added to).
  template <class T>
  static bool FirstOfType(Component* component, void* context);
  template <class T>
  static bool AllOfType(Component* component, void* context);

 protected:
  Object();
  Object(const Object& other);  // a copy is a new object: new identity, alive

 private:
  friend class SceneManager;
  static Component* InstantiateComponent(const Component* original, Transform* parent);

  std::shared_ptr<detail::Life> life_;
  std::int64_t instanceId_;
};

// A handle to an object or component. Compares equal to nullptr (and converts to false) when it
// was never set or its object has been destroyed; -> and * throw MissingReferenceException then.
// Two handles compare equal when they refer to the same living object, or both read null.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: implicit like a pointer
  Ref(T* object) {        // NOLINT: implicit like a pointer
    if (object && object->IsAlive()) {
      ptr_ = object;
      life_ = object->LifeToken();
    }
  }
  template <class U>
    requires std::convertible_to<U*, T*>
  Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}  // NOLINT

  // The object, or null when it is destroyed or was never set.
  T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return Get() != nullptr; }
  // True when this handle once referred to an object that is now destroyed.
  bool IsDestroyed() const { return life_ && !life_->alive; }
  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }

  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  friend bool operator==(const Ref& r, std::nullptr_t) { return r.Get() == nullptr; }
  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    const Object* pa = a.Get();
    const Object* pb = b.Get();
    return pa == pb;
  }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  template <class U>
  friend class Ref;

  T* Checked() const {
    if (T* p = Get()) return p;
    if (life_) {
      throw MissingReferenceException("The object of type '" + TypeName<T>() +
                                      "' has been destroyed but is still being accessed.");
    }
    throw MissingReferenceException("A reference of type '" + TypeName<T>() + "' was never set.");
  }

  T* ptr_ = nullptr;
  std::shared_ptr<detail::Life> life_;
};

template <class T>
void Object::Destroy(const Ref<T>& ref, float delaySeconds) {
  Destroy(static_cast<Object*>(ref.Get()), delaySeconds);
}
template <class T>
void Object::DestroyImmediate(const Ref<T>& ref) {
  DestroyImmediate(static_cast<Object*>(ref.Get()));
}

namespace detail {
// The offset of an object's `target` part from its Object part, for objects whose most derived
// type is `dynamicType`, found once per pair of types through `cast` (dynamic_cast to the
// target; null when the object is not one): kNotA when it is not. A failing dynamic_cast walks the
// whole class tree comparing type names, and the component searches test every component of the
// scenes against one type.
inline constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
using UpCast = void* (*)(Object*);
std::ptrdiff_t CastOffset(const std::type_info& target, const std::type_info& dynamicType, UpCast cast, Object* object);

// dynamic_cast<T*>(from), with its outcome kept for the object's most derived type.
template <class T, class From>
T* CachedCast(From* from) {
  Object* const object = from;
  if (object == nullptr) return nullptr;
  // Searches meet runs of objects of one type: the last type asked for is tested first.
  thread_local const std::type_info* lastType = nullptr;
  thread_local std::ptrdiff_t lastOffset = kNotA;
  const std::type_info* type = &typeid(*object);
  if (type != lastType) {
    lastOffset = CastOffset(typeid(T), *type, [](Object* o) -> void* { return dynamic_cast<T*>(o); }, object);
    lastType = type;
  }
  if (lastOffset == kNotA) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + lastOffset);
}

}  // namespace detail

template <class T>
bool Object::IsOfType(Component* component) {
  return detail::CachedCast<T>(component) != nullptr;
}
template <class T>
bool Object::FirstOfType(Component* component, void* context) {
  if (auto* t = detail::CachedCast<T>(component)) {
    *static_cast<T**>(context) = t;
    return false;
  }
  return true;
}
template <class T>
bool Object::AllOfType(Component* component, void* context) {
  if (auto* t = detail::CachedCast<T>(component)) {
    static_cast<std::vector<T*>*>(context)->push_back(t);
  }
  return true;
}

template <class T>
  requires std::derived_from<T, Component>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> found;
  VisitSceneComponentsOfType(typeid(T), IsOfType<T>, includeInactive, AllOfType<T>, &found);
  return found;
}

template <class T>
  requires std::derived_from<T, Component>
T* Object::FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  VisitSceneComponentsOfType(typeid(T), IsOfType<T>, includeInactive, FirstOfType<T>, &found);
  return found;
}

template <class T>
  requires std::derived_from<T, Component>
T* Object::Instantiate(const T* original, Transform* parent) {
  return dynamic_cast<T*>(InstantiateComponent(original, parent));
}

}  // namespace lv::engine
