// Object pools: takes from new and filled pools, stack order, the placement of reused objects and
// new copies, destroyed idle objects, preloads (by template and by path), cleaning while objects
// are in use, and delayed returns on the virtual clock.
#include "core/pooling.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/content_hooks.hpp"
#include "engine/player_loop.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "support/log_capture.hpp"
#include "support/scene_fixture.hpp"

namespace Lumaville {
namespace {

using lv::engine::GameObject;
using lv::engine::Object;
using lv::engine::Quaternion;
using lv::engine::Ref;
using lv::engine::Transform;
using lv::engine::Vector3;

// A copyable behaviour that counts the Awakes of every instance.
class Spark : public lv::engine::Cloneable<Spark> {
 public:
  // Shared by all instances, templates included, so the fixture sets it back to 0 for each test.
  static inline int awakes = 0;
  // Changed on a template to show that copies take over its field values.
  int power = 1;

 protected:
  void Awake() override { ++awakes; }
};

// The prefab registry and the content hooks are static. They are cleared on both sides of a test,
// because a loader or factory left behind may refer to local variables of a test that has ended.
class PoolingTest : public lv::test::SceneFixture {
 protected:
  PoolingTest() {
    Spark::awakes = 0;
    lv::engine::PrefabRegistry::ClearForTests();
    ContentHooks::ResetForTests();
  }
  ~PoolingTest() override {
    lv::engine::PrefabRegistry::ClearForTests();
    ContentHooks::ResetForTests();
  }

  // A template at the root with a placement of its own.
  GameObject* MakeTemplate(const std::string& name = "Spark") {
    GameObject* t = GameObject::Create(name);
    t->AddComponent<Spark>();
    // None of these values is neutral, so a test can tell the template's placement from a reset
    // one (zero, identity, one) and from the far-away position of a reused object.
    t->transform()->SetLocalPosition(Vector3(3, 4, 5));
    t->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 30));
    t->transform()->SetLocalScale(Vector3(2, 2, 2));
    return t;
  }

  Pooling& pooling() { return *Pooling::Instance(); }
};

TEST_F(PoolingTest, ATakeFromANewPoolMakesACopyAndAReturnedObjectComesBack) {
  GameObject* prefab = MakeTemplate();
  GameObject* taken = pooling().GetObject("fx", prefab);
  ASSERT_NE(taken, nullptr);
  EXPECT_NE(taken, prefab);
  EXPECT_TRUE(pooling().CheckPoolIsLoad("fx"));
  // The pool was created by a take and not by a preload, so its preload amount is 0.
  EXPECT_EQ(pooling().pools().at("fx").preloadAmount, 0);
  EXPECT_NE(taken->GetComponent<Spark>(), nullptr) << "a copy of the template";

  pooling().ReturnObject("fx", taken);
  // Each pool has a group object under the Pooling object, named after the pool. Returned objects
  // wait there inactive.
  const GameObject* group = pooling().pools().at("fx").parentGroup.Get();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->name(), "fx");
  EXPECT_EQ(group->transform()->parent(), pooling().transform());
  EXPECT_FALSE(taken->activeSelf());
  EXPECT_EQ(taken->transform()->parent(), group->transform());
  EXPECT_EQ(pooling().IdleCount("fx"), 1);

  EXPECT_EQ(pooling().GetObject("fx", prefab), taken);
  EXPECT_TRUE(taken->activeSelf());
  EXPECT_EQ(pooling().IdleCount("fx"), 0);
}

TEST_F(PoolingTest, TheObjectReturnedLastIsTakenFirst) {
  GameObject* prefab = MakeTemplate();
  GameObject* a = pooling().GetObject("fx", prefab);
  GameObject* b = pooling().GetObject("fx", prefab);
  // The pool is a stack: a goes in first and b on top of it, so b comes out first.
  pooling().ReturnObject("fx", a);
  pooling().ReturnObject("fx", b);
  EXPECT_EQ(pooling().GetObject("fx", prefab), b);
  EXPECT_EQ(pooling().GetObject("fx", prefab), a);
}

TEST_F(PoolingTest, ReturningNoObjectCreatesNoPool) {
  pooling().ReturnObject("ghost", nullptr);
  Ref<GameObject> gone = GameObject::Create("gone");
  Object::DestroyImmediate(gone);
  // An object that has been destroyed counts as no object, so this return creates no pool either.
  pooling().ReturnObject("ghost", gone.Get());
  EXPECT_FALSE(pooling().CheckPoolIsLoad("ghost"));
}

TEST_F(PoolingTest, AWorldTakeOfAReusedObjectIsFarAwayUnparentedInTheActiveSceneAndANewCopyKeepsThePlacement) {
  GameObject* prefab = MakeTemplate();
  GameObject* holder = GameObject::Create("holder");
  holder->transform()->SetPosition(Vector3(10, 0, 0));

  GameObject* fresh = pooling().GetObject("fx", prefab);
  EXPECT_EQ(fresh->transform()->parent(), nullptr);
  // A new copy at the root keeps the template's local values, which are world values there.
  EXPECT_EQ(fresh->transform()->position(), Vector3(3, 4, 5));
  EXPECT_EQ(fresh->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(fresh->scene(), scenes.GetActiveScene());

  // Puts the object under another parent before its return, so the next take has to detach it as
  // well as move it.
  fresh->transform()->SetParent(holder->transform());
  pooling().ReturnObject("fx", fresh);
  GameObject* reused = pooling().GetObject("fx", prefab);
  ASSERT_EQ(reused, fresh);
  EXPECT_EQ(reused->transform()->parent(), nullptr);
  // A reused object does not come back where it was last used. A caller of this take has to place
  // it, because the template's position is given to new copies only.
  EXPECT_EQ(reused->transform()->position(), Vector3(-1000, -1000, -1000));
  EXPECT_TRUE(reused->activeInHierarchy());
  EXPECT_EQ(reused->scene(), scenes.GetActiveScene()) << "not left in the pool's scene, which survives loads";
}

TEST_F(PoolingTest, ATakeUnderAParentGivesAReusedObjectTheTemplatesLocalPlacement) {
  GameObject* prefab = MakeTemplate();
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetPosition(Vector3(100, 0, 0));

  GameObject* fresh = pooling().GetObject("fx", prefab, parent->transform());
  EXPECT_EQ(fresh->transform()->parent(), parent->transform());
  // The local values are kept, not the world position: under a parent at x 100 the copy stands at
  // (103, 4, 5).
  EXPECT_EQ(fresh->transform()->localPosition(), Vector3(3, 4, 5));

  // Changes the placement while the object is in use, so the checks below prove that the take
  // writes the template's values again.
  fresh->transform()->SetLocalPosition(Vector3(-7, -7, -7));
  fresh->transform()->SetLocalScale(Vector3(9, 9, 9));
  pooling().ReturnObject("fx", fresh);
  GameObject* other = GameObject::Create("other");
  GameObject* reused = pooling().GetObject("fx", prefab, other->transform());
  ASSERT_EQ(reused, fresh);
  EXPECT_EQ(reused->transform()->parent(), other->transform());
  EXPECT_EQ(reused->transform()->localPosition(), Vector3(3, 4, 5));
  EXPECT_EQ(reused->transform()->localRotation(), Quaternion::Euler(0, 0, 30));
  EXPECT_EQ(reused->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_TRUE(reused->activeSelf());
}

TEST_F(PoolingTest, AWidgetTakeGivesAReusedObjectANeutralPlacementAndANewCopyTheTemplates) {
  GameObject* prefab = MakeTemplate("Row");
  GameObject* list = GameObject::Create("List");

  GameObject* fresh = pooling().GetObjectUi("rows", prefab, list->transform());
  EXPECT_EQ(fresh->transform()->parent(), list->transform());
  EXPECT_EQ(fresh->transform()->localPosition(), Vector3(3, 4, 5));
  EXPECT_EQ(fresh->transform()->localRotation(), Quaternion::Euler(0, 0, 30));
  EXPECT_EQ(fresh->transform()->localScale(), Vector3(2, 2, 2));

  pooling().ReturnObject("rows", fresh);
  GameObject* reused = pooling().GetObjectUi("rows", prefab, list->transform());
  ASSERT_EQ(reused, fresh);
  // Unlike a new copy, a reused one is reset to zero, identity and one. A caller that needs the
  // same placement both times has to set it after the take.
  EXPECT_EQ(reused->transform()->localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(reused->transform()->localRotation(), Quaternion::identity());
  EXPECT_EQ(reused->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(PoolingTest, AWidgetTakeOfAReusedRectangleNeutralisesItsLocalPosition) {
  GameObject* prefab = GameObject::Create("Cell");
  // The offset of (40, 50) belongs to the template and must not show up on the reused cell.
  prefab->AddComponent<lv::engine::RectTransform>()->SetAnchoredPosition(lv::engine::Vector2(40, 50));
  GameObject* list = GameObject::Create("List");
  list->AddComponent<lv::engine::RectTransform>();

  GameObject* cell = pooling().GetObjectUi("cells", prefab, list->transform());
  pooling().ReturnObject("cells", cell);
  GameObject* reused = pooling().GetObjectUi("cells", prefab, list->transform());
  ASSERT_EQ(reused, cell);
  EXPECT_EQ(reused->transform()->localPosition(), Vector3(0, 0, 0));
}

TEST_F(PoolingTest, AnIdleObjectDestroyedMeanwhileIsReplacedByANewCopyAndTheOnesBelowStay) {
  GameObject* prefab = MakeTemplate();
  GameObject* a = pooling().GetObject("fx", prefab);
  GameObject* b = pooling().GetObject("fx", prefab);
  pooling().ReturnObject("fx", a);
  pooling().ReturnObject("fx", b);
  // Kills the entry on top of the stack while it is idle.
  Object::DestroyImmediate(b);

  // The take drops the dead entry and makes a copy at once; it does not go on to a, which stays
  // idle for the take after this one.
  GameObject* replacement = pooling().GetObject("fx", prefab);
  EXPECT_NE(replacement, a);
  EXPECT_NE(replacement, nullptr);
  EXPECT_EQ(pooling().IdleCount("fx"), 1) << "only the dead entry was dropped";
  EXPECT_EQ(pooling().GetObject("fx", prefab), a);
}

TEST_F(PoolingTest, InitPoolPreloadsOnlyTheFirstTimeForAName) {
  GameObject* prefab = MakeTemplate();
  // The pool takes its name from the template object, here "Spark".
  PoolHelper::InitPool(prefab, 5);
  EXPECT_EQ(pooling().IdleCount("Spark"), 5);
  EXPECT_EQ(pooling().pools().at("Spark").preloadAmount, 5);
  // The template wakes once when it is built in the scene, and each of the five copies wakes once.
  EXPECT_EQ(Spark::awakes, 1 + 5);
  // The overload for a component finds the same pool through the name of its object, so nothing
  // more is created.
  PoolHelper::InitPool(prefab->GetComponent<Spark>(), 5);
  EXPECT_EQ(pooling().IdleCount("Spark"), 5);
  EXPECT_EQ(Spark::awakes, 6);
  EXPECT_EQ(pooling().pools().at("Spark").parentGroup->transform()->childCount(), 5);
}

TEST_F(PoolingTest, TheFirstGetPoolMakesOneCopyAndTakesItStraightBack) {
  GameObject* prefab = MakeTemplate();
  GameObject* taken = PoolHelper::GetPool(prefab);
  ASSERT_NE(taken, nullptr);
  EXPECT_NE(taken, prefab);
  EXPECT_EQ(pooling().pools().at("Spark").preloadAmount, 1);
  EXPECT_EQ(pooling().IdleCount("Spark"), 0);
  // GetPool preloads one copy and then takes it from the pool, so even the first object counts as
  // reused. It stands at the far position and not at the template's (3, 4, 5), as it would after a
  // first GetObject.
  EXPECT_EQ(taken->transform()->position(), Vector3(-1000, -1000, -1000)) << "the preloaded copy is reused";
}

TEST_F(PoolingTest, TypedTakesWorkOnTheComponentsObject) {
  GameObject* prefab = MakeTemplate();
  Spark* spark = prefab->GetComponent<Spark>();
  spark->power = 7;
  GameObject* list = GameObject::Create("List");

  Spark* first = pooling().GetObject("sparks", spark);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, spark);
  EXPECT_EQ(first->power, 7);
  pooling().ReturnObject("sparks", first->gameObject());
  // The pool is found by its name, so the object returned through its GameObject comes back as the
  // same component.
  EXPECT_EQ(pooling().GetObjectUi("sparks", spark, list->transform()), first);

  Spark* viaHelper = PoolHelper::GetPoolUI(spark, list->transform());
  ASSERT_NE(viaHelper, nullptr);
  EXPECT_EQ(viaHelper->transform()->parent(), list->transform());
  // A null template gives null. The cast is needed because a bare nullptr would not tell the
  // component type.
  EXPECT_EQ(Pooling::Instance()->GetObject("sparks", static_cast<const Spark*>(nullptr)), nullptr);
}

TEST_F(PoolingTest, InitPoolOverAnArrayPreloadsEachTemplateInOrder) {
  GameObject* a = MakeTemplate("A");
  GameObject* b = MakeTemplate("B");
  const std::vector<Spark*> templates{a->GetComponent<Spark>(), b->GetComponent<Spark>()};
  PoolHelper::InitPool(templates, 2);
  EXPECT_EQ(pooling().IdleCount("A"), 2);
  EXPECT_EQ(pooling().IdleCount("B"), 2);
}

TEST_F(PoolingTest, CleaningDestroysOnlyIdleObjectsAndAReturnAfterwardsCreatesThePoolAgain) {
  GameObject* prefab = MakeTemplate();
  PoolHelper::InitPool(prefab, 2);
  GameObject* inUse = pooling().GetObject("Spark", prefab);
  // Held by Ref, since a raw pointer could not show later that the object has been destroyed.
  Ref<GameObject> idle = pooling().pools().at("Spark").objectPool.back();
  Ref<GameObject> group = pooling().pools().at("Spark").parentGroup;

  pooling().CleanAllPool();
  // The pool entries vanish at once, but the objects are destroyed only when the frame runs, hence
  // the Tick before the next checks.
  EXPECT_TRUE(pooling().pools().empty());
  Tick();
  EXPECT_EQ(idle, nullptr);
  EXPECT_EQ(group, nullptr);
  ASSERT_TRUE(Ref<GameObject>(inUse));

  // The object in use survived the cleaning. Its return needs no template and builds the pool
  // again under the given name.
  pooling().ReturnObject("Spark", inUse);
  EXPECT_TRUE(pooling().CheckPoolIsLoad("Spark"));
  EXPECT_EQ(pooling().IdleCount("Spark"), 1);
  EXPECT_EQ(pooling().GetObject("Spark", prefab), inUse);

  // An unknown name is simply ignored.
  pooling().CleanPool("no such pool");
}

TEST_F(PoolingTest, PreloadByPathUsesTheRegistryTemplateOnceAndItNeverWakes) {
  // Counts how often the registry builds the template, apart from how often it is copied.
  int built = 0;
  lv::engine::PrefabRegistry::Register("Graphic/vfx/Spark", [&built] {
    ++built;
    GameObject* root = GameObject::Create("Spark");
    root->AddComponent<Spark>();
    return root;
  });
  pooling().PreLoad("spark", std::string("Graphic/vfx/Spark"), 3);
  pooling().PreLoad("spark2", std::string("Graphic/vfx/Spark"), 1);
  EXPECT_EQ(built, 1) << "the load is kept under the path and the empty key";
  EXPECT_EQ(pooling().IdleCount("spark"), 3);
  EXPECT_EQ(pooling().IdleCount("spark2"), 1);
  // Three copies for the first pool and one for the second make 4; a fifth would be the template's
  // own.
  EXPECT_EQ(Spark::awakes, 4) << "the copies woke, the template did not";
}

TEST_F(PoolingTest, PreloadOfAMissingPathLogsAndCreatesNothing) {
  lv::test::LogCapture log;
  pooling().PreLoad("none", std::string("Graphic/vfx/Missing"), 3);
  EXPECT_TRUE(log.Contains("[PreLoad] Resources at \"Graphic/vfx/Missing\" does not exist"));
  // No empty pool is left behind, so a later preload under this name still counts as the first.
  EXPECT_FALSE(pooling().CheckPoolIsLoad("none"));
}

TEST_F(PoolingTest, PreloadByPathGoesThroughTheInstalledLoaderAndAFailingLoaderIsLogged) {
  GameObject* prefab = MakeTemplate();
  std::vector<std::string> asked;
  // Records each request with its path, key and keep flag, then either throws or hands out the
  // template.
  ContentHooks::SetPrefabLoader([&](std::string_view path, std::string_view key, bool keep) -> GameObject* {
    asked.push_back(std::string(path) + "|" + std::string(key) + (keep ? "|kept" : "|not kept"));
    if (path == "broken") throw std::runtime_error("bundle is corrupt");
    return prefab;
  });
  pooling().PreLoad("fx", std::string("Graphic/fx"), 2);
  EXPECT_EQ(pooling().IdleCount("fx"), 2);

  // Opened only now, so it holds the lines of the failing preload alone.
  lv::test::LogCapture log;
  pooling().PreLoad("bad", std::string("broken"), 2);
  // The loader's exception does not leave PreLoad. It is logged first, and then the preload goes
  // on as for a path with no asset, which gives the second line.
  EXPECT_TRUE(log.Contains("LoadAssetSyncWithExtension broken : bundle is corrupt"));
  EXPECT_TRUE(log.Contains("[PreLoad] Resources at \"broken\" does not exist"));
  EXPECT_FALSE(pooling().CheckPoolIsLoad("bad"));
  // Two copies were made from one request: the loader is asked once for each preload, not once for
  // each copy.
  EXPECT_EQ(asked, (std::vector<std::string>{"Graphic/fx||kept", "broken||kept"}));
}

// Delayed returns -------------------------------------------------------------------------------

class DelayedReturnTest : public PoolingTest {};

TEST_F(DelayedReturnTest, TheObjectGoesBackAfterTheDelayInGameTimeBetweenTheTwoCallbacks) {
  GameObject* prefab = MakeTemplate();
  GameObject* taken = pooling().GetObject("fx", prefab);
  std::vector<std::string> events;
  // At half speed a frame of 0.25 s adds 0.125 s of game time, so the delay of 0.5 s ends with the
  // fourth frame and not the second. These fractions are exact in binary, so the sum meets the
  // delay without rounding.
  loop.SetTimeScale(0.5f);
  pooling().ReturnObject(
      "fx", taken, 0.5f,
      [&](GameObject* obj) { events.push_back(std::string("before, active ") + (obj->activeSelf() ? "yes" : "no")); },
      [&] { events.push_back(std::string("returned, active ") + (taken->activeSelf() ? "yes" : "no")); });
  for (int i = 0; i < 3; ++i) {
    Tick(0.25);  // 0.125 s of game time each
    EXPECT_TRUE(taken->activeSelf()) << "after " << (i + 1) << " frames";
  }
  EXPECT_TRUE(events.empty());
  Tick(0.25);  // game time reaches 0.5
  // The first callback still sees the object active, the second sees it already returned.
  EXPECT_EQ(events, (std::vector<std::string>{"before, active yes", "returned, active no"}));
  EXPECT_EQ(pooling().IdleCount("fx"), 1);
  EXPECT_EQ(pooling().PendingReturnCount(), 0);
}

TEST_F(DelayedReturnTest, AZeroDelayReturnsInTheNextFrameAndEqualDelaysKeepTheirOrder) {
  GameObject* prefab = MakeTemplate();
  Pooling& p = pooling();
  Tick();  // the pools start
  GameObject* a = p.GetObject("fx", prefab);
  GameObject* b = p.GetObject("fx", prefab);
  p.ReturnObject("fx", a, 0.0f);
  p.ReturnObject("fx", b, 0.0f);
  // A zero delay still waits for a frame, so the caller can go on using the object until then.
  EXPECT_TRUE(a->activeSelf());
  Tick();
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(p.GetObject("fx", prefab), b) << "a went back first, b on top of it";
}

TEST_F(DelayedReturnTest, AnObjectDestroyedBeforeItsReturnIsDroppedWithoutCallbacks) {
  GameObject* prefab = MakeTemplate();
  GameObject* taken = pooling().GetObject("fx", prefab);
  int calls = 0;
  pooling().ReturnObject(
      "fx", taken, 0.1f, [&](GameObject*) { ++calls; }, [&] { ++calls; });
  Object::DestroyImmediate(taken);
  // The frame of 0.25 s passes the delay of 0.1 s, so the entry is due and is removed. Neither
  // callback runs, as there is no object to hand over.
  Tick(0.25);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(pooling().IdleCount("fx"), 0);
  EXPECT_EQ(pooling().PendingReturnCount(), 0);
}

TEST_F(DelayedReturnTest, AThrowingCallbackIsLoggedAndTheReturnStillHappens) {
  GameObject* prefab = MakeTemplate();
  GameObject* taken = pooling().GetObject("fx", prefab);
  bool returned = false;
  pooling().ReturnObject(
      "fx", taken, 0.0f, [](GameObject*) { throw std::runtime_error("effect hook failed"); },
      [&] { returned = true; });
  lv::test::LogCapture log;
  Tick();
  EXPECT_TRUE(log.Contains("effect hook failed"));
  // The exception stops only the callback that threw. The object still goes back and the second
  // callback still runs, so a failing effect can't keep an object out of its pool.
  EXPECT_TRUE(returned);
  EXPECT_FALSE(taken->activeSelf());
}

}  // namespace
}  // namespace Lumaville
