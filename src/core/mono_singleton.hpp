#pragma once
// Scene singletons: services that are a behaviour on a scene object.
//  MonoSingleton<T>             Instance() finds the one active T in the loaded scenes, or creates
//                               an object for it that survives scene changes.
//  MonoSingletonNonCreation<T>  Instance() finds the T placed in a loaded scene, or gives null.
// Each T has its own cache, lock and quitting flag. Every read takes the lock (a recursive mutex,
// so a read from inside T's own Awake does not block) and tests the cached object for being
// alive; the scene search runs only while the cache is empty. An object found in a scene stays
// bound to it: when the scene is unloaded the cache reads empty and the next read searches again.
#include <atomic>
#include <mutex>
#include <string>

#include "core/type_full_name.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"

namespace Lumaville {

namespace detail {

inline constexpr const char* kDuplicateSingletonError =
    "[MonoSingleton] Something went really wrong  - there should never be more than 1 singleton! "
    "Reopening the scene might fix it.";

inline std::string QuittingWarning(const std::string& typeName) {
  return "[MonoSingleton] Instance '" + typeName +
         "' already destroyed on application quit. Won't create again - returning null.";
}

// Searches the loaded scenes for active objects of type T, caches the first one (or nothing) and
// reports duplicates. Returns whether anything was found.
template <class T>
bool FindSceneSingleton(lv::engine::Ref<T>& cache) {
  const auto found = lv::engine::Object::FindObjectsOfType<T>();
  cache = found.empty() ? nullptr : found.front();
  if (found.size() >= 2) lv::engine::Debug::LogError(kDuplicateSingletonError);
  return !found.empty();
}

// The cache, lock and quitting flag of one scene-singleton type, and the reads both kinds share.
template <class T>
struct SceneSingletonSlot {
  inline static lv::engine::Ref<T> instance;
  inline static std::recursive_mutex lock;
  inline static std::atomic<bool> applicationIsQuitting{false};

  // True (after the warning) while the quitting flag is set.
  static bool Quitting() {
    if (!applicationIsQuitting.load()) return false;
    lv::engine::Debug::LogWarning(QuittingWarning(FullTypeName<T>()));
    return true;
  }
  // The cached instance, searched for when nothing is cached; never creates.
  static T* Existing() {
    if (Quitting()) return nullptr;
    std::lock_guard guard(lock);
    if (!instance) FindSceneSingleton(instance);
    return instance.Get();
  }
  static bool IsAvailable() {
    std::lock_guard guard(lock);
    return instance != nullptr;
  }
};

}  // namespace detail

template <class T>
class MonoSingleton : public lv::engine::Behaviour {
  using Slot = detail::SceneSingletonSlot<T>;

 public:
  // The instance, found in the loaded scenes or created: a new object named "(monoSingleton) " +
  // the full name of T, marked to survive scene loads. Null only while the quitting flag is set.
  // Throws what object creation throws (no SceneManager); the lock is released then.
  static T* Instance() {
    if (Slot::Quitting()) return nullptr;
    std::lock_guard lock(Slot::lock);
    if (!Slot::instance) {
      const bool found = detail::FindSceneSingleton(Slot::instance);
      if (!found && !Slot::instance) {
        // Held through a handle: T's Awake may destroy the object it was added to.
        lv::engine::Ref<lv::engine::GameObject> singleton = lv::engine::GameObject::Create();
        Slot::instance = singleton->AddComponent<T>();
        if (singleton) {
          singleton->SetName("(monoSingleton) " + FullTypeName<T>());
          lv::engine::Object::DontDestroyOnLoad(singleton.Get());
        }
      }
    }
    return Slot::instance.Get();
  }

  // The existing instance (searched for when nothing is cached), or null; never creates.
  static T* GetExitInstance() { return Slot::Existing(); }

  // True when the cached instance is present and alive; never searches.
  static bool IsAvailable() { return Slot::IsAvailable(); }

  // The quitting flag; while set, the reads above log a warning and give null. Nothing in the
  // client sets it: scene objects read Instance() of other singletons while they are torn down.
  static void SetApplicationIsQuitting(bool quitting) { Slot::applicationIsQuitting = quitting; }

 protected:
  MonoSingleton() = default;
  MonoSingleton(const MonoSingleton& other) = default;
};

template <class T>
class MonoSingletonNonCreation : public lv::engine::Behaviour {
  using Slot = detail::SceneSingletonSlot<T>;

 public:
  // The instance placed in a loaded scene (searched for when nothing is cached), or null.
  static T* Instance() { return Slot::Existing(); }

  // True when the cached instance is present and alive; never searches.
  static bool IsAvailable() { return Slot::IsAvailable(); }

  static void SetApplicationIsQuitting(bool quitting) { Slot::applicationIsQuitting = quitting; }

 protected:
  MonoSingletonNonCreation() = default;
  MonoSingletonNonCreation(const MonoSingletonNonCreation& other) = default;
};

}  // namespace Lumaville
