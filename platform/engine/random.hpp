#pragma once
// The engine's random numbers: a seedable xorshift128 generator with a fixed seeding step, so the
// same seed gives the same draws on every machine, compiler and standard library (seeded orders,
// such as shuffles, agree between clients). Random is the engine-wide generator.
#include <cstdint>

#include "engine/math.hpp"

namespace lv::engine {

class RandomGenerator {
 public:
  // The four words of the generator; never all zero.
  struct State {
    std::uint32_t s0 = 0;
    std::uint32_t s1 = 0;
    std::uint32_t s2 = 0;
    std::uint32_t s3 = 0;
    bool operator==(const State&) const = default;
  };

  explicit RandomGenerator(std::int32_t seed = 0) { InitState(seed); }

  // Re-seeds: the words come from the seed through a fixed mixing step (SplitMix64).
  void InitState(std::int32_t seed);
  // The next 32 random bits.
  std::uint32_t NextUInt();
  // Uniform in [min, maxExclusive); min when maxExclusive <= min.
  std::int32_t Range(std::int32_t min, std::int32_t maxExclusive);
  // Uniform in [min, maxInclusive], both ends reachable (also when min > maxInclusive: between them).
  float Range(float min, float maxInclusive);
  // Uniform in [0, 1], both ends included, in steps of 1 / (2^23 - 1).
  float Value();
  // A point uniformly distributed inside the sphere of radius 1 (its length at most 1).
  Vector3 InsideUnitSphere();

  State GetState() const { return state_; }
  // Throws std::invalid_argument for the all-zero state (the generator would give only zeros).
  void SetState(const State& state);

 private:
  State state_;
};

// The engine-wide generator (seeded from the system at start-up). Thread-safe.
class Random {
 public:
  static void InitState(std::int32_t seed);
  static std::int32_t Range(std::int32_t min, std::int32_t maxExclusive);
  static float Range(float min, float maxInclusive);
  static float Value();
  static Vector3 insideUnitSphere();
  static RandomGenerator::State GetState();
  static void SetState(const RandomGenerator::State& state);
};

}  // namespace lv::engine
