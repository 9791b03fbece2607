#include "engine/random.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <stdexcept>
#include <vector>

namespace lv::engine {
namespace {

std::vector<std::int32_t> Draws(RandomGenerator& g, std::int32_t min, std::int32_t max, int n) {
  std::vector<std::int32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(g.Range(min, max));
  return out;
}

TEST(RandomGenerator, IsMarsagliasXorshift128) {
  // The reference state and first outputs of Marsaglia's xor128.
  RandomGenerator g;
  g.SetState({123456789u, 362436069u, 521288629u, 88675123u});
  EXPECT_EQ(g.NextUInt(), 3701687786u);
  EXPECT_EQ(g.NextUInt(), 458299110u);
  EXPECT_EQ(g.NextUInt(), 2500872618u);
}

TEST(RandomGenerator, SeededDrawsAreFixedForEveryClient) {
  // These numbers are part of the protocol between clients: a seeded order (a shuffle) must come
  // out the same everywhere. Changing the generator or its seeding breaks that.
  RandomGenerator g(12345);
  EXPECT_EQ(g.GetState(), (RandomGenerator::State{2849051040u, 571572824u, 4145281261u, 879680741u}));
  EXPECT_EQ(Draws(g, 0, 100, 8), (std::vector<std::int32_t>{8, 73, 82, 56, 9, 33, 57, 29}));
  // the seeding step is SplitMix64 of the seed's 32 bits: its first output for 0 is known
  EXPECT_EQ(RandomGenerator(0).GetState().s0, 0x7B1DCDAFu);
  EXPECT_EQ(RandomGenerator(0).GetState().s1, 0xE220A839u);
  RandomGenerator negative(-1);
  EXPECT_EQ(negative.NextUInt(), 1123823968u);
}

TEST(RandomGenerator, SameSeedSameSequenceAndReseedRestarts) {
  RandomGenerator a(7);
  RandomGenerator b(7);
  RandomGenerator c(8);
  const auto first = Draws(a, -50, 50, 32);
  EXPECT_EQ(first, Draws(b, -50, 50, 32));
  EXPECT_NE(first, Draws(c, -50, 50, 32));
  a.InitState(7);
  EXPECT_EQ(Draws(a, -50, 50, 32), first);
}

TEST(RandomGenerator, IntegerRangeExcludesMaxAndGivesMinWhenEmpty) {
  RandomGenerator g(99);
  struct Case {
    std::int32_t min;
    std::int32_t max;
  };
  const Case empty[] = {{5, 5}, {5, 3}, {-1, -1}, {std::numeric_limits<std::int32_t>::max(), 0}};
  for (const auto& c : empty) {
    const auto before = g.GetState();
    EXPECT_EQ(g.Range(c.min, c.max), c.min);
    EXPECT_EQ(g.GetState(), before) << "an empty range draws nothing";
  }
  for (int i = 0; i < 2000; ++i) {
    const auto v = g.Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    ASSERT_EQ(g.Range(10, 11), 10);
    const auto wide = g.Range(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    ASSERT_LT(wide, std::numeric_limits<std::int32_t>::max());
  }
}

TEST(RandomGenerator, IntegerRangeIsEvenlySpread) {
  RandomGenerator g(2024);
  std::array<int, 10> counts{};
  for (int i = 0; i < 20000; ++i) ++counts[static_cast<std::size_t>(g.Range(0, 10))];
  for (int n : counts) {
    EXPECT_GT(n, 1800);
    EXPECT_LT(n, 2200);
  }
  // the three outcomes of a half-length shuffle of three elements (j in 0..2)
  std::array<int, 3> three{};
  for (int i = 0; i < 3000; ++i) ++three[static_cast<std::size_t>(g.Range(0, 3))];
  for (int n : three) EXPECT_GT(n, 900);
}

TEST(RandomGenerator, FloatValueAndRangeIncludeBothEnds) {
  RandomGenerator g;
  g.SetState({0, 1, 1, 0});  // the next output is 0
  EXPECT_EQ(g.Value(), 0.0f);
  g.SetState({0, 1, 1, 0});
  EXPECT_EQ(g.Range(2.0f, 7.0f), 2.0f);
  g.SetState({0, 1, 1, 0xFFFFE1FFu});  // the next output has its top 23 bits set
  EXPECT_EQ(g.Value(), 1.0f);
  g.SetState({0, 1, 1, 0xFFFFE1FFu});
  EXPECT_EQ(g.Range(2.0f, 7.0f), 7.0f);

  g.InitState(5);
  for (int i = 0; i < 2000; ++i) {
    const float v = g.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    const float r = g.Range(-1.5f, 2.5f);
    ASSERT_GE(r, -1.5f);
    ASSERT_LE(r, 2.5f);
    const float reversed = g.Range(5.0f, 1.0f);
    ASSERT_GE(reversed, 1.0f);
    ASSERT_LE(reversed, 5.0f);
    ASSERT_EQ(g.Range(3.0f, 3.0f), 3.0f);
  }
}

TEST(RandomGenerator, StateSaveAndRestore) {
  RandomGenerator g(31);
  (void)g.NextUInt();
  const auto saved = g.GetState();
  const auto expected = Draws(g, 0, 1000, 10);
  g.SetState(saved);
  EXPECT_EQ(Draws(g, 0, 1000, 10), expected);
  EXPECT_THROW(g.SetState({}), std::invalid_argument);
  EXPECT_EQ(Draws(g, 0, 1000, 1).size(), 1u);  // still usable after the refused state
}

TEST(Random, GlobalGeneratorIsReseedable) {
  Random::InitState(4242);
  RandomGenerator local(4242);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 50), local.Range(0, 50));
  EXPECT_EQ(Random::Value(), local.Value());
  EXPECT_EQ(Random::Range(1.0f, 2.0f), local.Range(1.0f, 2.0f));
  const auto state = Random::GetState();
  const int next = Random::Range(0, 1 << 30);
  Random::SetState(state);
  EXPECT_EQ(Random::Range(0, 1 << 30), next);
  EXPECT_EQ(Random::Range(9, 9), 9);
}

TEST(RandomGenerator, InsideUnitSphereFillsTheBallAndFollowsTheSeed) {
  RandomGenerator g(7);
  RandomGenerator same(7);
  std::array<int, 8> octants{};
  int outerShell = 0;
  for (int i = 0; i < 4000; ++i) {
    const Vector3 p = g.InsideUnitSphere();
    const float length2 = p.x * p.x + p.y * p.y + p.z * p.z;
    ASSERT_LE(length2, 1.0f) << i;
    if (length2 > 0.25f) ++outerShell;  // beyond radius 1/2: 7/8 of the volume
    ++octants[(p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0) + (p.z < 0 ? 4 : 0)];
    const Vector3 q = same.InsideUnitSphere();
    ASSERT_EQ(p.x, q.x);
    ASSERT_EQ(p.y, q.y);
    ASSERT_EQ(p.z, q.z);
  }
  for (int count : octants) EXPECT_GT(count, 350);
  // Uniform in volume, not in radius: most points lie in the outer half of the radius.
  EXPECT_GT(outerShell, 3000);
  const Vector3 global = Random::insideUnitSphere();
  EXPECT_LE(global.x * global.x + global.y * global.y + global.z * global.z, 1.0f);
}

}  // namespace
}  // namespace lv::engine
