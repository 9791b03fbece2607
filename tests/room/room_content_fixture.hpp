#pragma once
// The world's furniture content and items brought up for a room: the build-mode content groups
// downloaded, the grid, furniture and segment templates registered, and the item prototypes,
// categories and 3D asset records of the world delivered to the game database (emptied again at
// the end).
#include <optional>
#include <string_view>

#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/mesh.hpp"
#include "engine/physics/collider.hpp"
#include "engine/renderer.hpp"
#include "room/furniture/furniture_manager.hpp"
#include "room/furniture/furniture_setup.hpp"
#include "room/furniture/texture_and_material_setup.hpp"
#include "room/grid/grid_object.hpp"
#include "room/grid/grid_system.hpp"
#include "room/room_manager.hpp"
#include "world/level/segment.hpp"
#include "support/game/content_parts_fixture.hpp"
#include "support/game/world_master_data.hpp"
#include "world/level/area_spawner.hpp"

namespace Lumaville::test {

class RoomContentFixture : public lv::test::ContentPartsFixture {
 protected:
  RoomContentFixture() {
    BringUpCatalog();
    for (const char* tag : {"g_Prefabs", "g_BuildModel", "g_BuildTexture", "g_FurnitureAniamtion"}) Download(tag);
    GridObject::RegisterTemplate();
    FurnitureSetup::RegisterTemplates();
    AreaSpawner::RegisterTemplate();
    ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
    for (std::string_view key :
         {ItemDataContainer::CategoriesKey, ItemDataContainer::ItemPrototypesKey, ItemDataContainer::Asset3DsKey}) {
      lv::test::DeliverWorldMasterData(items, key);
    }
    RoomManager::IsEditing = false;
  }
  void TearDown() override {
    ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
    items.ReadItemDataStorageData(ItemDataContainer::ItemDataMap());
    items.ReadCategoryDataStorageData(ItemDataContainer::CategoryDataMap());
    items.ReadAsset3DDataStorageData(ItemDataContainer::Asset3DDataMap());
    ContentPartsFixture::TearDown();
  }
};

// A segment with its furniture and grid containers over a 24 x 24 floor, and the furniture
// construction of a room manager for it.
class FurnitureRoomFixture : public RoomContentFixture {
 protected:
  FurnitureRoomFixture() {
    lv::engine::GameObject* segmentObject = lv::engine::GameObject::Create("Segment");
    segment = segmentObject->AddComponent<Segment>();
    segment->furnitureContainer = lv::engine::GameObject::Create("Furniture", segmentObject->transform());
    segment->gridContainer = lv::engine::GameObject::Create("Grid", segmentObject->transform());
    floor = lv::engine::GameObject::Create("WalkingArea");
    floor->SetLayer(lv::engine::LayerMask::NameToLayer("Ground"));
    auto mesh = lv::engine::Mesh::Quad("walkingarea", -12, -12, 24, 24);
    floor->AddComponent<lv::engine::MeshFilter>()->sharedMesh = mesh;
    floor->AddComponent<lv::engine::MeshCollider>()->SetSharedMesh(mesh);
    grid.Init(floor->AddComponent<lv::engine::MeshRenderer>(), segment->gridContainer->transform());
    manager.emplace(segment);
    setup.emplace(GameDatabase::Instance().ItemDataContainer(), *manager, segment, grid, &roomManager, materials);
    materials.SetDefaultMaterial();
  }
  void TearDown() override {
    setup.reset();
    manager.reset();
    RoomContentFixture::TearDown();
  }

  Segment* segment = nullptr;
  lv::engine::GameObject* floor = nullptr;
  GridSystem grid;
  RoomManager roomManager;
  TextureAndMaterialSetup materials;
  std::optional<FurnitureManager> manager;
  std::optional<FurnitureSetup> setup;
};

}  // namespace Lumaville::test
