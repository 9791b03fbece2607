// Building a room: a club floor of 300 pieces (tables, seats and decor of five items) applied one
// piece per frame, counted per whole load (300 frames of the loop), and the reset to the last saved
// layout, which rebuilds all 300 within one frame. The walking area covers the 24 x 24 grid.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/records/room_records.hpp"
#include "engine/clock.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/mesh.hpp"
#include "engine/physics/collider.hpp"
#include "engine/player_loop.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/renderer.hpp"
#include "engine/scene_manager.hpp"
#include "engine/tasks.hpp"
#include "room/furniture/furniture_manager.hpp"
#include "room/furniture/furniture_setup.hpp"
#include "room/grid/grid_object.hpp"
#include "room/grid/grid_system.hpp"
#include "room/layout/segment_spawner.hpp"
#include "room/room_manager.hpp"
#include "world/level/area_spawner.hpp"
#include "world/level/segment.hpp"
#include "world/level/walking_area.hpp"

namespace {

using namespace lv::engine;
using namespace Lumaville;

constexpr double kFrame = 1.0 / 60;
constexpr int kPieces = 300;

// Fills the database singleton, so the entries outlive a Room. The benchmark library may call a
// benchmark function several times while choosing an iteration count, and each Room built then
// registers the same five codes again.
void RegisterItems() {
  ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
  ItemDataContainer::ItemDataMap map;
  // One subtype for each pass of the loop below. The count of five is repeated there and in the i
  // % 5 of ClubFloor, so all three must change together.
  const ItemSubtype subtypes[] = {ItemSubtype::table, ItemSubtype::seat, ItemSubtype::decor, ItemSubtype::plant,
                                  ItemSubtype::etc};
  for (int i = 0; i < 5; ++i) {
    const std::string code = "fb" + std::to_string(i);
    CategoryData category(ItemCategory::furniture, ItemType::indoor, subtypes[i]);
    category.categoryId = code;
    category.furniture = CategoryFurnitureData{false, false};
    items.SetCategory(code, category);
    RawItemData raw;
    // ClubFloor rebuilds this exact string to refer to the item: i = 2 gives "fb200001__".
    raw.itemId = code + "00001__";
    raw.masterItemId = code + "00001";
    raw.masterItem.categoryId = code;
    // With a 1 x 1 footprint, pieces in neighbouring cells do not overlap.
    raw.masterItem.furniture.sizeLong = 1;
    raw.masterItem.furniture.sizeWidth = 1;
    raw.masterItem.furniture.sizeHeight = 1;
    map.Set(raw.itemId, raw);
  }
  items.ReadItemDataStorageData(map);
}

// Lays the pieces out row by row, one to a cell, cycling through the five registered items.
SegmentSpawner::FurnitureList ClubFloor() {
  SegmentSpawner::FurnitureList list;
  for (int i = 0; i < kPieces; ++i) {
    auto piece = std::make_shared<FurnitureInstanceData>();
    piece->id = "piece-" + std::to_string(i);
    piece->itemId = "fb" + std::to_string(i % 5) + "00001__";
    // Piece 30 lands at (6, 1) and the last, 299, at (11, 12). The second % 24 changes nothing
    // until 576 pieces, where cells would start to repeat.
    piece->position = CellPosition{(i % 24), (i / 24) % 24};
    list.push_back(std::move(piece));
  }
  return list;
}

struct Room {
  // The scheduler and the scenes are built from the loop, so loop must stay declared before them:
  // members are initialised in declaration order.
  Room() : loop(std::make_shared<VirtualClock>()), scheduler(loop), scenes(loop) {
    // Templates and items are registered first because the Instantiate call below looks its prefab
    // up by key.
    GridObject::RegisterTemplate();
    FurnitureSetup::RegisterTemplates();
    AreaSpawner::RegisterTemplate();
    RegisterItems();
    segment = PrefabRegistry::Instantiate(AreaSpawner::kDefaultSegmentKey)->GetComponent<Segment>();
    segment->SetZoneId("zone_myclub01");
    spawner.SetupComponent(&manager, segment);
    WalkingArea* area = segment->WakingArea();
    auto mesh = Mesh::Quad("walkingarea", -12, -12, 24, 24);
    // The renderer and the collider get the same mesh, and the grid is initialised only after both
    // have it.
    area->MeshFilter()->sharedMesh = mesh;
    area->MeshCollider()->SetSharedMesh(mesh);
    spawner.GridSystem().Init(area->MeshRenderer(), segment->GridContainer()->transform());
    layout = std::make_shared<RoomData>("zone_myclub01");
    layout->Furnitures = ClubFloor();
    // The shown room starts with no furniture of its own, while the full layout goes in separately
    // as the previous room data that the reset works from.
    manager.SetShownRoomData(std::make_shared<RoomData>("zone_myclub01"));
    spawner.ClonePreviousRoomData(*layout);
  }
  PlayerLoop loop;
  Scheduler scheduler;
  SceneManager scenes;
  RoomManager manager;
  SegmentSpawner spawner;
  // Plain pointer to a component of the instantiated prefab; Room does not delete it.
  Segment* segment = nullptr;
  std::shared_ptr<RoomData> layout;
};

void BM_ApplyClubFloorOnePieceAFrame(benchmark::State& state) {
  Room room;
  int frames = 0;
  for (auto _ : state) {
    // Clearing happens inside the timed loop, so its cost is part of each result. Doing it at the
    // start leaves the last build standing for the piece count below.
    room.spawner.FurnitureManager().DiscardAllObjects(true);
    // Copies the list of pointers only; the pieces themselves are shared by all iterations.
    auto list = std::make_shared<const SegmentSpawner::FurnitureList>(room.layout->Furnitures);
    Task<void> build = room.spawner.SpawnRoomObjectsRoutine(list);
    // Restarted each time, so the reported counter is the frame count of the last load, not a sum.
    frames = 0;
    // The build advances through the ticks, each one a simulated 1/60 s on the virtual clock
    // rather than a real wait.
    while (!build.IsCompleted()) {
      room.loop.Tick(kFrame);
      ++frames;
    }
    benchmark::DoNotOptimize(room.spawner.FurnitureManager().Count());
  }
  state.counters["pieces"] = static_cast<double>(room.spawner.FurnitureManager().Count());
  state.counters["frames"] = frames;
}
BENCHMARK(BM_ApplyClubFloorOnePieceAFrame)->Unit(benchmark::kMillisecond);

void BM_ResetClubFloorWithinAFrame(benchmark::State& state) {
  Room room;
  for (auto _ : state) {
    // The loop is never ticked here, so only work done inside this call is timed.
    room.spawner.ResetAllRoomObject();
    benchmark::DoNotOptimize(room.spawner.FurnitureManager().Count());
  }
  state.counters["pieces"] = static_cast<double>(room.spawner.FurnitureManager().Count());
}
BENCHMARK(BM_ResetClubFloorWithinAFrame)->Unit(benchmark::kMillisecond);

}  // namespace
