#pragma once
// Prefabs: factories registered under content addresses. Instantiating an address runs its factory,
// which builds the hierarchy in code and returns its root; the root is then placed under the
// given parent (or at the root of the active scene) and the whole instance gets Awake/OnEnable in
// hierarchy order, after every object and component of it exists (as when the engine loads a
// stored template). A factory that wants a copy of a template object returns
// Object::Instantiate(template).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lv::engine {

class GameObject;
class Transform;

class PrefabRegistry {
 public:
  // Builds the prefab's objects and returns the root it created (objects made without a parent
  // while it runs are held apart until it returns). Returning null is a failure.
  using Factory = std::function<GameObject*()>;

  // Registering an address again replaces its factory (with a warning). Main thread only.
  static void Register(std::string address, Factory factory);
  static bool Unregister(std::string_view address);
  static bool Contains(std::string_view address);
  static std::vector<std::string> Addresses();

  // The new instance's root, or null with an error line: unknown address, no SceneManager, or a
  // factory that threw or returned no root of its own (whatever it built is destroyed).
  static GameObject* Instantiate(std::string_view address, Transform* parent = nullptr);

  // Forgets every registration (tests).
  static void ClearForTests();
};

}  // namespace lv::engine
