// ShopDataContainer and ShopExtensions: shop types by id (the club shop typed after the server's
// configuration is read), the NPC index, the date windows at both ends, the quest condition, the
// weekday rule at UTC+7, filtered offers as copies, single lookups and the NPC's shops of today.
#include "data/shop_data_container.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commerce_fixture.hpp"
#include "data/master_data_error.hpp"

namespace Lumaville::test {
namespace {

// A bare JSON member with no braces of its own, so Item can splice it in. It marks all seven days
// as sold, which keeps the weekday rule from dropping any item of kShops and leaves dates and
// quests to decide the results.
const std::string kAllDays =
    R"("day":{"monday":true,"tuesday":true,"wednesday":true,"thursday":true,"friday":true,"saturday":true,"sunday":true})";

// Builds one item object by joining text, with no escaping. Give extra as member text without a
// leading comma: Item("late__", R"("startAt":"...")") puts the comma in itself, and an empty extra
// adds none, so the JSON stays valid.
std::string Item(const std::string& id, const std::string& extra = "") {
  return R"({"itemId":")" + id + R"(",)" + kAllDays + (extra.empty() ? "" : "," + extra) + "}";
}

// Monday 2025-03-10 12:00 at UTC+7.
const lv::DateTimeOffset kNow = Th(2025, 3, 10, 12);

// The order of keys and items matters, because tests compare against it. For npc1, shop_fur_00001
// comes before shop_app_00001. The second a__ differs from the first by its conditionItemId,
// late__ opens one second after kNow, and x__ starts in 2030, so a date filter run on that
// exchange list would empty it.
const std::string kShops = R"({
  "shop_fur_00001": {"name": "General", "npcId": "npc1", "items": [)" +
                           Item("a__") + "," + Item("b__", R"("conditionQuestKey":"q_key")") + "," +
                           Item("a__", R"("conditionItemId":"second")") + "," +
                           Item("late__", R"("startAt":"2025-03-10T12:00:01+07:00")") + R"(],
               "exchange": [{"itemId": "x__", "exchangeId": 1, "startAt": "2030-01-01T00:00:00+07:00",
                             "endAt": "2031-01-01T00:00:00+07:00"}]},
  "exchange_00001": {"npcId": "npc2", "startAt": "2025-03-01T00:00:00+07:00", "endAt": "2025-03-31T00:00:00+07:00",
                     "exchange": [
    {"itemId": "hat__", "exchangeId": 1, "successRate": 0.5, "tier": 2,
     "resources": [{"rewardClass": "item", "itemId": "eis00002__", "amount": 2}]},
    {"itemId": "coat__", "exchangeId": 1},
    {"itemId": "hat__", "exchangeId": 2, "conditionQuestKey": "q_key"},
    {"itemId": "hat__", "exchangeId": 2, "effectId": "second"}]},
  "shop_cos_00001": {"npcId": "npc1", "startAt": "2025-04-01T00:00:00+07:00", "endAt": "2025-05-01T00:00:00+07:00",
                     "items": []},
  "shop_app_00001": {"npcId": "npc1", "endAt": "2025-03-10T12:00:00+07:00"},
  "shop_auction_01": {"npcId": "npc3", "startAt": "2025-01-01T00:00:00+07:00", "endAt": "2025-02-01T00:00:00+07:00"}
})";

class ShopDataContainerTest : public CommerceFixture {
 protected:
  // The clock and the shops are in place before each test body, so expectations about dates assume
  // kNow unless the test calls SetNow itself.
  ShopDataContainerTest() {
    SetNow(kNow);
    FeedOk(shops, "Shops", kShops);
  }
  // Turns an absent list into an empty one, so this result cannot tell "no items member" from "all
  // items filtered out". Tests that care about the difference check has_value on the list itself.
  std::vector<std::string> ItemIds(const std::optional<std::vector<ShopItemData>>& items) {
    std::vector<std::string> ids;
    if (items) {
      for (const auto& item : *items) ids.push_back(item.itemId);
    }
    return ids;
  }
  ShopDataContainer shops;
};

TEST_F(ShopDataContainerTest, ShopTypeByPrefixInTableOrder) {
  SetClubShop("shop_club_01");
  struct Case {
    const char* id;
    ShopType type;
  };
  // The longer app prefixes have to be tried before shop_app: shop_app_gacha_01 also begins with
  // shop_app and would otherwise come out as AppearanceShop. The plain id shop_app matches too, so
  // that prefix carries no trailing underscore. shop_club_02 stays Default because the club type
  // follows the configured id, not the words shop_club.
  const std::vector<Case> cases = {
      {"", ShopType::None},
      {"shop_app_gacha_01", ShopType::GachaAppearanceShop},
      {"shop_appcolor_01", ShopType::AppearanceColorShop},
      {"shop_app_01", ShopType::AppearanceShop},
      {"shop_app", ShopType::AppearanceShop},
      {"shop_cos_01", ShopType::CostumeShop},
      {"exchange_01", ShopType::ExchangeShop},
      {"shop_club_01", ShopType::ClubShop},
      {"shop_club_02", ShopType::Default},
      {"shop_auction_01", ShopType::AuctionShop},
      {"shop_fur_00", ShopType::Default},
      {"Shop_cos_01", ShopType::Default},  // prefixes are case-sensitive
  };
  for (const auto& c : cases) EXPECT_EQ(ShopDataContainer::GetShopType(c.id), c.type) << c.id;

  // A club shop id that begins with an earlier prefix takes that prefix's type.
  SetClubShop("shop_cos_club");
  // The costume prefix is tested ahead of the configured club id, so it wins even though the id
  // equals the configured one.
  EXPECT_EQ(ShopDataContainer::GetShopType("shop_cos_club"), ShopType::CostumeShop);
  SetClubShop("shop_auction_club");
  // The club id is in turn tested ahead of the auction prefix. Moving either check changes the
  // type of such ids.
  EXPECT_EQ(ShopDataContainer::GetShopType("shop_auction_club"), ShopType::ClubShop);
}

TEST_F(ShopDataContainerTest, ClubShopIsTypedOnceTheConfigurationIsRead) {
  // A container of its own, since the fixture's table has no club shop in it.
  ShopDataContainer club;
  FeedOk(club, "Shops", R"({"shop_club_01": {"npcId": "npc9"}, "shop_fur_01": {"npcId": "npc9"}})");
  // The shops arrive before the configuration.
  EXPECT_EQ(club.FindShop("shop_club_01")->ShopIdType, ShopType::Default);
  // Nothing is fed again after this call. The type must therefore be worked out again on access,
  // not fixed once when the shops arrive.
  SetClubShop("shop_club_01");
  EXPECT_EQ(club.FindShop("shop_club_01")->ShopIdType, ShopType::ClubShop);
  // The copying lookup has to give the new type as well, not just the pointer lookup.
  EXPECT_EQ(club.GetShopData("shop_club_01", false)->ShopIdType, ShopType::ClubShop);
  // Retyping leaves ordinary shops alone: shop_fur_01 has the same NPC and is still Default.
  EXPECT_EQ(club.ShopDataByShopId()->Find("shop_fur_01")->get()->ShopIdType, ShopType::Default);
  EXPECT_EQ(club.FindShop("shop_club_01")->ShopId, "shop_club_01");
}

TEST_F(ShopDataContainerTest, NpcIndexKeepsDocumentOrderAndShopsAreShared) {
  EXPECT_EQ(KeysOf(shops), (std::vector<std::string>{"Shops", "AuctionPrototypes"}));
  // The leftover entry shows that the call replaces the caller's list; if it appended, "stale"
  // would be in the result.
  std::vector<std::string> ids = {"stale"};
  // At 11:00 both expected shops are open. shop_cos_00001 belongs to npc1 too, but it opens in
  // April and so is missing from the list.
  SetNow(Th(2025, 3, 10, 11));  // before shop_app_00001's end
  ASSERT_TRUE(shops.TryGetNpcShopId("npc1", ids));
  EXPECT_EQ(ids, (std::vector<std::string>{"shop_fur_00001", "shop_app_00001"}));
  // The stored shop and the one the index holds are one record.
  EXPECT_EQ(shops.ShopDataByShopId()->Find("shop_fur_00001")->get(), shops.FindShop("shop_fur_00001"));
}

// The return value says whether the NPC has an entry in the index, not whether a shop is open.
// npc3 gives true with an empty list because its one shop closed in February, while npc404 gives
// false. A caller must look at the list before using its first id.
TEST_F(ShopDataContainerTest, NpcShopsOfToday) {
  struct Case {
    const char* npc;
    bool known;
    std::vector<std::string> ids;
  };
  const std::vector<Case> cases = {
      {"npc1", true, {"shop_fur_00001", "shop_app_00001"}},  // now equals shop_app's end: still open
      {"npc2", true, {"exchange_00001"}},
      {"npc3", true, {}},  // every shop outside its window
      {"npc404", false, {}},
  };
  for (const auto& c : cases) {
    // Filled again for each row, so the unknown NPC also has to clear the list.
    std::vector<std::string> ids = {"stale"};
    EXPECT_EQ(shops.TryGetNpcShopId(c.npc, ids), c.known) << c.npc;
    EXPECT_EQ(ids, c.ids) << c.npc;
  }
}

// Both ends are inclusive, so a window whose start and end are both now is open for that instant.
// The dates are not symmetrical: an end without a start is enough, but a start without an end
// counts as unavailable, even when that start was in 2020.
TEST_F(ShopDataContainerTest, DateWindowAtBothEnds) {
  struct Case {
    const char* name;
    std::optional<lv::DateTimeOffset> startAt;
    std::optional<lv::DateTimeOffset> endAt;
    bool available;
  };
  // The same instant as kNow written as 05:00 UTC. Windows must be compared by instant: comparing
  // clock readings would put 05:00 before 12:00 and close the window whose end is now.
  const lv::DateTimeOffset utcNow = kNow.ToUniversalTime();
  const std::vector<Case> cases = {
      {"no dates", std::nullopt, std::nullopt, true},
      {"only a start, long ago", Th(2020, 1, 1), std::nullopt, false},
      {"only an end, later", std::nullopt, Th(2025, 3, 11), true},
      {"only an end, passed", std::nullopt, Th(2025, 3, 9), false},
      {"now is the start", kNow, Th(2025, 4, 1), true},
      {"now is the end", Th(2025, 3, 1), kNow, true},
      {"start and end are now", kNow, kNow, true},
      {"one second before the start", kNow.AddSeconds(1), Th(2025, 4, 1), false},
      {"one second after the end", Th(2025, 3, 1), kNow.AddSeconds(-1), false},
      {"the end in another offset, same instant", Th(2025, 3, 1), utcNow, true},
      {"the start at 05:00 UTC is 12:00 at UTC+7", utcNow, Th(2025, 4, 1), true},
  };
  for (const auto& c : cases) {
    BaseShopItemData item;
    ShopData shop;
    // The item and the shop get the same dates, which holds the two functions to one table. A
    // missing date is left at the type's default instead of being assigned.
    if (c.startAt) item.startAt = shop.startAt = *c.startAt;
    if (c.endAt) item.endAt = shop.endAt = *c.endAt;
    EXPECT_EQ(ShopExtensions::IsItemAvailableByDate(item), c.available) << c.name;
    EXPECT_EQ(ShopExtensions::IsShopAvailableByDate(shop), c.available) << c.name;
  }
}

// A key found in either set passes, so a quest need not be in both. Keys are compared with case:
// Q_KEY in the reward set does not satisfy q_key.
TEST_F(ShopDataContainerTest, QuestCondition) {
  struct Case {
    const char* key;
    std::set<std::string> progress;
    std::set<std::string> reward;
    bool pass;
  };
  const std::vector<Case> cases = {
      {"", {}, {}, true},
      {"q_key", {"q_key"}, {}, true},
      {"q_key", {}, {"q_key"}, true},
      {"q_key", {"other"}, {"Q_KEY"}, false},
  };
  for (const auto& c : cases) {
    SetPlayer(c.progress, c.reward);
    // Read after SetPlayer and just before the call, so that the comparison below counts only what
    // this one check asks.
    const int asksBefore = QuestAsks();
    BaseShopItemData item;
    item.conditionQuestKey = c.key;
    EXPECT_EQ(ShopExtensions::IsPassQuestCondition(item), c.pass) << c.key;
    if (std::string(c.key).empty()) {
      EXPECT_EQ(QuestAsks(), asksBefore);  // the player is not asked
    }
  }
}

// Weekdays are numbered from Sunday as 0, so 3 is Wednesday. Numbers outside 0 to 6 give false and
// do not wrap: 7 is not taken as Sunday, although Sunday is sold here.
TEST_F(ShopDataContainerTest, WeekdayFlags) {
  ShopDayData day;
  day.sunday = true;
  day.wednesday = true;
  struct Case {
    int weekday;
    bool sold;
  };
  const std::vector<Case> cases = {{0, true}, {1, false}, {3, true}, {6, false}, {7, false}, {-1, false}};
  for (const auto& c : cases)
    EXPECT_EQ(ShopDataContainer::IsShopItemAvailableByDay(day, c.weekday), c.sold) << c.weekday;
  // An item without day data is not sold on any day, the opposite of a missing start and end,
  // which leave an item available.
  EXPECT_FALSE(ShopDataContainer::IsShopItemAvailableByDay(std::optional<ShopDayData>(), 0));
}

TEST_F(ShopDataContainerTest, SaleFilterReadsTheWeekdayAtUtcPlus7) {
  ShopItemData mondayOnly;
  mondayOnly.itemId = "m__";
  // The day member is optional and has to be created before a flag can be set through it.
  mondayOnly.day.emplace();
  mondayOnly.day->monday = true;
  struct Case {
    const char* name;
    lv::DateTimeOffset now;
    bool sold;
  };
  // Seen from UTC, Monday at UTC+7 runs from Sunday 17:00 up to Monday 17:00. Sunday 16:59 UTC is
  // still Sunday 23:59 there, and Monday 17:00 UTC is already Tuesday 00:00. Taking the weekday
  // before converting the offset would give the wrong answer in the first and last rows.
  const std::vector<Case> cases = {
      // The server gives UTC; 19:00 UTC on Sunday is 02:00 on Monday at UTC+7.
      {"Sunday 19:00 UTC", lv::DateTimeOffset(2025, 3, 9, 19, 0, 0, lv::TimeSpan()), true},
      {"Sunday 16:59 UTC", lv::DateTimeOffset(2025, 3, 9, 16, 59, 0, lv::TimeSpan()), false},
      {"Monday 23:59 at UTC+7", Th(2025, 3, 10, 23, 59), true},
      {"Monday 17:00 UTC", lv::DateTimeOffset(2025, 3, 10, 17, 0, 0, lv::TimeSpan()), false},
  };
  for (const auto& c : cases) {
    SetNow(c.now);
    EXPECT_EQ(ShopDataContainer::FitlerSaleCondition(mondayOnly), c.sold) << c.name;
  }
  ShopItemData noDays;
  EXPECT_FALSE(ShopDataContainer::FitlerSaleCondition(noDays));
  EXPECT_FALSE(ShopDataContainer::FitlerBaseSaleCondition(nullptr));
}

TEST_F(ShopDataContainerTest, FilteredOfferIsACopyOfOneListOnly) {
  // With no quests, b__ drops out for its q_key and late__ for its start one second ahead, which
  // leaves the two a__ entries of the four.
  SetPlayer({}, {});
  // Items present: only items are filtered; the exchange list stays as stored.
  auto offer = shops.GetShopData("shop_fur_00001", true);
  ASSERT_TRUE(offer.has_value());
  EXPECT_EQ(ItemIds(offer->items), (std::vector<std::string>{"a__", "a__"}));  // quest and date filtered out
  ASSERT_TRUE(offer->exchange.has_value());
  // x__ does not start until 2030, so its presence proves that the date filter was not run on this
  // list.
  EXPECT_EQ(offer->exchange->size(), 1u);
  EXPECT_EQ(offer->ShopId, "shop_fur_00001");

  // The stored shop is unchanged; a later call gives another copy.
  EXPECT_EQ(shops.FindShop("shop_fur_00001")->items->size(), 4u);
  // Emptying the copy must not reach the stored shop, or the next two calls would find no items.
  offer->items->clear();
  EXPECT_EQ(ItemIds(shops.GetShopData("shop_fur_00001", true)->items).size(), 2u);
  EXPECT_EQ(ItemIds(shops.GetShopData("shop_fur_00001", false)->items).size(), 4u);

  // No items: the exchange offers are filtered (date and quest, no weekday rule).
  auto exchange = shops.GetShopData("exchange_00001", true);
  ASSERT_TRUE(exchange->exchange.has_value());
  std::vector<int> offers;
  for (const auto& e : *exchange->exchange) offers.push_back(e.exchangeId);
  // Of the four stored offers only the hat__ with q_key is dropped. What remains is hat__ 1,
  // coat__ 1 and the second hat__ 2, in stored order and with repeated ids kept.
  EXPECT_EQ(offers, (std::vector<int>{1, 1, 2}));
  EXPECT_FALSE(exchange->items.has_value());

  // With the quest held, b__ returns to its place between the two a__ entries. late__ stays out,
  // because each condition must pass on its own.
  SetPlayer({"q_key"}, {});
  EXPECT_EQ(ItemIds(shops.GetShopData("shop_fur_00001", true)->items), (std::vector<std::string>{"a__", "b__", "a__"}));
  EXPECT_FALSE(shops.GetShopData("shop_nope", true).has_value());
  // A null shop gives an absent list, not an empty one.
  EXPECT_FALSE(ShopDataContainer::GetFilterShopItems(nullptr).has_value());
  EXPECT_FALSE(ShopDataContainer::GetFilterExchangeItems(nullptr).has_value());
}

TEST_F(ShopDataContainerTest, SingleLookupsOnTheStoredShop) {
  // First match of a repeated item; none for unknown shops, shops without items, unknown items.
  const ShopItemData* a = shops.GetShopItemData("shop_fur_00001", "a__");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->conditionItemId, "");
  // Compares addresses: the lookup hands out a pointer into the stored shop's own list. Such a
  // pointer must not be kept across a new Shops document.
  EXPECT_EQ(a, &shops.FindShop("shop_fur_00001")->items->at(0));
  EXPECT_EQ(shops.GetShopItemData("shop_fur_00001", "zzz"), nullptr);
  // hat__ does exist in this shop, but only among its exchange offers, which the item lookup does
  // not search.
  EXPECT_EQ(shops.GetShopItemData("exchange_00001", "hat__"), nullptr);
  EXPECT_EQ(shops.GetShopItemData("shop_nope", "a__"), nullptr);
  // Unfiltered: an item out of its window is still found.
  EXPECT_NE(shops.GetShopItemData("shop_fur_00001", "late__"), nullptr);

  const auto hats = shops.GetExchangeShopDatas("exchange_00001", "hat__");
  ASSERT_TRUE(hats.has_value());
  // All three hat__ offers count, including the one behind q_key, since no filter is applied here.
  ASSERT_EQ(hats->size(), 3u);
  EXPECT_FLOAT_EQ((*hats)[0]->successRate, 0.5f);
  EXPECT_EQ((*hats)[0]->resources.at(0).amount, 2);
  // Two different misses: a shop with offers but no match gives a present, empty list, while a
  // shop without an exchange member, or an unknown shop, gives no list at all.
  const auto none = shops.GetExchangeShopDatas("exchange_00001", "boots__");
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
  EXPECT_FALSE(shops.GetExchangeShopDatas("shop_cos_00001", "hat__").has_value());
  EXPECT_FALSE(shops.GetExchangeShopDatas("shop_nope", "hat__").has_value());

  // Both ids are needed to pick an offer: exchangeId 1 is used by hat__ and coat__, and hat__ has
  // two offers with id 2.
  const ExchangeItemData* second = shops.GetExchangeShopData("exchange_00001", "hat__", 2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->conditionQuestKey, "q_key");  // the first offer with that id
  EXPECT_EQ(shops.GetExchangeShopData("exchange_00001", "hat__", 3), nullptr);
  EXPECT_EQ(shops.GetExchangeShopData("shop_nope", "hat__", 1), nullptr);
}

TEST_F(ShopDataContainerTest, BadDocuments) {
  ShopDataContainer container;
  // The two flags separate the stages: converted says the JSON fitted the type, received says the
  // container accepted it. A null document passes the first and is refused by the second.
  const FeedResult none = Feed(container, "Shops", "null");
  EXPECT_TRUE(none.converted);
  EXPECT_FALSE(none.received);
  EXPECT_FALSE(container.ShopDataByShopId().has_value());
  EXPECT_FALSE(container.GetShopData("shop_fur_00001", false).has_value());

  // A shop without an NPC fails the callback.
  const FeedResult noNpc = Feed(container, "Shops", R"({"shop_fur_01": {"npcId": "npc1"}, "shop_fur_02": {}})");
  EXPECT_TRUE(noNpc.converted);
  EXPECT_FALSE(noNpc.received);
  // Called directly, without Feed, the same missing NPC shows itself as an exception the caller
  // has to handle.
  EXPECT_THROW(container.ReadShopStorageData(ShopDataContainer::ShopMap{{"shop_x", ShopData{}}}), MasterDataError);

  // A wrongly typed member fails the conversion.
  EXPECT_FALSE(Feed(container, "Shops", R"({"shop_fur_01": {"npcId": "npc1", "items": {}}})").converted);
}

TEST_F(ShopDataContainerTest, Auctions) {
  FeedOk(shops, "AuctionPrototypes", R"({"auc1": {"cost": {"amount": 500, "itemId": "currency02",
      "rewardClass": "currency"}, "startAt": "2025-01-01T20:00:00+07:00", "endAt": "2025-12-31T20:00:00+07:00",
      "amount": 10, "itemId": "cht10001__", "auctionId": "auc1", "discountPerDay": 0.1, "limitCount": 2}})");
  ASSERT_TRUE(shops.AuctionRawDataByAuctionIds().has_value());
  // Refers into the stored table, which the null document below clears, so every read through it
  // has to come before that feed.
  const AuctionRawData& auction = *shops.AuctionRawDataByAuctionIds()->Find("auc1");
  EXPECT_EQ(auction.AuctionStartCost.Amount, 500);
  EXPECT_EQ(auction.AuctionStartCost.CurrencyType(), CurrencyType::currency02);
  EXPECT_EQ(auction.EndAt, Th(2025, 12, 31, 20));
  EXPECT_FLOAT_EQ(auction.DiscountPerDay, 0.1f);
  EXPECT_EQ(auction.LimitCount, 2);

  // A null document is refused and yet also drops the auctions held until now; the old table is
  // not kept.
  const FeedResult none = Feed(shops, "AuctionPrototypes", "null");
  EXPECT_FALSE(none.received);
  EXPECT_FALSE(shops.AuctionRawDataByAuctionIds().has_value());
}

}  // namespace
}  // namespace Lumaville::test
