/*
 * Gives each object an id and a shared life marker, and passes destroying, copying and searching
 * on to the scene manager concerned. Calls on a given object use the manager of its game object,
 * while searches use the current one. A search by type relies on CastOffset, which remembers per
 * thread how far a base or interface lies from the object's start.
 */
#include "engine/object.hpp"

#include <atomic>
#include <functional>
#include <unordered_map>
#include <utility>

#include "engine/debug.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/scene_manager.hpp"

namespace lv::engine {
namespace {

// Counts up atomically, so objects made on different threads get different ids; the first is 1.
std::int64_t NextInstanceId() {
  static std::atomic<std::int64_t> next{0};
  return ++next;
}

// Null for a component without a game object and for other kinds of object; the callers then do
// nothing.
SceneManager* ManagerOf(const Object* obj) {
  if (auto* go = dynamic_cast<const GameObject*>(obj)) return go->manager();
  if (auto* c = dynamic_cast<const Component*>(obj)) return c->gameObject() ? c->gameObject()->manager() : nullptr;
  return nullptr;
}

}  // namespace

Object::Object() : life_(std::make_shared<detail::Life>()), instanceId_(NextInstanceId()) {}

// A copy is an object of its own: sharing the marker would make it look dead once the original is
// destroyed.
Object::Object(const Object&) : life_(std::make_shared<detail::Life>()), instanceId_(NextInstanceId()) {}

// The marker outlives the object as long as someone shares it, so a holder can still read that the
// object is gone.
Object::~Object() { life_->alive = false; }

void Object::Destroy(Object* obj, float delaySeconds) {
  if (!obj || !obj->IsAlive()) return;
  if (SceneManager* m = ManagerOf(obj)) m->Destroy(obj, delaySeconds);
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj || !obj->IsAlive()) return;
  if (SceneManager* m = ManagerOf(obj)) m->DestroyImmediate(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
  if (!obj || !obj->IsAlive()) return;
  if (SceneManager* m = ManagerOf(obj)) m->DontDestroyOnLoad(obj);
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent) {
  if (!original || !original->IsAlive()) {
    Debug::LogError("Instantiate: the object to copy is null or destroyed.");
    return nullptr;
  }
  return original->manager()->Instantiate(original, parent, nullptr, nullptr, nullptr);
}

GameObject* Object::Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
  if (!original || !original->IsAlive()) {
    Debug::LogError("Instantiate: the object to copy is null or destroyed.");
    return nullptr;
  }
  return original->manager()->Instantiate(original, parent, &position, &rotation, nullptr);
}

GameObject* Object::Instantiate(std::string_view address, Transform* parent) {
  return PrefabRegistry::Instantiate(address, parent);
}

// Copies the component's whole game object, then finds the copy's matching component through the
// map of originals to copies.
Component* Object::InstantiateComponent(const Component* original, Transform* parent) {
  if (!original || !original->IsAlive() || !original->gameObject()) {
    Debug::LogError("Instantiate: the component to copy is null or destroyed.");
    return nullptr;
  }
  SceneManager* m = original->gameObject()->manager();
  SceneManager::Scope scope(*m);  // the copy's components stay readable until the lookup is done
  SceneManager::CloneMap map;
  GameObject* copy = m->Instantiate(original->gameObject(), parent, nullptr, nullptr, &map);
  if (!copy) return nullptr;
  auto it = map.find(original);
  // The new component may already have been destroyed by the time the copy is finished; null is
  // given then.
  return it != map.end() && it->second->IsAlive() ? it->second : nullptr;
}

void Object::VisitSceneComponents(bool includeInactive, ComponentVisitor visit, void* context) {
  if (SceneManager* m = SceneManager::Current()) m->VisitComponents(includeInactive, visit, context);
}

void Object::VisitSceneComponentsOfType(const std::type_info& type, ComponentTest test, bool includeInactive,
                                        ComponentVisitor visit, void* context) {
  if (SceneManager* m = SceneManager::Current()) m->VisitComponentsOfType(type, test, includeInactive, visit, context);
}

namespace detail {

// The object must really be of dynamicType, since the result is stored for that type and reused
// without another cast.
std::ptrdiff_t CastOffset(const std::type_info& target, const std::type_info& dynamicType, UpCast cast, Object* object) {
  struct PairHash {
    std::size_t operator()(const std::pair<const std::type_info*, const std::type_info*>& p) const noexcept {
      return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
    }
  };
  // Per thread: no lock on the searches' path. The layout of a most derived type is fixed, so the
  // offset found for one object holds for every object of its type.
  thread_local std::unordered_map<std::pair<const std::type_info*, const std::type_info*>, std::ptrdiff_t, PairHash> offsets;
  // kNotA is stored first, so a failed cast is remembered too and not tried again.
  const auto [it, added] = offsets.try_emplace({&target, &dynamicType}, kNotA);
  if (added) {
    // A base lying 16 bytes into the object gives 16.
    if (void* cast_ = cast(object)) it->second = static_cast<char*>(cast_) - reinterpret_cast<char*>(object);
  }
  return it->second;
}

}  // namespace detail

}  // namespace lv::engine
