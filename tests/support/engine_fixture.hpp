#pragma once
// The whole engine on a virtual clock (loop, task scheduler, scene manager) with a fresh data
// folder, for tests of game code that uses tasks, scenes and stored files together. At the end it
// checks that no coroutine frame outlived the scheduler.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/application.hpp"
#include "engine/engine_host.hpp"
#include "support/task_fixture.hpp"
#include "support/temp_data_dir.hpp"

namespace lv::test {

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() : framesAtStart_(engine::Scheduler::LiveFrameCount()) {
    engine::Application::ResetForTests();
    engine::EngineOptions options;
    options.clock = clock;
    engine.emplace(options);
  }
  ~EngineFixture() override { engine::Application::ResetForTests(); }

  void TearDown() override {
    engine.reset();
    EXPECT_EQ(engine::Scheduler::LiveFrameCount(), framesAtStart_) << "a task frame outlived the scheduler";
  }

  engine::PlayerLoop& Loop() { return engine->Loop(); }
  engine::SceneManager& Scenes() { return engine->Scenes(); }
  void Tick(double delta = 1.0 / 60) { engine->Tick(delta); }
  void Ticks(int count, double delta = 1.0 / 60) {
    for (int i = 0; i < count; ++i) engine->Tick(delta);
  }
  template <class T>
  bool RunUntilCompleted(const engine::Task<T>& task, double delta = 1.0 / 60, int maxTicks = 100000) {
    return lv::test::RunUntilCompleted(engine->Loop(), task, delta, maxTicks);
  }
  template <class Done>
  bool TickUntil(Done done, double delta = 1.0 / 60, int maxTicks = 100000) {
    return lv::test::TickUntil(engine->Loop(), done, delta, maxTicks);
  }

  TempDataDir dataDir;
  std::shared_ptr<engine::VirtualClock> clock = std::make_shared<engine::VirtualClock>();
  std::optional<engine::EngineHost> engine;

 private:
  std::int64_t framesAtStart_;
};

}  // namespace lv::test
