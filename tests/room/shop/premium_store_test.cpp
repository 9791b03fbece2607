// The premium store (node InAppPurchaseStore) against the embedded world: the first tab and the
// switching rules, the top-up that lands on Refill (the wallet's popup included), the cards of the
// list tabs with a card blocked by its limit, the quantity a card offers, store products bought
// through the local in-app store: approved and redeemed once, cancelled, failed, held pending then
// approved, and a purchase paid before the game stopped redeemed at the next start; the first-step
// chain by gender and counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "app/client_town.hpp"
#include "app/detail/common_detail_panel.hpp"
#include "core/navigation_hooks.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "localization/localization_system.hpp"
#include "player/reward_set_data.hpp"
#include "engine/ui/image.hpp"
#include "data/records/avatar_data.hpp"
#include "net/network_player_server.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/player_server.hpp"
#include "player/quest_records.hpp"
#include "player/wallet.hpp"
#include "server/player_records.hpp"
#include "services/iap/iap_receipt.hpp"
#include "services/iap/local_iap_store.hpp"
#include "store/currency_show_topup.hpp"
#include "store/iap_purchases.hpp"
#include "store/in_app_purchase_store.hpp"
#include "store/premium/first_step_store.hpp"
#include "store/premium/shop_stores.hpp"
#include "store/premium/store_item_display_parameter.hpp"
#include "store/premium/store_utils.hpp"
#include "store/show_currency.hpp"
#include "data/game_database.hpp"
#include "data/store_purchase_data_container.hpp"
#include "support/temp_data_dir.hpp"
#include "support/world_content.hpp"
#include "tests/room/furniture/machine_world_fixture.hpp"
#include "ui/lists/page_button.hpp"
#include "ui/navigation/node.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

namespace json = boost::json;
namespace iap = lv::services::iap;
using Store::ShopPanelType;

class PremiumStoreTest : public test::MachineWorldFixture {
 protected:
  PremiumStoreTest() {
    InAppPurchaseStore::RegisterTemplate();
    CommonDetailPanel::RegisterTemplate();
    InAppPurchaseStore::InstallOpeners();
    // The store opens the detail sheet through the town's panels, as in the client.
    HandClientTown();
    MakeStore();
  }
  void TearDown() override {
    TakeBackClientTown();
    IapPurchases::Instance().SetStore(nullptr);
    NavigationHooks::SetNamedOpener(std::string(Wallet::StoreNodeName), nullptr);
    NavigatorState::ResetForTests();
    test::MachineWorldFixture::TearDown();
  }
  // A new in-app store on the same file: the game started again.
  void MakeStore() {
    iap::LocalIapStoreSettings settings;
    settings.transactionsFile = saveDir.Path() / "iap" / "transactions.json";
    settings.receiptKey = std::string(iap::kDefaultReceiptKey);
    settings.products = {{"refill001_01", "60 Moon", 3500, "THB", ""}, {"refill001_02", "300 Moon", 16900, "THB", ""},
                         {"refill002_01", "Festival Bundle", 29900, "THB", ""}};
    auto store = std::make_shared<iap::LocalIapStore>(settings);
    local = store.get();
    IapPurchases::Instance().SetStore(store);
  }
  void SetMoon(std::int64_t moon) {
    Server::PlayerRecords records(server);
    json::object wallet = records.Wallet(session.UserId);
    wallet["currency02"] = moon;
    records.WriteWallet(session.UserId, wallet);
    const std::shared_ptr<WalletData>& current = PlayerHub::Wallet().CurrentWalletData;
    auto data = current ? std::make_shared<WalletData>(*current) : std::make_shared<WalletData>();
    (*data)[CurrencyType::currency02] = moon;
    PlayerHub::SetWallet(data);
  }
  // The player's package counters (the record made when the player has none yet).
  static void SetLimits(const std::shared_ptr<TextMap<std::int32_t>>& limits) {
    if (!PlayerData::PlayerInfo.RewardCount) PlayerData::PlayerInfo.RewardCount = std::make_shared<PlayerRewardCount>();
    PlayerData::PlayerInfo.RewardCount->PackageLimits = limits;
  }
  std::int64_t ServerMoon() { return Server::IntMember(Server::PlayerRecords(server).Wallet(session.UserId), "currency02"); }
  InAppPurchaseStore* Open(OpenNodeParameters parameters = {}) {
    SceneNavigator::Instance()->GoTo(Node::InAppPurchaseStore, std::move(parameters));
    EXPECT_TRUE(TickUntilReal([] { return Top() == Node::InAppPurchaseStore; }));
    return Shown<InAppPurchaseStore>(Node::InAppPurchaseStore);
  }
  static CommonDetailPanel* Sheet() {
    return Top() == Node::CommonDetail ? Shown<CommonDetailPanel>(Node::CommonDetail) : nullptr;
  }
  void Settle() {
    for (int i = 0; i < 200; ++i) {
      if (NavigatorState::IsPopupShowing()) NavigatorState::ConfirmPopup();
      Ticks(2);
    }
  }
  std::vector<std::string> CardIds(const InAppPurchaseStore& store) {
    std::vector<std::string> ids;
    if (Store::PackageListStore* list = store.ActiveList()) {
      for (const Store::StoreCard& card : list->Cards()) ids.push_back(card.productId);
    }
    return ids;
  }

  iap::LocalIapStore* local = nullptr;
};

TEST_F(PremiumStoreTest, TheStoreOpensOnItsTabAndSwitchesByTheRules) {
  struct Case {
    const char* what;
    OpenNodeParameters parameters;
    ShopPanelType shown;
  };
  const std::vector<Case> cases = {
      {"no parameters, a promotion on sale", {}, ShopPanelType::Promotion},
      {"the tab value", {std::any(ShopPanelType(ShopPanelType::RefillSun))}, ShopPanelType::RefillSun},
      {"the tab's text", {std::any(std::string("Package"))}, ShopPanelType::Package},
      {"a text naming no tab", {std::any(std::string("Nowhere"))}, ShopPanelType::Promotion},
      {"the moon shop with a focus", {std::any(ShopPanelType(ShopPanelType::Shop)), std::any(std::string("mpk00003"))},
       ShopPanelType::Shop},
  };
  for (const Case& c : cases) {
    InAppPurchaseStore* store = Open(c.parameters);
    ASSERT_NE(store, nullptr) << c.what;
    EXPECT_EQ(store->CurrentPanel(), c.shown) << c.what;
    EXPECT_EQ(store->TopupButtonShown(), c.shown != ShopPanelType::Refill) << c.what;
    store->TriggerOnClose();
    ASSERT_TRUE(TickUntilReal([] { return Top() != Node::InAppPurchaseStore; }));
  }

  InAppPurchaseStore* store = Open();
  const std::vector<ShopPanelType> tabs = store->ShownTabs();
  EXPECT_EQ(tabs.front(), ShopPanelType::Promotion);
  EXPECT_EQ(tabs.back(), ShopPanelType::Gacha);
  // Another tab closes the one on show; the same tab again changes nothing.
  ASSERT_TRUE(store->PressTab(ShopPanelType::Shop));
  EXPECT_EQ(store->CurrentPanel(), ShopPanelType::Shop);
  EXPECT_FALSE(store->SubStore(ShopPanelType::Promotion)->IsActive());
  EXPECT_TRUE(store->SubStore(ShopPanelType::Shop)->IsActive());
  ASSERT_TRUE(store->PressTab(ShopPanelType::Shop));
  EXPECT_TRUE(store->SubStore(ShopPanelType::Shop)->IsActive());
  // The top-up of an open store switches it to Refill: no second node, the button hides.
  const std::size_t depth = SceneNavigator::GetNodeStack().size();
  InAppPurchaseStore::OpenMoonTopup();
  Ticks(5);
  EXPECT_EQ(SceneNavigator::GetNodeStack().size(), depth);
  EXPECT_EQ(store->CurrentPanel(), ShopPanelType::Refill);
  EXPECT_FALSE(store->TopupButtonShown());
  EXPECT_EQ(CardIds(*store), (std::vector<std::string>{"refill001_01", "refill001_02", "refill001_03", "refill001_04"}));
}

TEST_F(PremiumStoreTest, TheWalletsNotEnoughMoonPopupLandsOnRefill) {
  Wallet::ShowNotEnoughMoneyPopup(CurrencyType::currency02);
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  ASSERT_TRUE(TickUntilReal([] { return Top() == Node::InAppPurchaseStore; }));
  EXPECT_EQ(Shown<InAppPurchaseStore>(Node::InAppPurchaseStore)->CurrentPanel(), ShopPanelType::Refill);
}

TEST_F(PremiumStoreTest, APromotionBoughtToItsLimitLeavesTheTabAndTheStoreOpensOnRefill) {
  auto limits = std::make_shared<TextMap<std::int32_t>>();
  limits->Set("refill002_01", 1);
  SetLimits(limits);
  InAppPurchaseStore* store = Open();
  EXPECT_EQ(store->CurrentPanel(), ShopPanelType::Refill);
  const std::vector<ShopPanelType> tabs = store->ShownTabs();
  EXPECT_EQ(std::count(tabs.begin(), tabs.end(), ShopPanelType::Promotion), 0);
  // Asked for the promotion all the same: its tab stays hidden and the moon shop opens.
  store->TriggerOnClose();
  ASSERT_TRUE(TickUntilReal([] { return Top() != Node::InAppPurchaseStore; }));
  store = Open({std::any(ShopPanelType(ShopPanelType::Promotion))});
  EXPECT_EQ(store->CurrentPanel(), ShopPanelType::Shop);
  SetLimits(nullptr);
}

TEST_F(PremiumStoreTest, ACardOffersWhatTheWalletAndItsLimitAllow) {
  Store::StoreCard card;
  card.price = 100;
  card.allowMultiple = true;
  card.availablePurchase = 3;
  struct Case {
    std::int64_t wallet;
    std::int32_t available;
    std::int32_t most;
  };
  for (const Case& c : std::vector<Case>{{1000, 3, 3}, {250, 3, 2}, {20000, 999, 99}, {50, 3, 0}}) {
    card.availablePurchase = c.available;
    EXPECT_EQ(InAppPurchaseStore::MaxQuantity(card, c.wallet), c.most) << c.wallet << " " << c.available;
  }
  card.price = 0;
  EXPECT_EQ(InAppPurchaseStore::MaxQuantity(card, 1000), 0);
}

TEST_F(PremiumStoreTest, TheMoonShopListsItsShopsAndABlockedCardBuysNothing) {
  SetMoon(1000);
  InAppPurchaseStore* store = Open({std::any(ShopPanelType(ShopPanelType::Shop))});
  ASSERT_EQ(store->CurrentPanel(), ShopPanelType::Shop);
  const std::vector<std::string> ids = CardIds(*store);
  ASSERT_FALSE(ids.empty());
  for (const Store::StoreCard& card : store->ActiveList()->Cards()) {
    EXPECT_FALSE(card.storeProduct) << card.productId;
    EXPECT_TRUE(card.shopId == "moon003" || card.shopId == "moon002") << card.productId;
  }
  // A card blocked by its limit: its press opens nothing and buys nothing.
  Store::StoreCard blocked = store->ActiveList()->Cards().front();
  blocked.visibility = eStorePackageVisibility::RestrictByLimitPurchase;
  store->BuyCard(blocked);
  Ticks(5);
  EXPECT_EQ(Sheet(), nullptr);
  EXPECT_EQ(ServerMoon(), 1000);
}

TEST_F(PremiumStoreTest, AStoreProductIsRedeemedOnceAndOnlyAfterTheWorldAnswered) {
  SetMoon(0);
  InAppPurchaseStore* store = Open({std::any(ShopPanelType(ShopPanelType::Refill))});
  ASSERT_NE(store->ActiveList(), nullptr);
  EXPECT_EQ(Await(IapPurchases::Purchase("refill001_02")), IapPurchases::Outcome::Redeemed);
  Settle();
  EXPECT_EQ(ServerMoon(), 300);
  EXPECT_EQ(PlayerHub::Wallet().GetWalletByCurrency(CurrencyType::currency02), 300);
  EXPECT_TRUE(local->UnfinishedTransactions().empty()) << "finished once redeemed";

  // Cancelled and failed: nothing is paid, nothing is owed.
  struct Case {
    iap::LocalIapStore::Outcome outcome;
    IapPurchases::Outcome expected;
  };
  for (const Case& c : std::vector<Case>{{iap::LocalIapStore::Outcome::Cancel, IapPurchases::Outcome::Cancelled},
                                         {iap::LocalIapStore::Outcome::Fail, IapPurchases::Outcome::Failed}}) {
    local->SetOutcome(c.outcome);
    EXPECT_EQ(Await(IapPurchases::Purchase("refill001_01")), c.expected);
    Settle();
    EXPECT_EQ(ServerMoon(), 300);
    EXPECT_TRUE(local->UnfinishedTransactions().empty());
  }

  // Held pending: nothing until it is approved, then it is redeemed.
  local->SetOutcome(iap::LocalIapStore::Outcome::Hold);
  EXPECT_EQ(Await(IapPurchases::Purchase("refill001_01")), IapPurchases::Outcome::Pending);
  EXPECT_EQ(ServerMoon(), 300);
  ASSERT_EQ(local->UnfinishedTransactions().size(), 1u);
  ASSERT_TRUE(local->ApprovePending());
  ASSERT_TRUE(TickUntilReal([this] { return local->UnfinishedTransactions().empty(); }));
  Settle();
  EXPECT_EQ(ServerMoon(), 360);
}

TEST_F(PremiumStoreTest, APurchasePaidBeforeTheGameStoppedIsRedeemedAtTheNextStartOnce) {
  SetMoon(0);
  // Paid, then the game stopped before the world was asked.
  const iap::PurchaseResult paid = local->Purchase("refill001_01", NetworkService::GetMainPlayerUserId());
  ASSERT_EQ(paid.state, iap::PurchaseState::Purchased);
  MakeStore();
  ASSERT_EQ(local->UnfinishedTransactions().size(), 1u);
  EXPECT_EQ(Await(IapPurchases::RedeemUnfinished()), 1);
  EXPECT_EQ(ServerMoon(), 60);
  EXPECT_TRUE(local->UnfinishedTransactions().empty());
  MakeStore();
  EXPECT_EQ(Await(IapPurchases::RedeemUnfinished()), 0);

  // The world's answer was lost after it redeemed: the next start's redemption is refused and the
  // transaction finished, the moon given once.
  const iap::PurchaseResult again = local->Purchase("refill001_01", NetworkService::GetMainPlayerUserId());
  ASSERT_EQ(Await(IapPurchases::Redeem(again.transaction, false)), IapPurchases::Outcome::Redeemed);
  EXPECT_EQ(Await(IapPurchases::Redeem(again.transaction, false)), IapPurchases::Outcome::Failed);
  EXPECT_EQ(ServerMoon(), 120);
}

TEST_F(PremiumStoreTest, TheFirstStepChainFollowsTheGenderAndThePacksObtained) {
  struct Case {
    const char* what;
    Gender gender;
    std::vector<std::pair<std::string, std::int32_t>> counts;
    std::string current;  // "" none
  };
  const std::vector<Case> cases = {
      {"female, nothing obtained", Gender::female, {}, "start001_pack020"},
      {"male, nothing obtained", Gender::male, {}, "start001_pack021"},
      {"neither gender: the male chain, whose male packs are not sold to it", Gender::all, {}, ""},
      {"two obtained", Gender::female, {{"pack020", 1}, {"pack022", 1}}, "start001_pack024"},
      {"a counter of 0 is not obtained", Gender::female, {{"pack020", 0}, {"pack022", 1}}, "start001_pack020"},
      {"every pack obtained", Gender::male,
       {{"pack021", 1}, {"pack023", 1}, {"pack025", 1}, {"pack082", 1}, {"pack084", 1}, {"pack086", 1}}, ""},
  };
  if (!PlayerData::PlayerInfo.AvatarData) PlayerData::PlayerInfo.AvatarData = std::make_shared<AvatarData>();
  const std::shared_ptr<AvatarData> avatar = PlayerData::PlayerInfo.AvatarData;
  const Gender own = avatar->info.gender;
  for (const Case& c : cases) {
    avatar->info.gender = c.gender;
    auto limits = std::make_shared<TextMap<std::int32_t>>();
    for (const auto& [key, count] : c.counts) limits->Set(key, count);
    SetLimits(c.counts.empty() ? nullptr : limits);
    Store::FirstStepStorePanel::Reset();
    std::string banner;
    std::string product;
    EXPECT_EQ(Store::FirstStepStorePanel::CheckProgress(banner, product), !c.current.empty()) << c.what;
    EXPECT_EQ(product, c.current) << c.what;
    EXPECT_EQ(Store::FirstStepStorePanel::ShouldShowRecommendButtonMainPage(), !c.current.empty()) << c.what;
    if (!c.current.empty()) {
      EXPECT_EQ(banner, "banner_" + c.current.substr(std::string("start001_").size())) << c.what;
      EXPECT_TRUE(Store::FirstStepStorePanel::CheckStepAvailable(c.current)) << c.what;
    }
    EXPECT_FALSE(Store::FirstStepStorePanel::CheckStepAvailable("start001_pack999")) << c.what;
  }
  // The chain is kept until it is built again: a gender change counts after Reset only.
  avatar->info.gender = Gender::female;
  SetLimits(nullptr);
  Store::FirstStepStorePanel::Reset();
  ASSERT_TRUE(Store::FirstStepStorePanel::CheckStepAvailable("start001_pack020"));
  avatar->info.gender = Gender::male;
  EXPECT_TRUE(Store::FirstStepStorePanel::CheckStepAvailable("start001_pack020"));
  Store::FirstStepStorePanel::Reset();
  EXPECT_TRUE(Store::FirstStepStorePanel::CheckStepAvailable("start001_pack021"));
  avatar->info.gender = own;
  Store::FirstStepStorePanel::Reset();
}

TEST_F(PremiumStoreTest, TheFirstStepOfferOpensNoSheetForAnUnpricedPackNorOnceTheChainIsDone) {
  if (!PlayerData::PlayerInfo.AvatarData) PlayerData::PlayerInfo.AvatarData = std::make_shared<AvatarData>();
  const std::shared_ptr<AvatarData> avatar = PlayerData::PlayerInfo.AvatarData;
  const Gender own = avatar->info.gender;
  avatar->info.gender = Gender::male;
  SetLimits(nullptr);
  Store::FirstStepStorePanel::Reset();
  std::string banner;
  std::string product;
  ASSERT_TRUE(Store::FirstStepStorePanel::CheckProgress(banner, product));
  // The in-app store does not price the pack: the offer shows the failure, never a sheet that
  // could not be bought. (The sheet of a priced pack is tried in the client.)
  ASSERT_TRUE(IapPurchases::Instance().PriceText(product).empty());
  EXPECT_TRUE(Store::FirstStepStorePanel::OpenCurrentStep());
  Ticks(5);
  EXPECT_EQ(Sheet(), nullptr);
  Settle();

  // Every pack obtained: the offer opens nothing.
  auto limits = std::make_shared<TextMap<std::int32_t>>();
  for (const StoreProductRawData* step : Store::FirstStepStorePanel::ValidProducts()) limits->Set(step->package.limitKey, 1);
  SetLimits(limits);
  EXPECT_FALSE(Store::FirstStepStorePanel::OpenCurrentStep());
  Ticks(5);
  EXPECT_EQ(Sheet(), nullptr);
  SetLimits(nullptr);
  avatar->info.gender = own;
  Store::FirstStepStorePanel::Reset();
}

TEST_F(PremiumStoreTest, TheFirstStepPanelLeadsFromPackToPackAndClosesAtTheEndOfTheChain) {
  if (!PlayerData::PlayerInfo.AvatarData) PlayerData::PlayerInfo.AvatarData = std::make_shared<AvatarData>();
  const std::shared_ptr<AvatarData> avatar = PlayerData::PlayerInfo.AvatarData;
  const Gender own = avatar->info.gender;
  avatar->info.gender = Gender::male;
  SetMoon(0);
  SetLimits(nullptr);
  Store::FirstStepStorePanel::Reset();
  PlayerServer::Set(std::make_shared<NetworkPlayerServer>());  // the record read again after a pack
  // The in-app store prices the male chain's first two packs.
  {
    iap::LocalIapStoreSettings settings;
    settings.transactionsFile = saveDir.Path() / "iap" / "first_step.json";
    settings.receiptKey = std::string(iap::kDefaultReceiptKey);
    settings.products = {{"start001_pack021", "First Step 1", 3500, "THB", ""}, {"start001_pack023", "First Step 2", 3500, "THB", ""}};
    auto store = std::make_shared<iap::LocalIapStore>(settings);
    local = store.get();
    IapPurchases::Instance().SetStore(store);
  }
  auto alertTitle = [] { return NavigatorState::AlertPopup().alertPopupData().title; };
  auto alertMessage = [] { return NavigatorState::AlertPopup().alertPopupData().message; };

  Store::FirstStepStorePanel* panel = Store::FirstStepStorePanel::Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Store::FirstStepStorePanel::Open(), panel) << "one panel at a time";
  Ticks(3);
  EXPECT_EQ(panel->ShownProductId(), "start001_pack021");
  EXPECT_EQ(panel->ShownBannerId(), "banner_pack021");
  EXPECT_EQ(panel->banner->sprite(), "store/banner_pack021.png");

  // The next button opens the pack's detail; the pack bought (as the detail's confirm buys it) and
  // redeemed by the world leads on once its reward is confirmed.
  panel->nextButton->onClick.Invoke();
  ASSERT_TRUE(TickUntilReal([] { return Sheet() != nullptr; }));
  Sheet()->TriggerOnClose();
  ASSERT_TRUE(TickUntilReal([] { return Sheet() == nullptr; }));
  auto obtained = [](std::shared_ptr<RewardSetData> rewardSet) {
    if (Store::FirstStepStorePanel* open = Store::FirstStepStorePanel::Current()) {
      Store::FirstStepStorePanel::OnPackObtained(lv::engine::Ref<Store::FirstStepStorePanel>(open), std::move(rewardSet)).Forget();
    }
  };
  EXPECT_EQ(Await(IapPurchases::Purchase("start001_pack021", obtained)), IapPurchases::Outcome::Redeemed);
  ASSERT_TRUE(TickUntilReal([] { return NavigatorState::IsPopupShowing(); })) << IapPurchases::Instance().lastReport;
  EXPECT_EQ(alertTitle(), LocalizationSystem::GetText("iap_step_next"));
  EXPECT_EQ(alertMessage(), LocalizationSystem::GetText("iap_step_next_desc"));
  EXPECT_FALSE(NavigatorState::AlertPopup().alertPopupData().canClose);
  EXPECT_EQ(ServerMoon(), 60) << "the pack's moon, once";
  NavigatorState::ConfirmPopup();
  Ticks(3);
  EXPECT_EQ(panel->ShownProductId(), "start001_pack023");
  EXPECT_EQ(panel->banner->sprite(), "store/banner_pack023.png");

  // A pack obtained without a reward set changes nothing.
  Await(Store::FirstStepStorePanel::OnPackObtained(lv::engine::Ref<Store::FirstStepStorePanel>(panel), nullptr));
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(panel->ShownProductId(), "start001_pack023");

  // Every pack of the chain obtained (as the world records them): the panel closes with the end.
  json::object info = Server::PlayerRecords(server).Read(session.UserId);
  json::object& limits = Server::ObjectMember(Server::ObjectMember(info, "rewardCount"), "packageLimits");
  for (std::string_view pack : Store::FirstStepStorePanel::productStepMale) limits[pack] = 1;
  Server::PlayerRecords(server).Write(session.UserId, info);
  Await(Store::FirstStepStorePanel::OnPackObtained(lv::engine::Ref<Store::FirstStepStorePanel>(panel),
                                                   std::make_shared<RewardSetData>()));
  EXPECT_EQ(Store::FirstStepStorePanel::Current(), nullptr);
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(alertTitle(), LocalizationSystem::GetText("iap_step_max"));
  EXPECT_EQ(alertMessage(), LocalizationSystem::GetText("iap_step_max_desc"));
  NavigatorState::ConfirmPopup();
  Ticks(2);
  EXPECT_FALSE(Store::FirstStepStorePanel::ShouldShowRecommendButtonMainPage());

  // Opened with nothing left: the depleted alert, and the panel goes once it is closed.
  panel = Store::FirstStepStorePanel::Open();
  ASSERT_NE(panel, nullptr);
  Ticks(3);
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(alertTitle(), "");
  EXPECT_EQ(alertMessage(), LocalizationSystem::GetText("iap_first_step_all_depleted"));
  EXPECT_NE(Store::FirstStepStorePanel::Current(), nullptr) << "the panel waits for the alert";
  NavigatorState::ConfirmPopup();
  Ticks(3);
  EXPECT_EQ(Store::FirstStepStorePanel::Current(), nullptr);

  SetLimits(nullptr);
  avatar->info.gender = own;
  Store::FirstStepStorePanel::Reset();
  PlayerServer::ResetForTests();
}

TEST_F(PremiumStoreTest, TheFirstStepPanelsNextButtonOpensThePackWithItsItemBeforeTheBannerArrives) {
  // With the content running the banner loads over frames; the pack's detail must not wait for it.
  lv::test::TempDataDir contentDir;
  lv::test::WorldContent content;
  ASSERT_TRUE(content.Start(contentDir.Path(), loop_, [this](const std::function<bool()>& done) { return TickUntilReal(done); }));
  if (!PlayerData::PlayerInfo.AvatarData) PlayerData::PlayerInfo.AvatarData = std::make_shared<AvatarData>();
  const std::shared_ptr<AvatarData> avatar = PlayerData::PlayerInfo.AvatarData;
  const Gender own = avatar->info.gender;
  avatar->info.gender = Gender::male;
  SetMoon(0);
  SetLimits(nullptr);
  Store::FirstStepStorePanel::Reset();
  {
    iap::LocalIapStoreSettings settings;
    settings.transactionsFile = saveDir.Path() / "iap" / "first_step_banner.json";
    settings.receiptKey = std::string(iap::kDefaultReceiptKey);
    settings.products = {{"start001_pack021", "First Step 1", 3500, "THB", ""}};
    auto store = std::make_shared<iap::LocalIapStore>(settings);
    local = store.get();
    IapPurchases::Instance().SetStore(store);
  }

  Store::FirstStepStorePanel* panel = Store::FirstStepStorePanel::Open();
  ASSERT_NE(panel, nullptr);
  // Pressed on the frame the pack shows, as a quick player does.
  for (int frame = 0; frame < 120 && panel->ShownProductId().empty(); ++frame) Ticks(1);
  ASSERT_EQ(panel->ShownProductId(), "start001_pack021");
  panel->nextButton->onClick.Invoke();
  ASSERT_TRUE(TickUntilReal([] { return Sheet() != nullptr && Sheet()->Module() != nullptr; }));
  CommonDetailPanel* sheet = Sheet();
  std::vector<std::string> shown;
  for (int i = 0; i < sheet->mainLayout->childCount(); ++i) {
    if (auto* box = sheet->mainLayout->GetChild(i)->gameObject()->GetComponent<RewardBoxSubModule>()) {
      for (const auto& icon : box->rewardItems) shown.push_back(icon->ItemId());
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"currency02", "con00003__"})) << "the moon and the pack's item";

  // The sheet's confirm buys the pack through the in-app store; the world redeems it once.
  const std::string before = IapPurchases::Instance().lastReport;
  ASSERT_TRUE(sheet->confirmButton->Click());
  ASSERT_TRUE(TickUntilReal([&before] { return IapPurchases::Instance().lastReport != before; }));
  EXPECT_EQ(IapPurchases::Instance().lastReport.rfind("Redeemed start001_pack021", 0), 0u) << IapPurchases::Instance().lastReport;
  Settle();
  EXPECT_EQ(ServerMoon(), 60);
  EXPECT_TRUE(local->UnfinishedTransactions().empty());

  if (Store::FirstStepStorePanel* open = Store::FirstStepStorePanel::Current()) open->OnClose();
  Settle();
  avatar->info.gender = own;
  Store::FirstStepStorePanel::Reset();
  content.Stop();
}

// The package tab shows one card per page: the focus text's first matching product picks the page,
// the previous and next buttons stop at the ends, and the current page's button again changes nothing.
TEST_F(PremiumStoreTest, ThePackageTabShowsOneCardPerPageFromTheFocus) {
  InAppPurchaseStore* store = Open({std::any(ShopPanelType(ShopPanelType::Package))});
  ASSERT_EQ(store->CurrentPanel(), ShopPanelType::Package);
  auto* pages = dynamic_cast<Store::PackageShopStore*>(store->SubStore(ShopPanelType::Package));
  ASSERT_NE(pages, nullptr);
  ASSERT_GE(pages->PageCount(), 1u) << "moon001 sells a package";
  EXPECT_EQ(pages->ShownProductId(), pages->Cards().front().productId);

  std::vector<Store::StoreCard> three(3);
  for (int i = 0; i < 3; ++i) three[static_cast<std::size_t>(i)].productId = "p" + std::to_string(i + 1);
  struct Case {
    const char* focus;
    std::int32_t page;
  };
  for (const Case& c : std::vector<Case>{{"p2,p9", 1}, {"p9", 0}, {"", 0}, {"p9,p3", 2}}) {
    SCOPED_TRACE(c.focus);
    pages->CreateDisplayItems(three, Store::PackageShopStore::FocusIndex(three, c.focus));
    ASSERT_EQ(pages->PageCount(), 3u);
    EXPECT_EQ(pages->CurrentPageIndex(), c.page);
    EXPECT_EQ(pages->ShownProductId(), three[static_cast<std::size_t>(c.page)].productId);
  }
  EXPECT_EQ(Store::PackageShopStore::FocusIndex(three, "p9"), -1);

  pages->CreateDisplayItems(three, 0);
  const std::int32_t setups = pages->CardSetups();
  pages->PreviousButton()->onClick.Invoke();
  EXPECT_EQ(pages->CurrentPageIndex(), 0) << "nothing before the first page";
  pages->PageAt(0)->Select();
  EXPECT_EQ(pages->CardSetups(), setups) << "the current page's button does not set the card up again";
  pages->NextButton()->onClick.Invoke();
  pages->NextButton()->onClick.Invoke();
  EXPECT_EQ(pages->CurrentPageIndex(), 2);
  EXPECT_EQ(pages->ShownProductId(), "p3");
  pages->NextButton()->onClick.Invoke();
  EXPECT_EQ(pages->CurrentPageIndex(), 2) << "nothing after the last page";
  EXPECT_EQ(pages->CardSetups(), setups + 2);
  pages->PageAt(0)->Select();
  EXPECT_EQ(pages->ShownProductId(), "p1");
  // A refresh builds the shop's own pages again, from the first.
  pages->NextButton()->onClick.Invoke();
  pages->Refresh();
  EXPECT_EQ(pages->CurrentPageIndex(), 0);
  EXPECT_EQ(pages->Cards().front().productId, pages->ShownProductId());
}

// The moon shop sorts the cards of both its shops as one list (a package of the second shop with
// an order stands before the first shop's), builds once while the panel lives and again on refresh.
TEST_F(PremiumStoreTest, TheMoonShopSortsBothShopsAsOneListAndBuildsOnce) {
  InAppPurchaseStore* store = Open({std::any(ShopPanelType(ShopPanelType::Shop))});
  auto* shop = dynamic_cast<Store::MoonShopStore*>(store->SubStore(ShopPanelType::Shop));
  ASSERT_NE(shop, nullptr);
  const StorePurchaseDataContainer& data = GameDatabase::Instance().StorePurchaseContainer();
  std::vector<const InGameProductRawData*> all;
  for (const char* shopId : {"moon003", "moon002"}) {
    const std::vector<const InGameProductRawData*>* products = nullptr;
    ASSERT_TRUE(data.GetMoonProductsByShopId(shopId, products));
    for (const InGameProductRawData* product : *products) {
      if (Store::BaseShopStore::IsProductAvailable(product->package)) all.push_back(product);
    }
  }
  std::vector<std::string> sorted;
  for (const StoreItemDisplayParameter& card : StoreUtils::ConvertToStoreItemDisplayBulk(all))
    sorted.push_back(card.productId);
  EXPECT_EQ(CardIds(*store), sorted);
  ASSERT_FALSE(sorted.empty());
  EXPECT_EQ(sorted.front(), "mpk00004") << "moon002's ordered package leads";
  const std::vector<std::string> ids = CardIds(*store);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "mpk00006"), PlayerData::Info() == Gender::female ? 1 : 0)
      << "a female package for a female player only";
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "mpk00007"), 0) << "a package whose sale ended";

  EXPECT_EQ(shop->Builds(), 1);
  ASSERT_TRUE(store->PressTab(ShopPanelType::Refill));
  ASSERT_TRUE(store->PressTab(ShopPanelType::Shop));
  EXPECT_EQ(shop->Builds(), 1) << "built once per panel";
  shop->Refresh();
  EXPECT_EQ(shop->Builds(), 2);
}

// The promotions are read once per panel and dropped when it closes; one that sells out while its
// tab is shown hides the tab and turns Refill on.
TEST_F(PremiumStoreTest, APromotionSoldOutWhileShownHidesItsTab) {
  InAppPurchaseStore* store = Open();
  ASSERT_EQ(store->CurrentPanel(), ShopPanelType::Promotion);
  auto* promotion = dynamic_cast<Store::PromotionStore*>(store->SubStore(ShopPanelType::Promotion));
  ASSERT_NE(promotion, nullptr);
  EXPECT_TRUE(promotion->HasKeptRecords());
  auto limits = std::make_shared<TextMap<std::int32_t>>();
  limits->Set("refill002_01", 1);
  SetLimits(limits);
  EXPECT_TRUE(promotion->HasPromotion()) << "the kept records still hold it";
  InAppPurchaseStore::RefreshPanel();
  EXPECT_EQ(store->CurrentPanel(), ShopPanelType::Refill);
  const std::vector<ShopPanelType> tabs = store->ShownTabs();
  EXPECT_EQ(std::count(tabs.begin(), tabs.end(), ShopPanelType::Promotion), 0);
  promotion->HasPromotion();
  store->TriggerOnClose();
  ASSERT_TRUE(TickUntilReal([] { return Top() != Node::InAppPurchaseStore; }));
  EXPECT_FALSE(promotion->HasKeptRecords()) << "dropped when the panel closes";
  SetLimits(nullptr);
}

// The store's bar: the gachapon tab shows the gacha's tickets beside the moon, the other tabs the
// wallet; the bar's moon top-up turns Refill on.
TEST_F(PremiumStoreTest, TheBarShowsTheGachaponsTicketsAndItsTopupTurnsRefillOn) {
  HoldItems(json::object{{"con00030__", json::object{{"itemId", "con00030__"}, {"amount", 1234}}}});
  SetMoon(5000);
  InAppPurchaseStore* store = Open({std::any(ShopPanelType(ShopPanelType::Gacha))});
  Store::ShowCurrency* bar = store->CurrencyBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->CurrentDisplayMode(), ShowCurrencyDisplayMode::TicketAndMoon);
  EXPECT_TRUE(bar->gachaTicketObject->activeSelf());
  EXPECT_FALSE(bar->mintObject->activeSelf());
  EXPECT_EQ(bar->gachaTicketText->text(), "1,234");
  EXPECT_EQ(bar->moonText->text(), "5,000");
  EXPECT_EQ(bar->CurrentTicketData().first, "con00030__");
  ASSERT_TRUE(store->PressTab(ShopPanelType::Shop));
  EXPECT_FALSE(bar->gachaTicketObject->activeSelf());
  EXPECT_TRUE(bar->mintObject->activeSelf());
  ASSERT_TRUE(store->TopupButtonShown());
  bar->topupMoonBtn->onClick.Invoke();
  EXPECT_EQ(store->CurrentPanel(), ShopPanelType::Refill);
  EXPECT_FALSE(store->TopupButtonShown());
}

// A gacha screen's bar (a gacha paid in moon with a ticket) shows the moon and the ticket and
// opens the store over the screen from its moon top-up; a mint counter's top-up opens nothing.
TEST_F(PremiumStoreTest, AGachaScreensBarOpensTheStoreOverTheScreen) {
  lv::engine::GameObject* screen = lv::engine::GameObject::Create("GachaScreen");
  Store::ShowCurrency* bar = Store::ShowCurrency::BuildBar(screen->transform(), true);
  bar->gameObject()->SetActive(true);
  GachaCostData gacha;
  gacha.Id = "club_gasha_01";
  gacha.CurrencyType = CurrencyType::currency02;
  gacha.Cost = 100;
  gacha.TicketItemId = "con00030__";
  gacha.TicketAmount = 1;
  HoldItems(json::object{{"con00030__", json::object{{"itemId", "con00030__"}, {"amount", 7}}}});
  std::int64_t tickets = -1;
  bar->SetupShowCurrency(gacha, tickets);
  EXPECT_EQ(tickets, 7);
  EXPECT_EQ(bar->CurrentDisplayMode(), ShowCurrencyDisplayMode::TicketAndMoon);
  EXPECT_TRUE(bar->moonObject->activeSelf());
  EXPECT_TRUE(bar->gachaTicketObject->activeSelf());
  EXPECT_EQ(bar->gachaTicketText->text(), "7");
  EXPECT_EQ(bar->Mode(), Store::TopupMode::Additive);

  bool closed = false;
  CurrencyShowTopup::Show(CurrencyType::currency01, Store::TopupMode::Additive, [&closed] { closed = true; });
  Ticks(5);
  EXPECT_NE(Top(), Node::InAppPurchaseStore) << "mint has no top-up";
  const std::size_t depth = SceneNavigator::GetNodeStack().size();
  bar->topupMoonBtn->onClick.Invoke();
  ASSERT_TRUE(TickUntilReal([] { return Top() == Node::InAppPurchaseStore; }));
  InAppPurchaseStore* store = Shown<InAppPurchaseStore>(Node::InAppPurchaseStore);
  EXPECT_EQ(store->CurrentPanel(), ShopPanelType::Refill);
  EXPECT_GT(SceneNavigator::GetNodeStack().size(), depth) << "opened over what was open";
  EXPECT_FALSE(closed);
  lv::engine::Object::Destroy(screen);
}

}  // namespace
}  // namespace Lumaville
