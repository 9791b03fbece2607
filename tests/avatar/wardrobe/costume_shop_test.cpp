// The wardrobe's costume shop on the embedded world: the shop's costumes of the player's gender,
// tries on and off (one per slot, the slot's empty item back when nothing is worn there), nothing
// to buy without a try, and the purchase of the tries through the world's "purchase": accepted
// (the price paid, the costumes owned, the tries forgotten) and refused (nothing changed, the
// wardrobe not told).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "avatar/emotes/emote_fixture.hpp"
#include "avatar/wardrobe/change_costume_panel.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "player/inventory.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "services/analytics/local_analytics.hpp"
#include "avatar/avatar_town.hpp"
#include "store/change_costume_shop.hpp"
#include "store/confirm_shop.hpp"
#include "store/shop/base_shop_ui_and_item_data.hpp"
#include "store/show_currency.hpp"
#include "ui/items/show_own_count.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/notification_queue.hpp"
#include "work/effect_manager.hpp"
#include "work/effect_value.hpp"

namespace Lumaville::test {
namespace {

// Purchases are checked on both sides: the server's wallet record through StoredMint, and the
// client's wallet and inventory through PlayerHub and PlayerData.
class CostumeShopTest : public EmoteFixture {
 protected:
  void SetUp() override {
    EmoteFixture::SetUp();
    // The tests rely on this starting look. The gender decides which costumes the shop offers, the
    // hat is one the shop sells too, and the bare glasses slot lets a try there be taken off with
    // nothing worn beneath.
    auto look = std::make_shared<AvatarData>(PlayerData::AvatarData ? PlayerData::AvatarData->Clone() : AvatarData{});
    look->info.gender = Gender::male;
    look->costumes.Set(ItemSubtype::hat, "cht10001__");
    look->costumes.Remove(ItemSubtype::glasses);
    PlayerData::AvatarData = look;
    // As after the player's load: the owned counts read the inventory.
    PlayerData::IsInitialized = true;
    // The store's shop, as the composition root hands it.
    AvatarTown::Own().shops.Set(&ChangeCostumeShop::Make);
  }
  void TearDown() override {
    // One test registers an analytics object that is local to its body and already gone here, so
    // the pointer is cleared before any later step could log through it.
    FirebaseAnalyticsManager::SetService(nullptr);
    if (wardrobeObject) lv::engine::Object::DestroyImmediate(wardrobeObject);
    NavigatorState::ResetForTests();
    // The shop maker sits in state shared between tests, so it is taken out again to keep it from
    // reaching the next one.
    AvatarTown::Own().shops.Set(nullptr);
    EmoteFixture::TearDown();
  }
  ChangeCostumePanel& OpenShop() {
    wardrobeObject = ChangeCostumePanel::BuildTemplate();
    wardrobe = wardrobeObject->GetComponent<ChangeCostumePanel>();
    wardrobe->WhenOpen();
    // The wardrobe opens in its costume mode first, and the shop is entered by the same swap a
    // player makes, so its set-up on entry runs as well.
    wardrobe->OnSwapType(ItemType::shop);
    return *wardrobe;
  }
  // The wardrobe's shop as the store made it.
  ChangeCostumeShop& Shop() const { return dynamic_cast<ChangeCostumeShop&>(*wardrobe->changeCostumeShop); }
  void SetMint(std::int64_t mint) {
    // The wallet is read, changed in one currency and written back whole, so the other balances
    // survive. LoadPlayer then brings the client's copy in line with the server.
    boost::json::object wallet = Server::PlayerRecords(server).Wallet(session.UserId);
    wallet["currency01"] = mint;
    Server::PlayerRecords(server).WriteWallet(session.UserId, wallet);
    LoadPlayer();
  }
  std::int64_t StoredMint() {
    const boost::json::object wallet = Server::PlayerRecords(server).Wallet(session.UserId);
    const boost::json::value* mint = wallet.if_contains("currency01");
    // A missing balance and one not stored as a signed 64-bit integer both read as 0.
    return mint != nullptr && mint->is_int64() ? mint->as_int64() : 0;
  }
  std::vector<std::string> Offered() const {
    std::vector<std::string> ids;
    for (const auto& item : Shop().ShopItemInstanceList()) ids.push_back(item->ItemId);
    return ids;
  }
  std::string Tried(ItemSubtype subtype) const {
    // This dictionary holds the tries alone. A slot where the player merely wears something gives
    // "(none)".
    const std::string* id = wardrobe->newEquipItemDict.Find(subtype);
    return id != nullptr ? *id : "(none)";
  }
  std::string OwnCountText() const { return Shop().ShowOwnCount()->ownCountText->text(); }
  // The tries bought as the confirmation node buys them; the shop hears the outcome.
  PurchaseCallbackParam Buy() {
    // The request is built from the current tries, sent and awaited, and only then is the shop's
    // callback run. The callback is also run after a refusal, so it is up to the code behind it to
    // tell the wardrobe of successes only.
    PurchaseItemData data = Shop().PurchaseOf(wardrobe->newEquipItemDict);
    EXPECT_EQ(data.ShopType, ShopType::CostumeShop);
    EXPECT_EQ(data.ShopId, "shop_cos_00");
    const PurchaseCallbackParam result = Await(ConfirmShop::Purchase(data));
    if (data.OnBuyComplete) data.OnBuyComplete(result);
    return result;
  }

  const CategoryData hats{ItemCategory::avatar, ItemType::costume, ItemSubtype::hat};
  const CategoryData glasses{ItemCategory::avatar, ItemType::costume, ItemSubtype::glasses};
  const CategoryData uppers{ItemCategory::avatar, ItemType::costume, ItemSubtype::upper};
  lv::engine::GameObject* wardrobeObject = nullptr;
  ChangeCostumePanel* wardrobe = nullptr;
};

TEST_F(CostumeShopTest, TheShopOffersItsCostumesOfThePlayersGender) {
  ChangeCostumePanel& panel = OpenShop();
  const std::vector<std::string> ids = Offered();
  EXPECT_NE(std::find(ids.begin(), ids.end(), "cht10001__"), ids.end()) << "a men's hat";
  EXPECT_NE(std::find(ids.begin(), ids.end(), "clw00001__"), ids.end()) << "for every gender";
  // The fixture's player is male, so the beret's absence shows the gender filter at work, while
  // the item for every gender passes it.
  EXPECT_EQ(std::find(ids.begin(), ids.end(), "cht20002_ff6699_"), ids.end()) << "not the women's beret";
  EXPECT_TRUE(Shop().showCurrency->gameObject()->activeSelf()) << "the currency bar shows";
  EXPECT_EQ(Shop().showCurrency->Mode(), Store::TopupMode::Replace)
      << "the moon top-up hides the wardrobe while the store is on top";
  EXPECT_EQ(Shop().AvatarShopData().ShopType, ShopType::CostumeShop);
  EXPECT_EQ(Shop().AvatarShopData().ShopId(), "shop_cos_00");
  EXPECT_TRUE(panel.menuButtonContainer->gameObject()->activeSelf());
  ASSERT_EQ(panel.uiData.count(ItemCategory::avatar), 1u);
  EXPECT_EQ(panel.currentShopCategory, ItemCategory::avatar);
  EXPECT_FALSE(panel.CurrentSubtypeButtonList().empty());
  // Back in the wardrobe the shop's parts go.
  panel.OnSwapType(ItemType::costume);
  // Leaving the shop must undo both things that entering it did: the visible currency bar and the
  // current shop category.
  EXPECT_FALSE(Shop().showCurrency->gameObject()->activeSelf());
  EXPECT_EQ(panel.currentShopCategory, ItemCategory::unknown);
}

// Built without the store's shop (no maker handed), the wardrobe's shop mode offers nothing and
// its confirm buys nothing.
TEST_F(CostumeShopTest, AWardrobeWithoutTheStoresShopOffersNothing) {
  // SetUp has already handed over a maker, so it is removed before the wardrobe is built. This
  // test must not call Shop(), which needs a shop to exist.
  AvatarTown::Own().shops.Set(nullptr);
  ChangeCostumePanel& panel = OpenShop();
  EXPECT_EQ(panel.changeCostumeShop, nullptr);
  // Indexing creates an empty list when the key is missing, so this holds whether the wardrobe
  // made an entry for the shop or not.
  EXPECT_TRUE(panel.itemDictionaryDict[ItemType::shop].empty());
  EXPECT_TRUE(panel.uiData.empty());
  // With no shop the confirm stays silent. With a shop and no tries it shows a message instead, as
  // the test of an empty selection checks.
  panel.ConfirmBuy();
  EXPECT_EQ(NavigatorState::Notifications().Visible().size(), 0u);
  panel.OnSwapType(ItemType::costume);
  EXPECT_EQ(panel.currentShopCategory, ItemCategory::unknown);
}

TEST_F(CostumeShopTest, ATryOnASlotReplacesTheEarlierOneAndASecondTapTakesItOff) {
  ChangeCostumePanel& panel = OpenShop();
  panel.EquipItemByItemId("cgs00001__", glasses, true);
  EXPECT_EQ(Tried(ItemSubtype::glasses), "cgs00001__");
  EXPECT_EQ(OwnCountText(), "") << "an item not owned shows no count";
  panel.EquipItemByItemId("csh10002__", uppers, true);
  panel.EquipItemByItemId("clw00001__", CategoryData(ItemCategory::avatar, ItemType::costume, ItemSubtype::lower), true);
  // Tries in different slots add up: glasses, upper and lower make three entries.
  EXPECT_EQ(panel.newEquipItemDict.size(), 3u);

  // The same slot keeps only the later try.
  panel.EquipItemByItemId("cht10001__", hats, true);
  EXPECT_EQ(Tried(ItemSubtype::hat), "cht10001__");

  // Tapped again: off, and the slot shows what the player wears; glasses the player has none of
  // show the slot's empty item.
  panel.EquipItemByItemId("cgs00001__", glasses, true);
  EXPECT_EQ(Tried(ItemSubtype::glasses), "(none)");
  EXPECT_EQ(OwnCountText(), "");
  // The empty item's id is the slot's three-letter prefix followed by five zeros, and the right
  // ring has a prefix of its own.
  EXPECT_EQ(ChangeCostumePanel::EmptyItemOf(ItemSubtype::glasses), "cgs00000__");
  EXPECT_EQ(ChangeCostumePanel::EmptyItemOf(ItemSubtype::ringR), "crr00000__");
  // Swapping away and back forgets every try.
  panel.OnSwapType(ItemType::costume);
  panel.OnSwapType(ItemType::shop);
  // The tries need not be gone by the time the swap returns, so the test waits for the dictionary
  // to empty.
  ASSERT_TRUE(Until([&panel] { return panel.newEquipItemDict.size() == 0; }));
}

TEST_F(CostumeShopTest, NothingTriedShowsNoItemSelectedAndOpensNothing) {
  ChangeCostumePanel& panel = OpenShop();
  panel.ConfirmBuy();
  bool said = false;
  // Every visible toast is searched, since others may be showing. The text is looked up by its
  // key, so the check does not depend on the language.
  for (const NotificationToast& toast : NavigatorState::Notifications().Visible()) {
    said = said || toast.dataText == LocalizationSystem::GetText("no_item_select");
  }
  EXPECT_TRUE(said);
}

TEST_F(CostumeShopTest, AnAcceptedPurchasePaysOwnsTheCostumesAndForgetsTheTries) {
  SetMint(1000);
  lv::services::analytics::LocalAnalytics analytics;
  FirebaseAnalyticsManager::SetService(&analytics);
  ChangeCostumePanel& panel = OpenShop();
  int told = 0;
  // Init is run again to put in a callback that counts. It passes the call on to the panel,
  // because the panel's own OnBuyComplete is what clears the tries checked further down.
  Shop().Init("shop_cos_00", Gender::male, [&told, &panel] {
    ++told;
    panel.OnBuyComplete();
  });
  panel.EquipItemByItemId("cgs00001__", glasses, true);
  panel.EquipItemByItemId("clw00001__", CategoryData(ItemCategory::avatar, ItemType::costume, ItemSubtype::lower), true);
  const PurchaseItemData data = Shop().PurchaseOf(panel.newEquipItemDict);
  // The request maps item ids to counts. Each slot holds one try, so each line asks for a single
  // piece.
  EXPECT_EQ(data.ShopItemIdDict, (PurchaseItemData::ItemCounts{{"cgs00001__", 1}, {"clw00001__", 1}})) << "one of each";

  const PurchaseCallbackParam result = Buy();
  ASSERT_TRUE(result.IsSuccess);
  EXPECT_EQ(told, 1);
  // The glasses cost 200 and the lower 150, which leaves 650 of the 1000. The next line checks
  // that the client's wallet arrives at the same figure.
  EXPECT_EQ(StoredMint(), 1000 - 200 - 150);
  EXPECT_EQ(PlayerHub::Wallet().Mint(), 650);
  EXPECT_EQ(PlayerData::Inventory.GetItemAmount("cgs00001__"), 1);
  EXPECT_EQ(PlayerData::Inventory.GetItemAmount("clw00001__"), 1);
  EXPECT_TRUE(Shop().showCurrency->LastShownWithEffect());
  EXPECT_EQ(analytics.EventsNamed("Shop").size(), 2u) << "one shop event per line";
  // Clearing may finish after the callback returns, so it is waited for; the try that follows must
  // start from an empty set.
  ASSERT_TRUE(Until([&panel] { return panel.newEquipItemDict.size() == 0; })) << "the tries are forgotten";
  // The owned count of a bought costume, tried on again.
  panel.EquipItemByItemId("cgs00001__", glasses, true);
  // The text is compared with the helper's own output and then searched for a 1, so the test does
  // not fix the wording around the count.
  EXPECT_EQ(OwnCountText(),
            ShowOwnCount::GetAmountTextByItemInstance(*PlayerData::Inventory.GetItemInstanceById("cgs00001__")));
  EXPECT_NE(OwnCountText().find('1'), std::string::npos);
  const std::string* worn = PlayerData::AvatarData ? PlayerData::AvatarData->costumes.Find(ItemSubtype::glasses) : nullptr;
  // Owning and wearing are separate: the purchase fills the inventory, and the glasses slot of the
  // player's look stays empty until a save.
  EXPECT_TRUE(worn == nullptr || worn->empty()) << "nothing bought is put on";
}

TEST_F(CostumeShopTest, ARefusedPurchaseChangesNothingAndTheWardrobeIsNotTold) {
  // 100 is less than the glasses' price of 200, so the refusal comes from the balance.
  SetMint(100);
  ChangeCostumePanel& panel = OpenShop();
  int told = 0;
  // The counter does not pass the call on to the panel, as it is expected never to run. Buy still
  // hands the failed result to the shop, so a count of 0 shows that the shop keeps it to itself.
  Shop().Init("shop_cos_00", Gender::male, [&told] { ++told; });
  panel.EquipItemByItemId("cgs00001__", glasses, true);
  const PurchaseCallbackParam poor = Buy();
  EXPECT_FALSE(poor.IsSuccess);
  EXPECT_EQ(StoredMint(), 100);
  EXPECT_EQ(PlayerData::Inventory.GetItemAmount("cgs00001__"), 0);
  EXPECT_EQ(told, 0);
  EXPECT_EQ(Tried(ItemSubtype::glasses), "cgs00001__") << "the try stays on";

  // An item the shop does not sell is refused as well.
  SetMint(5000);
  PurchaseItemData other = Shop().PurchaseOf(panel.newEquipItemDict);
  // Only the items are swapped, so the request still names the right shop and type, and the
  // unknown line is the one thing wrong with it.
  other.ShopItemIdDict = {{"ctr00001__", 1}};
  EXPECT_FALSE(Await(ConfirmShop::Purchase(other)).IsSuccess);
  EXPECT_EQ(StoredMint(), 5000);
  EXPECT_EQ(PlayerData::Inventory.GetItemAmount("ctr00001__"), 0);
}

TEST_F(CostumeShopTest, TheCostumeDiscountLowersThePriceTheWorldTakesAsTheClientShowsIt) {
  // The costume discount skill (10 % of mint prices), active for an hour.
  boost::json::object info = Server::PlayerRecords(server).Read(session.UserId);
  // The skill goes straight into the server's record. Its window runs from a minute ago to an hour
  // ahead, so it is in force throughout the test even if the clock moves a little.
  Server::ObjectMember(Server::ObjectMember(info, "activities"), "activeSkills")["skl_costume_discount"] =
      boost::json::object{{"skillId", "skl_costume_discount"},
                          {"effectStartAt", Server::IsoTime(server.Now() - 60)},
                          {"effectEndAt", Server::IsoTime(server.Now() + 3600)}};
  Server::PlayerRecords(server).Write(session.UserId, info);
  // SetMint comes after the record is written because its LoadPlayer is what carries the skill to
  // the client. Only then can Refresh find the skill and put the discount in force.
  SetMint(1000);
  EffectManager::Instance().Refresh();
  ChangeCostumePanel& panel = OpenShop();
  // The currency is passed by reference and filled in by each lookup. It starts as currency00, so
  // reading currency01 after the first call proves that the lookup wrote it.
  CurrencyType currency = CurrencyType::currency00;
  EXPECT_EQ(EffectValue::GetFinalPriceDiscountApplied(ChangeCostumePanel::CostumeShopId, "clw00001__", currency), 135)
      << "150 less 15";
  EXPECT_EQ(currency, CurrencyType::currency01);
  // The skill covers mint prices only, so this price comes back in full.
  EXPECT_EQ(EffectValue::GetFinalPriceDiscountApplied(ChangeCostumePanel::CostumeShopId, "cwg00001__", currency), 40)
      << "moon prices stay";
  // An item the shop does not list gives a price of 0 and currency00, whatever the variable held
  // from the lookup before.
  EXPECT_EQ(EffectValue::GetFinalPriceDiscountApplied(ChangeCostumePanel::CostumeShopId, "ctr00001__", currency), 0)
      << "not a line of the shop";
  EXPECT_EQ(currency, CurrencyType::currency00);
  panel.EquipItemByItemId("clw00001__", CategoryData(ItemCategory::avatar, ItemType::costume, ItemSubtype::lower), true);
  ASSERT_TRUE(Buy().IsSuccess);
  // The server works out the price by itself from its own record. Ten percent of 150 is 15, so it
  // takes 135, the same figure the client's lookup gave, and 865 remains on both sides.
  EXPECT_EQ(StoredMint(), 1000 - 135);
  EXPECT_EQ(PlayerHub::Wallet().Mint(), 865);
  // The effect manager is a single shared instance, so the discount would otherwise carry over
  // into the prices of later tests.
  EffectManager::Instance().ResetForTests();
}

}  // namespace
}  // namespace Lumaville::test
