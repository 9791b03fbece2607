/*
 * Keeps a particle effect's play state as one clock and a few time marks, and works out emission,
 * finish and particle count from them when asked. Play, Emit and Simulate start the clock through
 * Restart; Update feeds the frame's time to Advance, which ends in CheckFinished, where a system
 * whose last particle has died goes back to stopped. The stop mark, the clear mark and the bursts
 * are all measured on that clock, so they have to be reset together with it.
 */
#include "engine/particle_system.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/player_loop.hpp"

namespace lv::engine {
namespace {
}  // namespace

void ParticleTextureSheetAnimationModule::SetSprite(int index, std::string sprite) {
  if (index >= 0 && index < spriteCount()) sprites[static_cast<std::size_t>(index)] = std::move(sprite);
}

std::string ParticleTextureSheetAnimationModule::GetSprite(int index) const {
  return index >= 0 && index < spriteCount() ? sprites[static_cast<std::size_t>(index)] : std::string();
}

void ParticleTextureSheetAnimationModule::RemoveSprite(int index) {
  if (index >= 0 && index < spriteCount()) sprites.erase(sprites.begin() + index);
}

// The play state is left to its member initialisers, so a copy of a running effect takes over no
// clock, marks or bursts.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Cloneable<ParticleSystem>(other), main(other.main), emission(other.emission),
      textureSheetAnimation(other.textureSheetAnimation) {}

template <class Fn>
void ParticleSystem::ForEach(bool withChildren, Fn&& fn) {
  if (!withChildren || !gameObject()) {
    fn(*this);
    return;
  }
  for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(false)) fn(*ps);
  if (!gameObject()->activeInHierarchy()) fn(*this);  // an inactive object is not searched
}

void ParticleSystem::Restart() {
  playing_ = true;
  paused_ = false;
  elapsed_ = 0;
  stopAt_ = -1;
  clearedAt_ = -1;
  bursts_.clear();
  // Update compares this with the current frame and skips its step when they match, so the
  // starting frame does not move the system.
  playFrame_ = PlayerLoop::TickingFrame();
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    if (ps.paused_) {
      ps.paused_ = false;
      ps.playing_ = true;
    } else if (!ps.playing_ || ps.stopAt_ >= 0) {
      ps.Restart();
    }
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForEach(withChildren, [behavior](ParticleSystem& ps) {
    if (!ps.playing_ && !ps.paused_) return;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
      ps.playing_ = false;
      ps.paused_ = false;
      ps.elapsed_ = 0;
      ps.bursts_.clear();
      ps.stopAt_ = -1;
      ps.clearedAt_ = -1;
      return;
    }
    // The first stop time is kept, so a repeated Stop does not prolong the effect. A looping
    // system without bursts, stopped at 2 with a lifetime of 5, finishes once elapsed_ reaches 7.
    if (ps.stopAt_ < 0) ps.stopAt_ = ps.elapsed_;
    ps.CheckFinished();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    if (ps.playing_) ps.paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    ps.clearedAt_ = ps.elapsed_;
    ps.bursts_.clear();
    ps.CheckFinished();
  });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  ForEach(withChildren, [t, restart](ParticleSystem& ps) {
    if (restart || (!ps.playing_ && !ps.paused_)) ps.Restart();
    ps.playing_ = true;
    ps.paused_ = false;
    ps.Advance(t);
    // Advance may have finished the system, which then stays stopped rather than paused.
    if (ps.playing_) ps.paused_ = true;
  });
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  if (!playing_ && !paused_) {
    // Emitting into a stopped system shows the particles for their lifetime.
    Restart();
    // Set after Restart, which resets it: with the emission ended at 0 the rate adds nothing and
    // the burst alone is shown.
    stopAt_ = 0;
  }
  bursts_.emplace_back(elapsed_, count);
}

float ParticleSystem::EmissionEnd() const {
  float end = main.loop ? std::numeric_limits<float>::infinity() : main.startDelay + main.duration;
  if (stopAt_ >= 0) end = std::min(end, stopAt_);
  return end;
}

bool ParticleSystem::isEmitting() const {
  return isPlaying() && emission.enabled && elapsed_ >= main.startDelay && elapsed_ < EmissionEnd();
}

float ParticleSystem::time() const {
  if (!playing_ && !paused_) return 0;
  const float t = std::max(0.f, elapsed_ - main.startDelay);
  if (main.duration <= 0) return 0;
  // Looping with a duration of 5 and a delay of 1, an elapsed_ of 13 reads fmod(12, 5) = 2.
  return main.loop ? std::fmod(t, main.duration) : std::min(t, main.duration);
}

int ParticleSystem::particleCount() const {
  if (!playing_ && !paused_) return 0;
  const float life = std::max(main.startLifetime, 0.f);
  // Births before this moment have died or were cleared. At 10 per second, a lifetime of 5 and no
  // delay, elapsed_ 8 gives the window 3 to 8, so 50 particles.
  const float from = std::max({main.startDelay, elapsed_ - life, clearedAt_});
  const float to = std::min(EmissionEnd(), elapsed_);
  double count = 0;
  // The small addition keeps a product that rounds to just under a whole number from losing a
  // particle.
  if (emission.enabled && to > from) count = std::floor(emission.rateOverTime * (to - from) + 1e-4);
  for (const auto& [when, n] : bursts_) {
    if (when > clearedAt_ && elapsed_ - when < life) count += n;
  }
  return static_cast<int>(std::min<double>(count, std::max(main.maxParticles, 0)));
}

void ParticleSystem::CheckFinished() {
  if (!playing_) return;
  const float end = EmissionEnd();
  if (std::isinf(end)) return;
  float lastDeath = end + main.startLifetime;
  for (const auto& [when, n] : bursts_) lastDeath = std::max(lastDeath, when + main.startLifetime);
  // Cleared after the emission ended, nothing is left to wait for, so the system finishes now
  // instead of a lifetime later.
  if (clearedAt_ >= end && bursts_.empty()) lastDeath = clearedAt_;
  if (elapsed_ >= lastDeath) {
    playing_ = false;
    paused_ = false;
    elapsed_ = 0;
    stopAt_ = -1;
    clearedAt_ = -1;
    bursts_.clear();
  }
}

void ParticleSystem::Advance(float deltaTime) {
  if (!playing_ || paused_ || deltaTime <= 0) return;
  elapsed_ += deltaTime;
  std::erase_if(bursts_, [&](const std::pair<float, int>& b) { return elapsed_ - b.first >= main.startLifetime; });
  CheckFinished();
}

void ParticleSystem::OnEnable() {
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear); }

void ParticleSystem::Update() {
  if (playFrame_ >= 0 && playFrame_ == PlayerLoop::TickingFrame()) return;
  const float dt = main.useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  Advance(dt * main.simulationSpeed);
}

}  // namespace lv::engine
