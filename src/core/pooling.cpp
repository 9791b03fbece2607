/*
 * Serves takes from a stack per pool name and instantiates the template when the stack yields
 * nothing. Takes and returns both go through FindOrCreate, so a pool comes into being on first
 * use, preloaded or not. Objects enter a stack through ReturnObject and leave it through Pop;
 * preloading is instantiating copies and returning them. Delayed returns of all pools wait in one
 * list, which Update drains into ReturnObject. PoolHelper holds no state and forwards to the
 * Pooling instance under the template's name.
 */
#include "core/pooling.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/content_hooks.hpp"
#include "engine/debug.hpp"
#include "engine/player_loop.hpp"
#include "engine/scene_manager.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::GameObject;
using lv::engine::Object;
using lv::engine::Transform;

namespace {

// A reused object placed at a root: into the active scene, where new copies go (the pool's own
// scene survives scene loads; an object in use must not).
void MoveToActiveScene(GameObject* go) {
  lv::engine::SceneManager* manager = go->manager();
  if (manager == nullptr) return;
  lv::engine::Scene* active = manager->GetActiveScene();
  // Only a root is moved; an object under a parent stays with that parent.
  if (active != nullptr && go->scene() != active && go->transform()->parent() == nullptr) {
    manager->MoveGameObjectToScene(go, active);
  }
}

// Catches whatever a callback throws, so that Update still returns the object and goes on to the
// remaining entries.
template <class Fn>
void RunLogged(const Fn& fn) {
  try {
    fn();
  } catch (...) {
    Debug::LogException(std::current_exception());
  }
}

}  // namespace

bool Pooling::CheckPoolIsLoad(const std::string& poolName) const { return pools_.contains(poolName); }

std::int32_t Pooling::IdleCount(const std::string& poolName) const {
  const auto it = pools_.find(poolName);
  return it == pools_.end() ? 0 : static_cast<std::int32_t>(it->second.objectPool.size());
}

// The amount is recorded only when the pool is made: a pool first created by a take keeps
// preloadAmount 0 even if PreLoad later asks for 5. The reference stays valid while other pools
// are added, since map nodes do not move.
Pooling::Pool& Pooling::FindOrCreate(const std::string& poolName, std::int32_t amount) {
  auto it = pools_.find(poolName);
  if (it == pools_.end()) {
    Pool pool;
    pool.name = poolName;
    pool.preloadAmount = amount;
    it = pools_.emplace(poolName, std::move(pool)).first;
  }
  Pool& pool = it->second;
  // Also runs for an existing pool whose group was destroyed, so ReturnObject can rely on a live
  // parent.
  if (!pool.parentGroup) pool.parentGroup = GameObject::Create(poolName, transform());
  return pool;
}

void Pooling::CreatePoolParent(const std::string& poolName, std::int32_t amount) { FindOrCreate(poolName, amount); }

void Pooling::PreLoad(const std::string& poolName, const GameObject* prefab, std::int32_t amount) {
  if (prefab == nullptr || !prefab->IsAlive()) {
    Debug::LogError("[PreLoad] The template of the pool \"" + poolName + "\" is missing");
    return;
  }
  CreatePoolParent(poolName, amount);
  // With an amount of 0 or less no copies are made, but the pool and its group exist by now.
  for (std::int32_t i = 0; i < amount; ++i) ReturnObject(poolName, Object::Instantiate(prefab));
}

void Pooling::PreLoad(const std::string& poolName, const std::string& path, std::int32_t amount) {
  GameObject* prefab = ContentHooks::LoadPrefabGameObject(path, "", true);
  if (prefab == nullptr) {
    Debug::LogError("[PreLoad] Resources at \"" + path + "\" does not exist");
    return;
  }
  PreLoad(poolName, prefab, amount);
}

// Drops at most one entry per call. With A below a destroyed B, the first call removes B and gives
// null, so the caller makes a new copy; the next call gives A.
GameObject* Pooling::Pop(const std::string& poolName) {
  Pool& pool = FindOrCreate(poolName, 0);
  if (pool.objectPool.empty()) return nullptr;
  GameObject* top = pool.objectPool.back().Get();
  pool.objectPool.pop_back();
  return top;
}

GameObject* Pooling::GetObject(const std::string& poolName, const GameObject* prefab) {
  if (GameObject* go = Pop(poolName)) {
    Transform* t = go->transform();
    // Position first, then detaching with the world position kept, then the scene. Activation
    // comes last, so the object wakes already in its final place.
    t->SetPosition(kWorldTakePosition);
    t->SetParent(nullptr, true);
    MoveToActiveScene(go);
    go->SetActive(true);
    return go;
  }
  if (prefab == nullptr) {
    Debug::LogError("[Pooling] GetObject: the pool \"" + poolName + "\" is empty and no template was given");
    return nullptr;
  }
  return Object::Instantiate(prefab);
}

GameObject* Pooling::GetObject(const std::string& poolName, const GameObject* prefab, Transform* parent) {
  if (GameObject* go = Pop(poolName)) {
    Transform* t = go->transform();
    t->SetParent(parent, false);
    if (parent == nullptr) MoveToActiveScene(go);
    // Without a template the reused object keeps the local placement it had in the pool.
    if (prefab != nullptr) {
      const Transform* p = prefab->transform();
      t->SetLocalPosition(p->localPosition());
      t->SetLocalRotation(p->localRotation());
      t->SetLocalScale(p->localScale());
    }
    go->SetActive(true);
    return go;
  }
  if (prefab == nullptr) {
    Debug::LogError("[Pooling] GetObject: the pool \"" + poolName + "\" is empty and no template was given");
    return nullptr;
  }
  return Object::Instantiate(prefab, parent);
}

GameObject* Pooling::GetObjectUi(const std::string& poolName, const GameObject* prefab, Transform* parent) {
  if (GameObject* go = Pop(poolName)) {
    Transform* t = go->transform();
    t->SetParent(parent, false);
    if (parent == nullptr) MoveToActiveScene(go);
    t->SetLocalPosition(lv::engine::Vector3(0, 0, 0));
    t->SetLocalRotation(lv::engine::Quaternion::identity());
    t->SetLocalScale(lv::engine::Vector3(1, 1, 1));
    go->SetActive(true);
    return go;
  }
  if (prefab == nullptr) {
    Debug::LogError("[Pooling] GetObjectUi: the pool \"" + poolName + "\" is empty and no template was given");
    return nullptr;
  }
  return Object::Instantiate(prefab, parent);
}

void Pooling::ReturnObject(const std::string& poolName, GameObject* obj) {
  if (obj == nullptr || !obj->IsAlive()) return;
  Pool& pool = FindOrCreate(poolName, 0);
  obj->SetActive(false);
  obj->transform()->SetParent(pool.parentGroup->transform());
  pool.objectPool.emplace_back(obj);
}

void Pooling::ReturnObject(const std::string& poolName, GameObject* obj, float delay,
                           std::function<void(GameObject*)> onBeforeReturn, std::function<void()> onReturnToPool) {
  PendingReturn entry;
  entry.poolName = poolName;
  entry.obj = obj;
  entry.due = lv::engine::Time::TimeAsDouble() + static_cast<double>(delay);
  // The frame is stored because time alone would let a delay of 0 run at once: queued in frame 10
  // it is already due, but Update passes it over until frame 11.
  entry.frame = lv::engine::Time::FrameCount();
  entry.order = nextOrder_++;
  entry.onBeforeReturn = std::move(onBeforeReturn);
  entry.onReturnToPool = std::move(onReturnToPool);
  pending_.push_back(std::move(entry));
}

void Pooling::Update() {
  if (pending_.empty()) return;
  const double now = lv::engine::Time::TimeAsDouble();
  const std::int64_t frame = lv::engine::Time::FrameCount();
  // The list is split before any callback runs, so a callback may queue another delayed return: it
  // lands in pending_ and does not disturb the loop over due.
  std::vector<PendingReturn> due;
  std::vector<PendingReturn> waiting;
  for (auto& entry : pending_) {
    (entry.due <= now && entry.frame < frame ? due : waiting).push_back(std::move(entry));
  }
  pending_ = std::move(waiting);
  // After a long frame several entries may be due together: due times 2.5 and 3.0 run in that
  // order however they were queued, and equal times run in queue order.
  std::stable_sort(due.begin(), due.end(), [](const PendingReturn& a, const PendingReturn& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  const lv::engine::Ref<Pooling> self(this);
  for (auto& entry : due) {
    if (!self) return;  // a callback destroyed the pools
    if (!entry.obj) continue;
    if (entry.onBeforeReturn) RunLogged([&] { entry.onBeforeReturn(entry.obj.Get()); });
    // The reference is read again because onBeforeReturn may have destroyed the object;
    // ReturnObject then changes nothing.
    ReturnObject(entry.poolName, entry.obj.Get());
    if (entry.onReturnToPool) RunLogged([&] { entry.onReturnToPool(); });
  }
}

void Pooling::CleanPool(const std::string& poolName) {
  const auto it = pools_.find(poolName);
  if (it == pools_.end()) return;
  // Delayed returns waiting for this name are not cancelled: when one falls due, ReturnObject
  // creates the pool anew.
  Object::Destroy(it->second.parentGroup.Get());
  pools_.erase(it);
}

void Pooling::CleanAllPool() {
  for (auto& [name, pool] : pools_) Object::Destroy(pool.parentGroup.Get());
  pools_.clear();
}

// ---- PoolHelper ----

void PoolHelper::InitPool(const GameObject* prefab, std::int32_t count) {
  if (prefab == nullptr) {
    Debug::LogError("[PoolHelper] InitPool: no template");
    return;
  }
  Pooling* pooling = Pooling::Instance();
  // The count matters only for the first call: after InitPool with 10, the InitPool with 1 inside
  // GetPool adds nothing. Templates with the same name share one pool.
  if (pooling != nullptr && !pooling->CheckPoolIsLoad(prefab->name())) pooling->PreLoad(prefab->name(), prefab, count);
}

GameObject* PoolHelper::GetPool(const GameObject* prefab) {
  // On first use this preloads one copy and the take below hands out that same copy, so even the
  // first take is a reuse. A second take while it is in use makes a new copy.
  InitPool(prefab, 1);
  if (prefab == nullptr) return nullptr;
  Pooling* pooling = Pooling::Instance();
  return pooling ? pooling->GetObject(prefab->name(), prefab) : nullptr;
}

GameObject* PoolHelper::GetPool(const GameObject* prefab, Transform* parent) {
  InitPool(prefab, 1);
  if (prefab == nullptr) return nullptr;
  Pooling* pooling = Pooling::Instance();
  return pooling ? pooling->GetObject(prefab->name(), prefab, parent) : nullptr;
}

}  // namespace Lumaville
