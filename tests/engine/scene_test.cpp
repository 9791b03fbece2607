/*
 * Checks loading and unloading of scenes, the order of the callbacks around them, and searches for
 * objects and components across scenes. Load and unload requests return an operation at once and
 * are carried out at the end of the frame, so the tests make a request, call Tick and then look at
 * the operation, the loaded scenes and the log. Probes and the scene events write to one shared
 * log, which makes the order between them testable. Searches by type are also compared with a
 * fresh walk of the scenes after each of a long chain of changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_manager.hpp"
#include "support/log_capture.hpp"
#include "support/scene_fixture.hpp"

namespace lv::engine {
namespace {

using test::Lines;
using test::Probe;

// Remembers a value its scene builder sets, and what it saw in Awake.
class Configured : public Behaviour {
 public:
  int value = 0;
  // Starts at -1 so that an Awake that never ran differs from one that saw the default value 0.
  int seenInAwake = -1;
  Lines* out = nullptr;

 protected:
  void Awake() override {
    seenInAwake = value;
    if (out) out->push_back(gameObject()->name() + ".Awake");
  }
};

// Component kinds that sit at different places in their objects: an interface beside the
// component base (a cross cast), a second base before it, and a class below another.
struct Tappable {
  // Not related to Behaviour, so finding it from a component needs a cast at run time; the virtual
  // functions make the type polymorphic, which such a cast requires.
  virtual ~Tappable() = default;
  virtual std::string Tap() const = 0;
};
// Has data of its own, so as the first base of Gate it pushes the Door part away from the start of
// the object. A cast that forgot to adjust the pointer would then give a wrong address.
struct Padding {
  virtual ~Padding() = default;
  char bytes[24] = {};
};
class Door : public Behaviour, public Tappable {
 public:
  std::string Tap() const override { return "door"; }
};
// Is a Door and, through it, both a Behaviour and a Tappable, so searches for any of these must
// find it.
class Gate : public Padding, public Door {
 public:
  std::string Tap() const override { return "gate"; }
};
class Lamp : public Behaviour {};

// Comparing labels rather than pointers checks the order of a result and makes a failure readable.
std::vector<std::string> Labels(const std::vector<Probe*>& probes) {
  std::vector<std::string> out;
  for (const Probe* p : probes) out.push_back(p->label());
  return out;
}

// Registers three small scenes and logs the scene events beside the callbacks of their probes. The
// builders run only when a scene is loaded, so a test starts in the scene "Untitled", with none of
// these objects made.
class Scenes : public test::SceneFixture {
 protected:
  Scenes() {
    scenes.RegisterScene("Title", [this](Scene&) {
      GameObject::Create("title-ui")->AddComponent<Probe>(&log, "title");
    });
    scenes.RegisterScene("Town", [this](Scene&) {
      GameObject* square = GameObject::Create("square");
      square->AddComponent<Probe>(&log, "square");
      GameObject::Create("fountain", square->transform())->AddComponent<Probe>(&log, "fountain");
    });
    scenes.RegisterScene("Shop", [this](Scene&) {
      GameObject::Create("counter")->AddComponent<Probe>(&log, "counter");
    });
    sceneEvents.emplace_back(scenes.sceneLoaded.Add([this](Scene& s, LoadSceneMode m) {
      log.push_back("loaded " + s.name() + (m == LoadSceneMode::Single ? " single" : " additive"));
    }));
    sceneEvents.emplace_back(scenes.sceneUnloaded.Add([this](Scene& s) { log.push_back("unloaded " + s.name()); }));
  }

  // Names in load order. The scene for objects kept across loads is not counted among these.
  std::vector<std::string> LoadedNames() const {
    std::vector<std::string> out;
    for (int i = 0; i < scenes.sceneCount(); ++i) out.push_back(scenes.GetSceneAt(i)->name());
    return out;
  }

  // Holds the connections of the handlers above, which use this. Being a member of the derived
  // class, it is destroyed before the base fixture's scenes and log.
  std::vector<ScopedConnection> sceneEvents;
};

TEST_F(Scenes, SingleLoadReplacesEveryLoadedSceneAtTheEndOfTheFrame) {
  GameObject::Create("boot")->AddComponent<Probe>(&log, "boot");
  // Only queues the load: until the Tick the operation is not done and the old scene stays.
  auto op = scenes.LoadScene("Title");
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(op->progress(), 0.f);
  log.clear();
  Tick();
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->succeeded());
  EXPECT_EQ(op->progress(), 1.f);
  // The old scene gets its whole frame first, Start included, and only then is torn down. The new
  // objects wake before the loaded event, but their Start waits for the next frame, as the second
  // half of the test shows.
  EXPECT_EQ(log, (Lines{"boot.Start", "boot.Update", "boot.LateUpdate", "boot.OnDisable", "boot.OnDestroy",
                        "unloaded Untitled", "title.Awake", "title.OnEnable", "loaded Title single"}));
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Title"}));
  EXPECT_EQ(scenes.GetActiveScene()->name(), "Title");

  log.clear();
  Tick();
  EXPECT_EQ(log, (Lines{"title.Start", "title.Update", "title.LateUpdate"}));
}

TEST_F(Scenes, AdditiveLoadKeepsTheActiveSceneAndUnloadRemovesOne) {
  scenes.LoadScene("Town");
  Tick();
  Scene* town = scenes.GetActiveScene();
  auto shopOp = scenes.LoadScene("Shop", LoadSceneMode::Additive);
  Tick();
  EXPECT_TRUE(shopOp->succeeded());
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Town", "Shop"}));
  EXPECT_EQ(scenes.GetActiveScene(), town);
  EXPECT_EQ(GameObject::Create("new")->scene(), town) << "new objects go into the active scene";

  Scene* shop = scenes.GetSceneByName("Shop");
  ASSERT_NE(shop, nullptr);
  // Makes the scene about to be unloaded the active one, so that the unload has to choose another.
  EXPECT_TRUE(scenes.SetActiveScene(shop));
  log.clear();
  auto unload = scenes.UnloadScene("Shop");
  Tick();
  EXPECT_TRUE(unload->succeeded());
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Town"}));
  EXPECT_FALSE(shop->isLoaded()) << "the record stays valid, unloaded";
  EXPECT_EQ(shop->rootCount(), 0);
  EXPECT_EQ(scenes.GetActiveScene(), town) << "the first loaded scene becomes active";
  // The tick also logs the frame's own callbacks, so only the last three lines, those of the
  // unload, are compared.
  EXPECT_EQ(Lines(log.end() - 3, log.end()), (Lines{"counter.OnDisable", "counter.OnDestroy", "unloaded Shop"}));
}

TEST_F(Scenes, FailedOperationsCompleteWithAnError) {
  test::LogCapture capture;
  auto unknown = scenes.LoadScene("Nowhere");
  EXPECT_TRUE(capture.Contains("Scene 'Nowhere' cannot be loaded"));
  auto notLoaded = scenes.UnloadScene("Shop");
  // "Untitled" is the only scene loaded, and the last one cannot be unloaded.
  auto last = scenes.UnloadScene("Untitled");
  auto ddol = scenes.UnloadScene(scenes.dontDestroyOnLoadScene());
  bool completed = false;
  // Added after LoadScene has already reported the failure in the log, and still called: a failed
  // operation completes like any other.
  unknown->completed.Add([&](AsyncOperation& op) { completed = op.isDone(); });
  Tick();
  for (const auto& op : {unknown, notLoaded, last, ddol}) {
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->succeeded());
    EXPECT_FALSE(op->error().empty());
  }
  EXPECT_TRUE(completed);
  EXPECT_NE(last->error().find("last loaded scene"), std::string::npos);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Untitled"}));
  EXPECT_FALSE(scenes.SetActiveScene(scenes.dontDestroyOnLoadScene()));
  // One scene is loaded, so 0 is the only valid index; the scene for kept objects cannot be
  // reached by number.
  EXPECT_THROW(scenes.GetSceneAt(1), std::out_of_range);
}

TEST_F(Scenes, ObjectsMarkedDontDestroyOnLoadSurviveSingleLoads) {
  test::LogCapture capture;
  GameObject* keeper = GameObject::Create("keeper");
  keeper->AddComponent<Probe>(&log, "keeper");
  GameObject* child = GameObject::Create("child", keeper->transform());
  Object::DontDestroyOnLoad(child);
  EXPECT_TRUE(capture.Contains("DontDestroyOnLoad applies to root objects only"));
  Object::DontDestroyOnLoad(keeper->GetComponent<Probe>());  // through a component
  EXPECT_EQ(keeper->scene(), scenes.dontDestroyOnLoadScene());
  // The child was refused on its own but moves along when its root does.
  EXPECT_EQ(child->scene(), scenes.dontDestroyOnLoadScene());

  // Tests false once its object is destroyed, so survival can be checked without touching a
  // pointer that may dangle.
  Ref<GameObject> kept = keeper;
  scenes.LoadScene("Town");
  Tick();
  scenes.LoadScene("Title");
  Tick();
  EXPECT_TRUE(kept);
  // One Update for each of the two ticks. Together with the missing OnDisable this shows that the
  // object is carried over running, not switched off and on again.
  EXPECT_EQ(kept->GetComponent<Probe>()->updates, 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "keeper.OnDisable"), 0);
}

TEST_F(Scenes, FindObjectsOfTypeGoesByLoadOrderThenHierarchy) {
  scenes.LoadScene("Town");
  scenes.LoadScene("Shop", LoadSceneMode::Additive);
  Tick();
  GameObject* kept = GameObject::Create("kept");
  kept->AddComponent<Probe>(nullptr, "kept");
  Object::DontDestroyOnLoad(kept);
  // A late root in the first scene and a hidden one in the second.
  GameObject::Create("late")->AddComponent<Probe>(nullptr, "late");
  // New objects go into the active scene, so this puts the next two in Shop, behind everything in
  // Town.
  scenes.SetActiveScene(scenes.GetSceneByName("Shop"));
  GameObject* hidden = GameObject::Create("hidden");
  hidden->AddComponent<Probe>(nullptr, "hidden");
  hidden->SetActive(false);
  GameObject* disabled = GameObject::Create("disabled");
  disabled->AddComponent<Probe>(nullptr, "disabled")->SetEnabled(false);
  // Sibling order counts, not creation order.
  scenes.GetSceneByName("Town")->GetRootGameObjects().back()->transform()->SetAsFirstSibling();

  // Town comes first, with "late" moved ahead of "square" and each parent before its child, then
  // Shop, and the kept objects last. A disabled component is still found; only one on an inactive
  // object needs the flag, as "hidden" does below.
  EXPECT_EQ(Labels(Object::FindObjectsOfType<Probe>()),
            (std::vector<std::string>{"late", "square", "fountain", "counter", "disabled", "kept"}));
  EXPECT_EQ(Labels(Object::FindObjectsOfType<Probe>(true)),
            (std::vector<std::string>{"late", "square", "fountain", "counter", "hidden", "disabled", "kept"}));
  EXPECT_EQ(Object::FindObjectOfType<Probe>()->label(), "late");

  // An object being destroyed at the end of the frame is still found until then.
  Object::Destroy(GameObject::Find("late"));
  // The six found above, "late" among them; it drops out only after the Tick.
  EXPECT_EQ(Object::FindObjectsOfType<Probe>().size(), 6u);
  Tick();
  EXPECT_EQ(Object::FindObjectsOfType<Probe>().size(), 5u);
}

TEST_F(Scenes, SearchesByTypeFindClassesBelowAndInterfacesBeside) {
  scenes.LoadScene("Town");
  Tick();
  GameObject* one = GameObject::Create("one");
  Door* door = one->AddComponent<Door>();
  Lamp* lamp = one->AddComponent<Lamp>();
  Gate* gate = GameObject::Create("two")->AddComponent<Gate>();
  // Asked twice each: the second answer comes from what the first found of the type.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (Behaviour* b : one->GetComponents<Behaviour>()) EXPECT_TRUE(b == door || b == lamp);
    // The expected pointers are converted by the compiler, so the search must return the address
    // of that very base part, not just the start of the object.
    EXPECT_EQ(one->GetComponent<Tappable>(), static_cast<Tappable*>(door));
    EXPECT_EQ(gate->gameObject()->GetComponent<Tappable>(), static_cast<Tappable*>(gate));
    // A call through the interface pointer shows that it can be used as well as compared, and that
    // it reaches the override of the lowest class.
    EXPECT_EQ(gate->gameObject()->GetComponent<Tappable>()->Tap(), "gate");
    EXPECT_EQ(gate->gameObject()->GetComponent<Door>(), static_cast<Door*>(gate));
    EXPECT_EQ(gate->gameObject()->GetComponent<Lamp>(), nullptr);
    EXPECT_EQ(Object::FindObjectsOfType<Door>(), (std::vector<Door*>{door, gate}));
    EXPECT_EQ(Object::FindObjectsOfType<Gate>(), std::vector<Gate*>{gate});
    EXPECT_EQ(Object::FindObjectOfType<Lamp>(), lamp);
  }
}

// The probes a walk of the scenes finds now, without the lists kept by type.
std::vector<std::string> WalkedLabels(bool includeInactive) {
  std::vector<Probe*> found;
  // AllOfType appends to the vector passed beside it, so the vector's element type has to be the
  // type named there.
  Object::VisitSceneComponents(includeInactive, Object::AllOfType<Probe>, &found);
  return Labels(found);
}

// The components of a type a walk of the scenes finds now.
template <class T>
std::vector<T*> Walked(bool includeInactive) {
  std::vector<T*> found;
  Object::VisitSceneComponents(includeInactive, Object::AllOfType<T>, &found);
  return found;
}

// Checks that a search by type never answers from an outdated list. Each entry of the table
// changes the scenes in one way; the same searches run before and after it, and the later answers
// must equal a fresh walk in both content and order.
TEST_F(Scenes, SearchesByTypeFollowEveryChangeOfTheScenes) {
  scenes.LoadScene("Town");
  Tick();
  GameObject* square = GameObject::Find("square");
  GameObject* stall = GameObject::Create("stall");
  GameObject* crate = GameObject::Create("crate", stall->transform());
  // Set by the step that hides the first door and used by the one after it. Its object is
  // destroyed further down, so later steps must look objects up by name.
  GameObject* shed = nullptr;
  // The steps run in this order on the same scenes and build on one another: "well" must exist
  // before its transform is replaced, and crate must be marked as kept before the loads that would
  // destroy it. A new step has to fit the state left by those above it.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"a component added", [&] { crate->AddComponent<Probe>(nullptr, "crate"); }},
      {"an object made with one", [&] { GameObject::Create("bench")->AddComponent<Probe>(nullptr, "bench"); }},
      {"an object deactivated", [&] { square->SetActive(false); }},
      {"an object activated", [&] { square->SetActive(true); }},
      {"a parent deactivated", [&] { stall->SetActive(false); }},
      {"a parent activated", [&] { stall->SetActive(true); }},
      {"a child moved to another parent", [&] { crate->transform()->SetParent(square->transform()); }},
      {"a child moved to the root", [&] { crate->transform()->SetParent(nullptr); }},
      {"a sibling moved first", [&] { crate->transform()->SetAsFirstSibling(); }},
      {"a child moved first among children",
       [&] {
         GameObject::Create("well", square->transform())->AddComponent<Probe>(nullptr, "well");
         // A new child goes last, so moving it to index 0 puts it ahead of the children made
         // earlier.
         GameObject::Find("well")->transform()->SetSiblingIndex(0);
       }},
      {"a widget's transform made", [&] { GameObject::Find("well")->AddComponent<RectTransform>(); }},
      {"a component destroyed", [&] { Object::DestroyImmediate(crate->GetComponent<Probe>()); }},
      {"an object destroyed", [&] { Object::DestroyImmediate(GameObject::Find("bench")); }},
      {"an object destroyed at the end of the frame",
       [&] {
         // Destroy takes effect at the end of the frame, so the Tick belongs to the change;
         // without it the later searches would still find the fountain.
         Object::Destroy(GameObject::Find("fountain"));
         Tick();
       }},
      {"an object kept across loads", [&] { Object::DontDestroyOnLoad(crate); }},
      // Doors come and go while nothing else of their kind is in the scenes: a search for a kind
      // none of the scenes' components is finds nothing without a walk, and must see the first.
      {"a first door, on a hidden object",
       [&] {
         shed = GameObject::Create("shed");
         // Hidden before the door is added, so the door is never on an active object: the plain
         // search must stay empty while the one that includes inactive objects finds it.
         shed->SetActive(false);
         shed->AddComponent<Door>();
       }},
      {"the hidden door shown", [&] { shed->SetActive(true); }},
      {"a gate, a door of a kind of its own", [&] { GameObject::Create("arch")->AddComponent<Gate>(); }},
      {"a second door", [&] { GameObject::Create("porch")->AddComponent<Door>(); }},
      {"the door last made destroyed, the first kept",
       [&] { Object::DestroyImmediate(GameObject::Find("porch")->GetComponent<Door>()); }},
      {"a door made after the one destroyed", [&] { GameObject::Create("hatch")->AddComponent<Door>(); }},
      {"every door and gate destroyed",
       [&] {
         // By now these three hold the only doors and gates: porch lost its door in an earlier
         // step. The searches must go back to finding none.
         for (const char* name : {"shed", "arch", "hatch"}) Object::DestroyImmediate(GameObject::Find(name));
       }},
      {"a door again", [&] { GameObject::Create("shed")->AddComponent<Door>(); }},
      {"a scene loaded beside", [&] {
         // LoadScene only queues, so the Tick has to be part of the change for the searches after
         // it to see the new scene.
         scenes.LoadScene("Shop", LoadSceneMode::Additive);
         Tick();
       }},
      {"a scene unloaded", [&] {
         scenes.UnloadScene("Town");
         Tick();
       }},
      {"the scenes replaced", [&] {
         scenes.LoadScene("Title");
         Tick();
       }},
  };
  // Gives crate a probe before the first step adds a second one. The step that destroys a
  // component takes the first it finds, this one, and leaves the probe labelled "crate".
  crate->AddComponent<Probe>(nullptr, "crate-first");
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    // Each search is asked before the change, so that its list is kept, and after it.
    (void)Object::FindObjectsOfType<Probe>();
    (void)Object::FindObjectsOfType<Probe>(true);
    (void)Object::FindObjectsOfType<Door>();
    (void)Object::FindObjectsOfType<Gate>(true);
    change();
    // The expected value is walked anew each time, so a new step needs no list of results written
    // out by hand.
    EXPECT_EQ(Labels(Object::FindObjectsOfType<Probe>()), WalkedLabels(false));
    EXPECT_EQ(Labels(Object::FindObjectsOfType<Probe>(true)), WalkedLabels(true));
    EXPECT_EQ(Object::FindObjectsOfType<Door>(), Walked<Door>(false));
    EXPECT_EQ(Object::FindObjectsOfType<Door>(true), Walked<Door>(true));
    EXPECT_EQ(Object::FindObjectsOfType<Gate>(true), Walked<Gate>(true));
    // No Lamp is made in this test, so this covers a type that stays without any component through
    // all the changes.
    EXPECT_EQ(Object::FindObjectOfType<Lamp>(true), nullptr);
    const std::vector<std::string> walked = WalkedLabels(false);
    Probe* first = Object::FindObjectOfType<Probe>();
    // The single search must give the first entry of the walk, and null when the walk is empty;
    // the empty label stands for that case.
    EXPECT_EQ(first ? first->label() : std::string(), walked.empty() ? std::string() : walked.front());
  }
  // The last load removed Town's and Shop's leftovers. The new scene's probe comes first, then
  // crate among the kept objects.
  EXPECT_EQ(WalkedLabels(true), (std::vector<std::string>{"title", "crate"}));
}

TEST_F(Scenes, BuilderObjectsWakeAfterTheBuildInHierarchyOrder) {
  scenes.RegisterScene("Configured", [this](Scene& scene) {
    // The new scene is already active while its builder runs, which is how plain Create calls in a
    // builder end up in it.
    EXPECT_EQ(scenes.GetActiveScene(), &scene);
    GameObject* b = GameObject::Create("b");
    GameObject* a = GameObject::Create("a");
    GameObject* a1 = GameObject::Create("a1", a->transform());
    // This order differs from both the creation order and the hierarchy, so a correct order of
    // Awake below cannot come from either by chance.
    for (GameObject* go : {a1, b, a}) {
      auto* c = go->AddComponent<Configured>();
      c->out = &log;
      c->value = 7;  // set after AddComponent: still before Awake
    }
    // Moves a ahead of b after the components are added. Awake follows the hierarchy as it stands
    // when the builder returns: a, its child a1, then b.
    a->transform()->SetAsFirstSibling();
  });
  scenes.LoadScene("Configured");
  Tick();
  EXPECT_EQ(log, (Lines{"unloaded Untitled", "a.Awake", "a1.Awake", "b.Awake", "loaded Configured single"}));
  for (Configured* c : Object::FindObjectsOfType<Configured>()) EXPECT_EQ(c->seenInAwake, 7);
}

// An exception from a builder does not escape from Tick. It ends up in the operation's error and
// in the log, while the scene stays loaded and active with the objects made before the throw.
TEST_F(Scenes, BuilderFailureIsRecordedAndWhatItBuiltStays) {
  test::LogCapture capture;
  scenes.RegisterScene("Broken", [](Scene&) {
    GameObject::Create("first");
    throw std::runtime_error("missing asset");
  });
  auto op = scenes.LoadScene("Broken");
  Tick();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->error(), "The builder of scene 'Broken' failed: missing asset");
  EXPECT_TRUE(capture.Contains("missing asset"));
  EXPECT_NE(GameObject::Find("first"), nullptr);
  EXPECT_EQ(scenes.GetActiveScene()->name(), "Broken");
}

TEST_F(Scenes, OperationsRunInOrderAndSceneMayLoadTwice) {
  scenes.LoadScene("Shop");
  scenes.LoadScene("Shop", LoadSceneMode::Additive);
  // All three requests wait for the same Tick and run in the order made: Shop replaces Untitled, a
  // second Shop joins it, then the first is removed. Run any earlier, the unload would find no
  // Shop or only the last loaded scene.
  auto unload = scenes.UnloadScene("Shop");  // the first loaded of that name
  Tick();
  EXPECT_TRUE(unload->succeeded());
  ASSERT_EQ(LoadedNames(), (std::vector<std::string>{"Shop"}));
  EXPECT_EQ(scenes.GetActiveScene(), scenes.GetSceneAt(0));
  // Each Shop brings one probe, so a single one shows that the objects of the removed copy went
  // with it.
  EXPECT_EQ(Object::FindObjectsOfType<Probe>().size(), 1u);
}

TEST_F(Scenes, ObjectsMadeWhileATearDownRunsAreTornDownToo) {
  class Spawner : public Behaviour {
   protected:
    // Creates an object while its own scene is being torn down, so one pass over the objects
    // present at the start would miss it. The tear-down has to take in late objects too, and none
    // may slip into the new scene.
    void OnDestroy() override { GameObject::Create("made-late"); }
  };
  GameObject::Create("spawner")->AddComponent<Spawner>();
  scenes.LoadScene("Title");
  Tick();
  EXPECT_EQ(GameObject::Find("made-late"), nullptr);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Title"}));
}

TEST_F(Scenes, MoveGameObjectToSceneAndActiveSceneChanges) {
  scenes.LoadScene("Shop", LoadSceneMode::Additive);
  Tick();
  Scene* first = scenes.GetSceneAt(0);
  Scene* shop = scenes.GetSceneAt(1);
  std::vector<std::string> changes;
  // Declared after the vector its handler writes to, so it is destroyed first and the handler
  // cannot outlive that vector.
  ScopedConnection c = scenes.activeSceneChanged.Add(
      [&](Scene* from, Scene* to) { changes.push_back(from->name() + "->" + to->name()); });
  GameObject* go = GameObject::Create("traveller");
  GameObject* child = GameObject::Create("bag", go->transform());
  // An additive load leaves the first scene active, so the traveller starts there. Moving a root
  // takes its children along, while a child alone is refused.
  EXPECT_TRUE(scenes.MoveGameObjectToScene(go, shop));
  EXPECT_EQ(child->scene(), shop);
  EXPECT_FALSE(scenes.MoveGameObjectToScene(child, first)) << "roots only";
  scenes.SetActiveScene(shop);
  // A single entry: moving objects between scenes does not change the active one.
  EXPECT_EQ(changes, (std::vector<std::string>{"Untitled->Shop"}));
}

TEST_F(Scenes, ManagerTearDownDestroysEverything) {
  Lines outer;
  {
    // The manager works on this loop, so the loop is declared first and outlives it. It is never
    // ticked, which is why the expected lines hold no Start or Update.
    PlayerLoop otherLoop(std::make_shared<VirtualClock>());
    auto other = std::make_unique<SceneManager>(otherLoop);
    GameObject::Create("plain")->AddComponent<Probe>(&outer, "plain");
    GameObject* kept = GameObject::Create("kept");
    kept->AddComponent<Probe>(&outer, "kept");
    Object::DontDestroyOnLoad(kept);
    // Still queued when the manager goes away. It must end as done and failed, or whoever waits
    // for it would wait for good.
    auto pending = other->LoadScene("anything");
    other.reset();
    EXPECT_TRUE(pending->isDone());
    EXPECT_FALSE(pending->succeeded());
  }
  // The objects of loaded scenes are destroyed before those marked to survive loads, and each gets
  // OnDisable before OnDestroy as in an ordinary unload.
  EXPECT_EQ(outer, (Lines{"plain.Awake", "plain.OnEnable", "kept.Awake", "kept.OnEnable", "plain.OnDisable",
                          "plain.OnDestroy", "kept.OnDisable", "kept.OnDestroy"}));
}

}  // namespace
}  // namespace lv::engine
