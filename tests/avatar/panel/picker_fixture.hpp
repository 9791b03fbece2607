/*
 * Supplies item grid tests with in-memory item records and keeps the shared game database in a
 * known state around them. The constructor of PickerItems registers the item categories, and its
 * destructor empties the category and shop tables and resets the player state that tests change.
 * The static helpers build master items, owned items and id lists; Shop alone among them writes to
 * the shared database. Tests get all this by deriving from PickerFixture, or by adding PickerItems
 * as a second base beside a fixture of their own.
 */
#pragma once
// Master items made in memory with the categories of their codes, and a shop that sells some of
// them with tags, for tests of the item grid models.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "avatar/panel/base_item_picker.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/shop_data_container.hpp"
#include "player/player_data.hpp"

namespace Lumaville::test {

// The item records of the grids; installed while an object of it lives.
class PickerItems {
 protected:
  // The keys are the first three letters of the item ids. Raw cuts the same three letters into
  // categoryId, so an item with a code not listed here has no category to be found.
  PickerItems() {
    auto& items = GameDatabase::Instance().ItemDataContainer();
    items.SetCategory("cht", CategoryData(ItemCategory::avatar, ItemType::costume, ItemSubtype::hat));
    items.SetCategory("csh", CategoryData(ItemCategory::avatar, ItemType::costume, ItemSubtype::upper));
    items.SetCategory("ahr", CategoryData(ItemCategory::avatar, ItemType::appearance, ItemSubtype::hair));
    items.SetCategory("ahb", CategoryData(ItemCategory::avatar, ItemType::appearance, ItemSubtype::hairback));
    items.SetCategory("shd", CategoryData(ItemCategory::avatar, ItemType::skin, ItemSubtype::head));
  }
  // The database and the player data outlive a single test. Handing over empty maps, dropping the
  // look and clearing the developer flag keeps one test's setup from reaching the next.
  ~PickerItems() {
    GameDatabase::Instance().ItemDataContainer().ReadCategoryDataStorageData(ItemDataContainer::CategoryDataMap());
    GameDatabase::Instance().ShopDataContainer().ReadShopStorageData(ShopDataContainer::ShopMap());
    PlayerData::AvatarData.reset();
    PlayerData::PlayerInfo.IsGameMaster = false;
  }

  // The ids follow the pattern code and number, underscore, colour, underscore. From
  // ahr10001_ff0000_ this derives the master id ahr10001 and the category ahr. An id without an
  // underscore is its own master id, since substr then takes the whole string.
  static std::shared_ptr<const RawItemData> Raw(const std::string& itemId, Gender gender = Gender::all) {
    auto raw = std::make_shared<RawItemData>();
    raw->itemId = itemId;
    raw->masterItemId = itemId.substr(0, itemId.find('_'));
    raw->masterItem.categoryId = itemId.substr(0, 3);
    raw->masterItem.gender = gender;
    return raw;
  }
  // Repeated ids give separate objects, so tests can build duplicates that are equal by id but not
  // by pointer.
  static RawItemList Raws(const std::vector<std::string>& ids) {
    RawItemList list;
    for (const auto& id : ids) list.push_back(Raw(id));
    return list;
  }
  static std::vector<std::string> Ids(const std::vector<UsableItemButtonDataPtr>& buttons) {
    std::vector<std::string> ids;
    for (const auto& b : buttons) ids.push_back(b->ItemId);
    return ids;
  }
  static std::vector<std::string> Ids(const RawItemList& raws) {
    std::vector<std::string> ids;
    for (const auto& r : raws) ids.push_back(r->itemId);
    return ids;
  }
  // A costume shop selling the items with the tags (new, hot, sale) given.
  static void Shop(const std::string& shopId, const std::vector<std::pair<std::string, ShopTagData>>& sold) {
    ShopData shop;
    shop.npcId = "npc_tailor";
    // The item list is optional and has to be created before the loop can push into it; a shop
    // with nothing sold thus has an empty list rather than none.
    shop.items.emplace();
    for (const auto& [id, tags] : sold) {
      ShopItemData item;
      item.itemId = id;
      item.tag = tags;
      shop.items->push_back(item);
    }
    ShopDataContainer::ShopMap shops;
    shops.Set(shopId, shop);
    // A failed assertion in a helper only leaves the helper, and the calling test goes on. The
    // macro also needs the helper to return void.
    ASSERT_TRUE(GameDatabase::Instance().ShopDataContainer().ReadShopStorageData(std::move(shops)));
  }
  // A null raw is allowed and stands for an owned item whose master record is unknown.
  static std::shared_ptr<ItemInstance> Owned(const std::string& itemId, std::shared_ptr<const RawItemData> raw) {
    auto instance = std::make_shared<ItemInstance>(itemId);
    instance->amount = 1;
    instance->rawItemData = std::move(raw);
    return instance;
  }

  // These constants have to agree with the categories registered in the constructor: hats is what
  // an id starting with cht resolves to. A change to one needs the same change to the other.
  const CategoryData hats{ItemCategory::avatar, ItemType::costume, ItemSubtype::hat};
  const CategoryData hair{ItemCategory::avatar, ItemType::appearance, ItemSubtype::hair};
  const CategoryData hairback{ItemCategory::avatar, ItemType::appearance, ItemSubtype::hairback};
  const CategoryData uppers{ItemCategory::avatar, ItemType::costume, ItemSubtype::upper};
};

class PickerFixture : public ::testing::Test, protected PickerItems {};

}  // namespace Lumaville::test
