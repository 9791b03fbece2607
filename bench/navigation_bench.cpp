// Path queries across a room-sized navigation surface: a 32 x 32 grid of one-unit floor cells with
// 24 cells taken by furniture in three rows with gaps (about 2,000 triangles), queried from corner
// to corner (a path that turns at the furniture), for the nearest surface point of a tap, and for
// the nearest point by the surface's grid against the scan of every triangle.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/math.hpp"
#include "engine/navigation/nav_mesh.hpp"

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

void BM_PathAcrossARoom(benchmark::State& state) {
  NavMesh::RemoveAllNavMeshData();
  auto surface = Room();
  NavMeshDataInstance keep = NavMesh::AddNavMeshData(surface);
  NavMeshPath path;
  for (auto _ : state) {
    NavMesh::CalculatePath({0.5f, 0, 0.5f}, {31.5f, 0, 31.5f}, NavMesh::AllAreas, path);
    benchmark::DoNotOptimize(path.corners.data());
  }
  state.counters["triangles"] = surface->triangleCount();
  state.counters["corners"] = static_cast<double>(path.corners.size());
}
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

}  // namespace
