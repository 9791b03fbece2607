// StorePurchaseDataContainer and StoreDataExtension: products by store shop in document order, the
// package lookups for known, disabled and unknown products, the two local tables, and the release
// and expiry tests at the ends of a package's window.
#include "data/store_purchase_data_container.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commerce_fixture.hpp"
#include "data/master_data_error.hpp"

namespace Lumaville::test {
namespace {

// The products of the two shops alternate, so grouping by shop has to keep their relative order.
// The map key and packId are separate values: p_week has no packId and no limitKey, and both are
// read as empty text. p_off is the disabled package, and p_mint spells its limit with a capital
// letter.
constexpr const char* kStore = R"({"iapShops": {
  "p_start": {"name": "Starter", "shopId": "store_package", "cost": {"amount": 120, "currency": 2},
              "package": {"packId": "p_start", "enabled": true, "limitBy": "user", "limitKey": "k_start",
                          "limitCount": 1, "rewards": [{"rewardClass": "item", "itemId": "cht10001__", "amount": 1}],
                          "startAt": "2025-03-01T00:00:00+07:00", "endAt": "2025-03-31T00:00:00+07:00"}},
  "p_mint": {"shopId": "store_refill",
             "package": {"packId": "p_mint", "enabled": true, "limitBy": "Week", "limitCount": 3}},
  "p_off": {"shopId": "store_package",
            "package": {"packId": "p_off", "enabled": false, "limitBy": "day", "limitKey": "k_off", "limitCount": 2}},
  "p_week": {"shopId": "store_refill", "package": {"enabled": true, "limitBy": "week", "limitCount": 5}}
}})";

class StorePurchaseDataContainerTest : public CommerceFixture {
 protected:
  // Each test starts with the clock inside the window of p_start and the products already
  // received. The two local tables are not loaded yet, because InitAsync has not run.
  StorePurchaseDataContainerTest() {
    SetNow(Th(2025, 3, 10, 12));
    FeedOk(store, "IapShops", kStore);
  }
  // This just places the two assets. The container sees them at its next InitAsync, so a test
  // calls this first and initialises afterwards.
  void PutTables(const std::string& conditions, const std::string& display) {
    assets_->SetData("Data/SpecialPackageConditionData", conditions);
    assets_->SetData("Data/PackageDynamicDisplayData", display);
  }
  StorePurchaseDataContainer store;
};

TEST_F(StorePurchaseDataContainerTest, ProductsByStoreShopKeepDocumentOrder) {
  EXPECT_EQ(KeysOf(store), (std::vector<std::string>{"IapShops"}));
  struct Case {
    const char* shop;
    std::vector<std::string> packs;
  };
  const std::vector<Case> cases = {{"store_package", {"p_start", "p_off"}}, {"store_refill", {"p_mint", "p_week"}}};
  for (const auto& c : cases) {
    const std::vector<const InGameProductRawData*>* products = nullptr;
    ASSERT_TRUE(store.GetMoonProductsByShopId(c.shop, products)) << c.shop;
    std::vector<std::string> packs;
    // p_week arrives with an empty packId, so its map key is put in its place to make the order
    // readable.
    for (const auto* p : *products) packs.push_back(p->package.packId.empty() ? "p_week" : p->package.packId);
    EXPECT_EQ(packs, c.packs);
  }
  const std::vector<const InGameProductRawData*>* none = nullptr;
  // A shop that no product names is reported as false, not as an empty list.
  EXPECT_FALSE(store.GetMoonProductsByShopId("store_gacha", none));
  EXPECT_EQ(store.MoonShopPackDict()->Find("p_start")->cost.amount, 120);
}

TEST_F(StorePurchaseDataContainerTest, PackageLookups) {
  struct Case {
    const char* id;
    bool displayed;
    eStorePackageLimitBy limitBy;
    int limitCount;
    // Absent and empty mean different things: an unknown product has no value, while a known
    // product without a limit key gives empty text.
    std::optional<std::string> limitKey;
    bool hasRewards;
  };
  const std::vector<Case> cases = {
      {"p_start", true, eStorePackageLimitBy::User, 1, "k_start", true},
      {"p_mint", true, eStorePackageLimitBy::None, 3, "", false},  // "Week" is not a limit text
      {"p_week", true, eStorePackageLimitBy::Week, 5, "", false},
      {"p_off", false, eStorePackageLimitBy::None, -1, "k_off", false},  // disabled
      {"p_unknown", false, eStorePackageLimitBy::None, -1, std::nullopt, false},
  };
  for (const auto& c : cases) {
    // Both outputs start with values that no case expects, Month and 99. The checks therefore
    // prove that the lookup writes them even when it returns false, with None and -1 for p_off and
    // p_unknown.
    eStorePackageLimitBy limitBy = eStorePackageLimitBy::Month;
    std::int32_t limitCount = 99;
    EXPECT_EQ(store.TryGetDisplayConditionByProductId(c.id, limitBy, limitCount), c.displayed) << c.id;
    EXPECT_EQ(limitBy, c.limitBy) << c.id;
    EXPECT_EQ(limitCount, c.limitCount) << c.id;
    // The enabled flag does not affect this lookup: p_off is not displayed, yet its key k_off is
    // still returned.
    EXPECT_EQ(store.GetLimitKey(c.id), c.limitKey) << c.id;
    EXPECT_EQ(store.GetPackRewards(c.id) != nullptr, c.hasRewards) << c.id;
  }
  // An unknown product gives the empty package record.
  const StorePackageData empty = store.GetPackageData("p_unknown");
  EXPECT_EQ(empty.packId, "");
  EXPECT_FALSE(empty.enabled);
  EXPECT_FALSE(empty.rewards.has_value());
  EXPECT_EQ(empty.endAt, lv::DateTimeOffset());
  EXPECT_EQ(store.GetPackRewards("p_start")->at(0).itemId, "cht10001__");
}

// Release and expiry are separate tests, not opposites. Before the start both are false, and at
// the end instant both are true, so a caller cannot derive one from the other.
TEST_F(StorePurchaseDataContainerTest, ReleaseAndExpiryAtTheEndsOfTheWindow) {
  struct Case {
    const char* name;
    lv::DateTimeOffset now;
    bool released;
    bool expired;
  };
  const std::vector<Case> cases = {
      {"before the start", Th(2025, 2, 28, 23, 59, 59), false, false},
      {"at the start", Th(2025, 3, 1), true, false},
      {"inside", Th(2025, 3, 15), true, false},
      {"at the end", Th(2025, 3, 31), true, true},  // both at the end instant
      {"the end instant in UTC", lv::DateTimeOffset(2025, 3, 30, 17, 0, 0, lv::TimeSpan()), true, true},
      {"after the end", Th(2025, 3, 31, 0, 0, 1), false, true},
  };
  for (const auto& c : cases) {
    // Only the clock moves between cases and the document is not fed again, so both answers are
    // worked out at the time of the call. The UTC case is the same instant as the end: 17:00 on 30
    // March plus seven hours is midnight on 31 March.
    SetNow(c.now);
    EXPECT_EQ(store.IsPackageRelease("p_start"), c.released) << c.name;
    EXPECT_EQ(store.IsPackageExpire("p_start"), c.expired) << c.name;
    // An unknown id: never released, always expired.
    EXPECT_FALSE(store.IsPackageRelease("p_unknown")) << c.name;
    EXPECT_TRUE(store.IsPackageExpire("p_unknown")) << c.name;
  }
}

TEST_F(StorePurchaseDataContainerTest, LocalTablesAreReadAtInitialisation) {
  const PackageConditionData* condition = nullptr;
  EXPECT_FALSE(store.TryGetSpecialConditionByProductId("p_start", condition));  // before InitAsync
  EXPECT_EQ(condition, nullptr);
  EXPECT_EQ(store.GetDynamicDisplayData("p_start"), nullptr);

  // A condition type may be given as a name or as a number. Of the four entries two survive, since
  // the null entry is dropped as well as the one with the empty product id.
  PutTables(R"([{"productId": "p_start", "conditionType": "NewPlayerOnly", "value": ""},
                {"productId": "", "conditionType": 2}, null,
                {"productId": "p_mint", "conditionType": 3, "value": "p_start"}])",
            R"([{"productId": "p_start", "priceFontSize": 36, "priceRectAnchors": "0.5,0,1", "showDiscount": true,
                 "order": 2}])");
  ASSERT_TRUE(Run(store.InitAsync()));
  ASSERT_TRUE(store.TryGetSpecialConditionByProductId("p_start", condition));
  EXPECT_EQ(condition->conditionType, ePackageSpecialCondition::NewPlayerOnly);
  ASSERT_TRUE(store.TryGetSpecialConditionByProductId("p_mint", condition));
  EXPECT_EQ(condition->value, "p_start");
  EXPECT_EQ(store.specialPackageConditionDict()->size(), 2u);  // the empty product id is skipped
  EXPECT_FALSE(store.TryGetSpecialConditionByProductId("p_off", condition));
  // The pointer still held the record of p_mint from the lookup above. A failed lookup resets it
  // to null, so a caller is not left with an earlier product's condition.
  EXPECT_EQ(condition, nullptr);

  const PackageDynamicDisplayData* display = store.GetDynamicDisplayData("p_start");
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->priceFontSize, 36);
  // The text holds three numbers, "0.5,0,1", and the missing fourth is read as 0.
  EXPECT_EQ(display->PriceRectAnchors(), (RectAnchors{0.5f, 0.0f, 1.0f, 0.0f}));
  EXPECT_EQ(store.GetDynamicDisplayData("p_mint"), nullptr);

  // A later initialisation rebuilds both tables.
  PutTables(R"([])", R"([{"productId": "p_mint"}])");
  // The tables are replaced, not merged: the condition for p_start is gone because the new table
  // does not list it.
  ASSERT_TRUE(Run(store.InitAsync()));
  EXPECT_FALSE(store.TryGetSpecialConditionByProductId("p_start", condition));
  EXPECT_NE(store.GetDynamicDisplayData("p_mint"), nullptr);
}

TEST_F(StorePurchaseDataContainerTest, BadLocalTablesFailTheInitialisation) {
  struct Case {
    const char* name;
    // No value means that the asset is absent, which is a different case from an asset holding an
    // empty list.
    std::optional<std::string> conditions;
    std::optional<std::string> display;
  };
  const std::vector<Case> cases = {
      {"no condition table", std::nullopt, "[]"},
      {"no display table", "[]", std::nullopt},
      {"unreadable table", R"({"productId": "p"})", "[]"},
      {"product twice", R"([{"productId": "p"}, {"productId": "p"}])", "[]"},
      {"display product twice", "[]", R"([{"productId": "p"}, {"productId": "p"}])"},
  };
  for (const auto& c : cases) {
    // Without this, the table of an earlier case would stand in for the one that this case leaves
    // out.
    assets_->Clear();
    if (c.conditions) assets_->SetData("Data/SpecialPackageConditionData", *c.conditions);
    if (c.display) assets_->SetData("Data/PackageDynamicDisplayData", *c.display);
    auto task = store.InitAsync();
    // Running the task to its end and reading its outcome are kept apart: a failed initialisation
    // still completes, and its error is raised by GetResult.
    ASSERT_TRUE(RunUntilCompleted(task)) << c.name;
    EXPECT_THROW(task.GetResult(), MasterDataError) << c.name;
  }
}

TEST_F(StorePurchaseDataContainerTest, DocumentsWithoutProducts) {
  StorePurchaseDataContainer fresh;
  EXPECT_TRUE(fresh.MoonShopPackDict().has_value());  // empty at creation
  // The JSON itself converts, so the refusal comes from the receiver. It also takes away the empty
  // dictionary that the container had at creation.
  const FeedResult noMember = Feed(fresh, "IapShops", R"({"other": {}})");
  EXPECT_TRUE(noMember.converted);
  EXPECT_FALSE(noMember.received);
  EXPECT_FALSE(fresh.MoonShopPackDict().has_value());
  EXPECT_EQ(fresh.GetPackageData("p_start").packId, "");

  // This store had products from the fixture. A null document is refused and still removes them,
  // so the old products are not a fallback after a failed load.
  const FeedResult none = Feed(store, "IapShops", "null");
  EXPECT_FALSE(none.received);
  const std::vector<const InGameProductRawData*>* products = nullptr;
  EXPECT_FALSE(store.GetMoonProductsByShopId("store_package", products));
}

}  // namespace
}  // namespace Lumaville::test
