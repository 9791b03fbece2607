#pragma once
// The engine of one run: the frame loop, its task scheduler and its scene manager, made in that
// order and torn down in reverse (scenes, then the scheduler and the frames of detached tasks, then
// the loop). main() makes one; every test fixture that needs the whole engine makes its own.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/clock.hpp"
#include "engine/player_loop.hpp"
#include "engine/scene_manager.hpp"
#include "engine/tasks/scheduler.hpp"

namespace lv::engine {

struct EngineOptions {
  std::shared_ptr<Clock> clock;                 // real time when empty
  int workerThreads = 0;                        // 0: the pool's default
  std::optional<std::filesystem::path> dataDir; // the persistent data folder (--data-dir)
  std::string version;                          // the application version text
};

class EngineHost {
 public:
  explicit EngineHost(EngineOptions options = {});
  ~EngineHost();
  EngineHost(const EngineHost&) = delete;
  EngineHost& operator=(const EngineHost&) = delete;

  PlayerLoop& Loop() { return loop_; }
  Scheduler& Tasks() { return scheduler_; }
  SceneManager& Scenes() { return scenes_; }

  void Tick(double unscaledDelta) { loop_.Tick(unscaledDelta); }
  void Tick() { loop_.Tick(); }

 private:
  static std::shared_ptr<Clock> ClockOf(const EngineOptions& options);

  PlayerLoop loop_;
  Scheduler scheduler_;
  SceneManager scenes_;
};

}  // namespace lv::engine
