#include "player_fixture.hpp"

#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"

namespace Lumaville::test {

void PlayerFixture::LoadItems() {
  ItemDataContainer& container = GameDatabase::Instance().ItemDataContainer();
  ItemDataContainer::CategoryDataMap categories;
  auto category = [&](const char* code, ItemCategory c, ItemType t, ItemSubtype s) {
    CategoryData data(c, t, s);
    data.categoryId = code;
    categories.Set(code, data);
  };
  category("cos", ItemCategory::avatar, ItemType::costume, ItemSubtype::hat);
  category("fur", ItemCategory::furniture, ItemType::indoor, ItemSubtype::head);
  category("csm", ItemCategory::consume, ItemType::consume, ItemSubtype::head);
  category("skn", ItemCategory::avatar, ItemType::skin, ItemSubtype::head);
  ItemDataContainer::ItemDataMap items;
  auto item = [&](const std::string& id) {
    RawItemData raw;
    raw.itemId = id;
    raw.masterItemId = id.substr(0, 8);
    raw.masterItem.categoryId = id.substr(0, 3);
    raw.masterItem.name = "name_" + id.substr(0, 8);
    items.Set(id, raw);
  };
  for (const char* id : {"cos00001__", "cos00002__", "cos00003__", "fur00001__", "fur00002__", "csm00001__",
                         "skn00001__"}) {
    item(id);
  }
  for (int i = 1; i <= 120; ++i) {
    char id[24];  // room for any int, which -O1 cannot rule out
    std::snprintf(id, sizeof id, "fur%05d__", 100 + i);
    item(id);
  }
  ASSERT_TRUE(container.ReadCategoryDataStorageData(std::move(categories)));
  ASSERT_TRUE(container.ReadItemDataStorageData(std::move(items)));
}

}  // namespace Lumaville::test
