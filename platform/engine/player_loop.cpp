#include "engine/player_loop.hpp"

#include <chrono>
#include <exception>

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

Connection PlayerLoop::AddPhaseHandler(LoopPhase phase, std::function<void()> handler) {
  return phases_[static_cast<int>(phase)].Add([h = std::move(handler)] {
    try {
      h();
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
  });
}

void PlayerLoop::Tick(double unscaledDelta) {
  if (unscaledDelta < 0) unscaledDelta = 0;
  clock_->OnFrame(unscaledDelta);
  lastTickReal_ = clock_->Seconds();
  ++frameCount_;
  unscaledDeltaTime_ = static_cast<float>(unscaledDelta);
  deltaTime_ = static_cast<float>(unscaledDelta * timeScale_);
  unscaledTime_ += unscaledDelta;
  time_ += unscaledDelta * timeScale_;
  inTick_ = true;
  for (auto& phase : phases_) phase.Invoke();
  inTick_ = false;
}

void PlayerLoop::Tick() {
  const double now = clock_->Seconds();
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

bool PlayerLoop::IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

}  // namespace lv::engine
