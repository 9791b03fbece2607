// The embedded master data of the commerce containers: every file loads through its container (the
// local data files from the source tree), and every item the shops, gachas, store, VIP tiers,
// reward boards and quests name is an item prototype of the embedded world.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "commerce_fixture.hpp"
#include "data/gacha_data_container.hpp"
#include "data/quest_data_container.hpp"
#include "data/reward_data_container.hpp"
#include "data/shop_data_container.hpp"
#include "data/store_purchase_data_container.hpp"
#include "data/vip_data_container.hpp"

namespace Lumaville::test {
namespace {

// Cross-checks the embedded master data: each test feeds real files to a container, walks the
// records it built and looks up the item ids they name in a set taken from ItemPrototypes. The
// constructor fills that set and switches local data from memory to the source tree, so it has to
// run before any container reads a local table. Store and quest data need two steps, the storage
// feed first and then InitAsync. Failures carry the id of the shop, pack, tier or quest that named
// the item.
class CommerceMasterDataTest : public CommerceFixture {
 protected:
  CommerceMasterDataTest() {
    // The base constructor has installed the in-memory loader; removing it lets the folder set
    // next supply the files.
    TextAssets::SetLoader(nullptr);
    TextAssets::SetFolder(ResourcesFolder());  // the source tree's local data files
    SetNow(Th(2025, 3, 10, 12));
    const boost::json::value items = boost::json::parse(EmbeddedStatic("ItemPrototypes"));
    // Only the keys of the object are kept, since the tests ask whether an item exists and not
    // what it holds.
    for (const auto& entry : items.as_object()) itemIds.insert(std::string(entry.key()));
  }

  // Uses EXPECT, so one run reports every unknown item instead of stopping at the first.
  void ExpectItem(const std::string& itemId, const std::string& where) {
    EXPECT_TRUE(itemIds.count(itemId) > 0) << itemId << " named by " << where << " is not an item prototype";
  }
  // Only rewards of class "item" are looked up; the itemId of another class is not checked.
  void ExpectRewards(const std::vector<BaseReward>& rewards, const std::string& where) {
    for (const auto& reward : rewards) {
      if (reward.rewardClass == "item") ExpectItem(reward.itemId, where);
    }
  }

  std::set<std::string> itemIds;
};

TEST_F(CommerceMasterDataTest, ShopsAndAuctions) {
  ShopDataContainer shops;
  FeedOk(shops, "Shops", EmbeddedStatic("Shops"));
  // Each feed builds a new request list but hands its record to the same container, so shops and
  // auctions sit side by side.
  FeedOk(shops, "AuctionPrototypes", EmbeddedStatic("AuctionPrototypes"));
  // A failed ASSERT inside FeedOk returns from FeedOk only, so this check is what ends the test
  // before the optional is dereferenced.
  ASSERT_TRUE(shops.ShopDataByShopId().has_value());
  EXPECT_GE(shops.ShopDataByShopId()->size(), 3u);
  for (const auto& [shopId, shop] : *shops.ShopDataByShopId()) {
    if (shop->items) {
      for (const auto& item : *shop->items) {
        ExpectItem(item.itemId, shopId);
        EXPECT_TRUE(item.day.has_value()) << shopId << " " << item.itemId;
      }
    }
    if (shop->exchange) {
      // An exchange has two sides to check: the item offered and the resources listed with it.
      for (const auto& offer : *shop->exchange) {
        ExpectItem(offer.itemId, shopId);
        ExpectRewards(offer.resources, shopId);
      }
    }
  }
  for (const auto& [auctionId, auction] : *shops.AuctionRawDataByAuctionIds()) {
    EXPECT_EQ(auction.AuctionId, auctionId);
    ExpectItem(auction.ItemId, auctionId);
  }
  // Every shop an NPC keeps names an NPC of the world, so its dialog's shop row opens it.
  const boost::json::value npcs = boost::json::parse(EmbeddedStatic("Npcs"));
  for (const auto& [shopId, shop] : *shops.ShopDataByShopId()) {
    // A shop without an NPC id is kept by nobody and has nothing to look up.
    if (shop->npcId.empty()) continue;
    EXPECT_TRUE(npcs.as_object().contains(shop->npcId)) << shopId << " names no NPC of the world: " << shop->npcId;
  }
  std::vector<std::string> ids;
  EXPECT_TRUE(shops.TryGetNpcShopId("npc001", ids));
  // Searches the list instead of comparing it whole, so the NPC may keep further shops.
  EXPECT_NE(std::find(ids.begin(), ids.end(), "shop_general_00001"), ids.end());
  EXPECT_TRUE(shops.TryGetNpcShopId("npc002", ids));
  EXPECT_NE(std::find(ids.begin(), ids.end(), "shop_cos_00001"), ids.end());
}

TEST_F(CommerceMasterDataTest, StoreWithItsLocalTables) {
  StorePurchaseDataContainer store;
  FeedOk(store, "IapShops", EmbeddedStatic("IapShops"));
  // Runs after the feed; the condition and display tables are compared with the packs below once
  // this task has finished.
  ASSERT_TRUE(Run(store.InitAsync()));
  for (const auto& [packId, product] : *store.MoonShopPackDict()) {
    EXPECT_EQ(product.package.packId, packId);
    if (product.package.rewards) ExpectRewards(*product.package.rewards, packId);
  }
  // Each product id in the local tables must match a pack from IapShops, otherwise its condition
  // or display would belong to nothing.
  for (const auto& [productId, condition] : *store.specialPackageConditionDict()) {
    EXPECT_NE(store.MoonShopPackDict()->Find(productId), nullptr) << productId;
  }
  for (const auto& [productId, display] : *store.dynamicDisplayDict()) {
    EXPECT_NE(store.MoonShopPackDict()->Find(productId), nullptr) << productId;
    // The returned anchors are ignored; the call itself is the check, and an exception fails it
    // under the product's id.
    EXPECT_NO_THROW(display.PriceRectAnchors()) << productId;
  }
}

TEST_F(CommerceMasterDataTest, GachasAndVipTiers) {
  GachaDataContainer gacha;
  FeedOk(gacha, "Gachas", EmbeddedStatic("Gachas"));
  for (const auto& [gachaId, record] : *gacha.GachaDict()) {
    EXPECT_EQ(record.Id, gachaId);
    if (!record.TicketItemId.empty()) ExpectItem(record.TicketItemId, gachaId);
    ASSERT_TRUE(record.Rewards.has_value()) << gachaId;
    for (const auto& reward : *record.Rewards) {
      ASSERT_TRUE(reward.Reward.has_value()) << gachaId;
      // ExpectRewards takes a list, so the single reward is wrapped in one, after the ASSERT above
      // has made the dereference valid.
      ExpectRewards({*reward.Reward}, gachaId);
    }
  }

  VipDataContainer vip;
  FeedOk(vip, "VIPs", EmbeddedStatic("VIPs"));
  ASSERT_TRUE(vip.VipTierDatas().has_value());
  int previous = 0;
  for (const auto& tier : *vip.VipTierDatas()) {
    // Strictly greater, starting from 0: a first tier at 0 points fails, and so does a tier with
    // the same points as the one before it.
    EXPECT_GT(tier.point, previous) << tier.name;  // authored in ascending points
    previous = tier.point;
    ExpectRewards(tier.rewards, tier.name);
  }
}

TEST_F(CommerceMasterDataTest, RewardBoardsAndQuests) {
  RewardDataContainer rewards;
  FeedOk(rewards, "DailyRewards", EmbeddedStatic("DailyRewards"));
  for (const auto& [boardId, sheet] : rewards.rewardStorage()->rewards) {
    EXPECT_EQ(sheet.id, boardId);
    for (const auto& entry : sheet.entries) ExpectRewards(entry.rewards, boardId);
  }
  // Asking for 0 to 6 gives seven rewards, so both ends of the range count.
  EXPECT_EQ(rewards.GetMonthlyReward(0, 6).size(), 7u);
  EXPECT_GT(rewards.GetMaxOnlineRewardDurationInSecond(), 0);

  QuestDataContainer quests;
  FeedOk(quests, "QuestPrototypes", EmbeddedStatic("QuestPrototypes"));
  ASSERT_TRUE(Run(quests.InitAsync()));
  for (const auto& [questId, quest] : *quests.QuestPrototypes()) {
    EXPECT_EQ(quest.questId, questId);
    // Rewards come grouped by key, and the label joins quest and key so that a failure names the
    // exact group.
    for (const auto& [key, list] : quests.GetQuestReward(questId)) ExpectRewards(list, questId + "." + key);
    if (quest.recievedItems) {
      for (const auto& row : *quest.recievedItems) ExpectItem(row.itemId, questId);
    }
  }
  // The local file reached the prototypes: the main quest hands out its condition's material when
  // its accept line is saved (the world gives the same row from the master's own list).
  const QuestPrototypeData* main = quests.QuestPrototypes()->Find("qss0001");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(main->recievedItems.has_value());
  // Exactly one row: a second copy of the same hand-out would make this 2.
  ASSERT_EQ(main->recievedItems->size(), 1u);
  EXPECT_EQ(main->recievedItems->front().itemId, "mat00001__");
  EXPECT_EQ(main->recievedItems->front().dialogSaveKeys, std::vector<std::string>{"qss0001_accept02"});
  EXPECT_TRUE(main->requirement->holdingQuestKey.empty());
}

}  // namespace
}  // namespace Lumaville::test
