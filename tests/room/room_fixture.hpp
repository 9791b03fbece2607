#pragma once
// The engine on a virtual clock with a room's parts: walking areas made of floor rectangles on the
// "Ground" layer, the grid built over them under a container at the origin, and pieces of
// furniture of items registered by hand (sizes, category settings, function).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/mesh.hpp"
#include "engine/physics/collider.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/renderer.hpp"
#include "engine/transform.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/grid/grid_object.hpp"
#include "room/grid/grid_system.hpp"
#include "room/room_manager.hpp"
#include "support/engine_fixture.hpp"

namespace Lumaville::test {

// One floor rectangle of a walking area, in world x and z.
struct FloorRect {
  float x, z, width, depth;
};

// Registers a furniture item of a category (the category made once per code) into the map and the
// game database's item container.
inline void AddFurnitureItem(ItemDataContainer::ItemDataMap& itemMap, const std::string& itemId, ItemSubtype subtype,
                             int sizeLong, int sizeWidth, int sizeHeight, bool under, bool top,
                             const std::string& functionId) {
  ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
  const std::string code = itemId.substr(0, 3);
  CategoryData category(ItemCategory::furniture, ItemType::indoor, subtype);
  category.categoryId = code;
  category.furniture = CategoryFurnitureData{under, top};
  items.SetCategory(code, category);
  RawItemData raw;
  raw.itemId = itemId;
  raw.masterItemId = itemId.substr(0, 8);
  raw.masterItem.categoryId = code;
  raw.masterItem.functionId = functionId;
  raw.masterItem.furniture.sizeLong = sizeLong;
  raw.masterItem.furniture.sizeWidth = sizeWidth;
  raw.masterItem.furniture.sizeHeight = sizeHeight;
  itemMap.Set(itemId, raw);
  items.ReadItemDataStorageData(itemMap);
}

class RoomFixture : public lv::test::EngineFixture {
 protected:
  RoomFixture() {
    RoomManager::IsEditing = false;
    GridObject::RegisterTemplate();
    gridContainer = lv::engine::GameObject::Create("Grid");
    furnitureContainer = lv::engine::GameObject::Create("Furniture");
  }
  void TearDown() override {
    RoomManager::IsEditing = false;
    ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
    items.ReadItemDataStorageData(ItemDataContainer::ItemDataMap());
    items.ReadCategoryDataStorageData(ItemDataContainer::CategoryDataMap());
    lv::engine::PrefabRegistry::ClearForTests();
    EngineFixture::TearDown();
  }

  // A walking area of the rectangles: one mesh, drawn and on the "Ground" layer. It replaces the
  // last one unless kept.
  lv::engine::MeshRenderer* MakeWalkingArea(const std::vector<FloorRect>& rects, float y = 0, bool keepLast = false) {
    if (!keepLast && lastArea != nullptr) lv::engine::Object::DestroyImmediate(lastArea.Get());
    std::vector<lv::engine::Vector3> vertices;
    std::vector<int> triangles;
    for (const FloorRect& r : rects) {
      const int base = static_cast<int>(vertices.size());
      vertices.push_back({r.x, y, r.z});
      vertices.push_back({r.x, y, r.z + r.depth});
      vertices.push_back({r.x + r.width, y, r.z + r.depth});
      vertices.push_back({r.x + r.width, y, r.z});
      for (int i : {0, 1, 2, 0, 2, 3}) triangles.push_back(base + i);
    }
    auto mesh = std::make_shared<lv::engine::Mesh>("walkingarea", std::move(vertices), std::move(triangles));
    lv::engine::GameObject* area = lv::engine::GameObject::Create("WalkingArea");
    area->SetLayer(lv::engine::LayerMask::NameToLayer("Ground"));
    area->AddComponent<lv::engine::MeshFilter>()->sharedMesh = mesh;
    area->AddComponent<lv::engine::MeshCollider>()->SetSharedMesh(mesh);
    lastArea = area;
    return area->AddComponent<lv::engine::MeshRenderer>();
  }

  // The whole 24 x 24 floor.
  void BuildFullGrid() { grid.Init(MakeWalkingArea({{-12, -12, 24, 24}}), gridContainer->transform()); }

  // Registers an item of a category (the category is made once per code).
  void AddItem(const std::string& itemId, ItemSubtype subtype, int sizeLong, int sizeWidth, int sizeHeight,
               bool under = false, bool top = false, const std::string& functionId = "") {
    AddFurnitureItem(itemMap, itemId, subtype, sizeLong, sizeWidth, sizeHeight, under, top, functionId);
  }

  // A piece of the item on the grid, not yet placed: a root with its main box collider.
  BaseFurnitureObject* MakePiece(const std::string& itemId) {
    lv::engine::GameObject* go = lv::engine::GameObject::Create(itemId, furnitureContainer->transform());
    go->AddComponent<lv::engine::BoxCollider>();
    auto* piece = go->AddComponent<BaseFurnitureObject>();
    piece->SetData(itemId, &grid);
    return piece;
  }

  // A piece placed at the cell, facing 0 unless given, at the height (half units) of a record.
  BaseFurnitureObject* PlacePiece(const std::string& itemId, int x, int y, int rotation = 0, int height = 0) {
    BaseFurnitureObject* piece = MakePiece(itemId);
    FurnitureInstanceData data;
    data.id = itemId + "-" + std::to_string(x) + "-" + std::to_string(y);
    data.itemId = itemId;
    data.position = CellPosition{x, y};
    data.rotation = rotation;
    data.height = height;
    piece->UniqueId = data.id;
    piece->InitFurniture(&roomManager, data);
    return piece;
  }

  GridObject* Cell(int x, int y) const { return grid.GetGridByIndex(x, y); }

  ItemDataContainer::ItemDataMap itemMap;
  lv::engine::Ref<lv::engine::GameObject> lastArea;
  RoomManager roomManager;
  GridSystem grid;
  lv::engine::GameObject* gridContainer = nullptr;
  lv::engine::GameObject* furnitureContainer = nullptr;
};

}  // namespace Lumaville::test
