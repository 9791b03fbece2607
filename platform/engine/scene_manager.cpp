/*
 * Keeps the scenes and object trees of one manager and drives the behaviours' callbacks from the
 * player loop. Moves in the tree go through Detach and Place, then Refresh, which recomputes the
 * active flags and lets SyncBehaviour call Awake, OnEnable or OnDisable. Destruction marks objects
 * dead and parks them in destroyed_, so pointers held by a running walk stay readable until
 * ReleaseDestroyed. Destroy requests and scene operations are queued for the Cleanup phase. Typed
 * component searches are cached and rebuilt when the structure version has moved on.
 */
#include "engine/scene_manager.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "engine/application.hpp"
#include "engine/debug.hpp"
#include "engine/hierarchy_changes.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/rect_transform.hpp"

namespace lv::engine {

namespace {

// Process-wide: the embedded world and the workers may run scenes of their own beside the client's.
std::atomic<std::uint64_t> hierarchyChanges{0};

}  // namespace

// Relaxed order makes the count itself atomic but orders no other memory. A reader may compare it
// with an earlier value, but must not take a new value as proof that another thread's edits are
// visible.
std::uint64_t HierarchyChanges() { return hierarchyChanges.load(std::memory_order_relaxed); }

void NoteHierarchyChange() { hierarchyChanges.fetch_add(1, std::memory_order_relaxed); }

namespace {

// The constructor installs the new manager here and remembers the one before it in previous_; the
// destructor puts that one back, so managers nest like a stack.
SceneManager* g_current = nullptr;
// Counted up before use, so the first scene gets 1. The count is shared by all managers, which
// keeps handles distinct between them.
std::int32_t g_nextSceneHandle = 0;

// Rounds of destruction for a scene whose objects keep creating objects while being destroyed;
// after that the rest is released without callbacks.
constexpr int kMaxDestroyRounds = 16;

// Used around event handlers: one that throws is logged, and the scene operation that raised the
// event carries on.
template <class Fn>
void Guarded(Fn&& fn) {
  try {
    fn();
  } catch (...) {
    Debug::LogException(std::current_exception());
  }
}

// Divides axis by axis and gives 0 where the divisor is 0, so a parent flattened on one axis does
// not put infinity or NaN into a child's scale: (6, 5, 4) by (2, 0, 4) gives (3, 0, 1).
Vector3 SafeDivide(Vector3 a, Vector3 b) {
  return {b.x != 0 ? a.x / b.x : 0.f, b.y != 0 ? a.y / b.y : 0.f, b.z != 0 ? a.z / b.z : 0.f};
}

// The behaviours of an object, taken before any of them is called: callbacks may change the
// object's list, and the pointers stay valid until the outermost operation ends. Most objects have
// a few, kept in place; the rest go to a list.
class BehaviourSnapshot {
 public:
  // The first eight behaviours go to kept_ and the others to more_. ForEach reads them in that
  // order, so component order is kept: of ten behaviours, the last two come from more_.
  explicit BehaviourSnapshot(const std::vector<std::unique_ptr<Component>>& components) {
    for (const auto& c : components) {
      if (auto* b = c->AsBehaviour()) {
        if (count_ < kKept) {
          kept_[count_++] = b;
        } else {
          more_.push_back(b);
        }
      }
    }
  }

  template <class Fn>
  void ForEach(Fn&& fn) const {
    for (std::size_t i = 0; i < count_; ++i) fn(kept_[i]);
    for (Behaviour* b : more_) fn(b);
  }

 private:
  static constexpr std::size_t kKept = 8;
  Behaviour* kept_[kKept];
  std::size_t count_ = 0;
  std::vector<Behaviour*> more_;
};

// A list of objects lent to a walk of the hierarchy that calls behaviours, which may walk again:
// each walk gets a list of its own, and the lists (with their room) go back to the thread's spares.
class LentObjectList {
 public:
  // Taking the list out of the spares is what keeps nested walks apart: a walk started from a
  // callback finds the next spare, or starts with an empty list.
  LentObjectList() {
    std::vector<std::vector<GameObject*>>& spare = Spare();
    if (!spare.empty()) {
      list_ = std::move(spare.back());
      spare.pop_back();
    }
  }
  ~LentObjectList() {
    std::vector<std::vector<GameObject*>>& spare = Spare();
    // Giving a list back only while there is reserved room means push_back does not allocate
    // inside this destructor. A list that finds no room is simply freed. clear() drops the entries
    // but leaves the list's capacity for the next walk.
    if (spare.size() < spare.capacity()) {
      list_.clear();
      spare.push_back(std::move(list_));
    }
  }
  LentObjectList(const LentObjectList&) = delete;
  LentObjectList& operator=(const LentObjectList&) = delete;

  std::vector<GameObject*>& list() { return list_; }

 private:
  static constexpr std::size_t kSpares = 16;
  static std::vector<std::vector<GameObject*>>& Spare() {
    thread_local std::vector<std::vector<GameObject*>> spare = [] {
      std::vector<std::vector<GameObject*>> lists;
      lists.reserve(kSpares);
      return lists;
    }();
    return spare;
  }

  std::vector<GameObject*> list_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

SceneManager::SceneManager(PlayerLoop& loop)
    : loop_(loop), physics_(std::make_unique<PhysicsScene>(*this)), previous_(g_current) {
  g_current = this;
  // Neither this scene nor the staging scene enters loaded_, so lookups by name or index do not
  // find them. Walks that should reach the objects kept across loads add ddol_ themselves, after
  // the loaded scenes.
  ddol_ = NewScene("DontDestroyOnLoad");
  ddol_->loaded_ = true;
  staging_ = NewScene("(instantiating)");
  staging_->hidden_ = true;
  // Refresh gives no object in a suspended scene the live flag, so copies and prefabs built in
  // staging get no Awake or OnEnable until PlaceInstance moves them out.
  staging_->suspended_ = true;
  Scene* first = NewScene("Untitled");
  first->loaded_ = true;
  loaded_.push_back(first);
  StructureChanged();
  NoteHierarchyChange();
  activeScene_ = first;

  connections_.emplace_back(loop_.AddPhaseHandler(LoopPhase::FixedUpdate, [this] { FixedUpdatePhase(); }));
  connections_.emplace_back(loop_.AddPhaseHandler(LoopPhase::Update, [this] { UpdatePhase(); }));
  connections_.emplace_back(loop_.AddPhaseHandler(LoopPhase::LateUpdate, [this] { LateUpdatePhase(); }));
  connections_.emplace_back(loop_.AddPhaseHandler(LoopPhase::Cleanup, [this] { CleanupPhase(); }));
  connections_.emplace_back(Application::PauseChanged().Add(
      [this](bool paused) { Broadcast([paused](Behaviour* b) { b->OnApplicationPause(paused); }); }));
  connections_.emplace_back(Application::FocusChanged().Add(
      [this](bool focused) { Broadcast([focused](Behaviour* b) { b->OnApplicationFocus(focused); }); }));
  connections_.emplace_back(
      Application::Quitting().Add([this] { Broadcast([](Behaviour* b) { b->OnApplicationQuit(); }); }));
}

SceneManager::~SceneManager() {
  // The handlers capture this, so their connections go before any state is torn down.
  connections_.clear();
  {
    Scope scope(*this);
    shuttingDown_ = true;
    std::vector<Scene*> order(loaded_.begin(), loaded_.end());
    order.push_back(ddol_);
    order.push_back(staging_);
    for (Scene* s : order) DestroySceneContents(s);
    // Objects created by OnDestroy of another scene's objects.
    for (int round = 0; round < kMaxDestroyRounds; ++round) {
      // Each round looks at every scene record, unloaded ones included, because an OnDestroy in
      // one scene may have created objects in another that was already emptied. A round that finds
      // nothing ends the search early.
      bool any = false;
      for (auto& s : scenes_) {
        if (!s->roots_.empty()) {
          any = true;
          DestroySceneContents(s.get());
        }
      }
      if (!any) break;
    }
    // Operations still waiting are marked done with an error so that code polling them stops
    // waiting. The fields are set directly rather than through Complete, so completed is not
    // raised.
    for (auto& op : sceneOps_) {
      op.op->done_ = true;
      op.op->error_ = "The scene manager was destroyed before the operation ran.";
    }
    sceneOps_.clear();
    destroyQueue_.clear();
  }
  ReleaseDestroyed();
  // A manager made later may be the current one by now; it is then left in place.
  if (g_current == this) g_current = previous_;
}

SceneManager* SceneManager::Current() { return g_current; }

// The records are held by pointer, so a Scene* stays valid when scenes_ grows. The constructor is
// private to Scene and its friends, which is why make_unique is not used.
Scene* SceneManager::NewScene(std::string name) {
  scenes_.push_back(std::unique_ptr<Scene>(new Scene(std::move(name), ++g_nextSceneHandle)));
  return scenes_.back().get();
}

// A builder, a copy or a factory in progress sets creationScene_, which wins over the active
// scene. ddol_ serves when there is no active scene.
Scene* SceneManager::CreationScene() const {
  if (creationScene_) return creationScene_;
  return activeScene_ ? activeScene_ : ddol_;
}

// ---------------------------------------------------------------------------------------------
// Objects and components

GameObject* SceneManager::CreateObject(std::string name, Transform* parent) {
  Scope scope(*this);
  if (parent && (!parent->IsAlive() || parent->gameObject_->manager_ != this ||
                 parent->gameObject_->destroying_)) {
    Debug::LogError("Cannot create '" + name +
                    "' under that parent: it is destroyed, being destroyed or of another scene "
                    "manager. The object is created at the root of the scene.");
    parent = nullptr;
  }
  // The object is held by a raw pointer from here on. It is reached through its scene's roots or
  // its parent's children, and DestroyObjects finally wraps it in a unique_ptr.
  auto* go = new GameObject(this, std::move(name));
  std::unique_ptr<Transform> t(new Transform());
  t->gameObject_ = go;
  go->transform_ = t.get();
  CountAttached(t.get());
  // The transform takes slot 0. MakeRectTransform swaps it there, CopyHierarchy starts at slot 1,
  // and Refresh treats an object with fewer than two components as having no behaviours.
  go->components_.push_back(std::move(t));
  Place(go, parent, parent ? parent->gameObject_->scene_ : CreationScene());
  Refresh(go);
  return go;
}

// Takes ownership of the component. On a live object Awake and OnEnable run before this returns,
// and they may destroy the component or its object; the result is null in that case, so callers
// must check it.
Component* SceneManager::Attach(GameObject* go, std::unique_ptr<Component> component) {
  if (!go->IsAlive() || go->destroying_) {
    Debug::LogError("Cannot add a component to '" + go->name_ + "': the object is being destroyed.");
    return nullptr;
  }
  Scope scope(*this);
  Component* c = component.get();
  c->gameObject_ = go;
  go->components_.push_back(std::move(component));
  CountAttached(c);
  StructureChanged();
  NoteHierarchyChange();
  if (auto* b = c->AsBehaviour()) SyncBehaviour(b);
  return c->IsAlive() ? c : nullptr;
}

// Replaces the object's transform with a rectangle that takes over its parent, children and local
// pose. A Transform pointer taken before the call refers to a dead component afterwards and must
// be fetched again. An object that has a rectangle already gets that one back unchanged.
RectTransform* SceneManager::MakeRectTransform(GameObject* go) {
  if (!go->IsAlive() || go->destroying_) {
    Debug::LogError("Cannot add a component to '" + go->name_ + "': the object is being destroyed.");
    return nullptr;
  }
  Transform* old = go->transform_;
  if (old->isRect_) return static_cast<RectTransform*>(old);
  Scope scope(*this);
  StructureChanged();
  NoteHierarchyChange();
  old->InvalidateWorld();  // the children come to stand under a rectangle
  // Read while the old transform is still linked to its parent, and applied to the new one only
  // after the parent link has been carried over.
  const Vector3 localPosition = old->localPosition();
  std::unique_ptr<RectTransform> rt(new RectTransform());
  RectTransform* r = rt.get();
  r->gameObject_ = go;
  r->localRotation_ = old->localRotation_;
  r->localScale_ = old->localScale_;
  r->parent_ = old->parent_;
  // Swaps the pointer in place, so the object keeps its position among its siblings.
  if (r->parent_) std::replace(r->parent_->children_.begin(), r->parent_->children_.end(), old, static_cast<Transform*>(r));
  r->children_ = std::move(old->children_);
  old->children_.clear();
  old->parent_ = nullptr;
  for (Transform* child : r->children_) child->parent_ = r;
  // The children's rectangles stood in a parent without one; they now stand in this one.
  r->ForgetChildRects();
  go->transform_ = r;
  r->SetLocalPosition(localPosition);
  old->life_->alive = false;
  CountDetached(old);
  CountAttached(rt.get());
  // The old transform is parked rather than freed, so callers up the stack that still hold it do
  // not read released memory.
  destroyed_.push_back(std::move(go->components_[0]));
  go->components_[0] = std::move(rt);
  return r;
}

// Under an inactive parent only the object's own flag changes: activeInHierarchy_ stays false, and
// Refresh finds no callback to make until the parent is activated.
void SceneManager::SetActive(GameObject* go, bool value) {
  if (!go->IsAlive() || go->destroying_ || go->activeSelf_ == value) return;
  Scope scope(*this);
  go->activeSelf_ = value;
  Refresh(go);
}

// The flag is stored even for a behaviour that is being destroyed; callbacks follow only for one
// that stays. On an inactive object the new value takes effect when the object becomes live.
void SceneManager::SetEnabled(Behaviour* b, bool value) {
  if (b->enabled_ == value) return;
  b->enabled_ = value;
  if (!b->IsAlive() || b->destroying_ || b->gameObject_->destroying_) return;
  Scope scope(*this);
  SyncBehaviour(b);
}

// Moves an object with its subtree under another parent, or to the root of its present scene when
// parent is null. Asking for the parent it already has does nothing, so its place among its
// siblings does not change. Without worldPositionStays the local values are kept and the object
// may move in the world.
void SceneManager::SetParent(Transform* t, Transform* parent, bool worldPositionStays) {
  GameObject* go = t->gameObject_;
  if (parent == t->parent_ || !t->IsAlive()) return;
  if (go->destroying_) {
    Debug::LogError("Cannot move '" + go->name_ + "': it is being destroyed.");
    return;
  }
  if (parent) {
    if (!parent->IsAlive() || parent->gameObject_->manager_ != this) {
      Debug::LogError("Cannot move '" + go->name_ + "' under a destroyed object or one of another scene manager.");
      return;
    }
    if (parent->gameObject_->destroying_) {
      Debug::LogError("Cannot move '" + go->name_ + "' under '" + parent->gameObject_->name_ +
                      "': that object is being destroyed.");
      return;
    }
    // Moving an object below itself would close a loop in the tree, and the walks and parent
    // chains would not end.
    if (parent->IsChildOf(t)) {
      Debug::LogError("Cannot move '" + go->name_ + "' under '" + parent->gameObject_->name_ +
                      "': it is the object itself or one of its descendants.");
      return;
    }
  }
  Scope scope(*this);
  // The world pose must be read before Detach, because it is derived from the parent chain that is
  // about to change.
  const Vector3 worldPosition = t->position();
  const Quaternion worldRotation = t->rotation();
  const Vector3 worldScale = t->lossyScale();
  Scene* scene = parent ? parent->gameObject_->scene_ : go->scene_;
  Detach(go);
  Place(go, parent, scene);
  if (worldPositionStays) {
    t->SetPosition(worldPosition);
    t->SetRotation(worldRotation);
    // Undoes the new parent's scale axis by axis: a world scale of 6 under a parent scaled by 2
    // becomes a local scale of 3. The field is written directly, so the cached world values have
    // to be invalidated by hand on the next line.
    t->localScale_ = SafeDivide(worldScale, parent ? parent->lossyScale() : Vector3::one());
    t->InvalidateWorld();
  }
  Refresh(go);
}

void SceneManager::DontDestroyOnLoad(Object* obj) {
  GameObject* go = dynamic_cast<GameObject*>(obj);
  if (!go) {
    if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject_;
  }
  if (!go || !go->IsAlive() || go->destroying_) return;
  if (go->transform_->parent_) {
    Debug::LogWarning("DontDestroyOnLoad applies to root objects only: '" + go->name_ +
                      "' has a parent and stays where it is.");
    return;
  }
  // Already there: leaving early keeps its place among the roots and avoids a needless Refresh.
  if (go->scene_ == ddol_) return;
  Scope scope(*this);
  Detach(go);
  Place(go, nullptr, ddol_);
  Refresh(go);
}

// Accepts the loaded scenes and the don't-destroy-on-load scene as targets. An object that is
// already in the scene counts as success and is not moved to the end of its roots.
bool SceneManager::MoveGameObjectToScene(GameObject* go, Scene* scene) {
  const bool sceneOk = scene && (scene == ddol_ || std::find(loaded_.begin(), loaded_.end(), scene) != loaded_.end());
  if (!go || !go->IsAlive() || go->manager_ != this || go->destroying_ || !sceneOk) {
    Debug::LogError("MoveGameObjectToScene needs a living object of this scene manager and a loaded scene.");
    return false;
  }
  if (go->transform_->parent_) {
    Debug::LogError("MoveGameObjectToScene moves root objects only: '" + go->name_ + "' has a parent.");
    return false;
  }
  if (go->scene_ == scene) return true;
  Scope scope(*this);
  Detach(go);
  Place(go, nullptr, scene);
  Refresh(go);
  return true;
}

void SceneManager::Destroy(Object* obj, float delaySeconds) {
  if (!obj || !obj->IsAlive()) return;
  if (auto* t = dynamic_cast<Transform*>(obj)) {
    Debug::LogError("Destroying the Transform of '" + t->gameObject_->name_ +
                    "' is not allowed: destroy its GameObject instead.");
    return;
  }
  // A request without a delay is due at minus infinity, so the next Cleanup phase takes it
  // whatever the clock says. With a delay of 2 at time 10 the request is due at 12 and waits in
  // the queue for the first Cleanup at or after that time.
  const double due = delaySeconds > 0 ? loop_.TimeAsDouble() + delaySeconds
                                      : -std::numeric_limits<double>::infinity();
  // The life record is stored beside the pointer because the object may be gone when the entry
  // comes up; CleanupPhase asks the record before it touches the object.
  destroyQueue_.push_back({obj, obj->life_, due});
}

// Runs OnDisable and OnDestroy before it returns. The destroying_ checks make a second request
// from inside those callbacks do nothing.
void SceneManager::DestroyImmediate(Object* obj) {
  if (!obj || !obj->IsAlive()) return;
  Scope scope(*this);
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    if (!go->destroying_) DestroyObjects({go});
    return;
  }
  if (auto* t = dynamic_cast<Transform*>(obj)) {
    Debug::LogError("Destroying the Transform of '" + t->gameObject_->name_ +
                    "' is not allowed: destroy its GameObject instead.");
    return;
  }
  if (auto* c = dynamic_cast<Component*>(obj)) DestroyComponent(c);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

template <class Fn>
void SceneManager::Call(Behaviour* b, Fn&& fn) {
  // An exception ends at the behaviour that threw it: it is logged, and the pass or walk goes on
  // with the next one.
  try {
    fn(b);
  } catch (...) {
    Debug::LogException(std::current_exception());
  }
}

// Appends the object and its descendants to out, parents before children. An object that is dead
// or being destroyed is left out together with everything below it.
void SceneManager::CollectSubtree(GameObject* root, std::vector<GameObject*>& out) {
  if (!root->IsAlive() || root->destroying_) return;
  out.push_back(root);
  const std::vector<Transform*>& rootChildren = root->transform_->children_;
  if (rootChildren.empty()) return;
  // Breadth of the walk is the list itself: each object's children follow it (pre-order). The walk
  // calls nothing, so one stack per thread serves every walk.
  thread_local std::vector<GameObject*> stack;
  stack.clear();
  // Pushed in reverse so that the first child is popped first: children A, B go on as B, A and
  // come out as A, B.
  for (auto it = rootChildren.rbegin(); it != rootChildren.rend(); ++it) stack.push_back((*it)->gameObject_);
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    if (!go->IsAlive() || go->destroying_) continue;
    out.push_back(go);
    for (auto it = go->transform_->children_.rbegin(); it != go->transform_->children_.rend(); ++it)
      stack.push_back((*it)->gameObject_);
  }
}

// Brings the active and live flags of a subtree up to date after a change and lets each behaviour
// catch up. It must run after the object has its new parent, scene and own flag, since it derives
// everything from them.
void SceneManager::Refresh(GameObject* root) {
  StructureChanged();
  NoteHierarchyChange();
  auto refreshObject = [this](GameObject* go) {
    Transform* p = go->transform_->parent_;
    const GameObject* pg = p ? p->gameObject_ : nullptr;
    // Reads the parent's result, so the parent must have been refreshed first; the parents-first
    // order of CollectSubtree sees to that within the subtree.
    go->activeInHierarchy_ = go->activeSelf_ && (!pg || pg->activeInHierarchy_);
    go->live_ = go->activeInHierarchy_ && go->scene_ && !go->scene_->suspended_;
    if (go->components_.size() < 2) return;
    BehaviourSnapshot(go->components_).ForEach([this](Behaviour* b) { SyncBehaviour(b); });
  };
  if (!root->IsAlive() || root->destroying_) return;
  // A childless object needs no list, which spares the walk for freshly created ones.
  if (root->transform_->children_.empty()) {
    refreshObject(root);
    return;
  }
  LentObjectList lent;
  std::vector<GameObject*>& list = lent.list();
  CollectSubtree(root, list);
  for (GameObject* go : list) {
    // Callbacks on objects earlier in the list may have destroyed this one since it was collected.
    if (go->IsAlive() && !go->destroying_) refreshObject(go);
  }
}

// Compares what the object's state calls for with the callbacks made so far, and makes the missing
// ones. Each flag is set before its callback, so a callback that changes activity and lands here
// again does not get the same call twice.
void SceneManager::SyncBehaviour(Behaviour* b) {
  auto gone = [b] { return !b->IsAlive() || b->destroying_ || b->gameObject_->destroying_; };
  if (gone()) return;
  // The enabled flag is not asked: a disabled behaviour on a live object still gets Awake, and
  // OnEnable once it is enabled.
  if (b->gameObject_->live_ && !b->awoken_) {
    b->awoken_ = true;
    Call(b, [](Behaviour* x) { x->Awake(); });
    if (gone()) return;
  }
  // Worked out after Awake on purpose, because Awake may have disabled the behaviour or
  // deactivated its object.
  const bool want = b->gameObject_->live_ && b->enabled_ && b->awoken_;
  if (want && !b->enabledCalled_) {
    b->enabledCalled_ = true;
    Register(b);
    Call(b, [](Behaviour* x) { x->OnEnable(); });
  } else if (!want && b->enabledCalled_) {
    b->enabledCalled_ = false;
    Unregister(b);
    Call(b, [](Behaviour* x) { x->OnDisable(); });
  }
}

// updateIndex_ and startIndex_ record the behaviour's slot in each list, with -1 for none, so
// Unregister needs no search. A behaviour that has had its Start is not queued for it again when
// it is re-enabled.
void SceneManager::Register(Behaviour* b) {
  if (b->updateIndex_ < 0) {
    b->updateIndex_ = static_cast<std::int32_t>(updateList_.size());
    updateList_.push_back(UpdateEntry{b, EmptyHandlersOf(b)});
    ++enabledCount_;
  }
  if (!b->started_ && b->startIndex_ < 0) {
    b->startIndex_ = static_cast<std::int32_t>(pendingStart_.size());
    pendingStart_.push_back(b);
  }
}

// Slots are emptied rather than erased, so the indices of other behaviours and of a pass in
// progress stay right. Removing B from [A, B, C] leaves [A, empty, C]; CompactLists later moves C
// to index 1.
void SceneManager::Unregister(Behaviour* b) {
  if (b->updateIndex_ >= 0) {
    updateList_[static_cast<std::size_t>(b->updateIndex_)] = UpdateEntry{};
    b->updateIndex_ = -1;
    ++removedFromUpdate_;
    --enabledCount_;
  }
  if (b->startIndex_ >= 0) {
    pendingStart_[static_cast<std::size_t>(b->startIndex_)] = nullptr;
    b->startIndex_ = -1;
  }
}

// Closes the gaps in the update list, keeping its order. It does nothing during a pass, which
// walks by index. The write position w does not overtake the entry being read, so no unread entry
// is overwritten.
void SceneManager::CompactLists() {
  if (iterating_ || removedFromUpdate_ == 0) return;
  std::size_t w = 0;
  for (const UpdateEntry& entry : updateList_) {
    if (!entry.behaviour) continue;
    entry.behaviour->updateIndex_ = static_cast<std::int32_t>(w);
    updateList_[w++] = entry;
  }
  updateList_.resize(w);
  removedFromUpdate_ = 0;
}

// Destroys the given objects with everything below them. No entry may lie in another's subtree: it
// would be collected twice, and its ownership would be taken twice at the end.
void SceneManager::DestroyObjects(const std::vector<GameObject*>& roots) {
  LentObjectList lent;
  std::vector<GameObject*>& all = lent.list();
  for (GameObject* r : roots) CollectSubtree(r, all);
  if (all.empty()) return;
  StructureChanged();
  NoteHierarchyChange();
  // The whole set is marked before the first callback, so callbacks cannot reparent, refresh or
  // destroy a member of it again.
  for (GameObject* go : all) go->destroying_ = true;
  const bool callbacks = !forceRelease_;
  if (callbacks) {
    // Every OnDisable in the set comes before the first OnDestroy, so an OnDestroy finds the whole
    // group disabled already.
    for (GameObject* go : all) {
      BehaviourSnapshot(go->components_).ForEach([this](Behaviour* b) {
        if (!b->IsAlive() || !b->enabledCalled_) return;
        b->enabledCalled_ = false;
        Unregister(b);
        Call(b, [](Behaviour* x) { x->OnDisable(); });
      });
    }
    for (GameObject* go : all) {
      BehaviourSnapshot(go->components_).ForEach([this](Behaviour* b) {
        // A behaviour that never had Awake, such as one on an object that was never active, gets
        // no OnDestroy.
        if (!b->IsAlive() || !b->awoken_ || b->destroyCalled_) return;
        b->destroyCalled_ = true;
        Call(b, [](Behaviour* x) { x->OnDestroy(); });
      });
    }
  }
  for (GameObject* go : all) {
    // Only the tops of the dying trees are unlinked. Objects inside them keep their links to one
    // another, since they all go together.
    Transform* p = go->transform_->parent_;
    if (!p || !p->gameObject_->destroying_) Detach(go);
  }
  for (GameObject* go : all) {
    for (auto& c : go->components_) {
      if (auto* b = c->AsBehaviour()) Unregister(b);
      // A component already being destroyed was counted out by DestroyComponent; counting it again
      // would spoil the number of live components of its type.
      if (!c->destroying_) CountDetached(c.get());
      c->life_->alive = false;
    }
    go->life_->alive = false;
    go->live_ = false;
    destroyed_.push_back(std::unique_ptr<Object>(go));
  }
}

// Removes a single component, with OnDisable before OnDestroy where they are due. Either callback
// may destroy the whole object, so the component is checked again after each step.
void SceneManager::DestroyComponent(Component* c) {
  if (!c->IsAlive() || c->destroying_) return;
  c->destroying_ = true;
  CountDetached(c);
  StructureChanged();
  NoteHierarchyChange();
  if (auto* b = c->AsBehaviour()) {
    if (b->enabledCalled_) {
      b->enabledCalled_ = false;
      Unregister(b);
      Call(b, [](Behaviour* x) { x->OnDisable(); });
    }
    if (b->IsAlive() && b->awoken_ && !b->destroyCalled_) {
      b->destroyCalled_ = true;
      Call(b, [](Behaviour* x) { x->OnDestroy(); });
    }
    if (b->IsAlive()) Unregister(b);
  }
  if (!c->IsAlive()) return;  // its object was destroyed meanwhile, and the component with it
  GameObject* go = c->gameObject_;
  c->life_->alive = false;
  // Looked up only now, because the callbacks may have added or removed components and shifted its
  // place.
  auto it = std::find_if(go->components_.begin(), go->components_.end(),
                         [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  if (it != go->components_.end()) {
    destroyed_.push_back(std::move(*it));
    go->components_.erase(it);
  }
}

void SceneManager::DestroySceneContents(Scene* scene) {
  for (int round = 0; !scene->roots_.empty(); ++round) {
    // Rounds 0 to 15 call the callbacks. From round 16 on forceRelease_ leaves them out, so no
    // OnDisable or OnDestroy can create further objects and the loop can end.
    if (round == kMaxDestroyRounds) {
      Debug::LogError("Objects of scene '" + scene->name_ +
                      "' keep creating objects while being destroyed; the rest is released "
                      "without OnDisable/OnDestroy.");
      forceRelease_ = true;
    }
    // A copy, because Detach removes each object from roots_ while the set is being destroyed.
    const std::vector<GameObject*> roots = scene->roots_;
    DestroyObjects(roots);
  }
  forceRelease_ = false;
}

// Frees the parked objects. Destructors may park more, so each batch is moved out before it is
// cleared, and the loop runs until nothing is left. releasing_ turns a nested call away; the outer
// loop picks up what it would have freed.
void SceneManager::ReleaseDestroyed() {
  if (releasing_) return;
  releasing_ = true;
  while (!destroyed_.empty()) {
    auto batch = std::move(destroyed_);
    destroyed_.clear();
    ++depth_;  // a destructor that destroys objects must not re-enter the release
    batch.clear();
    --depth_;
  }
  releasing_ = false;
}

// ---------------------------------------------------------------------------------------------
// Hierarchy

void SceneManager::Place(GameObject* go, Transform* parent, Scene* scene) {
  StructureChanged();
  NoteHierarchyChange();
  go->transform_->InvalidateWorld();
  if (go->transform_->isRect_) static_cast<RectTransform*>(go->transform_)->ForgetRect();
  go->transform_->parent_ = parent;
  // An object stands in exactly one list: its parent's children, or its scene's roots. Place adds
  // it without looking for an earlier entry, so one that stands somewhere already must go through
  // Detach first.
  if (parent) {
    parent->children_.push_back(go->transform_);
  } else {
    scene->roots_.push_back(go);
  }
  SetSceneOfSubtree(go, scene);
}

// Takes the object out of the list it stands in but leaves its scene_ and its own subtree as they
// are. The object is then in no list, and a Place should follow unless it is being destroyed.
void SceneManager::Detach(GameObject* go) {
  StructureChanged();
  NoteHierarchyChange();
  Transform* t = go->transform_;
  if (t->parent_) {
    auto& siblings = t->parent_->children_;
    if (auto it = std::find(siblings.begin(), siblings.end(), t); it != siblings.end()) siblings.erase(it);
    t->InvalidateWorld();
    if (t->isRect_) static_cast<RectTransform*>(t)->ForgetRect();
    t->parent_ = nullptr;
  } else if (go->scene_) {
    auto& roots = go->scene_->roots_;
    if (auto it = std::find(roots.begin(), roots.end(), go); it != roots.end()) roots.erase(it);
  }
}

void SceneManager::SetSceneOfSubtree(GameObject* go, Scene* scene) {
  // Stopping here relies on a whole subtree sharing one scene: when the top is right, everything
  // below it is right too.
  if (go->scene_ == scene) return;
  go->scene_ = scene;
  for (Transform* child : go->transform_->children_) SetSceneOfSubtree(child->gameObject_, scene);
}

// ---------------------------------------------------------------------------------------------
// Instantiation

GameObject* SceneManager::Instantiate(const GameObject* original, Transform* parent,
                                      const Vector3* position, const Quaternion* rotation,
                                      CloneMap* map) {
  if (!original || !original->IsAlive()) {
    Debug::LogError("Instantiate: the object to copy is null or destroyed.");
    return nullptr;
  }
  if (parent && (!parent->IsAlive() || parent->gameObject_->manager_ != this ||
                 parent->gameObject_->destroying_)) {
    Debug::LogError("Instantiate: the parent is destroyed, being destroyed or of another scene manager.");
    return nullptr;
  }
  Scope scope(*this);
  // Chosen before creationScene_ is redirected, or it would come out as the staging scene. Inside
  // a factory or another copy that is still being built it is the staging scene anyway, and the
  // new copy stays dormant until the outer one is placed.
  Scene* target = parent ? parent->gameObject_->scene_ : CreationScene();
  Scene* saved = creationScene_;
  creationScene_ = staging_;
  CloneMap localMap;
  // The map, the caller's if one is given, ends up holding each copied transform and component
  // under its original.
  GameObject* copy = CopyHierarchy(original, nullptr, map ? *map : localMap);
  creationScene_ = saved;
  PlaceInstance(copy, parent, target, position, rotation);
  // Awake or OnEnable may have destroyed the copy while it was being placed, so a caller can get
  // null although the copying worked.
  return copy->IsAlive() ? copy : nullptr;
}

// Copies one object and then, by recursion, its children. It expects creationScene_ to be a
// suspended scene, as Instantiate arranges: Attach would otherwise run Awake on a copy whose
// remaining components and children are still missing.
GameObject* SceneManager::CopyHierarchy(const GameObject* original, Transform* parent, CloneMap& map) {
  GameObject* go = CreateObject(original->name_, parent);
  go->tag_ = original->tag_;
  go->layer_ = original->layer_;
  go->activeSelf_ = original->activeSelf_;
  const Transform* src = original->transform_;
  if (src->isRect_) {
    RectTransform* dst = MakeRectTransform(go);
    const auto* rsrc = static_cast<const RectTransform*>(src);
    dst->anchorMin_ = rsrc->anchorMin_;
    dst->anchorMax_ = rsrc->anchorMax_;
    dst->pivot_ = rsrc->pivot_;
    dst->anchoredPosition_ = rsrc->anchoredPosition_;
    dst->sizeDelta_ = rsrc->sizeDelta_;
    dst->ForgetRect();
  }
  // Read again from the object, because MakeRectTransform has replaced the transform it was
  // created with.
  Transform* dst = go->transform_;
  dst->localPosition_ = src->localPosition_;
  dst->localRotation_ = src->localRotation_;
  dst->localScale_ = src->localScale_;
  dst->InvalidateWorld();
  map[src] = dst;
  Refresh(go);
  // Slot 0 is the transform, which was copied by hand above. A component whose Clone throws or
  // returns null is left out, and the rest of the object is still copied.
  for (std::size_t i = 1; i < original->components_.size(); ++i) {
    const Component* c = original->components_[i].get();
    if (!c->IsAlive() || c->destroying_) continue;
    std::unique_ptr<Component> clone;
    try {
      clone = c->Clone();
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
    if (!clone) {
      Debug::LogWarning("'" + DemangledName(typeid(*c)) + "' on '" + original->name_ +
                        "' cannot be copied (no Clone): it is left out of the copy.");
      continue;
    }
    if (Component* added = Attach(go, std::move(clone))) map[c] = added;
  }
  const std::vector<Transform*> children = src->children_;
  for (Transform* child : children) {
    if (child->IsAlive() && !child->gameObject_->destroying_) CopyHierarchy(child->gameObject_, dst, map);
  }
  return go;
}

GameObject* SceneManager::InstantiateFromFactory(std::string_view address,
                                                 const std::function<GameObject*()>& factory,
                                                 Transform* parent) {
  if (parent && (!parent->IsAlive() || parent->gameObject_->manager_ != this ||
                 parent->gameObject_->destroying_)) {
    Debug::LogError("Instantiate '" + std::string(address) +
                    "': the parent is destroyed, being destroyed or of another scene manager.");
    return nullptr;
  }
  Scope scope(*this);
  Scene* target = parent ? parent->gameObject_->scene_ : CreationScene();
  Scene* saved = creationScene_;
  creationScene_ = staging_;
  // Nested factories share the staging scene, so the mark separates this factory's roots from
  // those of the outer ones. With 2 roots there before and 5 after, the objects made here are at
  // indices 2 to 4.
  const std::size_t mark = staging_->roots_.size();
  GameObject* root = nullptr;
  bool threw = false;
  try {
    root = factory();
  } catch (...) {
    Debug::LogException(std::current_exception());
    threw = true;
  }
  creationScene_ = saved;
  std::vector<GameObject*> made;
  if (mark < staging_->roots_.size()) made.assign(staging_->roots_.begin() + static_cast<std::ptrdiff_t>(mark), staging_->roots_.end());
  // Compares pointers only, so an object from elsewhere is refused without being touched.
  const bool ours = root && std::find(made.begin(), made.end(), root) != made.end();
  if (threw || !ours) {
    if (!threw) {
      Debug::LogError(root ? "The prefab factory of '" + std::string(address) +
                                 "' returned an object it did not build."
                           : "The prefab factory of '" + std::string(address) + "' returned no object.");
    }
    // A failed factory leaves nothing behind: all the roots it made are destroyed. They were never
    // live in the staging scene, so their behaviours have had no Awake and get no OnDestroy.
    DestroyObjects(made);
    return nullptr;
  }
  PlaceInstance(root, parent, target, nullptr, nullptr);
  for (GameObject* extra : made) {
    // Further roots the factory left beside the main one become roots of the same scene. They are
    // tested again because the main object's Awake may already have destroyed, moved or reparented
    // them.
    if (extra != root && extra->IsAlive() && extra->scene_ == staging_ && !extra->transform_->parent_)
      PlaceInstance(extra, nullptr, parent ? parent->gameObject_->scene_ : target, nullptr, nullptr);
  }
  return root->IsAlive() ? root : nullptr;
}

// Moves a finished copy from staging to its real place. The pose is set before Refresh, because
// Refresh is what triggers Awake and OnEnable, and those should find the object where it was asked
// to be.
void SceneManager::PlaceInstance(GameObject* root, Transform* parent, Scene* target,
                                 const Vector3* position, const Quaternion* rotation) {
  Detach(root);
  Place(root, parent, target);
  if (position) root->transform_->SetPosition(*position);
  if (rotation) root->transform_->SetRotation(*rotation);
  Refresh(root);
}

// ---------------------------------------------------------------------------------------------
// Scenes

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
  auto it = builders_.find(name);
  if (it != builders_.end()) {
    Debug::LogWarning("Scene '" + name + "' was registered already: its builder is replaced.");
    it->second = std::move(builder);
    return;
  }
  builders_.emplace(std::move(name), std::move(builder));
}

bool SceneManager::IsSceneRegistered(std::string_view name) const { return builders_.find(name) != builders_.end(); }

// Only queues the load. An unknown name is logged here but queued all the same; RunLoad looks the
// name up again, so a scene registered before the Cleanup phase still loads, and otherwise the
// operation ends with an error.
std::shared_ptr<AsyncOperation> SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  if (!IsSceneRegistered(name)) {
    Debug::LogError("Scene '" + name + "' cannot be loaded: no scene of that name is registered.");
  }
  sceneOps_.push_back({mode == LoadSceneMode::Single ? OpKind::LoadSingle : OpKind::LoadAdditive, name, nullptr, op});
  return op;
}

// The name is resolved when the operation runs, so it can refer to a scene that an earlier
// operation in the queue loads. Of several loaded scenes with the same name, the first in load
// order is taken.
std::shared_ptr<AsyncOperation> SceneManager::UnloadScene(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  sceneOps_.push_back({OpKind::Unload, name, nullptr, op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadScene(Scene* scene) {
  auto op = std::make_shared<AsyncOperation>();
  sceneOps_.push_back({OpKind::Unload, scene ? scene->name_ : std::string(), scene, op});
  if (!scene) Debug::LogError("UnloadScene: the scene is null.");
  return op;
}

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || std::find(loaded_.begin(), loaded_.end(), scene) == loaded_.end()) {
    Debug::LogError("SetActiveScene: the scene is not a loaded scene of this scene manager.");
    return false;
  }
  SetActiveSceneInternal(scene);
  return true;
}

void SceneManager::SetActiveSceneInternal(Scene* scene) {
  if (activeScene_ == scene) return;
  Scene* previous = activeScene_;
  // Set before the event, so handlers that ask for the active scene get the new one. Either side
  // of the event may be null.
  activeScene_ = scene;
  Guarded([&] { activeSceneChanged.Invoke(previous, scene); });
}

Scene* SceneManager::GetSceneAt(int index) const {
  if (index < 0 || index >= sceneCount()) {
    throw std::out_of_range("GetSceneAt: index " + std::to_string(index) + " is outside the " +
                            std::to_string(sceneCount()) + " loaded scenes.");
  }
  return loaded_[static_cast<std::size_t>(index)];
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (Scene* s : loaded_) {
    if (s->name_ == name) return s;
  }
  return nullptr;
}

// All the fields are set before the event, so a handler reads the final state. An operation that
// failed is done, with its progress at 0.
void SceneManager::Complete(const std::shared_ptr<AsyncOperation>& op, std::string error) {
  op->done_ = true;
  op->error_ = std::move(error);
  op->progress_ = op->error_.empty() ? 1.f : 0.f;
  Guarded([&] { op->completed.Invoke(*op); });
}

void SceneManager::RunSceneOps() {
  // Takes the queue as it stands: operations requested by builders or handlers during this run
  // collect in the emptied sceneOps_ and wait for the next Cleanup phase.
  auto ops = std::move(sceneOps_);
  sceneOps_.clear();
  for (SceneOp& op : ops) {
    if (op.kind == OpKind::Unload) {
      RunUnload(op);
    } else {
      RunLoad(op);
    }
  }
}

void SceneManager::RunLoad(SceneOp& op) {
  auto it = builders_.find(op.name);
  if (it == builders_.end()) {
    Complete(op.op, "Scene '" + op.name + "' cannot be loaded: no scene of that name is registered.");
    return;
  }
  const SceneBuilder builder = it->second;  // the builder may register scenes
  const LoadSceneMode mode = op.kind == OpKind::LoadSingle ? LoadSceneMode::Single : LoadSceneMode::Additive;
  std::vector<Scene*> unloaded;
  Scene* scene = nullptr;
  if (mode == LoadSceneMode::Single) {
    // The active scene goes last, so that objects made while the others are torn down land in a
    // scene that is still to be torn down.
    std::vector<Scene*> old = loaded_;
    // With A active among [A, B, C] the order becomes [B, C, A]; the others keep their order.
    std::stable_partition(old.begin(), old.end(), [this](Scene* s) { return s != activeScene_; });
    for (Scene* s : old) DestroySceneContents(s);
    for (Scene* s : old) s->loaded_ = false;
    scene = NewScene(op.name);
    scene->loaded_ = true;
    // While the builder runs, the new objects are created but not awakened, so every Awake finds
    // the scene fully built.
    scene->suspended_ = true;
    loaded_.assign(1, scene);
    StructureChanged();
    NoteHierarchyChange();
    // The new scene is active and listed before the old ones are reported as unloaded, so those
    // handlers already see the new state.
    SetActiveSceneInternal(scene);
    for (Scene* s : old) Guarded([&] { sceneUnloaded.Invoke(*s); });
  } else {
    scene = NewScene(op.name);
    scene->loaded_ = true;
    scene->suspended_ = true;
    loaded_.push_back(scene);
    StructureChanged();
    NoteHierarchyChange();
    if (!activeScene_) SetActiveSceneInternal(scene);
  }
  Scene* saved = creationScene_;
  creationScene_ = scene;
  std::string error;
  // A builder that throws does not undo the load: the scene stays loaded with what was built so
  // far, its objects are awakened below, and the operation carries the error text.
  try {
    builder(*scene);
  } catch (const std::exception& e) {
    Debug::LogException(e);
    error = e.what();
  } catch (...) {
    Debug::LogException(std::current_exception());
    error = "Unknown exception";
  }
  creationScene_ = saved;
  scene->suspended_ = false;
  // Refresh runs Awake and OnEnable, which may add or remove roots, so the walk uses a copy.
  // Refresh itself passes over roots that were destroyed in the meantime.
  const std::vector<GameObject*> roots = scene->roots_;
  for (GameObject* root : roots) Refresh(root);
  if (!error.empty()) error = "The builder of scene '" + op.name + "' failed: " + error;
  if (scene->loaded_) Guarded([&] { sceneLoaded.Invoke(*scene, mode); });
  Complete(op.op, error);
}

void SceneManager::RunUnload(SceneOp& op) {
  Scene* scene = op.scene;
  if (!scene) scene = GetSceneByName(op.name);
  // A scene given by pointer is checked here as well, since it may have been unloaded after the
  // request was queued.
  if (!scene || scene == ddol_ || std::find(loaded_.begin(), loaded_.end(), scene) == loaded_.end()) {
    const std::string message = scene == ddol_ && scene
                                    ? "The DontDestroyOnLoad scene cannot be unloaded."
                                    : "Scene '" + op.name + "' cannot be unloaded: it is not loaded.";
    Debug::LogError(message);
    Complete(op.op, message);
    return;
  }
  if (loaded_.size() == 1) {
    const std::string message = "Scene '" + scene->name_ +
                                "' cannot be unloaded: it is the last loaded scene (load another "
                                "scene in Single mode instead).";
    Debug::LogError(message);
    Complete(op.op, message);
    return;
  }
  UnloadNow(scene);
  Complete(op.op, {});
}

void SceneManager::UnloadNow(Scene* scene) {
  // The contents go while the scene is still listed as loaded, so its objects' last callbacks can
  // still find it. Only then is it taken off the list, a new active scene chosen from the front of
  // the list if needed, and the unload reported.
  DestroySceneContents(scene);
  loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), scene), loaded_.end());
  StructureChanged();
  NoteHierarchyChange();
  scene->loaded_ = false;
  if (activeScene_ == scene) SetActiveSceneInternal(loaded_.empty() ? nullptr : loaded_.front());
  Guarded([&] { sceneUnloaded.Invoke(*scene); });
}

// ---------------------------------------------------------------------------------------------
// Frame phases

namespace {

// One bit for each handler, so that a single byte describes a behaviour: 5 (1 + 4) means that
// Update and LateUpdate are empty and only FixedUpdate is to be called.
constexpr std::uint8_t kEmptyUpdate = 1;
constexpr std::uint8_t kEmptyFixedUpdate = 2;
constexpr std::uint8_t kEmptyLateUpdate = 4;

}  // namespace

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
// g++ gives the function a virtual call on an object reaches (its extension for bound member
// function pointers); a handler that reaches Behaviour's own empty body is not called. Other
// compilers call every handler.
std::uint8_t SceneManager::EmptyHandlersOf(Behaviour* b) {
  using Handler = void (*)(Behaviour*);
  // A behaviour that overrides nothing, so the handlers found through it are Behaviour's own and
  // serve as the addresses to compare with.
  struct Plain final : Behaviour {};
  static Plain plain;
  Plain* base = &plain;
  const auto isEmpty = [b, base](void (Behaviour::*handler)()) {
    return reinterpret_cast<Handler>(b->*handler) == reinterpret_cast<Handler>(base->*handler);
  };
  return static_cast<std::uint8_t>((isEmpty(&Behaviour::Update) ? kEmptyUpdate : 0) |
                                   (isEmpty(&Behaviour::FixedUpdate) ? kEmptyFixedUpdate : 0) |
                                   (isEmpty(&Behaviour::LateUpdate) ? kEmptyLateUpdate : 0));
}
#pragma GCC diagnostic pop
#else
// No bit set means that no handler is known to be empty, so RunHandlers calls them all.
std::uint8_t SceneManager::EmptyHandlersOf(Behaviour*) { return 0; }
#endif

// One pass over the update list as it stands when the pass begins: behaviours enabled during it
// are appended and wait for the next pass; removed ones read null. A started behaviour's handler
// runs unless it is Behaviour's empty one.
template <class Handler>
void SceneManager::RunHandlers(std::uint8_t emptyBit, Handler&& handler) {
  // Holds CompactLists off: moving entries during the pass would make the index skip some
  // behaviours or visit them twice.
  iterating_ = true;
  const std::size_t n = updateList_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Copied out, because a handler that enables a behaviour can grow the list and leave a
    // reference into it dangling.
    const UpdateEntry entry = updateList_[i];
    // A behaviour enabled after this frame's round of Start calls is in the list but not started
    // yet; it is passed over until its Start has run.
    if (entry.behaviour == nullptr || (entry.emptyHandlers & emptyBit) != 0 || !entry.behaviour->started_) continue;
    Call(entry.behaviour, handler);
  }
  iterating_ = false;
}

void SceneManager::UpdatePhase() {
  Scope scope(*this);
  // The size is read again at each step, so a behaviour enabled by another's Start is appended and
  // gets its own Start in the same frame, before the Update pass. Slots emptied by Unregister read
  // null and are skipped.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* b = pendingStart_[i];
    if (!b) continue;
    pendingStart_[i] = nullptr;
    b->startIndex_ = -1;
    if (b->enabledCalled_ && !b->started_) {
      b->started_ = true;
      Call(b, [](Behaviour* x) { x->Start(); });
    }
  }
  pendingStart_.clear();
  CompactLists();
  RunHandlers(kEmptyUpdate, [](Behaviour* x) { x->Update(); });
}

void SceneManager::FixedUpdatePhase() {
  Scope scope(*this);
  CompactLists();
  RunHandlers(kEmptyFixedUpdate, [](Behaviour* x) { x->FixedUpdate(); });
  // After the handlers, so the triggers see where this step's FixedUpdate calls have moved things.
  physics_->EvaluateTriggers();
  if (Physics2dWanted()) physics2d().Step(loop_.FixedDeltaTime());
}

// Tells whether 2D physics has anything to do, so that projects without it pay for neither the
// scene nor a search on each step. A negative answer holds for the structure version it was found
// at; once the 2D scene exists the answer stays yes.
bool SceneManager::Physics2dWanted() {
  if (physics2d_) return true;
  if (no2dPhysicsAt_ == structureVersion_) return false;
  if (Object::FindObjectOfType<Collider2D>() || Object::FindObjectOfType<Rigidbody2D>()) return true;
  no2dPhysicsAt_ = structureVersion_;
  return false;
}

PhysicsScene2D& SceneManager::physics2d() {
  if (!physics2d_) physics2d_ = std::make_unique<PhysicsScene2D>(*this);
  return *physics2d_;
}

void SceneManager::LateUpdatePhase() {
  Scope scope(*this);
  RunHandlers(kEmptyLateUpdate, [](Behaviour* x) { x->LateUpdate(); });
  // The 2D triggers see what moved in the frame (widgets move in Update, not on the fixed step).
  if (Physics2dWanted()) physics2d().EvaluateTriggers();
  CompactLists();
}

// Carries out the due destructions first and the scene operations after them, so a scene change
// meets a hierarchy already rid of this frame's destroyed objects.
void SceneManager::CleanupPhase() {
  Scope scope(*this);
  const double now = loop_.TimeAsDouble();
  std::vector<PendingDestroy> work = std::move(destroyQueue_);
  destroyQueue_.clear();
  std::vector<PendingDestroy> later;
  for (std::size_t i = 0;; ++i) {
    if (i >= work.size()) {
      // Requests made by OnDisable or OnDestroy during this loop are added to the work and handled
      // in the same phase, not a frame later.
      if (destroyQueue_.empty()) break;
      for (auto& p : destroyQueue_) work.push_back(std::move(p));
      destroyQueue_.clear();
    }
    const PendingDestroy p = work[i];
    // Asked before the object is touched, as it may have been freed since the request. It also
    // drops the second of two requests for one object.
    if (!p.life->alive) continue;
    if (p.due > now) {
      later.push_back(p);
      continue;
    }
    DestroyImmediate(p.object);
  }
  destroyQueue_ = std::move(later);
  RunSceneOps();
  CompactLists();
}

template <class Fn>
void SceneManager::Broadcast(Fn&& fn) {
  Scope scope(*this);
  // The targets are gathered before the first call, as Refs, because a callback may destroy others
  // further on. Each is looked at again just before its turn, so one disabled or destroyed in the
  // meantime is left out.
  std::vector<Ref<Behaviour>> targets;
  std::vector<Scene*> scenes(loaded_.begin(), loaded_.end());
  scenes.push_back(ddol_);
  std::vector<GameObject*> objects;
  for (Scene* s : scenes) {
    for (GameObject* root : s->roots_) CollectSubtree(root, objects);
  }
  for (GameObject* go : objects) {
    for (auto& c : go->components_) {
      auto* b = c->AsBehaviour();
      if (b && b->enabledCalled_) targets.emplace_back(b);
    }
  }
  for (auto& ref : targets) {
    Behaviour* b = ref.Get();
    if (b && b->enabledCalled_ && !b->destroying_) Call(b, fn);
  }
}

// Calls visit for the components that pass test, in hierarchy order, until it returns false. The
// list found by a walk is kept for each pair of type and includeInactive and used again while the
// structure version stays the same. visit runs with searchesMutex_ held, and std::mutex is not
// recursive, so it must not start another typed search on this manager.
void SceneManager::VisitComponentsOfType(const std::type_info& type, Object::ComponentTest test, bool includeInactive,
                                         Object::ComponentVisitor visit, void* context) const {
  // A search from another thread than the main one meets the lists under the same lock.
  const std::lock_guard<std::mutex> lock(searchesMutex_);
  TypeSearch& search = searches_[{&type, includeInactive}];
  // The list is out of date, but if no live type can pass the test the answer is an empty list,
  // and the walk through the hierarchy is spared.
  if (search.version != structureVersion_ && !MayHoldType(search, test)) {
    search.found.clear();
    search.version = structureVersion_;
  }
  if (search.version != structureVersion_) {
    search.found.clear();
    struct Gather {
      Object::ComponentTest test;
      std::vector<Component*>* found;
    } gather{test, &search.found};
    VisitComponents(
        includeInactive,
        [](Component* c, void* g) {
          auto* gathering = static_cast<Gather*>(g);
          if (gathering->test(c)) gathering->found->push_back(c);
          return true;
        },
        &gather);
    search.version = structureVersion_;
  }
  for (Component* c : search.found) {
    if (!visit(c, context)) return;
  }
}

// Keeps the count of live components by their exact dynamic type, and the list of colliders.
// liveSetVersion_ moves when a type appears, not for each further component of it, so the answers
// kept by MayHoldType survive ordinary additions.
void SceneManager::CountAttached(Component* c) {
  LiveType& live = liveTypes_[&typeid(*c)];
  // A type with no sample to test was answered "may hold": a new sample can change that.
  if (live.count++ == 0 || live.sample == nullptr) ++liveSetVersion_;
  live.sample = c;
  // Whether a type is a collider is found out once and kept for the type: below 0 is unknown, 1
  // yes, 0 no. The cast is then not repeated for every component.
  if (live.collider < 0) live.collider = dynamic_cast<const Collider*>(c) != nullptr ? 1 : 0;
  if (live.collider == 1 && colliderAt_.try_emplace(c, colliders_.size()).second) {
    colliders_.push_back(static_cast<Collider*>(c));
  }
}

// Must be called while the component is still intact, because its dynamic type is read from the
// object itself.
void SceneManager::CountDetached(Component* c) {
  const auto it = liveTypes_.find(&typeid(*c));
  if (it != liveTypes_.end() && it->second.collider == 1) {
    if (const auto at = colliderAt_.find(c); at != colliderAt_.end()) {
      // The last one takes the place of the one that goes.
      const std::size_t place = at->second;
      colliderAt_.erase(at);
      // Removal without shifting: taking B out of [A, B, C, D] gives [A, D, C], and D's recorded
      // place becomes 1. When the removed one was last, place equals the new size and nothing is
      // moved. The order of colliders_ is therefore not kept.
      Collider* last = colliders_.back();
      colliders_.pop_back();
      if (place < colliders_.size()) {
        colliders_[place] = last;
        colliderAt_[last] = place;
      }
    }
  }
  if (it == liveTypes_.end() || it->second.count == 0) return;
  if (--it->second.count == 0) ++liveSetVersion_;
  // The sample must not outlive its component. Others of the type may remain, but none is at hand,
  // so the type has no sample until the next one is attached.
  if (it->second.count == 0 || it->second.sample == c) it->second.sample = nullptr;
}

// False is a promise that no live component passes the test, and the caller relies on it to skip
// the walk. True only means that the walk has to decide.
bool SceneManager::MayHoldType(TypeSearch& search, Object::ComponentTest test) const {
  // A type's answer, once known, stays; so the whole answer changes only with the set of live types.
  if (search.mayHoldVersion == liveSetVersion_) return search.mayHold;
  search.mayHold = MayHoldAnyLiveType(search, test);
  search.mayHoldVersion = liveSetVersion_;
  return search.mayHold;
}

bool SceneManager::MayHoldAnyLiveType(TypeSearch& search, Object::ComponentTest test) const {
  for (const auto& [type, live] : liveTypes_) {
    if (live.count == 0) continue;
    const auto known = search.isA.find(type);
    if (known != search.isA.end()) {
      if (known->second) return true;
      continue;
    }
    // A type met for the first time is tested on a live component of it; without one, the walk decides.
    if (live.sample == nullptr || !live.sample->IsAlive()) return true;
    const bool isA = test(live.sample);
    // Remembered by type for this search, so each type is tested on one component only, however
    // many exist.
    search.isA.emplace(type, isA);
    if (isA) return true;
  }
  return false;
}

// Gives a component a key whose lexicographic order is the order VisitComponents visits in; false
// means that the walk over active objects would not reach it. Component 2 of the second child of
// the first root in the second loaded scene gets [1, 0, 2, 0, 2]: scene, root, sibling place from
// 1, the 0 separator, component slot. On false the key's contents are not to be used.
bool SceneManager::VisitKeyOf(const Component* component, std::vector<std::size_t>* key) const {
  if (key != nullptr) key->clear();
  const GameObject* go = component != nullptr ? component->gameObject_ : nullptr;
  if (go == nullptr || component->destroying_ || !go->IsAlive() || go->destroying_ || !go->activeInHierarchy_) {
    return false;
  }
  // The walk goes through the loaded scenes in load order, then the don't-destroy-on-load scene;
  // in each, through its roots in order, every object before its children and its components in
  // order before those of its children.
  const auto loaded = std::find(loaded_.begin(), loaded_.end(), go->scene_);
  std::size_t scene = 0;
  if (loaded != loaded_.end()) {
    scene = static_cast<std::size_t>(loaded - loaded_.begin());
  } else if (go->scene_ != nullptr && go->scene_ == ddol_) {
    scene = loaded_.size();
  } else {
    return false;
  }
  // Without a key the call only answers whether the component can be visited, which needs no
  // search through siblings.
  if (key == nullptr) return true;
  // From the object up: its component's place (after a 0, which sorts an object before its
  // children), then each object's place among its siblings (counted from 1), then the root's.
  const auto& components = go->components_;
  const auto own = std::find_if(components.begin(), components.end(),
                                [component](const std::unique_ptr<Component>& c) { return c.get() == component; });
  if (own == components.end()) return false;
  key->push_back(static_cast<std::size_t>(own - components.begin()));
  key->push_back(0);
  const Transform* t = go->transform_;
  for (; t->parent_ != nullptr; t = t->parent_) {
    const auto& siblings = t->parent_->children_;
    const auto at = std::find(siblings.begin(), siblings.end(), t);
    if (at == siblings.end()) return false;
    key->push_back(static_cast<std::size_t>(at - siblings.begin()) + 1);
  }
  const auto& roots = go->scene_->roots_;
  const auto root = std::find(roots.begin(), roots.end(), t->gameObject_);
  if (root == roots.end()) return false;
  key->push_back(static_cast<std::size_t>(root - roots.begin()));
  key->push_back(scene);
  std::reverse(key->begin(), key->end());
  return true;
}

// Walks the loaded scenes and then ddol_, passing each component to visit; a false from it ends
// the whole walk, not just the scene. The staging scene is not included, so unfinished copies stay
// unseen. The component lists are read in place, so visit must not add or remove components.
void SceneManager::VisitComponents(bool includeInactive, Object::ComponentVisitor visit, void* context) const {
  std::vector<Scene*> scenes(loaded_.begin(), loaded_.end());
  scenes.push_back(ddol_);
  std::vector<GameObject*> stack;
  for (Scene* s : scenes) {
    for (auto it = s->roots_.rbegin(); it != s->roots_.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
      GameObject* go = stack.back();
      stack.pop_back();
      if (!go->IsAlive() || go->destroying_) continue;
      // The subtree is skipped as well: below an inactive object nothing is active in the
      // hierarchy.
      if (!includeInactive && !go->activeInHierarchy_) continue;
      for (auto& c : go->components_) {
        if (c->destroying_) continue;
        if (!visit(c.get(), context)) return;
      }
      const auto& children = go->transform_->children_;
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject_);
    }
  }
}

}  // namespace lv::engine
