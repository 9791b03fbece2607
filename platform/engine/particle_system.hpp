#pragma once
// Particle systems as records. Nothing is simulated particle by particle: a system keeps its
// settings (main module, emission, texture-sheet sprites, renderer sorting) and a deterministic
// play state driven by the frame loop: playing, paused, emitting, its time, and a particle count
// worked out from the emission rate and the particles' lifetime. That is what the game reads:
// whether an effect still plays, how long it runs, which sprite it shows.
//
// Play state: Play starts the system (from its start, or on from a pause). It emits from
// main.startDelay for main.duration seconds (for ever when main.loop), and stays playing until its
// last particle has lived main.startLifetime seconds; then it stops by itself. Stop (StopEmitting)
// ends the emission and lets the particles die out; StopEmittingAndClear stops at once. A system
// with main.playOnAwake plays each time it is enabled (it is stopped and cleared when disabled).
// withChildren: the operation also applies to the systems on the object's active descendants. A
// system played during a frame starts moving in the next frame, like tweens and audio sources.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.hpp"

namespace lv::engine {

struct ParticleMainModule {
  float duration = 5;
  bool loop = true;
  float startDelay = 0;
  float startLifetime = 5;
  float simulationSpeed = 1;
  bool useUnscaledTime = false;
  bool playOnAwake = true;
  int maxParticles = 1000;
};

struct ParticleEmissionModule {
  bool enabled = true;
  float rateOverTime = 10;  // particles per second
};

// The sprites a texture-sheet animation cycles through (by sprite name).
struct ParticleTextureSheetAnimationModule {
  bool enabled = false;
  std::vector<std::string> sprites;

  int spriteCount() const { return static_cast<int>(sprites.size()); }
  void AddSprite(std::string sprite) { sprites.push_back(std::move(sprite)); }
  // Out-of-range indexes are ignored (Set, Remove) or read "" (Get).
  void SetSprite(int index, std::string sprite);
  std::string GetSprite(int index) const;
  void RemoveSprite(int index);
};

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

class ParticleSystem : public Cloneable<ParticleSystem> {
 public:
  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other);  // a copy starts stopped

  ParticleMainModule main;
  ParticleEmissionModule emission;
  ParticleTextureSheetAnimationModule textureSheetAnimation;

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Runs the system for t seconds at once (from its start when restart) and leaves it paused.
  void Simulate(float t, bool withChildren = true, bool restart = true);
  // Emits count particles now (they live main.startLifetime seconds).
  void Emit(int count);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }
  bool isEmitting() const;
  // Seconds into the current cycle of main.duration (0 when stopped).
  float time() const;
  int particleCount() const;
  // Seconds since Play (pauses not counted).
  float totalTime() const { return elapsed_; }

  // Moves the system on by deltaTime seconds of its own clock (Update does so with the frame's
  // time x main.simulationSpeed).
  void Advance(float deltaTime);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  template <class Fn>
  void ForEach(bool withChildren, Fn&& fn);
  void Restart();
  float EmissionEnd() const;
  void CheckFinished();

  bool playing_ = false;
  bool paused_ = false;
  std::int64_t playFrame_ = -1;  // the frame Play was called in (the system moves from the next)
  float elapsed_ = 0;
  float stopAt_ = -1;    // when the emission was stopped (-1: not stopped)
  float clearedAt_ = -1; // particles emitted before this are gone
  std::vector<std::pair<float, int>> bursts_;  // Emit calls: when, how many
};

// How a particle system is drawn: its sorting among the scene's renderers.
class ParticleSystemRenderer : public Cloneable<ParticleSystemRenderer, Component> {
 public:
  ParticleSystemRenderer() = default;
  bool enabled = true;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
};

}  // namespace lv::engine
