#pragma once
// The frame loop. One Tick advances the frame count and the clocks, then runs the phases in order:
//   EarlyUpdate  posted main-thread work, cancelled waits, due timers, next-frame waiters
//   FixedUpdate  zero or more fixed steps (behaviours' FixedUpdate), see below
//   Update       behaviours' Start (first frame) and Update
//   PostUpdate   WaitUntil predicates
//   LateUpdate   behaviours' LateUpdate
//   EndOfFrame   end-of-frame waiters
//   Cleanup      destruction of objects destroyed during the frame
// Layers register their handlers per phase; within a phase, handlers run in registration order.
// A handler that throws is logged; nothing escapes Tick.
//
// The fixed step: each tick adds its scaled delta (at most MaximumDeltaTime) to an accumulator, and
// the FixedUpdate handlers run once for every whole FixedDeltaTime it holds, so a frame may run no
// step, one or several. Inside a step DeltaTime() reads the fixed step and FixedTime() the game
// time at the end of that step; with the time scale at 0 no step runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "base/event.hpp"
#include "engine/clock.hpp"

namespace lv::engine {

enum class LoopPhase { EarlyUpdate, FixedUpdate, Update, PostUpdate, LateUpdate, EndOfFrame, Cleanup };
inline constexpr int kLoopPhaseCount = 7;

class PlayerLoop {
 public:
  explicit PlayerLoop(std::shared_ptr<Clock> clock = std::make_shared<RealClock>());
  ~PlayerLoop();
  PlayerLoop(const PlayerLoop&) = delete;
  PlayerLoop& operator=(const PlayerLoop&) = delete;

  // The loop installed most recently and still alive (one per process or test fixture).
  static PlayerLoop* Current();
  // The frame the current loop is ticking, or -1 outside a tick (or with no loop).
  static std::int64_t TickingFrame();

  Connection AddPhaseHandler(LoopPhase phase, std::function<void()> handler);

  // One frame with the given unscaled delta in seconds (a virtual clock advances by it).
  void Tick(double unscaledDelta);
  // One frame whose delta is the real time since the previous tick (0 for the first).
  void Tick();
  // Ticks at the target frame rate (<= 0: as fast as possible) while keepRunning() holds.
  void Run(const std::function<bool()>& keepRunning, int targetFrameRate);

  Clock& GetClock() { return *clock_; }
  std::shared_ptr<Clock> ClockPtr() const { return clock_; }
  // Out of line: inlined into a coroutine that changes threads, clang may reuse the thread id it
  // read before a suspension.
  bool IsMainThread() const;
  std::thread::id MainThreadId() const { return mainThread_; }

  // Time of the current frame (see Time for the static view).
  std::int64_t FrameCount() const { return frameCount_; }
  // The frame's scaled delta; the fixed step while a fixed step runs.
  float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  double TimeAsDouble() const { return time_; }
  double UnscaledTimeAsDouble() const { return unscaledTime_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  double RealtimeSinceStartupAsDouble() const { return clock_->Seconds() - startup_; }
  bool InTick() const { return inTick_; }

  // The fixed step in seconds of game time (0.02 by default; a value <= 0 is refused with an error).
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float seconds);
  // The most game time one frame adds to the fixed-step accumulator (1/3 s by default), so a long
  // frame (a pause, a stall) does not run a burst of catch-up steps.
  float MaximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float seconds);
  // Game time at the end of the last fixed step that ran.
  double FixedTimeAsDouble() const { return fixedTime_; }
  bool InFixedTimeStep() const { return inFixedStep_; }
  // Fixed steps run since the loop started.
  std::int64_t FixedStepCount() const { return fixedStepCount_; }

 private:
  void RunFixedSteps(double scaledDelta);

  std::shared_ptr<Clock> clock_;
  PlayerLoop* previous_ = nullptr;
  std::thread::id mainThread_;
  Event<> phases_[kLoopPhaseCount];
  double startup_ = 0;
  double lastTickReal_ = -1;
  std::int64_t frameCount_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  float timeScale_ = 1;
  bool inTick_ = false;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 1.f / 3.f;
  double fixedAccumulator_ = 0;
  double fixedTime_ = 0;
  std::int64_t fixedStepCount_ = 0;
  bool inFixedStep_ = false;
};

// Static view of the current loop's time, as game code reads it.
class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float GameTime();  // scaled seconds since the loop started
  static double TimeAsDouble();
  static double UnscaledTimeAsDouble();
  static float TimeScale();
  static void SetTimeScale(float scale);
  // Real time since start-up in seconds as a 32-bit float, not affected by the time scale.
  static float RealtimeSinceStartup();
  static double RealtimeSinceStartupAsDouble();
  static std::int64_t FrameCount();
  // The fixed step (see PlayerLoop); DeltaTime() reads it inside a fixed step.
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float FixedTime();
  static bool InFixedTimeStep();
};

}  // namespace lv::engine
