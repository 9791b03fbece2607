/*
 * Tests instantiation from registered prefab factories and from live objects. The behaviours
 * defined here report from Awake, into the fixture's log or their own fields, which makes the
 * order of building, placing and waking visible. Refused factories are checked by a null result, a
 * captured log message and the objects left in the scene. The registry is static, so the fixture
 * clears it around each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "support/log_capture.hpp"
#include "support/scene_fixture.hpp"

namespace lv::engine {
namespace {

using test::Lines;

// A copyable behaviour that reports what it saw when it woke.
class Spinner : public Cloneable<Spinner> {
 public:
  // Without a log the spinner still records what it saw but writes no line, which suits the tests
  // that only read its fields.
  explicit Spinner(Lines* out = nullptr) : out_(out) {}
  float speed = 1;
  // World position and parent as they were during Awake. They tell whether the object was placed
  // before it woke, which its later state could not show.
  Vector3 seenPosition;
  bool seenParent = false;

 protected:
  void Awake() override {
    seenPosition = transform()->position();
    seenParent = transform()->parent() != nullptr;
    if (out_) out_->push_back(gameObject()->name() + ".Awake speed " + std::to_string(static_cast<int>(speed)));
  }

 private:
  // Borrowed from the test; never deleted here.
  Lines* out_;
};

// Destroys itself when it wakes, once told to.
class Fragile : public Cloneable<Fragile> {
 public:
  explicit Fragile(bool breakOnWake_ = false) : breakOnWake(breakOnWake_) {}
  // May also be set after AddComponent, so that an original survives its own waking while a copy,
  // which takes over the flag, does not.
  bool breakOnWake;

 protected:
  void Awake() override {
    if (breakOnWake) Object::DestroyImmediate(this);
  }
};

// Not copyable: left out of copies.
class Unique : public Behaviour {};

class Prefabs : public test::SceneFixture {
 protected:
  Prefabs() { PrefabRegistry::ClearForTests(); }
  // Factories capture the fixture and local objects of a test, so none may stay registered after
  // it.
  ~Prefabs() override { PrefabRegistry::ClearForTests(); }
};

TEST_F(Prefabs, InstanceIsBuiltCompletelyBeforeItWakes) {
  PrefabRegistry::Register("Prefabs/Cart", [this] {
    GameObject* cart = GameObject::Create("cart");
    // The speed is set only after AddComponent has returned. Reading 3 in the log therefore proves
    // that Awake was held back until the factory was done.
    cart->AddComponent<Spinner>(&log)->speed = 3;
    GameObject* wheel = GameObject::Create("wheel", cart->transform());
    wheel->AddComponent<Spinner>(&log)->speed = 5;
    wheel->transform()->SetLocalPosition({1, 0, 0});
    log.push_back("built");
    return cart;
  });
  GameObject* holder = GameObject::Create("holder");
  holder->transform()->SetPosition({10, 0, 0});

  GameObject* cart = Object::Instantiate("Prefabs/Cart", holder->transform());
  ASSERT_NE(cart, nullptr);
  // "built" comes first, then the parent wakes before its child.
  EXPECT_EQ(log, (Lines{"built", "cart.Awake speed 3", "wheel.Awake speed 5"}));
  EXPECT_EQ(cart->transform()->parent(), holder->transform());
  auto* wheelSpinner = cart->transform()->Find("wheel")->GetComponent<Spinner>();
  EXPECT_TRUE(wheelSpinner->seenParent);
  // The holder at x = 10 plus the wheel's local x of 1.
  EXPECT_EQ(wheelSpinner->seenPosition, Vector3(11, 0, 0)) << "placed under its parent before Awake";
  EXPECT_EQ(cart->scene(), scenes.GetActiveScene());

  // Each instantiation builds a new hierarchy; without a parent it goes to the active scene root.
  GameObject* second = PrefabRegistry::Instantiate("Prefabs/Cart");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, cart);
  EXPECT_EQ(second->transform()->parent(), nullptr);
  // Two carts with two spinners each.
  EXPECT_EQ(Object::FindObjectsOfType<Spinner>().size(), 4u);
}

TEST_F(Prefabs, FailuresGiveNullAndLeaveNothingBehind) {
  test::LogCapture capture;
  PrefabRegistry::Register("throws", [] {
    // Made before the throw, so that there is something to clean up.
    GameObject::Create("half-built")->AddComponent<Spinner>();
    throw std::runtime_error("factory broke");
    // Never reached, but it gives the lambda its return type; without it the type would be void.
    return static_cast<GameObject*>(nullptr);
  });
  PrefabRegistry::Register("returns-null", [] {
    GameObject::Create("orphan");
    return static_cast<GameObject*>(nullptr);
  });
  GameObject* existing = GameObject::Create("existing");
  // Hands out an object that was there before the factory ran, which is refused although it is not
  // null.
  PrefabRegistry::Register("returns-other", [existing] { return existing; });

  EXPECT_EQ(Object::Instantiate("unknown"), nullptr);
  EXPECT_TRUE(capture.Contains("No prefab is registered under the address 'unknown'"));
  EXPECT_EQ(Object::Instantiate("throws"), nullptr);
  EXPECT_TRUE(capture.Contains("factory broke"));
  EXPECT_EQ(Object::Instantiate("returns-null"), nullptr);
  EXPECT_TRUE(capture.Contains("The prefab factory of 'returns-null' returned no object"));
  EXPECT_EQ(Object::Instantiate("returns-other"), nullptr);
  EXPECT_TRUE(capture.Contains("returned an object it did not build"));

  // Counting transforms counts the objects: 'half-built' and 'orphan' must both be gone.
  EXPECT_EQ(Object::FindObjectsOfType<Transform>(true).size(), 1u) << "only 'existing' is left";
  // The refusal must not destroy the foreign object either.
  EXPECT_TRUE(Ref<GameObject>(existing));
}

TEST_F(Prefabs, RegistryReplacesAndForgets) {
  test::LogCapture capture;
  PrefabRegistry::Register("a", [] { return GameObject::Create("one"); });
  PrefabRegistry::Register("a", [] { return GameObject::Create("two"); });
  EXPECT_TRUE(capture.Contains("Prefab 'a' was registered already"));
  // The later registration wins in spite of the warning, and the address is still listed once.
  EXPECT_EQ(Object::Instantiate("a")->name(), "two");
  EXPECT_EQ(PrefabRegistry::Addresses(), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(PrefabRegistry::Unregister("a"));
  // The second call finds nothing to remove and says so by its result.
  EXPECT_FALSE(PrefabRegistry::Unregister("a"));
  EXPECT_FALSE(PrefabRegistry::Contains("a"));
}

TEST_F(Prefabs, NestedPrefabsWakeWithTheOuterInstance) {
  PrefabRegistry::Register("Wheel", [this] {
    GameObject* w = GameObject::Create("wheel");
    w->AddComponent<Spinner>(&log);
    return w;
  });
  PrefabRegistry::Register("Car", [this] {
    GameObject* car = GameObject::Create("car");
    car->AddComponent<Spinner>(&log);
    // An instantiation inside a running factory does not wake its object; that waits for the
    // outermost one to finish.
    GameObject* front = Object::Instantiate("Wheel", car->transform());
    front->SetName("front");
    GameObject* spare = Object::Instantiate("Wheel");  // made at the root: held back as well
    spare->transform()->SetParent(car->transform(), false);
    spare->SetName("spare");
    log.push_back("car built");
    return car;
  });
  GameObject* car = Object::Instantiate("Car");
  ASSERT_NE(car, nullptr);
  // The new names in the log show that even the renaming after the inner calls came before Awake.
  // The order is parent first, then the children as they were attached.
  EXPECT_EQ(log, (Lines{"car built", "car.Awake speed 1", "front.Awake speed 1", "spare.Awake speed 1"}));
  EXPECT_EQ(car->transform()->childCount(), 2);
}

TEST_F(Prefabs, CopiesOfObjectsCloneWhatCanBeCloned) {
  test::LogCapture capture;
  GameObject* original = GameObject::Create("template");
  original->SetTag(4);
  original->SetLayer(5);
  original->AddComponent<Spinner>()->speed = 9;
  original->AddComponent<Unique>();
  GameObject* child = GameObject::Create("child", original->transform());
  child->transform()->SetLocalPosition({0, 2, 0});
  child->AddComponent<Spinner>()->speed = 2;
  GameObject* ui = GameObject::Create("ui", original->transform());
  // The copy must get this kind of transform too, not a plain one; the dynamic_cast further down
  // checks it.
  ui->AddComponent<RectTransform>()->SetSizeDelta({30, 40});
  original->SetActive(false);  // a template kept out of the game

  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetPosition({100, 0, 0});
  GameObject* copy = Object::Instantiate(original, parent->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->name(), "template");
  EXPECT_EQ(copy->tag(), 4);
  EXPECT_EQ(copy->layer(), 5);
  EXPECT_FALSE(copy->activeSelf()) << "a copy of an inactive object is inactive";
  EXPECT_EQ(copy->GetComponent<Spinner>()->speed, 9);
  // A component without Clone is left out with a warning, and the rest of the copy still goes
  // ahead.
  EXPECT_EQ(copy->GetComponent<Unique>(), nullptr);
  EXPECT_TRUE(capture.Contains("cannot be copied (no Clone)"));
  EXPECT_EQ(copy->transform()->parent(), parent->transform());
  Transform* copiedChild = copy->transform()->Find("child");
  ASSERT_NE(copiedChild, nullptr);
  EXPECT_EQ(copiedChild->GetComponent<Spinner>()->speed, 2);
  // With only a parent given, local positions are kept: the child's (0, 2, 0) now counts from x =
  // 100.
  EXPECT_EQ(copiedChild->position(), Vector3(100, 2, 0));
  auto* copiedUi = dynamic_cast<RectTransform*>(copy->transform()->Find("ui"));
  ASSERT_NE(copiedUi, nullptr);
  EXPECT_EQ(copiedUi->sizeDelta(), Vector2(30, 40));

  // The copy was inactive until now, so its spinners wake here and see their place under the new
  // parent.
  copy->SetActive(true);
  EXPECT_EQ(copiedChild->GetComponent<Spinner>()->seenPosition, Vector3(100, 2, 0));
  EXPECT_FALSE(original->GetComponent<Spinner>()->isActiveAndEnabled()) << "the template stays asleep";
}

TEST_F(Prefabs, CopiesAtAPlaceAndOfComponents) {
  GameObject* original = GameObject::Create("template");
  auto* spinner = original->AddComponent<Spinner>();
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
  parent->transform()->SetPosition({5, 0, 0});

  // Position and rotation are in world space. Relative to the parent the place is (0, 3, 0), and
  // undoing the parent's 90 degree turn gives the local (3, 0, 0); the two equal rotations leave
  // the identity.
  GameObject* placed = Object::Instantiate(original, Vector3{5, 3, 0}, Quaternion::Euler(0, 0, 90), parent->transform());
  ASSERT_NE(placed, nullptr);
  auto* placedSpinner = placed->GetComponent<Spinner>();
  EXPECT_EQ(placedSpinner->seenPosition, Vector3(5, 3, 0)) << "placed before Awake";
  EXPECT_EQ(placed->transform()->localPosition(), Vector3(3, 0, 0));
  EXPECT_TRUE(placed->transform()->localRotation() == Quaternion::identity());

  // Instantiating a component copies its whole game object and returns the matching component of
  // the copy.
  Spinner* fromComponent = Object::Instantiate(spinner);
  ASSERT_NE(fromComponent, nullptr);
  EXPECT_NE(fromComponent, spinner);
  EXPECT_NE(fromComponent->gameObject(), original);
  EXPECT_EQ(Object::Instantiate(original->GetComponent<Transform>())->gameObject()->name(), "template");

  // A copied component that destroys itself as it wakes reads as no copy.
  GameObject* fragileObject = GameObject::Create("fragile");
  auto* fragile = fragileObject->AddComponent<Fragile>();
  fragile->breakOnWake = true;
  // The original woke with the flag off. The copy wakes with it on, destroys itself, and the
  // caller gets null instead of a dangling pointer.
  EXPECT_EQ(Object::Instantiate(fragile), nullptr);
  EXPECT_EQ(fragileObject->AddComponent<Fragile>(true), nullptr) << "nor does AddComponent give it";
  // The transform and the first Fragile; the one that broke is not counted.
  EXPECT_EQ(fragileObject->componentCount(), 2);

  EXPECT_EQ(Object::Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
  // A destroyed source, read through its Ref, gives null just as a null pointer does.
  Ref<GameObject> gone = GameObject::Create("gone");
  Object::DestroyImmediate(gone);
  EXPECT_EQ(Object::Instantiate(gone.Get()), nullptr);
}

}  // namespace
}  // namespace lv::engine
