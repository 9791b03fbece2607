// ItemDataContainer and CraftDataContainer loaded from small fixtures: requests and receivers,
// lookups by id and code, the table-order lists, giftable items, reloads, and the embedded master
// data read through both containers.
#include "data/item_data_container.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/errors.hpp"
#include "base/json/json.hpp"
#include "data/craft_data_container.hpp"
#include "data/item_id.hpp"
#include "data/item_utils.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "engine/file_io.hpp"
#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"

namespace Lumaville::test {
namespace {

constexpr const char* kCategories = R"({
  "cht": {"categoryId": "cht", "category": "avatar", "type": "costume", "subtype": "hat"},
  "fis": {"categoryId": "fis", "category": "furniture", "type": "indoor", "subtype": "seat"},
  "fii": {"categoryId": "fii", "category": "furniture", "type": "indoor", "subtype": "interactive"},
  "foi": {"categoryId": "foi", "category": "furniture", "type": "outdoor", "subtype": "interactive"},
  "mat": {"categoryId": "mat", "category": "material", "type": "material", "subtype": "material"}
})";

// In table order: a chair, a giftable hat (avatar), a machine, a material, a hat of an unknown code,
// an outdoor gate, a second chair, and an item of a code without category ("xyz").
constexpr const char* kPrototypes = R"({
  "fis00002__": {"itemId": "fis00002__", "masterItem": {"categoryId": "fis", "giftable": true, "name": "Stool"}},
  "cht10001__": {"itemId": "cht10001__", "masterItem": {"categoryId": "cht", "giftable": true, "name": "Straw Hat"}},
  "fii00001__": {"itemId": "fii00001__", "masterItem": {"categoryId": "fii", "giftable": false, "functionId": "interact-bed"}},
  "mat00001__": {"itemId": "mat00001__", "masterItem": {"categoryId": "mat", "giftable": true}},
  "foi00001__": {"itemId": "foi00001__", "masterItem": {"categoryId": "foi", "giftable": true}},
  "fis00001__": {"itemId": "fis00001__", "masterItem": {"categoryId": "fis", "giftable": false}},
  "xyz10001__": {"itemId": "xyz10001__", "masterItem": {"categoryId": "xyz", "giftable": true}}
})";

constexpr const char* kAssets = R"({"fis00001": {"itemId": "fis00001", "texture": "t1", "model": "m1"}})";
constexpr const char* kSets = R"({"set1": {"id": "set1", "enabled": true, "itemIds": ["fis00001__"]}})";

// The embedded master-data folder. With a compiler cache that rewrites paths relative to the build
// folder the recorded source path is relative too; the suites run in the source root, so the part
// below the tree's root is then tried from the working folder and its parents.
std::filesystem::path MasterdataFolder() {
  const std::filesystem::path folder = MasterdataBundle::SourceTreeFolder();
  if (folder.is_absolute() || std::filesystem::exists(folder / "Static")) return folder;
  std::filesystem::path inTree;
  for (const auto& part : folder) {
    if (inTree.empty() && (part == ".." || part == ".")) continue;
    inTree /= part;
  }
  std::filesystem::path base = std::filesystem::current_path();
  for (int up = 0; up < 4; ++up, base = base.parent_path()) {
    if (std::filesystem::exists(base / inTree / "Static")) return base / inTree;
  }
  return folder;
}

class ItemDataContainerTest : public lv::test::TaskFixture {
 protected:
  // Hands the texts to the container's own requests, as the database does.
  bool LoadInto(BaseDataContainer& container, const std::vector<std::string>& values) {
    StorageRequestList requests;
    container.AddStaticStorageObjects(requests);
    EXPECT_EQ(requests.size(), values.size());
    bool ok = true;
    for (std::size_t i = 0; i < requests.size() && i < values.size(); ++i) {
      requests[i]->SetValue(values[i], "v" + std::to_string(++version_));
      ok = requests[i]->ConvertJson() && requests[i]->InitializeContainer() && ok;
    }
    return ok;
  }
  bool Load(const char* prototypes = kPrototypes, const char* categories = kCategories) {
    return LoadInto(items_, {prototypes, categories, kAssets, kSets});
  }

  static std::vector<std::string> Ids(const ItemDataContainer::ItemDataList& list) {
    std::vector<std::string> ids;
    for (const auto& item : list) ids.push_back(item->itemId);
    return ids;
  }

  int version_ = 0;
  ItemDataContainer items_;
};

TEST_F(ItemDataContainerTest, AsksForFourKeysInOrderAndFailsOnANullValue) {
  StorageRequestList requests;
  items_.AddStaticStorageObjects(requests);
  std::vector<std::string> keys;
  for (const auto& r : requests) {
    EXPECT_EQ(r->collection(), "Static");
    keys.push_back(r->key());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"ItemPrototypes", "Categories", "Asset3Ds", "ItemSets"}));

  EXPECT_EQ(items_.ItemDataDict(), nullptr);
  ASSERT_TRUE(Load());
  ASSERT_NE(items_.ItemSetDataDict(), nullptr);
  EXPECT_TRUE(items_.ItemSetDataDict()->Find("set1")->enabled);

  // A JSON null for ItemSets fails the load even though the other three were good.
  lv::test::LogCapture log;
  EXPECT_FALSE(LoadInto(items_, {kPrototypes, kCategories, kAssets, "null"}));
  EXPECT_TRUE(log.Contains("The storage value of ItemSets is empty"));
  EXPECT_EQ(items_.ItemSetDataDict(), nullptr);
  EXPECT_NE(items_.ItemDataDict(), nullptr);
  // A value of the wrong shape fails its conversion.
  EXPECT_FALSE(LoadInto(items_, {R"({"fis00001__": []})", kCategories, kAssets, kSets}));
}

TEST_F(ItemDataContainerTest, LookupsByIdAreExactAndNeverFail) {
  // Before the load every lookup answers none or empty.
  EXPECT_EQ(items_.GetItemDataByItemId("fis00001__"), nullptr);
  EXPECT_TRUE(items_.GetItemDataByCategory(ItemCategory::furniture).empty());
  EXPECT_TRUE(items_.GetItemDataBySubtype(ItemSubtype::seat).ToList().empty());
  EXPECT_FALSE(items_.TryGetCategoryFromItemId("fis00001__").has_value());
  EXPECT_EQ(items_.Get3DAssetDataByMasterItemId("fis00001"), nullptr);
  EXPECT_FALSE(items_.GetGiftableItemIds().has_value());

  ASSERT_TRUE(Load());
  struct Case {
    std::string id;
    bool found;
  };
  for (const Case& c : {Case{"fis00001__", true}, Case{"fis00001", false}, Case{"FIS00001__", false}, Case{"", false},
                        Case{"fis00001___", false}, Case{"nothing", false}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(items_.GetItemDataByItemId(c.id) != nullptr, c.found);
  }
  // A bare master id is found once it is made canonical.
  EXPECT_NE(items_.GetItemDataByItemId(ItemUtils::ConvertToNewItemId("fis00001")), nullptr);

  EXPECT_EQ(Ids(items_.GetItemDataByItemIds({"mat00001__", "nope", "fis00001__", "mat00001__"})),
            (std::vector<std::string>{"mat00001__", "fis00001__", "mat00001__"}));
  ASSERT_NE(items_.Get3DAssetDataByMasterItemId("fis00001"), nullptr);
  EXPECT_EQ(items_.Get3DAssetDataByMasterItemId("fis00001")->model, "m1");
  EXPECT_EQ(items_.Get3DAssetDataByMasterItemId("fis00001__"), nullptr);
}

TEST_F(ItemDataContainerTest, CategoriesByCode) {
  ASSERT_TRUE(Load());
  CategoryData found;
  EXPECT_TRUE(items_.TryGetCategoryFromItemId("fis00001__", found));
  EXPECT_EQ(found.subtype, ItemSubtype::seat);
  for (const char* id : {"fi", "", "xyz10001__", "FIS00001__"}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(items_.TryGetCategoryFromItemId(id, found));
    EXPECT_FALSE(items_.TryGetCategoryFromItemId(std::string_view(id)).has_value());
  }
  EXPECT_EQ(items_.GetCategoryDataFromItemId("cht").category, ItemCategory::avatar);
  EXPECT_EQ(items_.GetItemCategoryByItemId("mat00001__"), ItemCategory::material);
  EXPECT_THROW(items_.GetCategoryDataFromItemId("fi"), lv::ArgumentError);
  EXPECT_THROW(items_.GetItemCategoryByItemId(""), lv::ArgumentError);

  const CategoryData unknown = items_.GetCategoryFromPrefix("xyz");
  EXPECT_EQ(unknown.category, ItemCategory::unknown);
  EXPECT_EQ(unknown.type, ItemType::skin);
  EXPECT_EQ(unknown.subtype, ItemSubtype::head);
  EXPECT_TRUE(unknown.categoryId.empty());
  EXPECT_FALSE(unknown.bag.has_value());
}

TEST_F(ItemDataContainerTest, ListsFollowTableOrder) {
  ASSERT_TRUE(Load());
  EXPECT_EQ(Ids(items_.GetItemDataByCategory(ItemCategory::furniture)),
            (std::vector<std::string>{"fis00002__", "fii00001__", "foi00001__", "fis00001__"}));
  EXPECT_EQ(Ids(items_.GetItemDataByType(ItemType::indoor)),
            (std::vector<std::string>{"fis00002__", "fii00001__", "fis00001__"}));
  EXPECT_EQ(Ids(items_.GetItemDataBySubtype(ItemSubtype::interactive).ToList()),
            (std::vector<std::string>{"fii00001__", "foi00001__"}));
  // The item of a code without category reports the empty category (unknown, skin, head).
  EXPECT_EQ(Ids(items_.GetItemDataByCategory(ItemCategory::unknown)), (std::vector<std::string>{"xyz10001__"}));
  EXPECT_EQ(Ids(items_.GetItemDataBySubtype(ItemSubtype::head).ToList()), (std::vector<std::string>{"xyz10001__"}));
  // The function of a prototype is parsed from its master record.
  EXPECT_EQ(items_.GetItemDataByItemId("fii00001__")->masterItem.ItemFunction().SubItemFunction,
            Function::SubItemFunction::bed);
}

TEST_F(ItemDataContainerTest, GiftableItemsLeaveOutAvatarItems) {
  ASSERT_TRUE(Load());
  const std::vector<std::string> expected = {"fis00002__", "mat00001__", "foi00001__", "xyz10001__"};
  EXPECT_EQ(items_.GetGiftableItemIds(), expected);
  const auto list = items_.GetGiftableItemList();
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ((*list)[i].ItemId, expected[i]);
    EXPECT_EQ((*list)[i].amount, 0);
    EXPECT_FALSE((*list)[i].isFavorite);
    EXPECT_EQ((*list)[i].rentEndAt, lv::DateTimeOffset());
  }
  EXPECT_FALSE(ItemDataContainer().GetGiftableItemList().has_value());
}

TEST_F(ItemDataContainerTest, ReloadReplacesTheMapsAndOldRecordsStayValid) {
  ASSERT_TRUE(Load());
  const auto oldChair = items_.GetItemDataByItemId("fis00001__");
  const auto subtypeSeats = items_.GetItemDataBySubtype(ItemSubtype::seat);
  const auto oldList = items_.GetItemDataByCategory(ItemCategory::furniture);

  ASSERT_TRUE(Load(R"({"fis00009__": {"itemId": "fis00009__", "masterItem": {"categoryId": "fis", "name": "New"}}})"));
  EXPECT_EQ(items_.GetItemDataByItemId("fis00001__"), nullptr);
  ASSERT_NE(oldChair, nullptr);
  EXPECT_EQ(oldChair->itemId, "fis00001__");
  EXPECT_EQ(oldList.size(), 4u);
  // The sequence is worked out anew and reads the new map.
  EXPECT_EQ(Ids(subtypeSeats.ToList()), (std::vector<std::string>{"fis00009__"}));
  EXPECT_EQ(items_.GetItemDataByItemId("fis00009__")->ItemName(), "New");
}

TEST_F(ItemDataContainerTest, SetCategoryRegistersACodeInANewMap) {
  items_.SetCategory("cht", CategoryData(ItemCategory::avatar, ItemType::costume, ItemSubtype::hat));
  const auto before = items_.CategoryDataDict();
  items_.SetCategory("fis", CategoryData(ItemCategory::furniture, ItemType::indoor, ItemSubtype::seat));
  EXPECT_EQ(before->size(), 1u);
  EXPECT_EQ(items_.GetCategoryFromPrefix("fis").categoryId, "fis");
  EXPECT_EQ(items_.TryGetCategoryFromItemId("cht10001__")->subtype, ItemSubtype::hat);
}

TEST_F(ItemDataContainerTest, InitBuildsTheTierColours) {
  ItemUtils::ResetForTests();
  EXPECT_THROW(ItemUtils::GetNonItemColor(), std::exception);
  auto task = items_.InitAsync();
  ASSERT_TRUE(RunUntilCompleted(task));
  EXPECT_TRUE(task.GetResult());
  EXPECT_NO_THROW(ItemUtils::GetNonItemColor());
  ItemUtils::ResetForTests();
}

TEST_F(ItemDataContainerTest, CraftContainer) {
  CraftDataContainer crafts;
  EXPECT_TRUE(crafts.GetCraftItemIds().empty());
  EXPECT_EQ(crafts.GetCraftData(), nullptr);
  EXPECT_EQ(crafts.GetCraftDataById("fis00001__"), nullptr);
  EXPECT_FALSE(crafts.HasCraftData("fis00001__"));

  StorageRequestList requests;
  crafts.AddStaticStorageObjects(requests);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]->key(), "Crafts");

  ASSERT_TRUE(LoadInto(crafts, {R"({
    "fit00001__": {"successRate": 1.0, "resources": [{"rewardClass": "item", "itemId": "mat00001__", "amount": 6}], "tier": 1},
    "fis00001__": {"successRate": 0.5, "effectId": "eff_wood"}
  })"}));
  EXPECT_EQ(crafts.GetCraftItemIds(), (std::vector<std::string>{"fit00001__", "fis00001__"}));
  ASSERT_NE(crafts.GetCraftDataById("fit00001__"), nullptr);
  EXPECT_EQ(crafts.GetCraftDataById("fit00001__")->resources.at(0).amount, 6);
  EXPECT_FLOAT_EQ(crafts.GetCraftDataById("fis00001__")->successRate, 0.5f);
  EXPECT_TRUE(crafts.HasCraftData("fis00001__"));
  EXPECT_FALSE(crafts.HasCraftData("fis00001"));
  EXPECT_EQ(crafts.GetCraftData()->size(), 2u);

  lv::test::LogCapture log;
  EXPECT_FALSE(LoadInto(crafts, {"null"}));
  EXPECT_TRUE(crafts.GetCraftItemIds().empty());
}

// The embedded master data: every file the item and craft containers read converts, every
// prototype is keyed by its canonical id and has a category, and recipes name known items.
TEST_F(ItemDataContainerTest, EmbeddedMasterData) {
  const std::filesystem::path folder = MasterdataFolder() / "Static";
  const auto text = [&folder](const char* key) {
    return lv::engine::File::ReadAllText(folder / (std::string(key) + ".json"));
  };
  ASSERT_TRUE(LoadInto(items_, {text("ItemPrototypes"), text("Categories"), text("Asset3Ds"), text("ItemSets")}));
  CraftDataContainer crafts;
  ASSERT_TRUE(LoadInto(crafts, {text("Crafts")}));

  const auto prototypes = items_.ItemDataDict();
  ASSERT_GE(prototypes->size(), 30u);
  // One category per id code, and the profile's own categories (frames and backgrounds), whose
  // codes name no subtype of the id grammar.
  std::size_t profileCategories = 0;
  for (const auto& [code, category] : *items_.CategoryDataDict()) {
    if (ItemSubtypeFromCode(code) != ItemSubtype::unknown) continue;
    SCOPED_TRACE(code);
    EXPECT_EQ(category.type, ItemType::profile);
    ++profileCategories;
  }
  EXPECT_EQ(items_.CategoryDataDict()->size(), ItemSubtypeCodes.size() + profileCategories);
  std::set<ItemSubtype> subtypes;
  for (const auto& [id, item] : *prototypes) {
    SCOPED_TRACE(id);
    EXPECT_EQ(item.itemId, id);
    EXPECT_EQ(ItemUtils::ConvertToNewItemId(item.masterItemId, item.colorId, item.patternId), id);
    EXPECT_EQ(item.masterItem.categoryId, id.substr(0, 3));
    const ItemId parsed = ItemId::Parse(id);
    const CategoryData category = items_.GetCategoryDataFromItemId(id);
    EXPECT_EQ(category.categoryId, id.substr(0, 3));
    // A profile item's subtype is its category's alone: its code is not one of the grammar's.
    if (category.type != ItemType::profile) {
      EXPECT_EQ(category.subtype, parsed.Subtype);
    }
    subtypes.insert(category.subtype);
  }
  EXPECT_GE(subtypes.size(), 25u);
  for (const auto& [key, set] : *items_.ItemSetDataDict()) {
    for (const auto& id : set.itemIds) EXPECT_NE(items_.GetItemDataByItemId(id), nullptr) << key << " " << id;
  }
  for (const auto& [master, asset] : *items_.Asset3DDataDict()) {
    EXPECT_NE(items_.GetItemDataByItemId(ItemUtils::ConvertToNewItemId(master)), nullptr) << master;
  }
  for (const std::string& id : crafts.GetCraftItemIds()) {
    SCOPED_TRACE(id);
    EXPECT_NE(items_.GetItemDataByItemId(id), nullptr);
    for (const auto& resource : crafts.GetCraftDataById(id)->resources) {
      if (resource.rewardClass == "item") {
        EXPECT_NE(items_.GetItemDataByItemId(resource.itemId), nullptr) << resource.itemId;
      }
    }
  }
}

}  // namespace
}  // namespace Lumaville::test
