// The application's side of the database load: the start-up fraction, the alert shown by the
// navigator, the restart at the splash scene and the load-time event.
#include "app/game_database_app_hooks.hpp"
#include "app/main_scene/main_game_controller.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/firebase_analytics_manager.hpp"
#include "data/game_database_hooks.hpp"
#include "engine/scene.hpp"
#include "services/analytics/local_analytics.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville::game_database_app_hooks_test {
namespace {

// The hooks, the navigator and the controller keep static state, so it is reset on both sides of
// each test: nothing is inherited and nothing is left behind.
class GameDatabaseAppHooksTest : public lv::test::EngineFixture {
 protected:
  GameDatabaseAppHooksTest() { Reset(); }
  ~GameDatabaseAppHooksTest() override { Reset(); }
  static void Reset() {
    GameDatabaseHooks::ResetForTests();
    SceneNavigator::ResetForTests();
    MainGameController::ResetForTests();
  }
};

TEST_F(GameDatabaseAppHooksTest, ProgressIsTheStepAndItsFractionOverFifteenAfterOneFrame) {
  GameDatabaseAppHooks::Install();
  // The fraction is stored at once and only the task waits for the frame, so the value can be read
  // before the tick. Step 2 at one half gives 2.5 / 15, about 0.167.
  auto task = GameDatabaseHooks::SetInitializePercent(2, 0.5f);
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_FLOAT_EQ(MainGameController::initializePercent(), 2.0f / 15.0f + 0.5f / 15.0f);
  Tick();
  EXPECT_TRUE(task.IsCompleted());
}

TEST_F(GameDatabaseAppHooksTest, TheDatabasesRestartIsTheNavigatorsAndGoesToTheSplashScene) {
  // An empty builder is enough, since only the arrival at a scene of that name is checked.
  Scenes().RegisterScene(GameDatabaseAppHooks::kSplashScene, [](lv::engine::Scene&) {});
  GameDatabaseAppHooks::Install();
  GameDatabaseHooks::RestartGame();
  // The restart is spread over frames: the flag is up as soon as the call returns and drops during
  // the ticks that follow.
  EXPECT_TRUE(SceneNavigator::Instance()->IsRestarting());
  ASSERT_TRUE(TickUntil([] { return !SceneNavigator::Instance()->IsRestarting(); }));
  ASSERT_NE(Scenes().GetActiveScene(), nullptr);
  EXPECT_EQ(Scenes().GetActiveScene()->name(), GameDatabaseAppHooks::kSplashScene);
  EXPECT_EQ(GameDatabaseHooks::RestartRequests(), 0u);
}

TEST_F(GameDatabaseAppHooksTest, RestartWithoutASplashSceneSaysSoAndStays) {
  GameDatabaseAppHooks::Install();
  // Copied as a string before the restart, so the comparison does not depend on the scene object
  // still existing afterwards.
  const std::string before = Scenes().GetActiveScene()->name();
  // Opened before the restart so that a message written during the call itself is captured too.
  lv::test::LogCapture log;
  GameDatabaseHooks::RestartGame();
  ASSERT_TRUE(TickUntil([] { return !SceneNavigator::Instance()->IsRestarting(); }));
  EXPECT_TRUE(log.Contains("Couldn't restart game"));
  EXPECT_EQ(Scenes().GetActiveScene()->name(), before);
}

TEST_F(GameDatabaseAppHooksTest, LoadTimeGoesToAnalyticsAsTimeSec) {
  lv::services::analytics::LocalAnalytics analytics;
  GameDatabaseAppHooks::Install();
  FirebaseAnalyticsManager::SetService(&analytics);
  FirebaseAnalyticsManager::LogEventTimeSec(FirebaseAnalyticsManager::EventType::GameDataBaseInitializeTime, 1.25);
  const auto events = analytics.EventsNamed("GameDataBaseInitializeTime");
  // Both size checks end the test on failure, because the lines after them index the first
  // element.
  ASSERT_EQ(events.size(), 1u);
  ASSERT_EQ(events[0].Parameters.size(), 1u);
  EXPECT_EQ(events[0].Parameters[0].Name, "time_sec");
  // std::get throws if the value holds another type, so this also checks that the time is sent as
  // a double. 1.25 is exact in binary, which makes plain equality sound.
  EXPECT_EQ(std::get<double>(events[0].Parameters[0].Value), 1.25);
  FirebaseAnalyticsManager::SetService(nullptr);  // the manager must not outlive the service
}

}  // namespace
}  // namespace Lumaville::game_database_app_hooks_test
