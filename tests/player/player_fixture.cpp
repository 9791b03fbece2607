/*
 * Builds and clears the world the player tests run in. SetUp puts the global services back to
 * their start state, fixes the server time at TestNow, records alert popups in popups_ and fills
 * the item tables; TearDown resets those services again. The other loaders are for a test to call
 * when it needs that table. They hand a finished table to its container in the GameDatabase
 * singleton, so they must run after SetUp, whose reset comes first.
 */
#include "player_fixture.hpp"

#include <optional>
#include <utility>

#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/player_state_hooks.hpp"
#include "data/source_tree.hpp"
#include "data/records/level_records.hpp"
#include "data/store_records.hpp"
#include "engine/file_io.hpp"
#include "player/player_data.hpp"
#include "support/game/test_texts.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::test {

void PlayerFixture::SetUp() {
  GameDatabase::ResetForTests();
  PlayerData::ResetForTests();
  PlayerStateHooks::ResetForTests();
  TimeUtils::ResetForTests();
  TimeUtils::SetServerTime(TestNow());
  SceneNavigator::ResetForTests();
  lv::test::UseTexts();
  // The view may be handed null as well as data, so only real popups are copied, in the order they
  // were shown.
  NavigatorState::AlertPopup().SetView([this](const UIAlertPopupData* shown) {
    if (shown) popups_.push_back(*shown);
  });
  LoadItems();
}

void PlayerFixture::TearDown() {
  PlayerData::ResetForTests();
  PlayerStateHooks::ResetForTests();
  SceneNavigator::ResetForTests();
  lv::test::ResetTexts();
  TimeUtils::ResetForTests();
  GameDatabase::ResetForTests();
}

void PlayerFixture::LoadItems() {
  ItemDataContainer& container = GameDatabase::Instance().ItemDataContainer();
  ItemDataContainer::CategoryDataMap categories;
  // Registers a category under the three-letter code that the item ids below begin with.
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
    // An id such as cos00001__ splits into the master item cos00001 (first eight characters) and
    // the category cos (first three), so ids must keep this fixed-width layout.
    raw.masterItemId = id.substr(0, 8);
    raw.masterItem.categoryId = id.substr(0, 3);
    raw.masterItem.name = "name_" + id.substr(0, 8);
    items.Set(id, raw);
  };
  for (const char* id : {"cos00001__", "cos00002__", "cos00003__", "fur00001__", "fur00002__", "csm00001__",
                         "skn00001__"}) {
    item(id);
  }
  // Adds 120 furniture items, fur00101__ to fur00220__; starting at 101 keeps them clear of
  // fur00001__ and fur00002__ above.
  for (int i = 1; i <= 120; ++i) {
    char id[24];  // room for any int, which -O1 cannot rule out
    std::snprintf(id, sizeof id, "fur%05d__", 100 + i);
    item(id);
  }
  // Both checks are fatal, and as SetUp calls this method, a refused table keeps the test body
  // from running.
  ASSERT_TRUE(container.ReadCategoryDataStorageData(std::move(categories)));
  ASSERT_TRUE(container.ReadItemDataStorageData(std::move(items)));
}

void PlayerFixture::LoadLevels(const std::vector<std::uint32_t>& baseRequirements, std::uint32_t jobStep) {
  StaminaAndExpResponse table;
  for (std::size_t i = 0; i < baseRequirements.size(); ++i) {
    LevelData row;
    // Level numbers start at 1 and are stored in one byte: {100, 250} gives level 1 with 100 and
    // level 2 with 250, and the number would wrap after 255 rows.
    row.currentLevel = static_cast<std::uint8_t>(i + 1);
    row.expRequirment = baseRequirements[i];
    table.baseLevels.push_back(row);
  }
  // Tiers count from 0 but job levels from 1; with the default step of 10, level 3 needs 30 in
  // every tier.
  for (int tier = 0; tier < StaminaAndExpDataContainer::MaxJobLevelTierIndex; ++tier) {
    std::vector<BaseLevelData> jobs;
    for (int level = 1; level <= StaminaAndExpDataContainer::MaxJobLevelIndex; ++level) {
      jobs.push_back(BaseLevelData{static_cast<std::uint8_t>(level), jobStep * static_cast<std::uint32_t>(level)});
    }
    table.jobLevels.push_back(std::move(jobs));
  }
  ASSERT_TRUE(GameDatabase::Instance().StaminaAndExpDataContainer().GetStaminaAndExpData(std::move(table)));
}

void PlayerFixture::LoadShippedLevels() {
  const std::string text = lv::engine::File::ReadAllText(MasterdataFolder() / "Static" /
                                                         (std::string(StaminaAndExpDataContainer::LevelsKey) + ".json"));
  auto table = lv::json::Parse<StaminaAndExpResponse>(text);
  ASSERT_TRUE(GameDatabase::Instance().StaminaAndExpDataContainer().GetStaminaAndExpData(std::move(table)));
}

void PlayerFixture::LoadCareers(const std::vector<CareerSkillData>& careers) {
  CareerMasterDataContainer::CareerMap map;
  for (const CareerSkillData& career : careers) map.Set(career.careerId, career);
  ASSERT_TRUE(GameDatabase::Instance().CareerMasterDataContainer().ReadStorageData(std::move(map)));
}

void PlayerFixture::LoadStorePackages(const std::vector<std::pair<std::string, std::string>>& packIdAndLimitBy) {
  StorePurchaseDataContainer::ProductMap products;
  for (const auto& [packId, limitBy] : packIdAndLimitBy) {
    InGameProductRawData product;
    product.package.packId = packId;
    product.package.enabled = true;
    product.package.limitBy = limitBy;
    // The limit count is fixed at 1; only the pack id and the limit period vary between callers.
    product.package.limitCount = 1;
    products.Set(packId, product);
  }
  ASSERT_TRUE(GameDatabase::Instance().StorePurchaseContainer().InitMoonShopPacks(std::move(products)));
}

}  // namespace Lumaville::test
