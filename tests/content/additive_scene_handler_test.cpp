// The additive scene registry: one load per address, unknown unloads logged and ignored, and a
// load after an unload that loads anew.
#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "engine/scene_manager.hpp"
#include "support/game/content_parts_fixture.hpp"
#include "support/log_capture.hpp"
#include "content/additive_scene_handler.hpp"

namespace {

using Lumaville::AdditiveSceneHandler;

// Counts how often the scene is really built, which lets a test tell a true load from a call that
// the registry answered.
class AdditiveSceneHandlerTest : public lv::test::ContentPartsFixture {
 protected:
  void SetUp() override {
    BringUpCatalog();
    // The builder is registered under the scene's name without ".scene", while the handler is
    // given the path with it. Both spellings must stay in step or the load finds no builder.
    Scenes().RegisterScene("ArcadeMinigame/Vedav Azu", [this](lv::engine::Scene&) {
      ++builds;
      lv::engine::GameObject::Create("Arcade");
    });
  }
  // Counts matching scenes in the engine itself, independently of the handler's registry, since
  // the two can disagree.
  int Loaded() {
    int n = 0;
    for (int i = 0; i < engine->Scenes().sceneCount(); ++i) {
      n += engine->Scenes().GetSceneAt(i)->name() == "ArcadeMinigame/Vedav Azu" ? 1 : 0;
    }
    return n;
  }
  const std::string path = "ArcadeMinigame/Vedav Azu.scene";
  int builds = 0;
};

TEST_F(AdditiveSceneHandlerTest, ASecondLoadOfAnAddressOnlyWarns) {
  auto first = AdditiveSceneHandler::LoadAddressableScene(path);
  ASSERT_TRUE(WaitTask(first));
  lv::test::LogCapture log;
  auto second = AdditiveSceneHandler::LoadAddressableScene(path);
  // No wait is needed: the repeated call returns a task that is already finished.
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_TRUE(log.Contains("Scene <ArcadeMinigame/Vedav Azu.scene> is aready load and actived"));
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(Loaded(), 1);
  EXPECT_EQ(Scenes().GetActiveScene()->name(), "ArcadeMinigame/Vedav Azu");
}

TEST_F(AdditiveSceneHandlerTest, TwoLoadsUnderWayLoadTheSceneOnce) {
  lv::test::LogCapture log;
  auto first = AdditiveSceneHandler::LoadAddressableScene(path);
  auto second = AdditiveSceneHandler::LoadAddressableScene(path);
  // The first load has not been waited for when the second call is made. The address must
  // therefore be registered as the load starts; registering at the end would build the scene
  // twice.
  ASSERT_TRUE(Wait([&] { return first.IsCompleted() && second.IsCompleted(); }));
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(log.Count("is aready load and actived"), 1);
  EXPECT_TRUE(AdditiveSceneHandler::IsRegistered(path));
}

TEST_F(AdditiveSceneHandlerTest, UnknownUnloadsAreLoggedAndIgnored) {
  auto load = AdditiveSceneHandler::LoadAddressableScene(path);
  ASSERT_TRUE(WaitTask(load));
  lv::test::LogCapture log;
  auto never = AdditiveSceneHandler::UnLoadAddressableScene("BoardGame/SpyfallTextMode.scene");
  EXPECT_TRUE(never.IsCompleted());
  EXPECT_TRUE(log.Contains("Scene <BoardGame/SpyfallTextMode.scene> is not load or actived"));

  // This clears the handler's records but leaves the scene in the engine. The path is unknown from
  // then on, so the unload is refused although the scene is still there.
  AdditiveSceneHandler::ClearInstacneSceneData();
  auto forgotten = AdditiveSceneHandler::UnLoadAddressableScene(path);
  EXPECT_TRUE(forgotten.IsCompleted());
  EXPECT_TRUE(log.Contains("Scene <ArcadeMinigame/Vedav Azu.scene> is not load or actived"));
  // Two ticks give an unload started by mistake time to take effect before the count is read.
  Ticks(2);
  EXPECT_EQ(Loaded(), 1) << "nothing was unloaded";
}

TEST_F(AdditiveSceneHandlerTest, LoadUnloadLoadLoadsAnew) {
  auto load = AdditiveSceneHandler::LoadAddressableScene(path);
  ASSERT_TRUE(WaitTask(load));
  auto unload = AdditiveSceneHandler::UnLoadAddressableScene(path);
  // The unload must finish first, because the checks below expect both the scene and its
  // registration to be gone. The second build then shows that nothing was reused.
  ASSERT_TRUE(WaitTask(unload));
  EXPECT_FALSE(unload.IsFaulted());
  EXPECT_EQ(Loaded(), 0);
  EXPECT_FALSE(AdditiveSceneHandler::IsRegistered(path));
  auto again = AdditiveSceneHandler::LoadAddressableScene(path);
  ASSERT_TRUE(WaitTask(again));
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(Loaded(), 1);
}

// Registration follows the request and not its outcome. IsRegistered therefore tells that a load
// was asked for, not that the scene exists.
TEST_F(AdditiveSceneHandlerTest, ASceneThatFailsToLoadIsStillRegistered) {
  lv::test::LogCapture log;
  auto load = AdditiveSceneHandler::LoadAddressableScene("PartyGame/RuDiruDivove.scene");
  ASSERT_TRUE(WaitTask(load));
  EXPECT_TRUE(log.Contains("Failed to load scene: PartyGame/RuDiruDivove.scene"));
  EXPECT_TRUE(AdditiveSceneHandler::IsRegistered("PartyGame/RuDiruDivove.scene"));
}

}  // namespace
