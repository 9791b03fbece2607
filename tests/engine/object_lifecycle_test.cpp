/*
 * Plays game objects through a scene one frame at a time and checks which lifecycle messages their
 * behaviours receive, and in what order. Behaviours append "label.Message" lines to the fixture's
 * log; Tick runs a frame, and the log is then compared with an exact sequence, often after a clear
 * that drops the lines of the setup. Hook runs a lambda from within a message, which lets a test
 * create, destroy or deactivate objects in the middle of a pass. Expectations about destroyed
 * objects go through Ref handles, which can still be asked once the object has gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/application.hpp"
#include "engine/game_object.hpp"
#include "support/log_capture.hpp"
#include "support/scene_fixture.hpp"

namespace lv::engine {
namespace {

using test::Lines;
using test::Probe;

// Runs a hook from inside one of its lifecycle messages.
class Hook : public Behaviour {
 public:
  // A null out turns logging off while the lambdas still run, for tests that care about effects
  // and not about the message order.
  explicit Hook(Lines* out_ = nullptr, std::string label_ = {}) : out(out_), label(std::move(label_)) {}
  // On an active object Awake and OnEnable run before AddComponent returns, so a lambda assigned
  // to the result is too late for them. Tests that need onAwake deactivate the object first and
  // activate it once the lambda is set.
  std::function<void(Hook&)> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;
  Lines* out;
  std::string label;

 protected:
  void Awake() override { Run("Awake", onAwake); }
  void OnEnable() override { Run("OnEnable", onEnable); }
  void Start() override { Run("Start", onStart); }
  void Update() override { Run("Update", onUpdate); }
  void LateUpdate() override { Run("LateUpdate", onLateUpdate); }
  void OnDisable() override { Run("OnDisable", onDisable); }
  void OnDestroy() override { Run("OnDestroy", onDestroy); }

 private:
  // Logs first and calls the lambda second, so whatever the lambda sets off appears in the log
  // after this message's own line. An exception thrown by the lambda leaves through the message to
  // whoever sent it.
  void Run(const char* what, const std::function<void(Hook&)>& fn) {
    if (out) out->push_back(label + "." + what);
    if (fn) fn(*this);
  }
};

class ObjectLifecycle : public test::SceneFixture {};

TEST_F(ObjectLifecycle, MessagesOfOneBehaviourFromAddToDestroy) {
  GameObject* go = GameObject::Create("hero");
  auto* p = go->AddComponent<Probe>(&log, "p");
  EXPECT_EQ(log, (Lines{"p.Awake", "p.OnEnable"}));  // both before AddComponent returns
  log.clear();

  Tick();
  EXPECT_EQ(log, (Lines{"p.Start", "p.Update", "p.LateUpdate"}));
  log.clear();
  Tick();
  EXPECT_EQ(log, (Lines{"p.Update", "p.LateUpdate"}));
  log.clear();

  // The frame between the two calls adds no line at all, which is why OnEnable directly follows
  // OnDisable in the expected log.
  p->SetEnabled(false);
  Tick();
  p->SetEnabled(true);
  Tick();
  EXPECT_EQ(log, (Lines{"p.OnDisable", "p.OnEnable", "p.Update", "p.LateUpdate"}));  // Start only once
  log.clear();

  // Destroy with no delay only marks the object: nothing is logged at the call, and the next frame
  // still delivers Update and LateUpdate before OnDisable and OnDestroy.
  Object::Destroy(go);
  EXPECT_TRUE(log.empty());
  Tick();
  EXPECT_EQ(log, (Lines{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(ObjectLifecycle, InactiveObjectsAndDisabledBehavioursWaitForTheirMessages) {
  GameObject* go = GameObject::Create("sleeper");
  // Deactivating before AddComponent is what holds Awake back; on an active object it would
  // already be in the log.
  go->SetActive(false);
  auto* p = go->AddComponent<Probe>(&log, "p");
  Tick();
  EXPECT_TRUE(log.empty()) << "no Awake on an inactive object";

  p->SetEnabled(false);
  go->SetActive(true);
  EXPECT_EQ(log, (Lines{"p.Awake"})) << "Awake runs for a disabled behaviour, OnEnable does not";
  Tick();
  EXPECT_EQ(log, (Lines{"p.Awake"})) << "no Start while disabled";

  // OnEnable comes from this call, while Start waits for the following Tick and precedes the first
  // Update.
  p->SetEnabled(true);
  Tick();
  EXPECT_EQ(log, (Lines{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));

  // A behaviour that never woke gets no OnDestroy.
  GameObject* never = GameObject::Create("never");
  never->SetActive(false);
  never->AddComponent<Probe>(&log, "n");
  log.clear();
  Object::DestroyImmediate(never);
  EXPECT_TRUE(log.empty());
}

TEST_F(ObjectLifecycle, ObjectCreatedDuringUpdateStartsInTheNextFrame) {
  GameObject* spawner = GameObject::Create("spawner");
  auto* h = spawner->AddComponent<Hook>(&log, "s");
  int spawned = 0;
  h->onUpdate = [&](Hook&) {
    // The counter limits this to one child. Without it the second frame would spawn another, and
    // its Awake and OnEnable would break the second comparison.
    if (spawned++ == 0) GameObject::Create("child")->AddComponent<Probe>(&log, "c");
  };
  Tick();
  EXPECT_EQ(log, (Lines{"s.Awake", "s.OnEnable", "s.Start", "s.Update", "c.Awake", "c.OnEnable",
                        "s.LateUpdate"}))
      << "the new behaviour gets neither Update nor LateUpdate in the frame it was made";
  log.clear();
  Tick();
  // Starts run as a pass of their own ahead of the updates, so c.Start comes before s.Update
  // although the spawner is older.
  EXPECT_EQ(log, (Lines{"c.Start", "s.Update", "c.Update", "s.LateUpdate", "c.LateUpdate"}));
}

TEST_F(ObjectLifecycle, BehaviourEnabledWhileStartsRunIsStartedInTheSamePass) {
  GameObject* go = GameObject::Create("a");
  auto* h = go->AddComponent<Hook>(&log, "a");
  // Setting onStart after AddComponent is early enough, because Start waits for the next Tick.
  // Unlike an object made during Update, one made here is still picked up by the running start
  // pass and so gets Update and LateUpdate in the same frame.
  h->onStart = [&](Hook&) { GameObject::Create("b")->AddComponent<Probe>(&log, "b"); };
  log.clear();
  Tick();
  EXPECT_EQ(log, (Lines{"a.Start", "b.Awake", "b.OnEnable", "b.Start", "a.Update", "b.Update",
                        "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(ObjectLifecycle, UpdatesFollowTheOrderBehavioursWereEnabled) {
  GameObject* go = GameObject::Create("x");
  auto* a = go->AddComponent<Probe>(&log, "a");
  GameObject::Create("y")->AddComponent<Probe>(&log, "b");
  // Uses up both Starts, so that the later frame logs only updates.
  Tick();
  a->SetEnabled(false);
  a->SetEnabled(true);  // goes to the end of the order
  log.clear();
  Tick();
  EXPECT_EQ(log, (Lines{"b.Update", "a.Update", "b.LateUpdate", "a.LateUpdate"}));
}

// Handlers left to Behaviour's empty ones are not called; one that calls the empty one of a class
// between it and Behaviour still runs in every frame, in its place in the order.
class Between : public Behaviour {};
// Its handlers do real work but also call the inherited empty one, so reaching the empty handler
// must not be taken as a sign that the class has no handler of its own.
class CallsTheEmptyBase : public Between {
 public:
  explicit CallsTheEmptyBase(Lines* out) : out_(out) {}

 protected:
  void Update() override {
    // The qualified name turns off virtual dispatch and finds Behaviour's handler through Between;
    // a plain Update() here would call itself without end. The line is logged after the call
    // returns, which shows that the rest of the override ran.
    Between::Update();
    out_->push_back("base.Update");
  }
  void LateUpdate() override {
    Between::LateUpdate();
    out_->push_back("base.LateUpdate");
  }

 private:
  Lines* out_;
};

TEST_F(ObjectLifecycle, AHandlerThatCallsTheEmptyOneOfItsBaseRunsEveryFrame) {
  // Logs nothing itself; it puts a behaviour with no handlers of its own ahead of the two that are
  // checked.
  GameObject::Create("x")->AddComponent<Between>();
  GameObject::Create("y")->AddComponent<CallsTheEmptyBase>(&log);
  GameObject::Create("z")->AddComponent<Probe>(&log, "c");
  // Frames 1 and 2 are compared, so a handler dropped after its first call would be noticed.
  for (int frame = 0; frame < 3; ++frame) {
    log.clear();
    Tick();
    if (frame == 0) continue;  // Awake, OnEnable and Start come first
    EXPECT_EQ(log, (Lines{"base.Update", "c.Update", "base.LateUpdate", "c.LateUpdate"})) << "frame " << frame;
  }
}

TEST_F(ObjectLifecycle, AwakeThatDeactivatesItsObjectStopsOnEnable) {
  GameObject* go = GameObject::Create("shy");
  go->SetActive(false);
  auto* h = go->AddComponent<Hook>(&log, "h");
  h->onAwake = [](Hook& self) { self.gameObject()->SetActive(false); };
  auto* second = go->AddComponent<Probe>(&log, "second");
  // Activation reaches h first. Its Awake switches the object off again from inside this call, so
  // neither h's OnEnable nor the second behaviour's Awake follows.
  go->SetActive(true);
  EXPECT_EQ(log, (Lines{"h.Awake"})) << "the object went inactive before the second behaviour woke";
  EXPECT_FALSE(go->activeSelf());
  EXPECT_FALSE(second->isActiveAndEnabled());
}

TEST_F(ObjectLifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  GameObject* go = GameObject::Create("doomed");
  auto* h = go->AddComponent<Hook>();
  Ref<GameObject> ref = go;
  Ref<Hook> href = h;
  bool seenAfterDestroy = false;
  h->onUpdate = [&](Hook& self) {
    Object::Destroy(self.gameObject());
    // Looks the object up again after Destroy, from within the same message: a new handle to it
    // must not read null, and its name must still be readable.
    seenAfterDestroy = Ref<GameObject>(self.gameObject()) != nullptr && self.gameObject()->name() == "doomed";
  };
  h->onLateUpdate = [&](Hook&) { EXPECT_TRUE(ref) << "still alive in LateUpdate of the same frame"; };
  Tick();
  EXPECT_TRUE(seenAfterDestroy);
  EXPECT_TRUE(ref == nullptr);
  EXPECT_FALSE(href);
  // A destroyed handle reads null in comparisons, yet IsDestroyed still tells that its object was
  // destroyed.
  EXPECT_TRUE(href.IsDestroyed());
  EXPECT_THROW((void)ref->name(), MissingReferenceException);
  // A handle that never named an object throws the same exception as one whose object was
  // destroyed.
  EXPECT_THROW((void)Ref<GameObject>()->name(), MissingReferenceException);
  EXPECT_EQ(Object::FindObjectOfType<Hook>(), nullptr);
}

TEST_F(ObjectLifecycle, DelayedDestroyCountsGameTime) {
  Ref<GameObject> ref = GameObject::Create("later");
  // The delay is measured in scaled time. The three frames add 0.5, 0.25 and 0.25 seconds, so the
  // object goes when the total reaches exactly 1.0.
  Object::Destroy(ref.Get(), 1.0f);
  Tick(0.5);
  EXPECT_TRUE(ref);
  loop.SetTimeScale(0.5f);
  Tick(0.5);  // 0.25 s of game time: 0.75 in all
  EXPECT_TRUE(ref);
  Tick(0.5);
  EXPECT_FALSE(ref);
}

TEST_F(ObjectLifecycle, HierarchyIsDisabledThenDestroyedParentsFirst) {
  GameObject* root = GameObject::Create("root");
  root->AddComponent<Probe>(&log, "root");
  GameObject* child = GameObject::Create("child", root->transform());
  child->AddComponent<Probe>(&log, "child");
  GameObject* grandchild = GameObject::Create("grandchild", child->transform());
  grandchild->AddComponent<Probe>(&log, "gc1");
  auto* gc2 = grandchild->AddComponent<Probe>(&log, "gc2");
  // gc2 has already had its Awake and OnEnable, so it is still owed OnDestroy; being disabled, it
  // gets no second OnDisable.
  gc2->SetEnabled(false);
  Ref<GameObject> gcRef = grandchild;
  log.clear();

  Object::DestroyImmediate(root);
  // Two full passes over the hierarchy: OnDisable reaches the deepest enabled behaviour before the
  // first OnDestroy is sent, so no OnDestroy runs while another behaviour of the tree is still
  // enabled.
  EXPECT_EQ(log, (Lines{"root.OnDisable", "child.OnDisable", "gc1.OnDisable", "root.OnDestroy",
                        "child.OnDestroy", "gc1.OnDestroy", "gc2.OnDestroy"}));
  EXPECT_FALSE(gcRef);
  EXPECT_EQ(scenes.GetActiveScene()->rootCount(), 0);
}

TEST_F(ObjectLifecycle, ActivationAndDestructionReachEveryBehaviourOfAnObjectInOrder) {
  // Objects with a few behaviours and with more than a handful, alone or with children.
  const struct {
    int behaviours;
    bool withChild;
  } cases[] = {{1, false}, {8, false}, {9, false}, {17, false}, {9, true}, {17, true}};
  for (const auto& c : cases) {
    log.clear();
    GameObject* go = GameObject::Create("many");
    go->SetActive(false);
    Lines awake, destroyed;
    for (int i = 0; i < c.behaviours; ++i) {
      const std::string label = "b" + std::to_string(i);
      go->AddComponent<Probe>(&log, label);
      // Waking is paired per behaviour, b0.Awake, b0.OnEnable, b1.Awake and so on, whereas the
      // teardown list below groups the OnDisable lines ahead of the OnDestroy lines.
      awake.insert(awake.end(), {label + ".Awake", label + ".OnEnable"});
    }
    Lines disabled;
    for (int i = 0; i < c.behaviours; ++i) disabled.push_back("b" + std::to_string(i) + ".OnDisable");
    for (int i = 0; i < c.behaviours; ++i) disabled.push_back("b" + std::to_string(i) + ".OnDestroy");
    if (c.withChild) {
      GameObject::Create("child", go->transform())->AddComponent<Probe>(&log, "child");
      awake.insert(awake.end(), {"child.Awake", "child.OnEnable"});
      // The child's OnDisable belongs between the two groups. With 9 behaviours, indices 0 to 8
      // hold their OnDisable lines, so it goes in at index 9, just before b0.OnDestroy.
      disabled.insert(disabled.begin() + c.behaviours, "child.OnDisable");
      disabled.push_back("child.OnDestroy");
    }
    EXPECT_TRUE(log.empty()) << c.behaviours;
    go->SetActive(true);
    EXPECT_EQ(log, awake) << c.behaviours << " " << c.withChild;
    log.clear();
    Object::DestroyImmediate(go);
    EXPECT_EQ(log, disabled) << c.behaviours << " " << c.withChild;
    // Checked in every round, so an enabled behaviour left behind by one case cannot go unnoticed
    // into the next.
    EXPECT_EQ(scenes.enabledBehaviourCount(), 0u);
  }
}

TEST_F(ObjectLifecycle, AwakeThatChangesTheHierarchyBeingActivated) {
  // While a subtree wakes, one Awake activates another subtree (whose behaviours wake at once,
  // inside it), makes a child under its own object and deactivates a later sibling: the sibling
  // does not wake, the new child wakes once, and the rest wake in order after it.
  GameObject* root = GameObject::Create("root");
  root->SetActive(false);
  GameObject* first = GameObject::Create("first", root->transform());
  auto* hook = first->AddComponent<Hook>(&log, "first");
  first->AddComponent<Probe>(&log, "first2");
  GameObject* second = GameObject::Create("second", root->transform());
  second->AddComponent<Probe>(&log, "second");
  GameObject* third = GameObject::Create("third", root->transform());
  third->AddComponent<Probe>(&log, "third");
  GameObject* other = GameObject::Create("other");
  other->SetActive(false);
  other->AddComponent<Probe>(&log, "other");
  GameObject::Create("otherChild", other->transform())->AddComponent<Probe>(&log, "otherChild");
  hook->onAwake = [&](Hook& self) {
    // Runs nested: both behaviours of this other subtree finish waking before the lambda goes on,
    // while first's own OnEnable still waits for its Awake to return.
    other->SetActive(true);
    // The parent is already active at this point, so the new behaviour wakes within AddComponent.
    // The outer activation must not wake it a second time when it moves on to the children.
    GameObject::Create("made", self.transform())->AddComponent<Probe>(&log, "made");
    second->SetActive(false);
  };
  root->SetActive(true);
  EXPECT_EQ(log, (Lines{"first.Awake", "other.Awake", "other.OnEnable", "otherChild.Awake", "otherChild.OnEnable",
                        "made.Awake", "made.OnEnable", "first.OnEnable", "first2.Awake", "first2.OnEnable",
                        "third.Awake", "third.OnEnable"}));
  log.clear();
  // The sibling skipped during the activation has not lost its Awake; it gets it now, on its first
  // real activation.
  second->SetActive(true);
  EXPECT_EQ(log, (Lines{"second.Awake", "second.OnEnable"}));
}

TEST_F(ObjectLifecycle, DestroyingObjectsFromInsideCallbacksIsSafe) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  auto* ha = a->AddComponent<Hook>(&log, "a");
  auto* hb = b->AddComponent<Hook>(&log, "b");
  Ref<GameObject> refB = b;
  ha->onUpdate = [&](Hook& self) {
    Object::DestroyImmediate(refB.Get());           // the next behaviour in the list goes away
    Object::DestroyImmediate(self.gameObject());    // and so does this one, mid-Update
    log.push_back(self.label + ".still-usable");    // its memory lives until the frame is safe
  };
  // b's OnDestroy destroys a, which is already going: nothing runs twice.
  hb->onDestroy = [&](Hook&) { Object::DestroyImmediate(a); };
  Tick();
  // b.OnDestroy is logged before its lambda destroys a, so a's OnDisable and OnDestroy come out
  // within that nested call, and the later request from a's own Update adds no lines. b has had
  // its Start but gets no Update, and a gets no LateUpdate.
  EXPECT_EQ(log, (Lines{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                        "a.Update", "b.OnDisable", "b.OnDestroy", "a.OnDisable", "a.OnDestroy",
                        "a.still-usable"}));
  EXPECT_EQ(scenes.enabledBehaviourCount(), 0u);
}

TEST_F(ObjectLifecycle, ComponentRemoval) {
  test::LogCapture capture;
  GameObject* go = GameObject::Create("box");
  auto* p = go->AddComponent<Probe>(&log, "p");
  Ref<Probe> ref = p;
  log.clear();
  Object::Destroy(p);
  EXPECT_EQ(go->GetComponent<Probe>(), p) << "removed at the end of the frame";
  Tick();
  EXPECT_EQ(log, (Lines{"p.Start", "p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
  EXPECT_FALSE(ref);
  // The component that remains is the Transform.
  EXPECT_EQ(go->componentCount(), 1);

  Object::Destroy(go->transform());
  // The delayed and the immediate form are both refused, each with its own log entry, hence the
  // count of 2.
  Object::DestroyImmediate(go->transform());
  EXPECT_EQ(capture.Count("Destroying the Transform of 'box' is not allowed"), 2);
  // A removal left pending by Destroy would only show after a frame has ended, so the Transform is
  // checked after this one.
  Tick();
  EXPECT_NE(go->transform(), nullptr);
}

TEST_F(ObjectLifecycle, ComponentQueries) {
  GameObject* root = GameObject::Create("root");
  auto* r1 = root->AddComponent<Probe>(nullptr, "r1");
  auto* r2 = root->AddComponent<Probe>(nullptr, "r2");
  GameObject* off = GameObject::Create("off", root->transform());
  auto* offProbe = off->AddComponent<Probe>(nullptr, "off");
  off->SetActive(false);
  GameObject* leaf = GameObject::Create("leaf", root->transform());
  auto* leafProbe = leaf->AddComponent<Probe>(nullptr, "leaf");
  auto* leafHook = leaf->AddComponent<Hook>();

  EXPECT_EQ(root->GetComponent<Probe>(), r1);
  EXPECT_EQ(root->GetComponents<Probe>(), (std::vector<Probe*>{r1, r2}));
  EXPECT_EQ(root->GetComponent<Hook>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Hook>(), leafHook);
  // Results start with the object itself and then follow the children in order. The inactive child
  // is left out unless the argument is true, as in the next check, where its probe takes its place
  // between r2 and leafProbe.
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(), (std::vector<Probe*>{r1, r2, leafProbe}));
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true), (std::vector<Probe*>{r1, r2, offProbe, leafProbe}));
  // The upward search begins at the component's own object, so leafProbe is found before the
  // probes on root.
  EXPECT_EQ(leafHook->GetComponentInParent<Probe>(), leafProbe);
  EXPECT_EQ(leafHook->GetComponentInParent<Hook>(), leafHook);
  EXPECT_EQ(offProbe->GetComponentInParent<Probe>(), r1) << "an inactive object is skipped";
  EXPECT_EQ(offProbe->GetComponentInParent<Probe>(true), offProbe);
  // The starting object is itself inactive, so the default search does not return even its own
  // probe.
  EXPECT_EQ(off->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_EQ(leafProbe->GetComponent<Transform>(), leaf->transform());
  EXPECT_EQ(leafProbe->name(), "leaf");
}

TEST_F(ObjectLifecycle, ActiveInHierarchyFollowsTheParents) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root->transform());
  GameObject* other = GameObject::Create("other");
  other->SetActive(false);
  child->AddComponent<Probe>(&log, "c");
  log.clear();

  root->SetActive(false);
  // Deactivating a parent leaves the child's own flag alone; only the combined state changes. That
  // is how the child comes back by itself when root is activated again.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  root->SetActive(true);
  child->transform()->SetParent(other->transform());  // under an inactive parent
  EXPECT_FALSE(child->activeInHierarchy());
  child->transform()->SetParent(nullptr);
  EXPECT_TRUE(child->activeInHierarchy());
  // One line for each of the four changes, in order: root off, root on, moved under the inactive
  // object, moved out to the scene root. Reparenting thus sends the same messages as SetActive.
  EXPECT_EQ(log, (Lines{"c.OnDisable", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(ObjectLifecycle, ExceptionsInMessagesAreLoggedAndTheFrameGoesOn) {
  test::LogCapture capture;
  GameObject* badObject = GameObject::Create("bad");
  badObject->SetActive(false);  // so that the hooks are in place before Awake
  auto* bad = badObject->AddComponent<Hook>();
  bad->onAwake = [](Hook&) { throw std::runtime_error("awake failed"); };
  bad->onUpdate = [](Hook&) { throw std::runtime_error("update failed"); };
  badObject->SetActive(true);
  GameObject::Create("good")->AddComponent<Probe>(&log, "good");
  Tick();
  EXPECT_TRUE(capture.Contains("awake failed"));
  // This also shows that the behaviour whose Awake threw was still updated in the frame.
  EXPECT_TRUE(capture.Contains("update failed"));
  EXPECT_TRUE(bad->isActiveAndEnabled()) << "a failed Awake still counts as done";
  EXPECT_EQ(log, (Lines{"good.Awake", "good.OnEnable", "good.Start", "good.Update", "good.LateUpdate"}));
}

TEST_F(ObjectLifecycle, ApplicationMessagesReachEnabledBehavioursOnActiveObjects) {
  GameObject::Create("a")->AddComponent<Probe>(&log, "a");
  GameObject* inactive = GameObject::Create("inactive");
  inactive->AddComponent<Probe>(&log, "inactive");
  inactive->SetActive(false);
  GameObject::Create("disabled")->AddComponent<Probe>(&log, "disabled")->SetEnabled(false);
  GameObject* kept = GameObject::Create("kept");
  kept->AddComponent<Probe>(&log, "kept");
  // The kept object must go on receiving application messages just as the ordinary one does.
  Object::DontDestroyOnLoad(kept);
  log.clear();

  Application::SendPause(true);
  Application::SendFocus(false);
  Application::Quit();
  // Each message reaches both receivers before the next one is sent; the inactive object and the
  // disabled behaviour stay out of the log.
  EXPECT_EQ(log, (Lines{"a.Pause(true)", "kept.Pause(true)", "a.Focus(false)", "kept.Focus(false)",
                        "a.Quit", "kept.Quit"}));
}

TEST_F(ObjectLifecycle, HandlesCompareByObject) {
  GameObject* go = GameObject::Create("x");
  auto* p = go->AddComponent<Probe>(nullptr, "p");
  Ref<Probe> derived = p;
  Ref<Behaviour> base = derived;
  Ref<Component> other = go->transform();
  EXPECT_TRUE(base == derived);
  EXPECT_FALSE(base == other);
  EXPECT_TRUE(derived == p);
  EXPECT_EQ(base.As<Probe>().Get(), p);
  // Casting a live handle to a type its object does not have gives a null handle.
  EXPECT_EQ(base.As<Transform>(), nullptr);
  Object::DestroyImmediate(go);
  // The probe and the transform compared unequal while alive and compare equal now. Handle
  // equality can therefore change when objects are destroyed and does not identify an object for
  // good.
  EXPECT_TRUE(base == other) << "two destroyed handles both read null";
  EXPECT_TRUE(nullptr == base);
  EXPECT_EQ(Ref<Probe>(nullptr), nullptr);
}

TEST_F(ObjectLifecycle, ObjectsNeedASceneManager) {
  SceneManager* saved = SceneManager::Current();
  {
    // A manager of its own loop: objects go to the current (newest) manager.
    PlayerLoop otherLoop(std::make_shared<VirtualClock>());
    // Constructing a manager makes it the current one, and leaving the block must bring the
    // fixture's manager back. It is declared after its loop, so it is destroyed first and the loop
    // outlives it.
    SceneManager other(otherLoop);
    GameObject* go = GameObject::Create("there");
    EXPECT_EQ(go->manager(), &other);
    GameObject* mine = GameObject::Create("mine");
    EXPECT_EQ(mine->manager(), &other);
  }
  EXPECT_EQ(SceneManager::Current(), saved);
}

TEST(ObjectsWithoutManager, CreateThrowsAndSearchesAreEmpty) {
  // Uses plain TEST, since the fixture would supply a manager. If one is present, the remaining
  // checks mean nothing, so the test stops here.
  ASSERT_EQ(SceneManager::Current(), nullptr);
  EXPECT_THROW(GameObject::Create("nowhere"), std::logic_error);
  EXPECT_TRUE(Object::FindObjectsOfType<Transform>().empty());
  EXPECT_EQ(GameObject::Find("nowhere"), nullptr);
}

TEST_F(ObjectLifecycle, AddingToAnObjectBeingDestroyedFails) {
  test::LogCapture capture;
  GameObject* go = GameObject::Create("going");
  auto* h = go->AddComponent<Hook>();
  // A non-null marker that is never dereferenced: the null expected below can then only come from
  // AddComponent's result, not from the initial value.
  Probe* added = reinterpret_cast<Probe*>(1);
  GameObject* orphan = nullptr;
  h->onDestroy = [&](Hook& self) {
    added = self.gameObject()->AddComponent<Probe>(&log, "late");
    // Creation under a dying parent succeeds where AddComponent fails. The new object goes to the
    // scene root, so it is not destroyed along with the parent.
    orphan = GameObject::Create("orphan", self.transform());
  };
  Object::DestroyImmediate(go);
  EXPECT_EQ(added, nullptr);
  EXPECT_TRUE(capture.Contains("Cannot add a component to 'going'"));
  // Fatal on purpose, because the next check dereferences the pointer.
  ASSERT_NE(orphan, nullptr);
  EXPECT_EQ(orphan->transform()->parent(), nullptr) << "made at the scene root instead";
  EXPECT_TRUE(Ref<GameObject>(orphan));
}

}  // namespace
}  // namespace lv::engine
