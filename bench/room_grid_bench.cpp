// Building a room's grid: 2,304 ground rays (four per cell of the 24 x 24 grid) against a
// walking-area mesh of 600 triangles shaped like an L, with 50 furniture boxes on other layers in
// the scene, once per room load. The cells are made from the grid template and replaced each time.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/clock.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/mesh.hpp"
#include "engine/physics/collider.hpp"
#include "engine/player_loop.hpp"
#include "engine/renderer.hpp"
#include "engine/scene_manager.hpp"
#include "engine/transform.hpp"
#include "room/grid/grid_object.hpp"
#include "room/grid/grid_system.hpp"

namespace {

using namespace lv::engine;

std::shared_ptr<Mesh> LShapedFloor() {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  for (int x = 0; x < 20; ++x) {
    for (int z = 0; z < 20; ++z) {
      if (x >= 10 && z >= 10) continue;  // the missing quarter of the L
      const float fx = static_cast<float>(x) - 10, fz = static_cast<float>(z) - 10;
      const int base = static_cast<int>(vertices.size());
      vertices.insert(vertices.end(), {{fx, 0, fz}, {fx, 0, fz + 1}, {fx + 1, 0, fz + 1}, {fx + 1, 0, fz}});
      for (int i : {0, 1, 2, 0, 2, 3}) triangles.push_back(base + i);
    }
  }
  return std::make_shared<Mesh>("walkingarea", std::move(vertices), std::move(triangles));
}

void BM_BuildRoomGrid(benchmark::State& state) {
  PlayerLoop loop(std::make_shared<VirtualClock>());
  SceneManager scenes(loop);
  Lumaville::GridObject::RegisterTemplate();
  auto mesh = LShapedFloor();
  GameObject* area = GameObject::Create("WalkingArea");
  area->SetLayer(LayerMask::NameToLayer("Ground"));
  area->AddComponent<MeshFilter>()->sharedMesh = mesh;
  area->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
  auto* renderer = area->AddComponent<MeshRenderer>();
  for (int i = 0; i < 50; ++i) {
    GameObject* piece = GameObject::Create("Furniture");
    piece->SetLayer(LayerMask::NameToLayer("ModelFurniture"));
    piece->transform()->SetPosition(Vector3{static_cast<float>(i % 10) - 5, 0.5f, static_cast<float>(i / 10) - 5});
    piece->AddComponent<BoxCollider>();
  }
  GameObject* container = GameObject::Create("Grid");
  Lumaville::GridSystem grid;
  for (auto _ : state) {
    grid.Init(renderer, container->transform());
    benchmark::DoNotOptimize(grid.CellCount());
  }
  state.counters["rays"] = 2304;
  state.counters["cells"] = grid.CellCount();
  state.counters["triangles"] = mesh->triangleCount();
}
BENCHMARK(BM_BuildRoomGrid)->Unit(benchmark::kMillisecond);

}  // namespace
