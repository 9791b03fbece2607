#pragma once
// The world's furniture content and items brought up for a room: the build-mode content groups
// downloaded, the grid, furniture and segment templates registered, and the item prototypes,
// categories and 3D asset records of the world delivered to the game database (emptied again at
// the end).
#include <string_view>

#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "room/furniture/furniture_setup.hpp"
#include "room/grid/grid_object.hpp"
#include "room/room_manager.hpp"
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

}  // namespace Lumaville::test
