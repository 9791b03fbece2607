/*
 * Delivers the item categories and prototypes to the game database and sets a fixed server time
 * before a test that uses the fixture. On destruction it hands both tables empty maps, uninstalls
 * the navigator features and resets the clock, because all of this state outlives the fixture
 * object and would otherwise reach the next test.
 */
#include "items_fixture.hpp"

#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"
#include "support/game/world_master_data.hpp"
#include "ui/navigation/navigator_features.hpp"

namespace Lumaville::test {

ItemsFixture::ItemsFixture() {
  ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
  Deliver(items, ItemDataContainer::CategoriesKey);
  Deliver(items, ItemDataContainer::ItemPrototypesKey);
  ItemUtils::InitValues();
  TimeUtils::SetServerTime(kNow);
}

ItemsFixture::~ItemsFixture() {
  ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
  items.ReadItemDataStorageData(ItemDataContainer::ItemDataMap());
  items.ReadCategoryDataStorageData(ItemDataContainer::CategoryDataMap());
  NavigatorFeatures::Install(nullptr);
  TimeUtils::ResetForTests();
}

void ItemsFixture::Deliver(BaseDataContainer& container, std::string_view key) {
  lv::test::DeliverWorldMasterData(container, key);
}

}  // namespace Lumaville::test
