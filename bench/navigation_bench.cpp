// Path queries across a room-sized navigation surface: a 32 x 32 grid of one-unit floor cells with
// 24 cells taken by furniture in three rows with gaps (about 2,000 triangles), queried from corner
// to corner (a path that turns at the furniture), for the nearest surface point of a tap, and for
// the nearest point by the surface's grid against the scan of every triangle. Then the same room
// baked for a character's radius (Recast: the bake, and a path across the baked surface), a path
// across the town's own surface (its zone layout baked as the client bakes it), and a frame of 50
// agents, walking or standing, steering round each other on a town-sized floor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/clock.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/navigation/walkable_bake.hpp"
#include "engine/player_loop.hpp"
#include "engine/scene_manager.hpp"
#include "engine/transform.hpp"
#include "room/zone_layout.hpp"

namespace {

using namespace lv::engine;

std::shared_ptr<NavMeshData> Room() {
  std::vector<Rect> cells;
  for (int z = 0; z < 32; ++z) {
    for (int x = 0; x < 32; ++x) {
      // Three rows of furniture, eight cells each, leaving a passage at alternating ends.
      const bool furniture = (z == 8 || z == 16 || z == 24) && (z == 16 ? x < 8 : x >= 24);
      if (!furniture) cells.emplace_back(static_cast<float>(x), static_cast<float>(z), 1.f, 1.f);
    }
  }
  return NavMeshData::FromRects(cells);
}

// A path from corner to corner of the surface the function makes.
void PathAcross(benchmark::State& state, std::shared_ptr<NavMeshData> (*make)()) {
  NavMesh::RemoveAllNavMeshData();
  auto surface = make();
  NavMeshDataInstance keep = NavMesh::AddNavMeshData(surface);
  NavMeshPath path;
  for (auto _ : state) {
    NavMesh::CalculatePath({0.5f, 0, 0.5f}, {31.5f, 0, 31.5f}, NavMesh::AllAreas, path);
    benchmark::DoNotOptimize(path.corners.data());
  }
  state.counters["triangles"] = surface->triangleCount();
  state.counters["corners"] = static_cast<double>(path.corners.size());
}

void BM_PathAcrossARoom(benchmark::State& state) { PathAcross(state, &Room); }
BENCHMARK(BM_PathAcrossARoom)->Unit(benchmark::kMicrosecond);

void BM_SampleATapInARoom(benchmark::State& state) {
  NavMesh::RemoveAllNavMeshData();
  NavMeshDataInstance keep = NavMesh::AddNavMeshData(Room());
  NavMeshHit hit;
  for (auto _ : state) {
    NavMesh::SamplePosition({20.3f, 0.2f, 16.4f}, hit, 1.f);
    benchmark::DoNotOptimize(hit.position);
  }
}
BENCHMARK(BM_SampleATapInARoom)->Unit(benchmark::kMicrosecond);

// The nearest surface point of points spread over the room and around it, by the surface's grid
// and, as the reference, by the scan of every triangle.
template <bool kByGrid>
void BM_NearestPointInARoom(benchmark::State& state) {
  const auto surface = Room();
  std::vector<Vector3> points;
  for (int i = 0; i < 64; ++i) {
    points.push_back({-4.f + static_cast<float>((i * 37) % 40) + 0.31f, 0.2f, -4.f + static_cast<float>((i * 23) % 40) + 0.17f});
  }
  std::size_t next = 0;
  Vector3 nearest;
  int triangle = -1;
  for (auto _ : state) {
    const Vector3 p = points[next++ % points.size()];
    const bool found = kByGrid ? surface->FindNearest(p, 8.f, nearest, triangle)
                               : surface->FindNearestLinear(p, 8.f, nearest, triangle);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(nearest);
  }
  state.counters["triangles"] = surface->triangleCount();
}
BENCHMARK_TEMPLATE(BM_NearestPointInARoom, true)->Name("BM_NearestPointInARoom/grid")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_NearestPointInARoom, false)->Name("BM_NearestPointInARoom/scan")->Unit(benchmark::kMicrosecond);

// The room's floor whole, with its 24 furniture cells as obstacles, baked for a character.
std::shared_ptr<NavMeshData> BakedRoom() {
  std::vector<WalkableObstacle> furniture;
  for (int z : {8, 16, 24}) {
    const float x0 = z == 16 ? 0.f : 24.f;
    furniture.push_back(WalkableObstacle{{x0, 0, static_cast<float>(z)}, {x0 + 8, 1, static_cast<float>(z) + 1}});
  }
  return BakeWalkableRects({Rect(0, 0, 32, 32)}, 0, furniture, WalkableBakeSettings{});
}

void BM_BakeARoom(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BakedRoom());
  state.counters["triangles"] = BakedRoom()->triangleCount();
}
BENCHMARK(BM_BakeARoom)->Unit(benchmark::kMillisecond);

void BM_PathAcrossABakedRoom(benchmark::State& state) { PathAcross(state, &BakedRoom); }
BENCHMARK(BM_PathAcrossABakedRoom)->Unit(benchmark::kMicrosecond);

// The town's square (zone_town01: a street 30 units long with a square at its east end and a lane
// north from there), baked for a character's radius as the client bakes it, queried from the
// street's west end to the lane's north end: a path that turns the corner.
void BM_PathAcrossTheTown(benchmark::State& state) {
  NavMesh::RemoveAllNavMeshData();
  const std::optional<Lumaville::ZoneLayout> town = Lumaville::ZoneLayouts::Find("zone_town01");
  if (!town) {
    state.SkipWithError("the town's zone layout is not in the data");
    return;
  }
  const std::shared_ptr<NavMeshData> surface = town->BuildSurface();
  NavMeshDataInstance keep = NavMesh::AddNavMeshData(surface);
  NavMeshPath path;
  for (auto _ : state) {
    NavMesh::CalculatePath({-19, 0, 0}, {15, 0, 24}, NavMesh::AllAreas, path);
    benchmark::DoNotOptimize(path.corners.data());
  }
  state.counters["triangles"] = surface->triangleCount();
  state.counters["corners"] = static_cast<double>(path.corners.size());
  NavMesh::RemoveAllNavMeshData();
}
BENCHMARK(BM_PathAcrossTheTown)->Unit(benchmark::kMicrosecond);

// One frame of 50 agents on a 60 x 60 floor: those walking go to the points opposite them on a
// circle, so that they meet in its middle, through those standing there (the argument: how many of
// the 50 stand, in a grid at the circle's middle); the frame's time is the crowd's update.
void BM_CrowdOfFiftyAFrame(benchmark::State& state) {
  NavMesh::RemoveAllNavMeshData();
  PlayerLoop loop(std::make_shared<VirtualClock>());
  SceneManager scenes(loop);
  NavMeshDataInstance keep = NavMesh::AddNavMeshData(NavMeshData::FromRects({Rect(-30, -30, 60, 60)}));
  constexpr int kAgents = 50;
  const int standing = static_cast<int>(state.range(0));
  const int walking = kAgents - standing;
  std::vector<NavMeshAgent*> agents;
  std::vector<Vector3> starts;
  for (int i = 0; i < kAgents; ++i) {
    if (i < walking) {
      const float angle = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(walking);
      starts.push_back(Vector3{12 * std::cos(angle), 0, 12 * std::sin(angle)});
    } else {
      const int k = i - walking;
      starts.push_back(Vector3{static_cast<float>(k % 5) * 1.5f - 3, 0, static_cast<float>(k / 5) * 1.5f - 3});
    }
    GameObject* go = GameObject::Create("walker");
    go->transform()->SetPosition(starts.back());
    agents.push_back(go->AddComponent<NavMeshAgent>());
  }
  loop.Tick(1.0 / 60);  // the Starts
  int frame = 0;
  for (auto _ : state) {
    // Every 10 s of walking, all start again from their places.
    if (frame++ % 600 == 0) {
      state.PauseTiming();
      for (int i = 0; i < kAgents; ++i) {
        agents[static_cast<std::size_t>(i)]->Warp(starts[static_cast<std::size_t>(i)]);
        if (i < walking) {
          agents[static_cast<std::size_t>(i)]->SetDestination(
              starts[static_cast<std::size_t>((i + walking / 2) % walking)]);
        }
      }
      state.ResumeTiming();
    }
    loop.Tick(1.0 / 60);
  }
  state.counters["agents"] = kAgents;
  state.counters["standing"] = standing;
  NavMesh::RemoveAllNavMeshData();
}
BENCHMARK(BM_CrowdOfFiftyAFrame)->Arg(0)->Arg(25)->Unit(benchmark::kMicrosecond);

}  // namespace
