/*
 * Checks how singleton components are found, created, cached and lost. Instance() reads a cached
 * pointer, then searches the active objects, and at last creates a named object that survives
 * scene loads; GetExitInstance() stops after the search and IsAvailable() looks at the cache
 * alone. The non-creating kind gives null where the other would create. The fixture supplies
 * scenes whose loading destroys placed objects, and the last test runs without a scene manager to
 * make creation fail.
 */
#include "core/mono_singleton.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene_manager.hpp"
#include "support/log_capture.hpp"
#include "support/scene_fixture.hpp"

namespace Lumaville {

namespace BoardGame::Spyfall {
// Sits in a nested named namespace to show how the object's name is built: the leading Lumaville
// is dropped and the rest is joined with dots.
class SpyfallAudioPlayer : public MonoSingleton<SpyfallAudioPlayer> {};
}  // namespace BoardGame::Spyfall

namespace {

using lv::engine::GameObject;
using lv::engine::LoadSceneMode;
using lv::engine::Object;
using lv::engine::Scene;

constexpr const char* kDuplicate =
    "[MonoSingleton] Something went really wrong  - there should never be more than 1 singleton! "
    "Reopening the scene might fix it.";

// MonoSingleton is a separate class for each type argument, so these empty types keep their caches
// apart.
class SoundManager : public MonoSingleton<SoundManager> {};
class Pooling : public MonoSingleton<Pooling> {};
class Placed : public MonoSingleton<Placed> {};
class Probed : public MonoSingleton<Probed> {};
class Lazy : public MonoSingleton<Lazy> {};
class Quitter : public MonoSingleton<Quitter> {};
class Declared : public MonoSingleton<Declared> {
 public:
  // Replaces the name derived from the type, and is used whole, with its Lumaville prefix.
  static constexpr std::string_view kTypeName = "Lumaville.Audio.Declared";
};
// Reads its own Instance from Awake, as services that register themselves do.
class SelfReader : public MonoSingleton<SelfReader> {
 public:
  SelfReader* seenInAwake = nullptr;

 protected:
  // Awake runs while the outer Instance() is still creating this object. The nested read must
  // neither wait for a lock its own thread holds nor create a second object.
  void Awake() override { seenInAwake = Instance(); }
};
class Threaded : public MonoSingleton<Threaded> {};
// Destroys its own object as it wakes.
class Vanishing : public MonoSingleton<Vanishing> {
 protected:
  void Awake() override { lv::engine::Object::DestroyImmediate(gameObject()); }
};
class ExternalGameRoot : public MonoSingletonNonCreation<ExternalGameRoot> {};
class ArcadeManager : public MonoSingletonNonCreation<ArcadeManager> {};

// Main is empty, so loading it in Single mode removes what Board placed. Tests use that to destroy
// a found singleton.
class SceneSingletons : public lv::test::SceneFixture {
 protected:
  SceneSingletons() {
    scenes.RegisterScene("Main", [](Scene&) {});
    scenes.RegisterScene("Board", [](Scene&) {
      GameObject::Create("placed")->AddComponent<Placed>();
      GameObject::Create("root")->AddComponent<ExternalGameRoot>();
    });
  }
  void Load(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single) {
    scenes.LoadScene(name, mode);
    Tick();
  }
};

TEST_F(SceneSingletons, CreatedWhenMissingNamedAfterTheTypeAndKeptAcrossScenes) {
  lv::test::LogCapture log;
  SoundManager* first = SoundManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->name(), "(monoSingleton) SoundManager");
  EXPECT_EQ(first->gameObject()->scene(), scenes.dontDestroyOnLoadScene());
  EXPECT_EQ(SoundManager::Instance(), first);
  Load("Main");
  Load("Board");
  EXPECT_EQ(SoundManager::Instance(), first);
  EXPECT_EQ(Object::FindObjectsOfType<SoundManager>().size(), 1u);
  // Creating a missing singleton is a normal path and logs nothing.
  EXPECT_EQ(log.Lines().size(), 0u);

  auto* spy = BoardGame::Spyfall::SpyfallAudioPlayer::Instance();
  EXPECT_EQ(spy->gameObject()->name(), "(monoSingleton) BoardGame.Spyfall.SpyfallAudioPlayer");
  EXPECT_EQ(Declared::Instance()->gameObject()->name(), "(monoSingleton) Lumaville.Audio.Declared");
}

TEST_F(SceneSingletons, DuplicatesAreReportedOnceAndTheFirstIsUsed) {
  lv::test::LogCapture log;
  Pooling* first = GameObject::Create("pool-a")->AddComponent<Pooling>();
  GameObject::Create("pool-b")->AddComponent<Pooling>();
  // The duplicates are noticed here, by the search, and not when the components are added.
  EXPECT_EQ(Pooling::Instance(), first);
  EXPECT_EQ(log.Count(kDuplicate), 1);
  EXPECT_EQ(log.CountOf(lv::engine::LogType::Error), 1);
  EXPECT_EQ(Pooling::Instance(), first);
  EXPECT_EQ(log.Count(kDuplicate), 1) << "a filled cache logs nothing";
  EXPECT_EQ(Object::FindObjectsOfType<Pooling>().size(), 2u) << "nothing created or destroyed";
}

TEST_F(SceneSingletons, FoundObjectDiesWithItsSceneThenOneIsCreated) {
  Load("Board");
  Placed* placed = Placed::Instance();
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->gameObject()->name(), "placed");
  EXPECT_NE(placed->gameObject()->scene(), scenes.dontDestroyOnLoadScene()) << "a found object is not moved";
  // Destroys the placed object along with Board. The stale cache then reads as empty, and the next
  // read creates a replacement that survives the second load of Main.
  Load("Main");
  EXPECT_FALSE(Placed::IsAvailable());
  Placed* created = Placed::Instance();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->gameObject()->name(), "(monoSingleton) Placed");
  Load("Main");
  EXPECT_EQ(Placed::Instance(), created);
}

TEST_F(SceneSingletons, GetExitInstanceNeverCreates) {
  EXPECT_EQ(Lazy::GetExitInstance(), nullptr);
  // The true includes inactive objects, so this also rules out one that was created and hidden.
  EXPECT_TRUE(Object::FindObjectsOfType<Lazy>(true).empty());
  Lazy* created = Lazy::Instance();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(Lazy::GetExitInstance(), created);
}

TEST_F(SceneSingletons, IsAvailableOnlyReadsTheCache) {
  Probed* placed = GameObject::Create("probed")->AddComponent<Probed>();
  EXPECT_FALSE(Probed::IsAvailable()) << "present in the scene but not yet read";
  // The search fills the cache, which is why IsAvailable() changes to true right after it.
  EXPECT_EQ(Probed::GetExitInstance(), placed);
  EXPECT_TRUE(Probed::IsAvailable());
  Object::DestroyImmediate(placed->gameObject());
  EXPECT_FALSE(Probed::IsAvailable()) << "a destroyed cached object counts as empty";
}

TEST_F(SceneSingletons, InactiveObjectsAreNotFound) {
  GameObject* off = GameObject::Create("off");
  off->AddComponent<Lazy>();
  off->SetActive(false);
  Lazy* made = Lazy::Instance();
  EXPECT_NE(made->gameObject(), off);
  // The search passes over the inactive component, so a second one is made; both are counted
  // because inactive objects are included here.
  EXPECT_EQ(Object::FindObjectsOfType<Lazy>(true).size(), 2u);
}

TEST_F(SceneSingletons, AReadFromInsideAwakeGetsTheSameObject) {
  SelfReader* reader = SelfReader::Instance();
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->seenInAwake, reader);
  EXPECT_EQ(Object::FindObjectsOfType<SelfReader>().size(), 1u);
}

TEST_F(SceneSingletons, AnInstanceThatDestroysItselfAsItWakesReadsNull) {
  // The component is already destroyed when creation finishes, so the result has to be checked
  // again before it is returned. The root count of 0 shows that no empty object stays behind.
  EXPECT_EQ(Vanishing::Instance(), nullptr);
  EXPECT_FALSE(Vanishing::IsAvailable());
  EXPECT_EQ(scenes.dontDestroyOnLoadScene()->rootCount(), 0);
}

TEST_F(SceneSingletons, QuittingFlagGivesNullWithoutSearching) {
  lv::test::LogCapture log;
  GameObject::Create("placed")->AddComponent<Quitter>();
  // A live Quitter is in the scene, so the nulls below come from the flag being tested before the
  // search.
  Quitter::SetApplicationIsQuitting(true);
  EXPECT_EQ(Quitter::Instance(), nullptr);
  EXPECT_EQ(Quitter::GetExitInstance(), nullptr);
  EXPECT_FALSE(Quitter::IsAvailable());
  // Two messages for three calls: Instance() and GetExitInstance() each log one, IsAvailable()
  // stays silent.
  EXPECT_EQ(log.Count("[MonoSingleton] Instance 'Quitter' already destroyed on application quit. "
                      "Won't create again - returning null."),
            2);
  // The flag is static and would outlast this test. Clearing it also shows that the refusal is not
  // final, since the placed object is found again.
  Quitter::SetApplicationIsQuitting(false);
  EXPECT_EQ(Quitter::Instance()->gameObject()->name(), "placed");
}

TEST_F(SceneSingletons, ApplicationQuitDoesNotSetTheFlag) {
  lv::engine::Application::Quit();
  // Quitting alone does not block creation; only SetApplicationIsQuitting(true) does, so code that
  // needs the null on exit has to set the flag.
  EXPECT_NE(SoundManager::Instance(), nullptr);
}

TEST_F(SceneSingletons, NonCreatingKindFindsOrGivesNull) {
  lv::test::LogCapture log;
  EXPECT_EQ(ExternalGameRoot::Instance(), nullptr);
  EXPECT_FALSE(ExternalGameRoot::IsAvailable());
  EXPECT_TRUE(Object::FindObjectsOfType<ExternalGameRoot>(true).empty());
  Load("Board");
  // The root is in the loaded scene, but the cache is not filled until Instance() searches.
  EXPECT_FALSE(ExternalGameRoot::IsAvailable());
  ExternalGameRoot* root = ExternalGameRoot::Instance();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->gameObject()->name(), "root");
  EXPECT_TRUE(ExternalGameRoot::IsAvailable());
  Load("Main");
  EXPECT_EQ(ExternalGameRoot::Instance(), nullptr);

  GameObject::Create("a")->AddComponent<ArcadeManager>();
  GameObject::Create("b")->AddComponent<ArcadeManager>();
  EXPECT_EQ(ArcadeManager::Instance()->gameObject()->name(), "a");
  EXPECT_EQ(log.Count(kDuplicate), 1);
}

TEST_F(SceneSingletons, TwoThreadsReadingAtOnceMakeOneObject) {
  std::vector<Threaded*> seen(2, nullptr);
  std::atomic<int> ready{0};
  auto read = [&](int i) {
    ++ready;
    // Both threads wait here until the other has arrived, so their first reads overlap and compete
    // to create the object.
    while (ready.load() < 2) {
    }
    // Each thread writes its own element of a vector sized beforehand, and the test reads them
    // only after both joins, so the results need no lock.
    seen[static_cast<std::size_t>(i)] = Threaded::Instance();
  };
  std::thread a(read, 0);
  std::thread b(read, 1);
  a.join();
  b.join();
  ASSERT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(Object::FindObjectsOfType<Threaded>().size(), 1u);
}

TEST(SceneSingletonsWithoutManager, CreationFailurePassesToTheCallerAndReleasesTheLock) {
  // A plain TEST has no fixture to set up a scene manager, and without one the creation has
  // nowhere to put its object and throws.
  ASSERT_EQ(lv::engine::SceneManager::Current(), nullptr);
  EXPECT_THROW(Lazy::Instance(), std::logic_error);
  // A lock left held by the first failure would hang this thread. A second read on the same thread
  // might not show that, as a re-entrant lock would let it in again.
  std::thread other([] { EXPECT_THROW(Lazy::Instance(), std::logic_error); });  // not blocked
  other.join();
  // Does not throw, because it never gets as far as creating.
  EXPECT_EQ(Lazy::GetExitInstance(), nullptr);
}

}  // namespace
}  // namespace Lumaville
