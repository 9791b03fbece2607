/*
 * Runs behaviours and coroutine tasks through the engine fixture to check that one loop drives
 * both, that shutdown copes with an unfinished task, and that canvases take their size from
 * Screen.
 */
#include "engine/engine_host.hpp"

#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "engine/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/tasks.hpp"
#include "support/engine_fixture.hpp"

namespace lv::engine {
namespace {

class Counter : public Behaviour {
 public:
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

Task<int> AfterDelay() {
  co_await Delay(std::chrono::seconds(30));
  co_return 7;
}

class EngineHostTest : public test::EngineFixture {};

TEST_F(EngineHostTest, BehavioursAndTasksShareOneLoop) {
  auto* go = GameObject::Create("counter");
  auto* counter = go->AddComponent<Counter>();
  auto task = AfterDelay();
  ASSERT_TRUE(RunUntilCompleted(task, 1.0));
  EXPECT_EQ(task.GetResult(), 7);
  // At 1.0 a step, the 30 second delay spans about 30 frames; the bound allows one fewer.
  EXPECT_GE(counter->updates, 29);
  EXPECT_EQ(Scheduler::Current(), &engine->Tasks());
  EXPECT_EQ(SceneManager::Current(), &Scenes());
}

TEST_F(EngineHostTest, TornDownWithPendingTasks) {
  AfterDelay().Forget();
  // One tick leaves the task suspended in its long delay when the test ends.
  Tick();
  // TearDown checks that the pending frame does not outlive the scheduler.
}

}  // namespace
}  // namespace lv::engine

namespace lv::engine {
namespace {

class EngineHostScreen : public test::EngineFixture {};

TEST_F(EngineHostScreen, CanvasesFollowTheScreenSize) {
  Screen::SetResolution(1280, 720);
  const Vector2 size = ui::Canvas::ScreenSize();
  EXPECT_FLOAT_EQ(size.x, 1280.f);
  EXPECT_FLOAT_EQ(size.y, 720.f);
  EXPECT_TRUE(ui::RectTransformUtility::HasCameraProjection());
  // The resolution is set through static functions, so without this reset later tests in the
  // process could inherit 1280 by 720.
  Screen::ResetForTests();
}

}  // namespace
}  // namespace lv::engine
