#pragma once
// Pooling: named pools of inactive scene objects, so that often-shown objects (effects, list
// elements, sound sources, characters) are reused instead of made and destroyed again. Each pool
// has a group object under the Pooling object where its idle objects wait, inactive, on a stack:
// the object returned last is taken first. Pools have no size limit and never shrink.
// PoolHelper: pools named after their template object, preloaded on first use. Main thread only.
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/mono_singleton.hpp"
#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/transform.hpp"

namespace Lumaville {

class Pooling : public MonoSingleton<Pooling> {
 public:
  struct Pool {
    std::string name;
    std::int32_t preloadAmount = 0;  // the amount the pool was created with (0 by a take or a return)
    lv::engine::Ref<lv::engine::GameObject> parentGroup;  // a child of the Pooling object
    std::vector<lv::engine::Ref<lv::engine::GameObject>> objectPool;  // idle objects; the top is the back
  };

  // Where a reused object taken for world use is placed before its user moves it.
  static constexpr lv::engine::Vector3 kWorldTakePosition{-1000, -1000, -1000};

  // True when a pool of that name exists.
  bool CheckPoolIsLoad(const std::string& poolName) const;
  // Creates the pool and its group object unless a pool of that name exists.
  void CreatePoolParent(const std::string& poolName, std::int32_t amount);
  // CreatePoolParent, then `amount` copies of the template, each returned to the pool. A missing
  // template logs an error and creates nothing.
  void PreLoad(const std::string& poolName, const lv::engine::GameObject* prefab, std::int32_t amount);
  // The template loaded through ContentHooks (empty key, load kept), then PreLoad with it; a
  // template that does not exist logs the error "[PreLoad] Resources at \"<path>\" does not exist"
  // and creates nothing.
  void PreLoad(const std::string& poolName, const std::string& path, std::int32_t amount);

  // Takes an object (every take creates a missing pool first). A reused object is the top of the
  // stack; when the stack is empty, or its top was destroyed while idle (that entry is dropped,
  // no second pop), a new copy of the template is made.
  //
  // For world use: a reused object is moved to (-1000, -1000, -1000), detached from its parent
  // keeping that world position, moved into the active scene (where new copies go, so it does not
  // outlive the scene like the pool does) and activated; a new copy is a root of the active scene
  // at the template's own placement.
  lv::engine::GameObject* GetObject(const std::string& poolName, const lv::engine::GameObject* prefab);
  // Under `parent`: a reused object gets the template's local position, rotation and scale; a new
  // copy is made under `parent` with the template's local placement.
  lv::engine::GameObject* GetObject(const std::string& poolName, const lv::engine::GameObject* prefab,
                                    lv::engine::Transform* parent);
  // For widgets, under `parent`: a reused object gets local position (0, 0, 0), the identity
  // rotation and scale (1, 1, 1); a new copy keeps the template's local placement.
  lv::engine::GameObject* GetObjectUi(const std::string& poolName, const lv::engine::GameObject* prefab,
                                      lv::engine::Transform* parent);

  // The same takes for a template given as a component: the take works on its object and gives
  // the taken object's component of type T.
  template <class T>
    requires std::derived_from<T, lv::engine::Component>
  T* GetObject(const std::string& poolName, const T* prefab) {
    return ComponentOf<T>(GetObject(poolName, ObjectOf(prefab)));
  }
  template <class T>
    requires std::derived_from<T, lv::engine::Component>
  T* GetObject(const std::string& poolName, const T* prefab, lv::engine::Transform* parent) {
    return ComponentOf<T>(GetObject(poolName, ObjectOf(prefab), parent));
  }
  template <class T>
    requires std::derived_from<T, lv::engine::Component>
  T* GetObjectUi(const std::string& poolName, const T* prefab, lv::engine::Transform* parent) {
    return ComponentOf<T>(GetObjectUi(poolName, ObjectOf(prefab), parent));
  }

  // Deactivates the object, puts it under the pool's group and on top of its stack (creating the
  // pool when missing). A missing or destroyed object changes nothing and creates no pool. Nothing
  // else of the object is reset, and duplicates are not checked: return each take once.
  void ReturnObject(const std::string& poolName, lv::engine::GameObject* obj);
  // Returns the object after `delay` seconds of game (scaled) time, at the earliest in the next
  // frame: onBeforeReturn(obj), ReturnObject, then onReturnToPool. Returns at once. The wait runs
  // on the Pooling object (it pauses while the object is disabled). An object destroyed meanwhile
  // is not returned and neither callback runs. A callback that throws is logged.
  void ReturnObject(const std::string& poolName, lv::engine::GameObject* obj, float delay,
                    std::function<void(lv::engine::GameObject*)> onBeforeReturn = {},
                    std::function<void()> onReturnToPool = {});

  // Destroys the pool's group with its idle objects (at the end of the frame) and forgets the
  // pool; objects in use survive. A name without a pool does nothing.
  void CleanPool(const std::string& poolName);
  // CleanPool for every pool.
  void CleanAllPool();

  const std::map<std::string, Pool>& pools() const { return pools_; }
  // Idle objects of the pool (0 without the pool).
  std::int32_t IdleCount(const std::string& poolName) const;
  // Delayed returns still waiting.
  std::int32_t PendingReturnCount() const { return static_cast<std::int32_t>(pending_.size()); }

 protected:
  void Update() override;

 private:
  struct PendingReturn {
    std::string poolName;
    lv::engine::Ref<lv::engine::GameObject> obj;
    double due = 0;
    std::int64_t frame = 0;
    std::uint64_t order = 0;
    std::function<void(lv::engine::GameObject*)> onBeforeReturn;
    std::function<void()> onReturnToPool;
  };

  Pool& FindOrCreate(const std::string& poolName, std::int32_t amount);
  // The top of the stack when it is still alive; null otherwise (the entry is dropped either way).
  lv::engine::GameObject* Pop(const std::string& poolName);
  static const lv::engine::GameObject* ObjectOf(const lv::engine::Component* c) { return c ? c->gameObject() : nullptr; }
  template <class T>
  static T* ComponentOf(lv::engine::GameObject* go) {
    return go ? go->GetComponent<T>() : nullptr;
  }

  std::map<std::string, Pool> pools_;
  std::vector<PendingReturn> pending_;
  std::uint64_t nextOrder_ = 0;
};

class PoolHelper {
 public:
  PoolHelper() = delete;

  // PreLoad(template's name, template, count) unless a pool of that name exists.
  static void InitPool(const lv::engine::GameObject* prefab, std::int32_t count);
  template <class T>
    requires std::derived_from<T, lv::engine::Component>
  static void InitPool(const T* prefab, std::int32_t count) {
    InitPool(prefab ? prefab->gameObject() : nullptr, count);
  }
  template <class T>
    requires std::derived_from<T, lv::engine::Component>
  static void InitPool(std::span<T* const> prefabs, std::int32_t count) {
    for (const T* prefab : prefabs) InitPool<T>(prefab, count);
  }
  template <class T>
    requires std::derived_from<T, lv::engine::Component>
  static void InitPool(const std::vector<T*>& prefabs, std::int32_t count) {
    InitPool<T>(std::span<T* const>(prefabs), count);
  }

  // InitPool(template, 1), then the take from the pool named after the template.
  static lv::engine::GameObject* GetPool(const lv::engine::GameObject* prefab);
  static lv::engine::GameObject* GetPool(const lv::engine::GameObject* prefab, lv::engine::Transform* parent);
  template <class T>
    requires std::derived_from<T, lv::engine::Component>
  static T* GetPool(const T* prefab) {
    InitPool<T>(prefab, 1);
    Pooling* pooling = prefab ? Pooling::Instance() : nullptr;
    return pooling ? pooling->GetObject<T>(prefab->gameObject()->name(), prefab) : nullptr;
  }
  template <class T>
    requires std::derived_from<T, lv::engine::Component>
  static T* GetPool(const T* prefab, lv::engine::Transform* parent) {
    InitPool<T>(prefab, 1);
    Pooling* pooling = prefab ? Pooling::Instance() : nullptr;
    return pooling ? pooling->GetObject<T>(prefab->gameObject()->name(), prefab, parent) : nullptr;
  }
  template <class T>
    requires std::derived_from<T, lv::engine::Component>
  static T* GetPoolUI(const T* prefab, lv::engine::Transform* parent) {
    InitPool<T>(prefab, 1);
    Pooling* pooling = prefab ? Pooling::Instance() : nullptr;
    return pooling ? pooling->GetObjectUi<T>(prefab->gameObject()->name(), prefab, parent) : nullptr;
  }
};

}  // namespace Lumaville
