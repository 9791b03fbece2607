// The item index's catalogue over the shipped master data: the five categories, each with the
// records marked for the index in the item dictionary's order; the costumes fill the first tab.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "core/source_tree.hpp"
#include "protocol/masterdata_bundle.hpp"

#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "inventory/item_index.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "tests/app/settings/client_world_fixture.hpp"

namespace Lumaville::test {
namespace {

class ItemIndexTest : public ClientWorldFixture {
 protected:
  ItemIndexTest() {
    Await(NetworkService::SyncServerTime());
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    EXPECT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
  }
};

TEST_F(ItemIndexTest, TheCatalogueListsTheMarkedRecordsOfTheFiveCategoriesInDictionaryOrder) {
  const IndexCatalogue catalogue = IndexItemData::GetIndexItemDataFromRawData();
  std::vector<ItemCategory> categories;
  for (const auto& [category, items] : catalogue) categories.push_back(category);
  EXPECT_EQ(categories.size(), 5u);
  for (ItemCategory category :
       {ItemCategory::avatar, ItemCategory::furniture, ItemCategory::consume, ItemCategory::material, ItemCategory::etc}) {
    EXPECT_TRUE(catalogue.contains(category));
  }

  // Walking the dictionary gives each list: marked records of the category, in order.
  const auto items = GameDatabase::Instance().ItemDataContainer().ItemDataDict();
  ASSERT_TRUE(items);
  IndexCatalogue expected;
  for (const auto& [id, record] : *items) {
    if (record.indexFlag && catalogue.contains(record.CategoryData().category)) {
      expected[record.CategoryData().category].push_back(std::make_shared<const RawItemData>(record));
    }
  }
  for (const auto& [category, listed] : catalogue) {
    std::vector<std::string> ids, wanted;
    for (const auto& item : listed) {
      ids.push_back(item->itemId);
      EXPECT_TRUE(item->indexFlag) << item->itemId;
    }
    if (expected.contains(category)) {
      for (const auto& item : expected.at(category)) wanted.push_back(item->itemId);
    }
    EXPECT_EQ(ids, wanted);
  }

  // The first tab: the costumes with a price, never a skin, a default look or an empty slot.
  const RawItemList& avatar = catalogue.at(ItemCategory::avatar);
  ASSERT_FALSE(avatar.empty());
  bool hasStrawHat = false;
  for (const auto& item : avatar) {
    EXPECT_EQ(item->itemId.substr(0, 1), "c") << item->itemId;
    EXPECT_GT(item->masterItem.buy.amount, 0) << item->itemId;
    hasStrawHat = hasStrawHat || item->itemId == "cht10001__";
  }
  EXPECT_TRUE(hasStrawHat);
  EXPECT_FALSE(catalogue.at(ItemCategory::consume).empty());
  EXPECT_FALSE(catalogue.at(ItemCategory::material).empty());
}

// Every item the world's master data holds (those the index lists among them) has a description of
// its own in each language, so that the index never shows an item's key in its place.
TEST(ItemIndexTexts, EveryItemHasADescriptionInEachLanguage) {
  const auto read = [](const std::filesystem::path& path) {
    std::ifstream file(path);
    EXPECT_TRUE(file.good()) << path;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return boost::json::parse(text);
  };
  const boost::json::object items = read(MasterdataBundle::SourceTreeFolder() / "Static" / "ItemPrototypes.json").as_object();
  ASSERT_FALSE(items.empty());
  for (const char* language : {"English", "Thai"}) {
    std::map<std::string, std::string> descriptions;
    const boost::json::value rows =
        read(SourceTree::Path("assets/localization") / (std::string(language) + "ItemDescriptionLocalizationData.json"));
    for (const auto& row : rows.as_array()) {
      descriptions[std::string(row.at("key").as_string())] = std::string(row.at("content").as_string());
    }
    for (const auto& [itemId, item] : items) {
      const auto found = descriptions.find(std::string(itemId));
      EXPECT_TRUE(found != descriptions.end() && !found->second.empty()) << language << " description of " << itemId;
    }
  }
}

}  // namespace
}  // namespace Lumaville::test
