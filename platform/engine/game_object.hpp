#pragma once
// GameObject: a named object of a scene with a transform and a list of components. Objects are
// created through GameObject::Create (or Instantiate) and owned by their scene manager; the
// pointers handed out stay valid until the object is destroyed; keep a Ref<T> to hold on to one
// across frames.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/component.hpp"

namespace lv::engine {

class RectTransform;
class Scene;

class GameObject final : public Object {
 public:
  // A new active object with a Transform, under parent (in the parent's scene) or at the root of
  // the active scene. Throws std::logic_error when no SceneManager exists.
  static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
  // The first active object with this name in the loaded scenes (hierarchy order); a name with
  // '/' is a path from a root object ("Canvas/Panel/Button").
  static GameObject* Find(std::string_view nameOrPath);

  ~GameObject() override;

  const std::string& name() const override { return name_; }
  void SetName(std::string name) override { name_ = std::move(name); }
  int tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  bool CompareTag(int tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  // The object's own active flag.
  bool activeSelf() const { return activeSelf_; }
  // Active itself and every ancestor active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating sends Awake (first time) and OnEnable to the behaviours of the object and of its
  // children that become active in the hierarchy, parents before children; deactivating sends
  // OnDisable in the same order.
  void SetActive(bool value);

  Transform* transform() const { return transform_; }
  // The scene the object belongs to (its root's scene).
  Scene* scene() const { return scene_; }
  SceneManager* manager() const { return manager_; }

  // Creates a T with the arguments and attaches it; a behaviour of an active object gets Awake
  // and OnEnable before this returns. AddComponent<RectTransform>() turns the object's Transform
  // into a RectTransform (keeping placement, parent and children; handles to the old Transform
  // read null). Returns null when the object is being destroyed or the new component was
  // destroyed by its own Awake/OnEnable.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    static_assert(!std::is_same_v<T, Transform>, "every object already has a Transform");
    if constexpr (std::is_same_v<T, RectTransform>) {
      static_assert(sizeof...(Args) == 0, "a RectTransform takes no arguments");
      return MakeRectTransform();
    } else {
      return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }
  }

  // The first component of type T (in component order), or null.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = detail::CachedCast<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = detail::CachedCast<T>(c.get())) out.push_back(t);
    }
    return out;
  }
  // This object, then its descendants in hierarchy order. Without includeInactive, objects that
  // are not active in the hierarchy are skipped (this one included).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitInChildren(includeInactive, FirstOfType<T>, &found);
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitInChildren(includeInactive, AllOfType<T>, &out);
    return out;
  }
  // This object, then its ancestors up to the root; inactive objects skipped unless asked for.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    T* found = nullptr;
    VisitInParents(includeInactive, FirstOfType<T>, &found);
    return found;
  }

  // All components in order (the transform first).
  int componentCount() const { return static_cast<int>(components_.size()); }
  Component* GetComponentAt(int index) const;

 private:
  friend class SceneManager;
  friend class Component;

  GameObject(SceneManager* manager, std::string name);
  Component* Attach(std::unique_ptr<Component> component);
  RectTransform* MakeRectTransform();
  void VisitInChildren(bool includeInactive, ComponentVisitor visit, void* context) const;
  void VisitInParents(bool includeInactive, ComponentVisitor visit, void* context) const;

  std::string name_;
  int tag_ = 0;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool live_ = false;  // active in the hierarchy and in a scene that is not being built
  bool destroying_ = false;
  SceneManager* manager_ = nullptr;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}

}  // namespace lv::engine

#include "engine/transform.hpp"  // so that transform() is usable wherever objects are
