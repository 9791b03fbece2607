/*
 * Produces repeatable pseudo-random numbers from a four-word state. InitState spreads a seed over
 * the words, NextUInt advances them, and the integer, float and sphere draws are all built on
 * NextUInt. Random passes its calls to one global generator under a mutex.
 */
#include "engine/random.hpp"

#include <mutex>
#include <random>
#include <stdexcept>

namespace lv::engine {
namespace {

// Advances x through the reference and returns a mixed copy, so successive calls with the same
// variable give different words. The arithmetic relies on unsigned wrap-around.
std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

struct Global {
  std::mutex mutex;
  RandomGenerator generator{static_cast<std::int32_t>(std::random_device{}())};
};

// Built, and seeded from the system, at the first call.
Global& TheGlobal() {
  static Global g;
  return g;
}

}  // namespace

void RandomGenerator::InitState(std::int32_t seed) {
  // Goes through the unsigned 32-bit type so that a negative seed is not sign-extended: -1 becomes
  // 4294967295.
  std::uint64_t x = static_cast<std::uint32_t>(seed);
  const std::uint64_t a = SplitMix64(x);
  const std::uint64_t b = SplitMix64(x);
  state_ = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b),
            static_cast<std::uint32_t>(b >> 32)};
  // From all zeros NextUInt would return zero forever.
  if (state_ == State{}) state_.s3 = 1;
}

// The oldest word is mixed into the newest while the others move down one place. State {1, 0, 0,
// 0}: t = 1 ^ 2048 = 2049, and the result is 2049 ^ 8 = 2057.
std::uint32_t RandomGenerator::NextUInt() {
  const std::uint32_t t = state_.s0 ^ (state_.s0 << 11);
  state_.s0 = state_.s1;
  state_.s1 = state_.s2;
  state_.s2 = state_.s3;
  state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
  return state_.s3;
}

std::int32_t RandomGenerator::Range(std::int32_t min, std::int32_t maxExclusive) {
  if (maxExclusive <= min) return min;
  // Subtracted in 64 bits, because the full int range would overflow 32 signed bits.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Multiply-shift with rejection of the few values that would favour the low results.
  std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
  auto low = static_cast<std::uint32_t>(m);
  if (low < span) {
    // Equals 2^32 mod span. For span 6 it is 4: draw 2147483648 leaves low = 0 and is redrawn,
    // while 2147483649 leaves low = 6 and gives 3. The threshold is below span, so the outer test
    // skips this division in most draws.
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(NextUInt()) * span;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<std::int32_t>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32));
}

float RandomGenerator::Value() {
  // 23 random bits over 2^23 - 1: both 0 and 1 are reachable; the division is exact-rounded IEEE.
  return static_cast<float>(NextUInt() >> 9) / 8388607.0f;
}

Vector3 RandomGenerator::InsideUnitSphere() {
  // Rejection from the cube around the sphere: uniform inside, about two draws in three accepted.
  while (true) {
    // Braces fix the evaluation order as x, y, z; with parentheses it could differ between
    // compilers, and so would seeded points.
    const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

float RandomGenerator::Range(float min, float maxInclusive) {
  const double t = Value();
  // Both products are exact in double, so the result is the same with or without fused
  // multiply-add; t = 0 gives min and t = 1 gives max exactly.
  return static_cast<float>(static_cast<double>(min) * (1.0 - t) + static_cast<double>(maxInclusive) * t);
}

void RandomGenerator::SetState(const State& state) {
  // Checked before the assignment, so a refused state leaves the generator as it was.
  if (state == State{}) throw std::invalid_argument("RandomGenerator: the all-zero state is not a valid state");
  state_ = state;
}

// The lock covers one call only: draws by other threads can fall between a seeding and the draws
// that follow it.
void Random::InitState(std::int32_t seed) {
  std::lock_guard lock(TheGlobal().mutex);
  TheGlobal().generator.InitState(seed);
}

std::int32_t Random::Range(std::int32_t min, std::int32_t maxExclusive) {
  std::lock_guard lock(TheGlobal().mutex);
  return TheGlobal().generator.Range(min, maxExclusive);
}

float Random::Range(float min, float maxInclusive) {
  std::lock_guard lock(TheGlobal().mutex);
  return TheGlobal().generator.Range(min, maxInclusive);
}

Vector3 Random::insideUnitSphere() {
  std::lock_guard lock(TheGlobal().mutex);
  return TheGlobal().generator.InsideUnitSphere();
}

float Random::Value() {
  std::lock_guard lock(TheGlobal().mutex);
  return TheGlobal().generator.Value();
}

RandomGenerator::State Random::GetState() {
  std::lock_guard lock(TheGlobal().mutex);
  return TheGlobal().generator.GetState();
}

void Random::SetState(const RandomGenerator::State& state) {
  std::lock_guard lock(TheGlobal().mutex);
  TheGlobal().generator.SetState(state);
}

}  // namespace lv::engine
