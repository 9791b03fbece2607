/*
 * Walks NavMeshAgents over small baked surfaces, ticking by hand, and checks where they stand, how
 * far they have to go and whether they still have a path. The first group uses one agent, or two
 * out of the crowd, in an L-shaped corridor, often with exact comparisons since a walk ends on its
 * very goal. The crowd groups put many agents on an open floor and measure the gap between every
 * pair after each frame, so a brief overlap counts as much as a lasting one. Surfaces are
 * registered globally, so the fixtures clear them before and after.
 */
#include "engine/navigation/nav_mesh_agent.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/nav_test_surfaces.hpp"
#include "support/scene_fixture.hpp"

namespace lv::engine {
namespace {

using test::ExpectNear;
using test::LCorridor;

// The corridor runs along x at z 0..2 and then along z at x 8..10, so a walk from one arm to the
// other has to turn at the inner corner (8, 2).
class NavMeshAgentTest : public test::SceneFixture {
 protected:
  NavMeshAgentTest() {
    NavMesh::RemoveAllNavMeshData();
    surface = NavMesh::AddNavMeshData(LCorridor());
  }
  ~NavMeshAgentTest() override { NavMesh::RemoveAllNavMeshData(); }

  NavMeshAgent* MakeAgent(Vector3 at) {
    auto* go = GameObject::Create("Walker");
    go->transform()->SetPosition(at);
    auto* agent = go->AddComponent<NavMeshAgent>();
    // Off here so that tests can tell a turn that was asked for from one that was not.
    agent->updateRotation = false;
    return agent;
  }

  // Kept as a member so that a test can take the surface away and put another in its place.
  NavMeshDataInstance surface;
};

TEST_F(NavMeshAgentTest, StandsOnTheSurfaceOnlyNearIt) {
  auto* near = MakeAgent({3, 0.4f, 1});
  EXPECT_TRUE(near->isOnNavMesh());
  ExpectNear(near->transform()->position(), {3, 0, 1});  // put on the surface
  auto* parked = MakeAgent({1000, 1000, 1000});
  EXPECT_FALSE(parked->isOnNavMesh());
  // Off the surface, orders are refused and moves do nothing: the agent stays where it was put.
  EXPECT_FALSE(parked->SetDestination({3, 0, 1}));
  parked->Move({1, 0, 0});
  ExpectNear(parked->transform()->position(), {1000, 1000, 1000});
  // Warped onto the surface it stands; warped away it does not.
  EXPECT_TRUE(parked->Warp({2, 0, 1.5f}));
  EXPECT_TRUE(parked->isOnNavMesh());
  EXPECT_FALSE(parked->Warp({50, 0, 50}));
  EXPECT_FALSE(parked->isOnNavMesh());
  ExpectNear(parked->transform()->position(), {50, 0, 50});  // sent there all the same
}

// The speed is the default 3.5, so each tick of 0.5 covers 1.75 of the 4 units. Two ticks make
// 3.5, and the third would reach 5.25 but is cut at the goal.
TEST_F(NavMeshAgentTest, WalksAtItsSpeedAndArrivesWithExactlyZero) {
  auto* agent = MakeAgent({1, 0, 1});
  ASSERT_TRUE(agent->SetDestination({5, 0, 1}));
  EXPECT_TRUE(agent->hasPath());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_FLOAT_EQ(agent->remainingDistance(), 4.f);
  EXPECT_EQ(agent->velocity(), Vector3::zero());  // nothing walked yet
  Tick(0.5);  // Start; the first Update walks too
  ExpectNear(agent->transform()->position(), {1 + 3.5f * 0.5f, 0, 1});
  ExpectNear(agent->velocity(), {3.5f, 0, 0});
  EXPECT_NEAR(agent->remainingDistance(), 4.f - 1.75f, 1e-5f);
  Tick(0.5);
  Tick(0.5);  // would overshoot: stops on the destination
  // Exact on purpose: the agent is put on the goal, not near it, and the velocity becomes a true
  // zero that code may compare against.
  EXPECT_EQ(agent->transform()->position().x, 5.f);
  EXPECT_EQ(agent->transform()->position().z, 1.f);
  EXPECT_EQ(agent->velocity(), Vector3::zero());
  EXPECT_EQ(agent->velocity().sqrMagnitude(), 0.f);
  EXPECT_EQ(agent->remainingDistance(), 0.f);
  EXPECT_FALSE(agent->hasPath());
  Tick(0.5);  // stays put
  EXPECT_EQ(agent->transform()->position().x, 5.f);
}

TEST_F(NavMeshAgentTest, FollowsTheCornersOfItsPath) {
  auto* agent = MakeAgent({1, 0, 1});
  agent->speed = 2.f;
  ASSERT_TRUE(agent->SetDestination({9, 0, 9}));
  const float total = agent->remainingDistance();
  // Two legs of equal length, (1, 1) to (8, 2) and (8, 2) to (9, 9), each the root of 7 x 7 + 1 x
  // 1.
  EXPECT_NEAR(total, 2 * std::sqrt(50.f), 1e-4f);
  int frames = 0;
  bool passedCorner = false;
  // The frame limit ends the loop should the agent not arrive.
  while (agent->hasPath() && frames < 1000) {
    Tick(0.1);
    ++frames;
    const Vector3 p = agent->transform()->position();
    // Never leaves the corridor.
    EXPECT_TRUE((p.z >= -1e-4f && p.z <= 2 + 1e-4f) || (p.x >= 8 - 1e-4f && p.x <= 10 + 1e-4f)) << p;
    // Beyond z 2 there is only the second arm, so this proves that the corner was turned.
    if (p.z > 2.01f) passedCorner = true;
  }
  EXPECT_TRUE(passedCorner);
  // 14.14 units at 0.2 a frame are 70.7 frames, so 71. An agent that lost the rest of a frame's
  // step at the corner could need one more.
  EXPECT_EQ(frames, static_cast<int>(std::ceil(total / 2.f / 0.1f)));
  ExpectNear(agent->transform()->position(), {9, 0, 9}, 0);
  EXPECT_EQ(agent->remainingDistance(), 0.f);
}

// Compared bit for bit after every frame, without a tolerance: the same orders must give the same
// floats, not just nearly the same place.
TEST_F(NavMeshAgentTest, TwoAgentsWithTheSameOrdersWalkTheSame) {
  // Out of the crowd, so that neither steers round the other.
  auto* a = MakeAgent({0.5f, 0, 0.5f});
  auto* b = MakeAgent({0.5f, 0, 0.5f});
  a->avoidOthers = false;
  b->avoidOthers = false;
  a->SetDestination({9.5f, 0, 9.5f});
  b->SetDestination({9.5f, 0, 9.5f});
  for (int i = 0; i < 40; ++i) {
    Tick(1.0 / 60);
    const Vector3 pa = a->transform()->position();
    const Vector3 pb = b->transform()->position();
    ASSERT_EQ(pa.x, pb.x);
    ASSERT_EQ(pa.z, pb.z);
  }
}

TEST_F(NavMeshAgentTest, AnOffSurfaceTargetIsWalkedToTheNearestPoint) {
  auto* agent = MakeAgent({1, 0, 1});
  // The goal lies 3 outside the corridor. The order is still accepted, but the path is partial and
  // the destination reads as the nearest point on the edge, (5, 0, 0).
  ASSERT_TRUE(agent->SetDestination({5, 0, -3}));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
  ExpectNear(agent->destination(), {5, 0, 0});
  for (int i = 0; i < 20; ++i) Tick(0.1);
  ExpectNear(agent->transform()->position(), {5, 0, 0}, 0);
  EXPECT_EQ(agent->remainingDistance(), 0.f);
}

TEST_F(NavMeshAgentTest, SetPathAndResetPath) {
  auto* agent = MakeAgent({1, 0, 1});
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({1, 0, 1}, {9, 0, 9}, NavMesh::AllAreas, path));
  ASSERT_TRUE(agent->SetPath(path));
  // The start, the inner corner and the goal.
  EXPECT_EQ(agent->path().corners.size(), 3u);
  agent->ResetPath();
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->remainingDistance(), 0.f);
  // A tick after the reset shows that nothing of the old path is still walked.
  Tick(0.5);
  ExpectNear(agent->transform()->position(), {1, 0, 1}, 0);
  // A path that was not calculated is refused.
  NavMeshPath invalid;
  EXPECT_FALSE(agent->SetPath(invalid));
}

TEST_F(NavMeshAgentTest, MoveSlidesAlongTheOutlineAndKeepsThePath) {
  auto* agent = MakeAgent({1, 0, 1});
  // Stopped by the corridor's edge: from z 1 a move of 5 ends at 2.
  agent->Move({0, 0, 5});
  ExpectNear(agent->transform()->position(), {1, 0, 2});
  agent->Move({1, 3, -0.5f});  // the vertical part does not count
  ExpectNear(agent->transform()->position(), {2, 0, 1.5f});
  ASSERT_TRUE(agent->SetDestination({6, 0, 1.5f}));
  agent->Move({1, 0, 0});
  EXPECT_TRUE(agent->hasPath());
  // The walk was 4 long when ordered; the move took the agent 1 along it, and the distance left
  // follows.
  EXPECT_NEAR(agent->remainingDistance(), 3.f, 1e-5f);
}

TEST_F(NavMeshAgentTest, ATransformMovedFromOutsideIsFollowed) {
  auto* agent = MakeAgent({1, 0, 1});
  ASSERT_TRUE(agent->SetDestination({6, 0, 1}));
  agent->transform()->SetPosition({3, 0, 0.5f});
  Tick(0.2);
  // One tick of 0.2 walks 0.7, so the agent must be within that of where it was put; had it gone
  // on from its old place it would be further off.
  ExpectNear(agent->transform()->position(), {3, 0, 0.5f}, 0.71f);  // walked on from there
  EXPECT_TRUE(agent->hasPath());
  agent->transform()->SetPosition({1000, 1000, 1000});
  // No tick is needed: a transform moved away is noticed when the agent is asked.
  EXPECT_FALSE(agent->isOnNavMesh());
}

TEST_F(NavMeshAgentTest, LosingTheSurfaceAndGettingItBackRepaths) {
  auto* agent = MakeAgent({1, 0, 1});
  ASSERT_TRUE(agent->SetDestination({6, 0, 1}));
  Tick(0.2);
  // The agent drops its path with the surface but keeps its order, which the new surface below
  // picks up again.
  surface.Remove();
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  Tick(0.2);
  surface = NavMesh::AddNavMeshData(LCorridor());
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(agent->hasPath());  // asked for again
  for (int i = 0; i < 20; ++i) Tick(0.2);
  ExpectNear(agent->transform()->position(), {6, 0, 1}, 0);

  // Without the automatic repath the agent finds its place on the new surface, but the order is
  // not taken up again.
  agent->autoRepath = false;
  ASSERT_TRUE(agent->SetDestination({2, 0, 1}));
  surface.Remove();
  surface = NavMesh::AddNavMeshData(LCorridor());
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
}

// Disabling counts as leaving the surface, so orders and even a warp are refused; enabling puts
// the agent back without a tick.
TEST_F(NavMeshAgentTest, ADisabledAgentIsOffTheSurface) {
  auto* agent = MakeAgent({1, 0, 1});
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({5, 0, 1}));
  EXPECT_FALSE(agent->Warp({2, 0, 1}));
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(NavMeshAgentTest, TurnsOnlyWhenAskedTo) {
  // Two on one spot, out of each other's way.
  auto* still = MakeAgent({1, 0, 1});
  still->avoidOthers = false;
  still->SetDestination({5, 0, 1});
  auto* turning = MakeAgent({1, 0, 1});
  turning->avoidOthers = false;
  turning->updateRotation = true;
  turning->SetDestination({5, 0, 1});
  Tick(0.1);
  // Both walk along x; the one not asked to turn keeps the rotation it was created with, the other
  // faces its way after a single tick.
  EXPECT_EQ(still->transform()->rotation(), Quaternion::identity());
  ExpectNear(turning->transform()->rotation() * Vector3::forward(), {1, 0, 0});
}

// A crowd on an open floor: each agent walks to its goal round the others.
class NavMeshCrowdTest : public test::SceneFixture {
 protected:
  NavMeshCrowdTest() {
    NavMesh::RemoveAllNavMeshData();
    // 20 x 20 round the origin, so circles of radius 6 keep 4 units from the edges and the outline
    // does not shape the walks.
    surface = NavMesh::AddNavMeshData(NavMeshData::FromRects({Rect(-10, -10, 20, 20)}));
  }
  ~NavMeshCrowdTest() override { NavMesh::RemoveAllNavMeshData(); }

  NavMeshAgent* MakeAgent(Vector3 at) {
    auto* go = GameObject::Create("Walker");
    go->transform()->SetPosition(at);
    return go->AddComponent<NavMeshAgent>();
  }

  // Ticks until every agent has stopped or the time is up; the least distance between two
  // agents' centres less their radii seen on the way.
  float WalkAll(const std::vector<NavMeshAgent*>& agents, double seconds) {
    float least = std::numeric_limits<float>::max();
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      Tick(1.0 / 60);
      bool walking = false;
      for (std::size_t i = 0; i < agents.size(); ++i) {
        walking = walking || agents[i]->hasPath();
        for (std::size_t j = i + 1; j < agents.size(); ++j) {
          const Vector3 a = agents[i]->transform()->position(), b = agents[j]->transform()->position();
          least = std::min(least, std::hypot(a.x - b.x, a.z - b.z) - agents[i]->radius - agents[j]->radius);
        }
      }
      // Tested after the pairs, so the frame in which the last agent arrives is measured too.
      if (!walking) break;
    }
    return least;
  }

  NavMeshDataInstance surface;
};

// `what` appears in failure messages only; it holds spaces, which gtest does not allow in names,
// so the instantiation passes no name function.
struct CrowdCase {
  const char* what;
  int count;  // agents on a circle, each walking to the point opposite
};

class NavMeshCrowdCircle : public NavMeshCrowdTest, public ::testing::WithParamInterface<CrowdCase> {};

TEST_P(NavMeshCrowdCircle, AgentsCrossingEachOthersWayNeverOverlapAndAllArrive) {
  const CrowdCase& c = GetParam();
  std::vector<NavMeshAgent*> agents;
  std::vector<Vector3> goals;
  for (int i = 0; i < c.count; ++i) {
    const float angle = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(c.count);
    const Vector3 at{6 * std::cos(angle), 0, 6 * std::sin(angle)};
    agents.push_back(MakeAgent(at));
    // The opposite point sends every walk through the middle, where all would meet at the same
    // moment if none gave way.
    goals.push_back(Vector3{-at.x, 0, -at.z});
  }
  for (std::size_t i = 0; i < agents.size(); ++i) ASSERT_TRUE(agents[i]->SetDestination(goals[i])) << c.what;
  // Straight across is 12 units, about 3.4 seconds at the default speed; the rest of the 20 leaves
  // time to go round.
  const float least = WalkAll(agents, 20);
  // A millimetre is allowed for rounding.
  EXPECT_GE(least, -1e-3f) << c.what << ": two agents overlapped";
  for (std::size_t i = 0; i < agents.size(); ++i) {
    EXPECT_FALSE(agents[i]->hasPath()) << c.what << ": agent " << i << " still walks";
    EXPECT_LT(Vector3::Distance(agents[i]->transform()->position(), goals[i]), 0.01f) << c.what << ": agent " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Crowds, NavMeshCrowdCircle,
                         ::testing::Values(CrowdCase{"two head-on", 2}, CrowdCase{"six across a square", 6},
                                           CrowdCase{"twelve across a square", 12}));

struct MixedCrowdCase {
  const char* what;
  std::vector<Vector3> standing;
  int walkers;       // on a circle of 6, each walking to the point opposite
  bool playerMoves;  // one moved by the player from the west to the east through the middle
};

class NavMeshMixedCrowd : public NavMeshCrowdTest, public ::testing::WithParamInterface<MixedCrowdCase> {};

// Walkers, characters standing and one moved by the player share the floor: at no frame do two
// of them overlap, the walkers reach their goals, and the one the player moves gets through.
TEST_P(NavMeshMixedCrowd, NoTwoOverlapWhetherWalkingStandingOrMovedByThePlayer) {
  const MixedCrowdCase& c = GetParam();
  std::vector<NavMeshAgent*> all;
  std::vector<NavMeshAgent*> walkers;
  std::vector<Vector3> goals;
  // Those standing go in first, so `all[i]` and `c.standing[i]` are the same character; the check
  // at the end relies on it.
  for (const Vector3& at : c.standing) all.push_back(MakeAgent(at));
  for (int i = 0; i < c.walkers; ++i) {
    // The quarter step keeps the walkers off the player's start. Six unshifted would put one at
    // (-6, 0, 0), only 0.2 from the player at (-6, 0, 0.2); shifted, they start at 15, 75, 135
    // degrees and so on.
    const float angle = 2 * Mathf::PI * (static_cast<float>(i) + 0.25f) / static_cast<float>(c.walkers);
    const Vector3 at{6 * std::cos(angle), 0, 6 * std::sin(angle)};
    walkers.push_back(MakeAgent(at));
    goals.push_back(Vector3{-at.x, 0, -at.z});
    ASSERT_TRUE(walkers.back()->SetDestination(goals.back())) << c.what;
    all.push_back(walkers.back());
  }
  NavMeshAgent* player = c.playerMoves ? MakeAgent({-6, 0, 0.2f}) : nullptr;
  if (player != nullptr) all.push_back(player);
  float least = std::numeric_limits<float>::max();
  // Runs its full time, with no stop when the walks end, so that the player's way and those
  // standing are watched as well.
  for (int frame = 0; frame < 20 * 60; ++frame) {
    // Moved for the first 5 seconds at walking speed: 17.5 units if nothing is in the way, against
    // the 9 from x -6 to the 3 asked for below.
    if (player != nullptr && frame < 5 * 60) player->Move(Vector3{player->speed / 60, 0, 0});
    Tick(1.0 / 60);
    for (std::size_t i = 0; i < all.size(); ++i) {
      for (std::size_t j = i + 1; j < all.size(); ++j) {
        const Vector3 a = all[i]->transform()->position(), b = all[j]->transform()->position();
        least = std::min(least, std::hypot(a.x - b.x, a.z - b.z) - all[i]->radius - all[j]->radius);
      }
    }
  }
  EXPECT_GE(least, -1e-3f) << c.what << ": two overlapped";
  for (std::size_t i = 0; i < walkers.size(); ++i) {
    EXPECT_LT(Vector3::Distance(walkers[i]->transform()->position(), goals[i]), 0.01f) << c.what << ": walker " << i;
  }
  for (std::size_t i = 0; i < c.standing.size(); ++i) {
    // By the end those standing must be on their own places: the others have to go round them, not
    // push them along.
    EXPECT_LT(Vector3::Distance(all[i]->transform()->position(), c.standing[i]), 0.01f) << c.what << ": one standing";
  }
  if (player != nullptr) {
    EXPECT_GT(player->transform()->position().x, 3.0f) << c.what << ": the player got through";
  }
}

// Four round the middle, open at the centre. The one at (-1.2, 0, 0) stands almost in the line of
// the player, who comes along z 0.2.
const std::vector<Vector3> kGroup = {{0, 0, -0.9f}, {0, 0, 0.9f}, {1.2f, 0, 0}, {-1.2f, 0, 0}};

INSTANTIATE_TEST_SUITE_P(Crowds, NavMeshMixedCrowd,
                         ::testing::Values(MixedCrowdCase{"walkers through a group standing", kGroup, 6, false},
                                           MixedCrowdCase{"the player through a group standing", kGroup, 0, true},
                                           MixedCrowdCase{"the player across walkers", {}, 6, true},
                                           MixedCrowdCase{"the player and walkers through a group", kGroup, 6, true}));

// Unlike the mixed crowd, those standing here may be pushed aside, since a walk has to end on the
// spot itself.
struct ArrivalCase {
  const char* what;
  std::vector<Vector3> standing;
  std::vector<Vector3> walkers;  // each walking to the spot at the middle
};

class NavMeshArrivalAtASpot : public NavMeshCrowdTest, public ::testing::WithParamInterface<ArrivalCase> {};

// Walks to a spot that others stand on or round: each walk ends on the spot itself, those in the
// way step aside, and at no frame do two overlap.
TEST_P(NavMeshArrivalAtASpot, EachWalkEndsOnTheSpotAndThoseStandingThereStepAside) {
  const ArrivalCase& c = GetParam();
  const Vector3 spot{0, 0, 0};
  std::vector<NavMeshAgent*> all;
  for (const Vector3& at : c.standing) all.push_back(MakeAgent(at));
  std::vector<NavMeshAgent*> walkers;
  for (const Vector3& at : c.walkers) {
    walkers.push_back(MakeAgent(at));
    ASSERT_TRUE(walkers.back()->SetDestination(spot)) << c.what;
    all.push_back(walkers.back());
  }
  // The place of each walker in the first frame it has no path. Its later place is not checked,
  // because the next one to arrive may move it off the spot again.
  std::vector<std::optional<Vector3>> arrived(walkers.size());
  float least = std::numeric_limits<float>::max();
  for (int frame = 0; frame < 15 * 60; ++frame) {
    Tick(1.0 / 60);
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      if (!arrived[i] && !walkers[i]->hasPath()) arrived[i] = walkers[i]->transform()->position();
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
      for (std::size_t j = i + 1; j < all.size(); ++j) {
        const Vector3 a = all[i]->transform()->position(), b = all[j]->transform()->position();
        least = std::min(least, std::hypot(a.x - b.x, a.z - b.z) - all[i]->radius - all[j]->radius);
      }
    }
  }
  EXPECT_GE(least, -1e-3f) << c.what << ": two overlapped";
  for (std::size_t i = 0; i < walkers.size(); ++i) {
    // Asserted before the value is read: an empty optional must not be dereferenced.
    ASSERT_TRUE(arrived[i].has_value()) << c.what << ": walker " << i << " never arrived";
    EXPECT_LT(Vector3::Distance(*arrived[i], spot), 1e-3f) << c.what << ": walker " << i << " ended short";
  }
  for (std::size_t i = 0; i < c.standing.size(); ++i) {
    // Room to step aside, but not to be pushed along: 1.5 from where each one stood.
    EXPECT_LT(Vector3::Distance(all[i]->transform()->position(), c.standing[i]), 1.5f)
        << c.what << ": one standing went far";
  }
}

std::vector<Vector3> RingRoundTheSpot(float distance, int count) {
  std::vector<Vector3> ring;
  for (int i = 0; i < count; ++i) {
    const float angle = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(count);
    ring.push_back(Vector3{distance * std::cos(angle), 0, distance * std::sin(angle)});
  }
  return ring;
}

// Takes its list by value, so the caller's ring is left as it was.
std::vector<Vector3> WithOneOnTheSpot(std::vector<Vector3> others) {
  others.insert(others.begin(), Vector3{0, 0, 0});
  return others;
}

// The line across the way has five standing 0.5 apart at x -2, and its walker comes at z 0.1, next
// to the middle one. In the last case nobody stands there at first: each arrival becomes the
// obstacle for the next.
INSTANTIATE_TEST_SUITE_P(
    Crowds, NavMeshArrivalAtASpot,
    ::testing::Values(
        ArrivalCase{"one standing on the spot", {{0, 0, 0}}, {{-4, 0, 0.1f}}},
        ArrivalCase{"two from either side, one standing on the spot", {{0, 0, 0}}, {{-4, 0, 0.1f}, {4, 0, -0.1f}}},
        ArrivalCase{"a ring standing round the spot", RingRoundTheSpot(0.6f, 6), {{-4, 0, 0.2f}}},
        ArrivalCase{"one on the spot inside a ring", WithOneOnTheSpot(RingRoundTheSpot(0.6f, 6)), {{-4, 0, 0.2f}}},
        ArrivalCase{"a close line across the way",
                    {{-2, 0, -1}, {-2, 0, -0.5f}, {-2, 0, 0}, {-2, 0, 0.5f}, {-2, 0, 1}},
                    {{-5, 0, 0.1f}}},
        ArrivalCase{"three after each other", {}, {{-3, 0, 0}, {-4, 0, 0}, {-5, 0, 0}}}));

TEST_F(NavMeshCrowdTest, TwoPutOnOneSpotPartAsOneWalksOff) {
  // Both put on one point (as two characters arriving at a zone's entrance are): the walker's way
  // out is not blocked by the one it stands on, whichever way it walks.
  for (const Vector3 goal : {Vector3{4, 0, 0}, Vector3{0, 0, -4}, Vector3{-3, 0, 3}}) {
    // Tells the three goals apart in a failure message: 4, -40 and 27.
    SCOPED_TRACE(goal.x + goal.z * 10);
    auto* standing = MakeAgent({0, 0, 0});
    auto* walker = MakeAgent({0, 0, 0});
    ASSERT_TRUE(walker->SetDestination(goal));
    // The gap it returns is not used, since two that start on one point overlap from the outset.
    WalkAll({standing, walker}, 5);
    EXPECT_FALSE(walker->hasPath()) << "the walk ended";
    ExpectNear(walker->transform()->position(), goal);
    // Removed at once, so that the next pair does not start among these two.
    Object::DestroyImmediate(standing->gameObject());
    Object::DestroyImmediate(walker->gameObject());
  }
}

TEST_F(NavMeshCrowdTest, AgentsOutOfTheCrowdWalkStraightThroughEachOther) {
  auto* a = MakeAgent({-3, 0, 0});
  auto* b = MakeAgent({3, 0, 0});
  a->avoidOthers = false;
  b->avoidOthers = false;
  ASSERT_TRUE(a->SetDestination({3, 0, 0}));
  ASSERT_TRUE(b->SetDestination({-3, 0, 0}));
  // Halfway their centres nearly meet, so the gap is about minus the two radii: proof that they
  // passed through each other rather than round.
  EXPECT_LT(WalkAll({a, b}, 10), -0.4f) << "they passed over each other";
  ExpectNear(a->transform()->position(), {3, 0, 0});
  ExpectNear(b->transform()->position(), {-3, 0, 0});
}

}  // namespace
}  // namespace lv::engine
