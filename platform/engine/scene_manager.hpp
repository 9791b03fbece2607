#pragma once
// SceneManager: the object world of one frame loop. It owns the scenes and their objects, runs the
// behaviours' lifecycle (Start and Update in the loop's Update phase, LateUpdate in LateUpdate,
// destruction and scene loads in Cleanup), builds scenes from builders registered under scene
// names, and forwards the application's pause, focus and quit to behaviours.
//
// Frame rules:
// - A behaviour gets Start at the beginning of the first Update phase after it became enabled on
//   an active object; then Update in the same phase. A behaviour enabled during the Update pass
//   itself (an object created by another behaviour's Update) waits for the next frame's Update
//   phase for its Start and first Update, and gets no LateUpdate before its Start. Behaviours
//   enabled while the pending Starts run are started in the same pass.
// - FixedUpdate, Update and LateUpdate visit behaviours in the order they were enabled. The
//   FixedUpdate phase comes before Update and runs once per fixed step of the frame (none, one or
//   several); only behaviours already started get it, so a new behaviour's first FixedUpdate comes
//   in the frame after its Start.
// - Destroy takes effect in the Cleanup phase (after its delay, in game time); scene loads and
//   unloads queued before the Cleanup phase run after those destructions, in order.
// - Destruction of an object sends OnDisable to every enabled behaviour of the object and its
//   descendants (parents first, components in order), then OnDestroy to each that got Awake, then
//   every Ref to them reads null.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/event.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/scene.hpp"

namespace lv::engine {

class Collider;
class PhysicsScene;
class PhysicsScene2D;

class SceneManager {
 public:
  // Builds a scene's objects: objects created without a parent while it runs go into the scene
  // being built, and get Awake/OnEnable (in hierarchy order) when the builder returns.
  using SceneBuilder = std::function<void(Scene& scene)>;

  // Registers the phase handlers on the loop (which must outlive the manager) and becomes the
  // current manager. Starts with one empty loaded scene, "Untitled", as the active scene.
  explicit SceneManager(PlayerLoop& loop);
  // Destroys every object (OnDisable/OnDestroy as usual) and restores the previous manager.
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // The manager created most recently and still alive.
  static SceneManager* Current();
  PlayerLoop& loop() const { return loop_; }
  // The trigger state, evaluated after the behaviours' FixedUpdate of every fixed step.
  PhysicsScene& physics() const { return *physics_; }
  // The 2D world, stepped after the behaviours' FixedUpdate of every fixed step once a scene holds a
  // 2D body or collider (made on first use).
  PhysicsScene2D& physics2d();

  // Registering a name again replaces its builder (with a warning).
  void RegisterScene(std::string name, SceneBuilder builder);
  bool IsSceneRegistered(std::string_view name) const;

  // Queues a load of the registered scene. Single: every loaded scene is unloaded first (the
  // don't-destroy-on-load scene stays) and the new scene becomes the active one. Additive: the new
  // scene loads beside the others; the active scene stays. A scene may be loaded more than once.
  // An unregistered name logs an error and the operation fails.
  std::shared_ptr<AsyncOperation> LoadScene(const std::string& name,
                                            LoadSceneMode mode = LoadSceneMode::Single);
  // Queues the unload of the first loaded scene of that name (looked up when the operation runs),
  // or of the given scene: its objects are destroyed, sceneUnloaded is raised. The last loaded
  // scene and the don't-destroy-on-load scene cannot be unloaded (the operation fails).
  std::shared_ptr<AsyncOperation> UnloadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> UnloadScene(Scene* scene);

  // New objects without a parent go into the active scene.
  Scene* GetActiveScene() const { return activeScene_; }
  // False (with an error line) when the scene is not a loaded scene of this manager.
  bool SetActiveScene(Scene* scene);
  // The loaded scenes in load order, without the don't-destroy-on-load scene.
  int sceneCount() const { return static_cast<int>(loaded_.size()); }
  Scene* GetSceneAt(int index) const;
  Scene* GetSceneByName(std::string_view name) const;
  // The scene of objects marked to survive scene loads ("DontDestroyOnLoad").
  Scene* dontDestroyOnLoadScene() const { return ddol_; }
  // Moves a root object (and its subtree) to a loaded scene; false with an error line otherwise.
  bool MoveGameObjectToScene(GameObject* gameObject, Scene* scene);

  // Raised after a scene's objects got Awake/OnEnable (before their Start).
  Event<Scene&, LoadSceneMode> sceneLoaded;
  // Raised after a scene's objects were destroyed.
  Event<Scene&> sceneUnloaded;
  // Raised when the active scene changes (previous, new; either may be null).
  Event<Scene*, Scene*> activeSceneChanged;

  // Behaviours currently enabled on active objects (those that get Update).
  std::size_t enabledBehaviourCount() const { return enabledCount_; }

  // The colliders attached to this manager's objects and not destroyed, in no set order: the
  // physics scene takes them from here instead of walking the scenes.
  const std::vector<Collider*>& AttachedColliders() const { return colliders_; }
  // Whether the walk of the active components (VisitComponents without the inactive ones) meets
  // the component; when it does and `key` is given, `key` is its place in that walk: keys compare
  // (as sequences) in the order the walk meets their components.
  bool VisitKeyOf(const Component* component, std::vector<std::size_t>* key = nullptr) const;

 private:
  friend class Object;
  friend class GameObject;
  friend class Component;
  friend class Behaviour;
  friend class Transform;
  friend class PrefabRegistry;

  enum class OpKind { LoadSingle, LoadAdditive, Unload };
  struct SceneOp {
    OpKind kind;
    std::string name;
    Scene* scene = nullptr;
    std::shared_ptr<AsyncOperation> op;
  };
  struct PendingDestroy {
    Object* object;
    std::shared_ptr<detail::Life> life;
    double due;
  };
  // Counts nested operations; the memory of destroyed objects is released when the outermost ends.
  class Scope {
   public:
    explicit Scope(SceneManager& m) : m_(m) { ++m_.depth_; }
    ~Scope() {
      if (--m_.depth_ == 0) m_.ReleaseDestroyed();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    SceneManager& m_;
  };
  using CloneMap = std::unordered_map<const Component*, Component*>;

  // Objects and components.
  GameObject* CreateObject(std::string name, Transform* parent);
  Component* Attach(GameObject* go, std::unique_ptr<Component> component);
  RectTransform* MakeRectTransform(GameObject* go);
  void SetActive(GameObject* go, bool value);
  void SetEnabled(Behaviour* behaviour, bool value);
  void SetParent(Transform* t, Transform* parent, bool worldPositionStays);
  void DontDestroyOnLoad(Object* obj);
  void Destroy(Object* obj, float delaySeconds);
  void DestroyImmediate(Object* obj);

  // Lifecycle.
  void Refresh(GameObject* root);
  void SyncBehaviour(Behaviour* b);
  void Register(Behaviour* b);
  void Unregister(Behaviour* b);
  template <class Fn>
  void Call(Behaviour* b, Fn&& fn);
  void DestroyObjects(const std::vector<GameObject*>& roots);
  void DestroyComponent(Component* c);
  void DestroySceneContents(Scene* scene);
  void ReleaseDestroyed();
  void CompactLists();

  // Hierarchy helpers.
  static void CollectSubtree(GameObject* root, std::vector<GameObject*>& out);
  void Place(GameObject* go, Transform* parent, Scene* scene);
  void Detach(GameObject* go);
  static void SetSceneOfSubtree(GameObject* go, Scene* scene);
  Scene* CreationScene() const;

  // Instantiation.
  GameObject* Instantiate(const GameObject* original, Transform* parent, const Vector3* position,
                          const Quaternion* rotation, CloneMap* map);
  GameObject* CopyHierarchy(const GameObject* original, Transform* parent, CloneMap& map);
  GameObject* InstantiateFromFactory(std::string_view address,
                                     const std::function<GameObject*()>& factory, Transform* parent);
  void PlaceInstance(GameObject* root, Transform* parent, Scene* target, const Vector3* position,
                     const Quaternion* rotation);

  // Scenes.
  Scene* NewScene(std::string name);
  void RunSceneOps();
  void RunLoad(SceneOp& op);
  void RunUnload(SceneOp& op);
  void UnloadNow(Scene* scene);
  void SetActiveSceneInternal(Scene* scene);
  void Complete(const std::shared_ptr<AsyncOperation>& op, std::string error);

  // Frame phases and broadcasts.
  void FixedUpdatePhase();
  void UpdatePhase();
  void LateUpdatePhase();
  void CleanupPhase();
  template <class Fn>
  void Broadcast(Fn&& fn);
  template <class Handler>
  void RunHandlers(std::uint8_t emptyBit, Handler&& handler);
  static std::uint8_t EmptyHandlersOf(Behaviour* b);
  void VisitComponents(bool includeInactive, Object::ComponentVisitor visit, void* context) const;
  // The components of one type in the order of VisitComponents, from the list kept for the type
  // while the structure has not changed since it was made.
  void VisitComponentsOfType(const std::type_info& type, Object::ComponentTest test, bool includeInactive,
                             Object::ComponentVisitor visit, void* context) const;
  // Every change to what VisitComponents meets (objects and components made or destroyed, an
  // object's activity in the hierarchy, the order of children, roots and loaded scenes) calls this.
  void StructureChanged() { ++structureVersion_; }
  // Whether the 2D physics runs: once made, or while an active 2D collider or body exists (a
  // structure without one is not searched again until it changes).
  bool Physics2dWanted();

  PlayerLoop& loop_;
  std::unique_ptr<PhysicsScene> physics_;
  std::unique_ptr<PhysicsScene2D> physics2d_;
  SceneManager* previous_ = nullptr;
  std::vector<ScopedConnection> connections_;
  std::map<std::string, SceneBuilder, std::less<>> builders_;

  std::vector<std::unique_ptr<Scene>> scenes_;  // every scene record ever made
  std::vector<Scene*> loaded_;                  // loaded regular scenes, in load order
  Scene* activeScene_ = nullptr;
  Scene* ddol_ = nullptr;
  Scene* staging_ = nullptr;
  Scene* creationScene_ = nullptr;

  // The enabled behaviours in the order they were enabled, each with the frame handlers it left
  // to Behaviour's empty ones (not called).
  struct UpdateEntry {
    Behaviour* behaviour = nullptr;
    std::uint8_t emptyHandlers = 0;
  };
  std::vector<UpdateEntry> updateList_;
  std::vector<Behaviour*> pendingStart_;
  std::size_t enabledCount_ = 0;
  std::size_t removedFromUpdate_ = 0;
  bool iterating_ = false;

  std::vector<PendingDestroy> destroyQueue_;
  std::vector<SceneOp> sceneOps_;
  std::vector<std::unique_ptr<Object>> destroyed_;
  // The searches by type: for a type and includeInactive, the matches and the structure they hold for.
  struct TypeSearch {
    std::uint64_t version = 0;
    std::vector<Component*> found;
    // Whether a component of a most derived type is one the search looks for.
    std::unordered_map<const std::type_info*, bool> isA;
    // MayHoldType's answer while the set of live types stays as it was (liveSetVersion_).
    std::uint64_t mayHoldVersion = 0;
    bool mayHold = true;
  };
  // The live components of each most derived type (attached and not being destroyed), with one of
  // them to test the type on (null once that one went): a search for a type none of them is
  // needs no walk of the scenes.
  struct LiveType {
    std::size_t count = 0;
    Component* sample = nullptr;
    // Whether the type is a collider: -1 until its first component is attached.
    signed char collider = -1;
  };
  void CountAttached(Component* c);
  void CountDetached(Component* c);
  // False when no live component can be of the search's type (every live type tested).
  bool MayHoldType(TypeSearch& search, Object::ComponentTest test) const;
  bool MayHoldAnyLiveType(TypeSearch& search, Object::ComponentTest test) const;
  std::unordered_map<const std::type_info*, LiveType> liveTypes_;
  // The attached colliders, each with its place in the list.
  std::vector<Collider*> colliders_;
  std::unordered_map<const Component*, std::size_t> colliderAt_;
  // Changes when a type gains its first live component, loses its last one or gets a new sample.
  std::uint64_t liveSetVersion_ = 1;
  struct TypeSearchKeyHash {
    std::size_t operator()(const std::pair<const std::type_info*, bool>& key) const noexcept {
      return std::hash<const void*>()(key.first) * 2 + (key.second ? 1 : 0);
    }
  };
  std::uint64_t structureVersion_ = 1;
  std::uint64_t no2dPhysicsAt_ = 0;  // the structure's version that held no 2D collider or body
  mutable std::mutex searchesMutex_;
  mutable std::unordered_map<std::pair<const std::type_info*, bool>, TypeSearch, TypeSearchKeyHash> searches_;
  int depth_ = 0;
  bool releasing_ = false;
  bool forceRelease_ = false;
  bool shuttingDown_ = false;
};

}  // namespace lv::engine
