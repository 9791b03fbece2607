// The store's packages in the client on the embedded world: the display rule of a package card by
// its limit, its period and its special condition (one table), the purchase for game currency
// ("purchase_package": the record merged, one analytics event per unit, a refusal's alert) and the
// refill board's claim.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "avatar/emotes/emote_fixture.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "localization/localization_system.hpp"
#include "player/player_hub.hpp"
#include "player/quest_records.hpp"
#include "player/wallet.hpp"
#include "services/analytics/local_analytics.hpp"
#include "data/game_database.hpp"
#include "data/store_purchase_data_container.hpp"
#include "data/store_records.hpp"
#include "store/premium/store_item_display_parameter.hpp"
#include "store/premium/store_manager.hpp"
#include "store/premium/store_utils.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::test {
namespace {

// Fixture on top of EmoteFixture for the store's client side. The tests drive StoreUtils and
// StoreManager against state that outlives a single test: the PlayerData members, the analytics
// service and the popups of NavigatorState. Each test therefore sets the counts, creation time or
// moon it relies on, and puts back the creation time if it moved it, while TearDown resets the
// analytics service and the popups.
class StorePackagesClientTest : public EmoteFixture {
 protected:
  void TearDown() override {
    // The purchase test registers an analytics object that lives in its own body. Clearing the
    // pointer here, which also runs after a failed ASSERT, keeps later tests from logging into a
    // destroyed object.
    FirebaseAnalyticsManager::SetService(nullptr);
    NavigatorState::ResetForTests();
    EmoteFixture::TearDown();
  }
  // Replaces the whole count table instead of adding to it, so nothing from an earlier call
  // remains. An empty list sets PackageLimits to null, which is how the tests cover a player
  // without any counts. RewardCount() must already exist, since it is dereferenced.
  static void SetCounts(const std::vector<std::pair<std::string, std::int32_t>>& counts) {
    auto limits = std::make_shared<TextMap<std::int32_t>>();
    for (const auto& [key, count] : counts) limits->Set(key, count);
    PlayerData::RewardCount()->PackageLimits = counts.empty() ? nullptr : limits;
  }
  // Changes only currency02 in the server's wallet record and keeps the other members. The write
  // goes past the client, so LoadPlayer has to follow it for the client to work with the same
  // balance.
  void SetMoon(std::int64_t moon) {
    boost::json::object wallet = Server::PlayerRecords(server).Wallet(session.UserId);
    wallet["currency02"] = moon;
    Server::PlayerRecords(server).WriteWallet(session.UserId, wallet);
    LoadPlayer();
  }
};

TEST_F(StorePackagesClientTest, ThePackageCardIsShownBlockedOrHiddenByItsLimitAndSpecialCondition) {
  ASSERT_TRUE(PlayerData::RewardCount());
  const lv::DateTimeOffset now = TimeUtils::Now();
  // Kept because the loop overwrites the shared CreateTime; the last line of the test puts it
  // back.
  const lv::DateTimeOffset created = PlayerData::CreateTime;
  struct Case {
    const char* name;
    std::string productId;
    std::vector<std::pair<std::string, std::int32_t>> counts;
    double daysSinceCreation;
    eStorePackageVisibility visibility;
    std::int32_t limit;
    std::int32_t available;
  };
  using V = eStorePackageVisibility;
  // With a limit of 3, one purchase leaves 3 - 1 = 2 and three purchases block the card. A limit
  // per user hides the card instead. Some rows depend on another product's count: mpk00005 appears
  // only when mpk00004 has reached its 3, and mpk00007 decides mpk00008 and mpk00009 in opposite
  // ways. A card hidden by such a condition still reports its limit of 1, but 0 available; a limit
  // of -1 means there is none.
  const std::vector<Case> cases = {
      {"no limit", "mpk00003", {{"mpk00003", 40}}, 0, V::Show, -1, 0},
      {"a day's package bought once of three", "mpk00004", {{"mpk00004", 1}}, 0, V::Show, 3, 2},
      {"a day's package bought to its limit", "mpk00004", {{"mpk00004", 3}}, 0, V::RestrictByLimitPurchase, 3, 0},
      {"a week's package without counts", "mpk00002", {}, 0, V::Show, 2, 2},
      {"a user's package bought", "mpk00010", {{"mpk00010", 1}}, 0, V::Hide, 1, 0},
      {"a disabled package", "pack00003", {}, 0, V::Hide, -1, 0},
      {"an unknown product", "mpk09999", {}, 0, V::Hide, -1, 0},
      {"new players only, sixth day", "mpk00001", {}, 6, V::Show, 1, 1},
      {"new players only, eighth day", "mpk00001", {}, 8, V::Hide, 1, 0},
      {"the chest while snacks are left", "mpk00005", {{"mpk00004", 2}}, 0, V::Hide, 1, 0},
      {"the chest once the snacks are sold", "mpk00005", {{"mpk00004", 3}}, 0, V::Show, 1, 1},
      {"encore, the ended pack not bought", "mpk00008", {}, 0, V::Show, 1, 1},
      {"encore, the ended pack bought", "mpk00008", {{"mpk00007", 1}}, 0, V::Hide, 1, 0},
      {"thanks, the ended pack not bought", "mpk00009", {}, 0, V::Hide, 1, 0},
      {"thanks, the ended pack bought", "mpk00009", {{"mpk00007", 1}}, 0, V::Show, 1, 1},
  };
  for (const Case& c : cases) {
    SetCounts(c.counts);
    // Age is made by moving the creation time back from one fixed now. Rows with 0 are accounts
    // created at this moment, which also satisfies the new-player condition.
    PlayerData::CreateTime = now - lv::TimeSpan::FromDays(c.daysSinceCreation);
    eStorePackageLimitBy limitBy;
    std::int32_t limit = 0;
    // No row expects -5 available or a limit of 0, so a call that leaves either output untouched
    // fails the comparison.
    std::int32_t available = -5;
    EXPECT_EQ(StoreUtils::CheckProductDisplayCondition(c.productId, limitBy, limit, available), c.visibility) << c.name;
    EXPECT_EQ(limit, c.limit) << c.name;
    EXPECT_EQ(available, c.available) << c.name;
  }
  // The lookup must give 0 both for a product missing from the table and for a null table, which
  // the empty SetCounts produces.
  SetCounts({{"mpk00004", 2}});
  EXPECT_EQ(StoreUtils::GetIapPurchasedPackageCount("mpk00004"), 2);
  EXPECT_EQ(StoreUtils::GetIapPurchasedPackageCount("mpk09999"), 0);
  SetCounts({});
  EXPECT_EQ(StoreUtils::GetIapPurchasedPackageCount("mpk00004"), 0);
  PlayerData::CreateTime = created;
}

TEST_F(StorePackagesClientTest, ThePagesCardsAreSortedPricedAndCarryTheirLimitTexts) {
  const lv::DateTimeOffset created = PlayerData::CreateTime;
  // A fresh account meets the new-player condition of mpk00001; an account eight days old would
  // lose that card from the list.
  PlayerData::CreateTime = TimeUtils::Now();
  // The week's pack bought once of two, the day's pack at its limit, the user's pack bought.
  SetCounts({{"mpk00002", 1}, {"mpk00004", 3}, {"mpk00010", 1}});
  const StorePurchaseDataContainer& store = GameDatabase::Instance().StorePurchaseContainer();
  std::vector<const InGameProductRawData*> list;
  // The ids are deliberately not in the expected order, so the result shows sorting. Of the two
  // cards with order 5, the blocked mpk00004 comes before mpk00002 here and must end up after it.
  for (const char* id : {"mpk00003", "mpk00004", "mpk00010", "mpk00002", "mpk00001"}) {
    const auto* product = store.MoonShopPackDict()->Find(id);
    ASSERT_NE(product, nullptr) << id;
    // The list holds pointers into the store container and owns nothing.
    list.push_back(&*product);
  }
  const std::vector<StoreItemDisplayParameter> cards = StoreUtils::ConvertToStoreItemDisplayBulk(list);
  std::vector<std::string> ids;
  for (const auto& card : cards) ids.push_back(card.productId);
  // Order 5 first (shown before blocked), then the unordered ones (999) in list order; the user's
  // pack bought is hidden.
  EXPECT_EQ(ids, (std::vector<std::string>{"mpk00002", "mpk00004", "mpk00003", "mpk00001"}));
  // Stops the test on a wrong size, because the checks below index expected by card position and
  // read cards[2] and cards[3] directly.
  ASSERT_EQ(cards.size(), 4u);

  struct Expect {
    eStorePackageVisibility visibility;
    std::int32_t order;
    std::int32_t available;
    std::string limitText;
    std::string alert;
    std::string price;
    std::string originalPrice;
  };
  using V = eStorePackageVisibility;
  // The rows follow the sorted cards by index. mpk00002 has 2 - 1 = 1 purchase left and costs 45
  // instead of 50. The blocked mpk00004 has no limit text but an alert naming its period. mpk00003
  // has no limit, which a card shows as 999 available, whereas CheckProductDisplayCondition
  // reports 0 for it.
  const std::vector<Expect> expected = {
      {V::Show, 5, 1,
       LocalizationSystem::GetTextFormat("iap_available_purchase", 1, 2, LocalizationSystem::GetText("unit_week")), "",
       "45", "50"},
      {V::RestrictByLimitPurchase, 5, 0, "", LocalizationSystem::GetTextFormat("iap_package_limit_purchase",
                                                                                LocalizationSystem::GetText("unit_day")),
       "8", ""},
      {V::Show, 999, 999, "", "", "5", ""},
      {V::Show, 999, 1, LocalizationSystem::GetTextFormat("iap_available_purchase", 1, 1, LocalizationSystem::GetText("unit_user")),
       "", "60", ""},  // the rewards' sum equals the price: no original price
  };
  for (std::size_t i = 0; i < cards.size(); ++i) {
    SCOPED_TRACE(cards[i].productId);
    EXPECT_EQ(cards[i].visibility, expected[i].visibility);
    EXPECT_EQ(cards[i].order, expected[i].order);
    EXPECT_EQ(cards[i].availablePurchase, expected[i].available);
    EXPECT_EQ(cards[i].limitPurchase, expected[i].limitText);
    EXPECT_EQ(cards[i].alertMessage, expected[i].alert);
    EXPECT_EQ(cards[i].price, expected[i].price);
    EXPECT_EQ(cards[i].originalPrice, expected[i].originalPrice);
    EXPECT_EQ(cards[i].currency, CurrencyType::currency02);
    EXPECT_EQ(cards[i].currencyIcon, "currency02");
    EXPECT_EQ(cards[i].title, LocalizationSystem::GetStoreItemName(cards[i].productId + "_name"));
  }
  EXPECT_EQ(cards[2].masterItemId, "currency01") << "a single reward names its item";
  EXPECT_EQ(cards[2].amountText, "300");
  EXPECT_EQ(cards[3].masterItemId, "") << "two rewards name none";
  EXPECT_TRUE(StoreUtils::ConvertToStoreItemDisplayBulk({}).empty());

  // The end-date part shows within 90 days of the end, also once passed.
  const lv::DateTimeOffset now = TimeUtils::ClientNowOrOverride();
  const std::vector<std::pair<double, bool>> ends = {{10, true}, {120, false}, {-1, true}};
  for (const auto& [days, shown] : ends) {
    // With 0 purchases left the count part adds no text, as the 120-day row shows, so a text that
    // is not empty can only come from the end date.
    const std::string text = StoreUtils::GetLimitPurchaseText(0, 3, eStorePackageLimitBy::Week, now + lv::TimeSpan::FromDays(days));
    EXPECT_EQ(!text.empty(), shown) << days << " days: " << text;
  }
  // The item id is empty both for a package with two rewards and for an unknown product, so
  // callers can't tell these cases apart by it.
  EXPECT_EQ(StoreUtils::GetItemMasterId("mpk00006"), "cht20002_ff6699_");
  EXPECT_EQ(StoreUtils::GetItemMasterId("mpk00001"), "");
  EXPECT_EQ(StoreUtils::GetItemMasterId("mpk09999"), "");
  // The second argument picks the currency of the sum: the same pack is worth 150 in currency01,
  // while its card above shows 50 in currency02.
  EXPECT_EQ(StoreUtils::GetOriginalPricePack("mpk00002", "currency01"), 150) << "10 threads at 15 mint";
  EXPECT_EQ(StoreUtils::GetOriginalPricePack("mpk09999", "currency02"), 0);
  SetCounts({});
  PlayerData::CreateTime = created;
}

TEST_F(StorePackagesClientTest, APurchaseForMoonMergesTheAnswerAndLogsEachUnitAndARefusalAlerts) {
  lv::services::analytics::LocalAnalytics analytics;
  FirebaseAnalyticsManager::SetService(&analytics);
  // At 5 moon a unit, 4 units cost 20 and leave 80. The later order of 30 would cost 150, more
  // than what is left.
  SetMoon(100);
  // Starts as a different currency, so the check for currency02 proves that the call wrote it.
  CurrencyType currency = CurrencyType::currency00;
  std::int64_t cost = 0;
  ASSERT_TRUE(StoreManager::TryGetInGameProductCost("mpk00003", currency, cost));
  EXPECT_EQ(currency, CurrencyType::currency02);
  EXPECT_EQ(cost, 5);
  // The outputs still hold the values of the previous call; an unknown product must return false
  // and also set the cost of 5 back to 0.
  EXPECT_FALSE(StoreManager::TryGetInGameProductCost("mpk09999", currency, cost));
  EXPECT_EQ(cost, 0);

  const auto [ok, answer] = Await(StoreManager::PurchaseMoonItem("moon002", "mpk00003", 4, false));
  ASSERT_TRUE(ok);
  EXPECT_EQ(PlayerHub::Wallet().GetWalletByCurrency(CurrencyType::currency02), 80);
  ASSERT_TRUE(PlayerData::RewardCount()->PackageLimits);
  EXPECT_EQ(*PlayerData::RewardCount()->PackageLimits->Find("mpk00003"), 4);
  // One request for 4 units gives 4 events, not one event with an amount.
  EXPECT_EQ(analytics.EventsNamed("PurchaseStorePack").size(), 4u);
  EXPECT_FALSE(NavigatorState::IsPopupShowing());

  // More than the moon pays for: the world refuses; the alert, nothing logged, nothing merged.
  const auto [refused, empty] = Await(StoreManager::PurchaseMoonItem("moon002", "mpk00003", 30, false));
  // Despite its name, refused holds the success flag, so false is the expected refusal.
  EXPECT_FALSE(refused);
  EXPECT_FALSE(empty.RewardSetData);
  EXPECT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().title, LocalizationSystem::GetText("noti_buy_failed"));
  EXPECT_EQ(analytics.EventsNamed("PurchaseStorePack").size(), 4u);
  EXPECT_EQ(PlayerHub::Wallet().GetWalletByCurrency(CurrencyType::currency02), 80);
}

TEST_F(StorePackagesClientTest, TheRefillBoardsNextEntryIsClaimedOnceItsPointsAreReached) {
  // Starting from zero moon, the final balance of 20 is exactly the claimed reward.
  SetMoon(0);
  EXPECT_FALSE(Await(StoreManager::ClaimEventReward("rwd00005_01"))) << "no activity points";
  // Clears any alert left by the failed claim, so that the next claim starts without a popup.
  NavigatorState::HideAlertPopup();
  Server::PlayerRecords records(server);
  boost::json::object info = records.Read(session.UserId);
  // The point is written to the server's record only and the player is not loaded again, so the
  // second claim succeeds on the server's count, not on the client's older copy.
  Server::ObjectMember(info, "activities")["vipActivityPoint"] = 1;
  records.Write(session.UserId, info);
  EXPECT_TRUE(Await(StoreManager::ClaimEventReward("rwd00005_01")));
  EXPECT_EQ(PlayerHub::Wallet().GetWalletByCurrency(CurrencyType::currency02), 20);
  // The client's own progress has moved to 1, so the answer was merged without a reload.
  EXPECT_EQ(PlayerData::Activities()->GetRewardProgress("rwd00005")->Number, 1);
}

}  // namespace
}  // namespace Lumaville::test
