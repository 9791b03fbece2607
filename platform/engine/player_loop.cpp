/*
 * Drives frames for the installed loop and answers static time queries from it. Constructing a
 * loop makes it current and remembers the one before, which its destructor puts back. Each Tick
 * updates the clock and time fields first, then invokes the phases in enum order, with the fixed
 * phase going through an accumulator. The Time functions read the current loop and fall back to
 * constants or a process-wide clock when there is none.
 */
#include "engine/player_loop.hpp"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

#include "engine/debug.hpp"

namespace lv::engine {
namespace {
PlayerLoop* g_current = nullptr;

// Real time for code that runs before any loop exists.
const RealClock& ProcessClock() {
  static RealClock clock;
  return clock;
}
}  // namespace

// A null clock is replaced by a real one. clock_ is initialised before startup_, which reads it so
// that real time counts from construction.
PlayerLoop::PlayerLoop(std::shared_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : std::make_shared<RealClock>()),
      previous_(g_current),
      mainThread_(std::this_thread::get_id()),
      startup_(clock_->Seconds()) {
  g_current = this;
}

PlayerLoop::~PlayerLoop() {
  if (g_current == this) g_current = previous_;
}

PlayerLoop* PlayerLoop::Current() { return g_current; }

std::int64_t PlayerLoop::TickingFrame() {
  return g_current && g_current->InTick() ? g_current->FrameCount() : -1;
}

Connection PlayerLoop::AddPhaseHandler(LoopPhase phase, std::function<void()> handler) {
  // The wrapper catches per handler, so one that throws neither stops the later handlers nor
  // leaves inTick_ or inFixedStep_ set.
  return phases_[static_cast<int>(phase)].Add([h = std::move(handler)] {
    try {
      h();
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
  });
}

void PlayerLoop::Tick(double unscaledDelta) {
  // A clock that steps back gives a zero-length frame, so game time never decreases.
  if (unscaledDelta < 0) unscaledDelta = 0;
  clock_->OnFrame(unscaledDelta);
  // Read after OnFrame, so time a virtual clock has just gained is not counted again by the next
  // Tick().
  lastTickReal_ = clock_->Seconds();
  ++frameCount_;
  unscaledDeltaTime_ = static_cast<float>(unscaledDelta);
  deltaTime_ = static_cast<float>(unscaledDelta * timeScale_);
  unscaledTime_ += unscaledDelta;
  time_ += unscaledDelta * timeScale_;
  inTick_ = true;
  for (int i = 0; i < kLoopPhaseCount; ++i) {
    if (i == static_cast<int>(LoopPhase::FixedUpdate)) {
      RunFixedSteps(unscaledDelta * timeScale_);
    } else {
      phases_[i].Invoke();
    }
  }
  inTick_ = false;
}

void PlayerLoop::RunFixedSteps(double scaledDelta) {
  // With the defaults, a 1 s frame adds only 0.333 s: 16 steps of 0.02 s run and about 0.013 s
  // stays for the next frame. time_ still gains the full second.
  fixedAccumulator_ += std::min(scaledDelta, static_cast<double>(maximumDeltaTime_));
  // A step is due when the accumulator holds a whole step; the tolerance keeps steps of a delta
  // that equals the fixed step from being lost to rounding.
  const double step = fixedDeltaTime_;
  while (fixedAccumulator_ + 1e-9 >= step) {
    fixedAccumulator_ -= step;
    // The tolerance can let a step start slightly short, which would leave a tiny negative
    // remainder.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    fixedTime_ += step;
    ++fixedStepCount_;
    // Set only around the handlers so DeltaTime() returns the fixed step there; fixedTime_ has
    // already moved to the step's end.
    inFixedStep_ = true;
    phases_[static_cast<int>(LoopPhase::FixedUpdate)].Invoke();
    inFixedStep_ = false;
  }
}

void PlayerLoop::SetFixedDeltaTime(float seconds) {
  // Written as a negation so that NaN is refused too.
  if (!(seconds > 0)) {
    Debug::LogError("The fixed step must be positive; it stays " + std::to_string(fixedDeltaTime_));
    return;
  }
  fixedDeltaTime_ = seconds;
}

void PlayerLoop::SetMaximumDeltaTime(float seconds) {
  if (!(seconds > 0)) {
    Debug::LogError("The maximum frame time must be positive; it stays " +
                    std::to_string(maximumDeltaTime_));
    return;
  }
  maximumDeltaTime_ = seconds;
}

void PlayerLoop::Tick() {
  const double now = clock_->Seconds();
  // lastTickReal_ starts at -1, which marks that no tick has run yet.
  const double delta = lastTickReal_ < 0 ? 0.0 : now - lastTickReal_;
  Tick(delta);
}

void PlayerLoop::Run(const std::function<bool()>& keepRunning, int targetFrameRate) {
  using namespace std::chrono;
  while (keepRunning()) {
    const auto start = steady_clock::now();
    Tick();
    if (targetFrameRate > 0) {
      const auto frame = duration_cast<steady_clock::duration>(duration<double>(1.0 / targetFrameRate));
      // The deadline counts from before the tick: at 50 frames per second, a 5 ms tick sleeps
      // about 15 ms, and one over 20 ms does not wait.
      std::this_thread::sleep_until(start + frame);
    }
  }
}

float Time::DeltaTime() { return g_current ? g_current->DeltaTime() : 0.f; }
float Time::UnscaledDeltaTime() { return g_current ? g_current->UnscaledDeltaTime() : 0.f; }
float Time::GameTime() { return static_cast<float>(TimeAsDouble()); }
double Time::TimeAsDouble() { return g_current ? g_current->TimeAsDouble() : 0.0; }
double Time::UnscaledTimeAsDouble() { return g_current ? g_current->UnscaledTimeAsDouble() : 0.0; }
float Time::TimeScale() { return g_current ? g_current->TimeScale() : 1.f; }
void Time::SetTimeScale(float scale) {
  if (g_current) g_current->SetTimeScale(scale);
}
float Time::RealtimeSinceStartup() { return static_cast<float>(RealtimeSinceStartupAsDouble()); }
double Time::RealtimeSinceStartupAsDouble() {
  return g_current ? g_current->RealtimeSinceStartupAsDouble() : ProcessClock().Seconds();
}
std::int64_t Time::FrameCount() { return g_current ? g_current->FrameCount() : 0; }
float Time::fixedDeltaTime() { return g_current ? g_current->FixedDeltaTime() : 0.02f; }
void Time::SetFixedDeltaTime(float seconds) {
  if (g_current) g_current->SetFixedDeltaTime(seconds);
}
float Time::FixedTime() { return g_current ? static_cast<float>(g_current->FixedTimeAsDouble()) : 0.f; }
bool Time::InFixedTimeStep() { return g_current && g_current->InFixedTimeStep(); }

bool PlayerLoop::IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

}  // namespace lv::engine
