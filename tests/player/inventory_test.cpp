#include "player/inventory.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "player/player_data.hpp"
#include "player_fixture.hpp"
#include "support/log_capture.hpp"
#include "support/game/test_texts.hpp"

namespace Lumaville::test {
namespace {

// What the bag badge hears of the inventory.
struct BadgeRecorder {
  std::vector<std::string> saved;
  int bagRefreshes = 0;
};

class InventoryTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    inventory_.OnBagItemSeen.Add([this](const std::string& id) { badges_.saved.push_back(id); });
    inventory_.OnBagItemsRebuilt.Add([this] { ++badges_.bagRefreshes; });
    lv::test::UseTexts(lv::test::MarkedTexts({"alert_cannot_remove_items", "alert_item_is_equipped_specific", "item_locked_specific",
                          "alert_item_amount_not_enough"},
                         "<", ":{0}>"));
  }
  void TearDown() override {
    lv::test::ResetTexts();
    PlayerFixture::TearDown();
  }

  static std::shared_ptr<ItemInstanceMap> Items(std::string_view json) {
    return std::make_shared<ItemInstanceMap>(Parse<ItemInstanceMap>(json));
  }
  // `count` furniture ids "fur00101__" on, one of each.
  static std::shared_ptr<ItemInstanceMap> Furniture(int count) {
    auto map = std::make_shared<ItemInstanceMap>();
    for (int i = 1; i <= count; ++i) {
      char id[16];
      std::snprintf(id, sizeof id, "fur%05d__", 100 + i);
      auto item = std::make_shared<ItemInstance>();
      item->amount = 1;
      map->Set(id, item);
    }
    return map;
  }

  BadgeRecorder badges_;
  PlayerInventory inventory_;
};

struct CapacityCase {
  const char* name;
  int furnitureOwned;
  std::int32_t bonus;
  std::vector<std::string> adding;
  bool fits;
  ItemCategory overflow;
};

TEST_F(InventoryTest, CapacityCountsDistinctNewIdsPerBagList) {
  const std::vector<CapacityCase> cases = {
      {"99 of 100, two new", 99, 0, {"fur00001__", "fur00002__"}, false, ItemCategory::furniture},
      {"99 of 100, one new and one owned", 99, 0, {"fur00001__", "fur00101__"}, true, ItemCategory::unknown},
      {"99 of 100, the same new id twice counts twice", 99, 0, {"fur00001__", "fur00001__"}, false,
       ItemCategory::furniture},
      {"100 of 100, one owned", 100, 0, {"fur00101__"}, true, ItemCategory::unknown},
      {"100 of 100, one new", 100, 0, {"fur00001__"}, false, ItemCategory::furniture},
      {"100 of 100 with a bonus of 1, one new", 100, 1, {"fur00001__"}, true, ItemCategory::unknown},
      {"full furniture list, a new costume", 100, 0, {"cos00001__"}, true, ItemCategory::unknown},
      {"an id without master data", 0, 0, {"zzz00001__"}, false, ItemCategory::unknown},
  };
  for (const CapacityCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData::PlayerInfo.ItemCapacityBonus = c.bonus;
    inventory_.Init(Furniture(c.furnitureOwned), nullptr);
    ItemCategory overflow = ItemCategory::stat;
    EXPECT_EQ(inventory_.CanAddItem(c.adding, overflow), c.fits);
    EXPECT_EQ(overflow, c.overflow);
    if (c.adding.size() == 1) {
      std::shared_ptr<const RawItemData> raw;
      EXPECT_EQ(inventory_.CanAddItem(c.adding[0], raw), c.fits);
    }
  }
  EXPECT_EQ(inventory_.GetTotalCapacity(), 100);
}

TEST_F(InventoryTest, RentedItemsCountOnlyWhileTheRentRuns) {
  inventory_.Init(Items(R"({"cos00001__": {"amount": 0, "rentEndAt": "2025-01-15T11:59:59+07:00"},
                            "cos00002__": {"amount": 0, "rentEndAt": "2025-01-15T12:00:00+07:00"},
                            "cos00003__": {"amount": 0, "rentEndAt": "2025-01-16T00:00:00+07:00"},
                            "fur00001__": {"amount": 0}})"),
                  nullptr);
  for (const char* ended : {"cos00001__", "cos00002__", "fur00001__"}) {
    SCOPED_TRACE(ended);
    EXPECT_FALSE(inventory_.ContainItem(ItemCategory::avatar, ended));
    EXPECT_FALSE(inventory_.GetItemInstanceById(ended));
    EXPECT_FALSE(inventory_.IsItemAvailable(ended));
    EXPECT_EQ(inventory_.GetItemAmount(ended), 0);
    EXPECT_TRUE(inventory_.ItemInstanceDict()->ContainsKey(ended)) << "stays owned until a change removes it";
  }
  EXPECT_TRUE(inventory_.ContainItem(ItemCategory::avatar, "cos00003__"));
  EXPECT_TRUE(inventory_.GetItemInstanceById("cos00003__"));
  EXPECT_TRUE(inventory_.IsItemAvailable("cos00003__"));
}

TEST_F(InventoryTest, FinalStateChangesReplaceAddOrRemove) {
  auto owned = Items(R"({"cos00001__": {"amount": 2}, "fur00001__": {"amount": 1}})");
  const auto merged = inventory_.Init(owned, Items(R"({
      "cos00001__": {"amount": 0, "rentEndAt": "2025-01-01T00:00:00+07:00"},
      "fur00001__": {"amount": 5},
      "cos00002__": {"amount": 0, "rentEndAt": "2025-01-01T00:00:00+07:00"},
      "csm00001__": {"amount": 1}})"));
  EXPECT_FALSE(merged->ContainsKey("cos00001__"));
  EXPECT_EQ(merged->At("fur00001__")->amount, 5);
  EXPECT_TRUE(merged->ContainsKey("cos00002__")) << "an id not owned is added whatever its amount";
  EXPECT_FALSE(inventory_.ContainItem(ItemCategory::avatar, "cos00002__"));
  EXPECT_TRUE(inventory_.ContainItem(ItemCategory::consume, "csm00001__"));
  EXPECT_EQ(owned->size(), 2u) << "the original map is not changed";
  EXPECT_EQ(owned->At("fur00001__")->amount, 1);
}

TEST_F(InventoryTest, ClubChangesAddAmounts) {
  ClubInventory::SetLocalClubCapacityBonus(2);
  ClubInventory club;
  const auto merged = club.Init(Items(R"({"csm00001__": {"amount": 5}, "fur00001__": {"amount": 2}})"),
                                Items(R"({"csm00001__": {"amount": 3}, "fur00001__": {"amount": 0},
                                          "fur00002__": {"amount": 4}, "cos00001__": {"amount": 0}})"));
  EXPECT_EQ(merged->At("csm00001__")->amount, 8);
  EXPECT_FALSE(merged->ContainsKey("fur00001__"));
  EXPECT_EQ(merged->At("fur00002__")->amount, 4);
  EXPECT_FALSE(merged->ContainsKey("cos00001__"));
  EXPECT_EQ(club.GetTotalCapacity(), 102);
}

TEST_F(InventoryTest, ItemsWithoutMasterDataAreDroppedFromTheRecordsMap) {
  lv::test::LogCapture log;
  auto items = Items(R"({"zzz00009__": {"amount": 1}, "cos00001__": {"amount": 1}})");
  inventory_.Init(items, nullptr);
  EXPECT_FALSE(items->ContainsKey("zzz00009__"));
  EXPECT_EQ(log.Count("Cannot find masterdata for zzz00009__. Please check this item on DB!!!"), 1);
  EXPECT_EQ(inventory_.ItemInstanceDict()->size(), 1u);
}

TEST_F(InventoryTest, ColouredIdsFallBackToTheirBaseItem) {
  inventory_.Init(Items(R"({"cos00001_abc123_": {"amount": 1}})"), nullptr);
  EXPECT_TRUE(inventory_.ContainItem(ItemCategory::avatar, "cos00001_abc123_"));
}

TEST_F(InventoryTest, CareerSkillItemsAreGrantedOnceAndOnlyInTheInventory) {
  CareerSkillData skills;
  skills.careerId = "car_0002";
  skills.tier = 1;
  skills.passiveItemIds = {"cos00002", "bad_id"};
  skills.activeItemIds = {"cos00001"};
  LoadCareers({skills});
  PlayerData::PlayerInfo.Career = "car_0002";
  auto items = Items(R"({"cos00001__": {"amount": 3}})");
  for (int rebuild = 0; rebuild < 3; ++rebuild) items = inventory_.Init(items, nullptr);
  EXPECT_EQ(inventory_.GetItemAmount("cos00002__"), 1);
  EXPECT_TRUE(inventory_.GetItemInstanceById("cos00002__")->isSkillItem);
  EXPECT_EQ(inventory_.GetItemAmount("cos00001__"), 3) << "an owned item does not grow with each rebuild";
  EXPECT_TRUE(inventory_.GetItemInstanceById("cos00001__")->isSkillItem);
  EXPECT_FALSE(items->ContainsKey("cos00002__")) << "granted items are not part of the record's map";
}

TEST_F(InventoryTest, RebuildsRefreshTheBagBadgeAndNewItemsAreMarked) {
  inventory_.SetSeenBagItemIds({"cos00001__"});
  inventory_.Init(Items(R"({"cos00001__": {"amount": 1}, "cos00002__": {"amount": 1}})"), nullptr);
  EXPECT_EQ(badges_.bagRefreshes, 0);
  inventory_.Init(inventory_.ItemInstanceDict(), nullptr);
  EXPECT_EQ(badges_.bagRefreshes, 1);
  const auto& marks = inventory_.NotiBagItemDict();
  ASSERT_TRUE(marks.contains(ItemCategory::avatar));
  EXPECT_EQ(marks.at(ItemCategory::avatar).at(ItemSubtype::hat), std::vector<std::string>{"cos00002__"});
  const CategoryData hat(ItemCategory::avatar, ItemType::costume, ItemSubtype::hat);
  EXPECT_TRUE(inventory_.RemoveNotiItem(hat, "cos00002__"));
  EXPECT_FALSE(inventory_.RemoveNotiItem(hat, "cos00002__"));
  EXPECT_EQ(badges_.saved, std::vector<std::string>{"cos00002__"});
  EXPECT_TRUE(inventory_.NotiBagItemDict().empty());
  inventory_.Init(inventory_.ItemInstanceDict(), nullptr);
  EXPECT_TRUE(inventory_.NotiBagItemDict().empty()) << "a seen item stays seen after the next rebuild";
  EXPECT_EQ(inventory_.SeenBagItemIds(), (std::vector<std::string>{"cos00001__", "cos00002__"}));
}

TEST_F(InventoryTest, RemovalChecksGiveTheirReason) {
  PlayerData::AvatarData = std::make_shared<AvatarData>();
  PlayerData::AvatarData->costumes.Set(ItemSubtype::hat, "cos00001__");
  inventory_.Init(Items(R"({"cos00001__": {"amount": 1, "isLocked": true}, "cos00002__": {"amount": 1, "isLocked": true},
                            "cos00003__": {"amount": 1}, "fur00001__": {"amount": 0}})"),
                  nullptr);
  struct Case {
    const char* id;
    bool removable;
    const char* messageKey;
  };
  for (const Case& c : std::vector<Case>{{"cos00001__", false, "alert_item_is_equipped_specific"},
                                         {"cos00002__", false, "item_locked_specific"},
                                         {"fur00001__", false, "alert_item_amount_not_enough"},
                                         {"cos00003__", true, nullptr}}) {
    SCOPED_TRACE(c.id);
    popups_.clear();
    std::function<void()> callback;
    EXPECT_EQ(inventory_.CanBeRemoved(c.id, callback), c.removable);
    if (!c.messageKey) {
      EXPECT_FALSE(callback);
      continue;
    }
    ASSERT_TRUE(callback);
    callback();
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_NE(popups_[0].message.find(c.messageKey), std::string::npos);
    EXPECT_EQ(popups_[0].title, "<alert_cannot_remove_items:{0}>");
  }
}

}  // namespace
}  // namespace Lumaville::test
